#!/usr/bin/env python3
"""Listens to the sound of the game in Usr/: its music (the .sdz files the
build compiles, rendered through the synthesizer) and its sound effects.

  title.sdz, stage.sdz  loop: two laps sound in every second, never clip,
                        and leave room for the effects played over them;
  result.sdz            a fanfare that sounds, then ends by itself;
  *.wav effects         16-bit mono at 22,050 Hz, short, audible, below
                        full scale, and fading to silence at their end
                        (no click).

Usage: check_usr_sounds.py VORDA SOURCE_DIR WORK_DIR"""
import array
import pathlib
import subprocess
import sys
import wave

# The music stays below this part of full scale, since effects (up to half
# of it at their default volume) are mixed on top.
MUSIC_PEAK = 0.6
QUIET = 0.01  # the RMS of a second that counts as silent


def samples(path):
    with wave.open(str(path), "rb") as file:
        data = array.array("h", file.readframes(file.getnframes()))
        return file.getnchannels(), file.getsampwidth(), file.getframerate(), data


def render(vorda, source_dir, work, tune, seconds):
    out = work / (tune + ".wav")
    result = subprocess.run([vorda, "sound", "render", str(source_dir / "Usr" / (tune + ".sdz")), "--seconds",
                             str(seconds), "--kernel", str(source_dir), "-o", str(out)], capture_output=True, timeout=300)
    if result.returncode != 0:
        raise RuntimeError(f"rendering {tune}.sdz failed: {result.stderr.decode(errors='replace')}")
    channels, _, rate, data = samples(out)
    return rate, [data[i::channels] for i in range(channels)][0]


def seconds_rms(rate, data):
    """The RMS of each whole second, as a part of full scale."""
    out = []
    for start in range(0, len(data) - rate + 1, rate):
        second = data[start:start + rate]
        out.append((sum(v * v for v in second) / rate) ** 0.5 / 32768)
    return out


def peak(data):
    return max(abs(v) for v in data) / 32768


def check_music(vorda, source_dir, work):
    problems = []
    for tune, seconds in (("title", 50), ("stage", 55)):
        rate, data = render(vorda, source_dir, work, tune, seconds)
        quiet = [k for k, rms in enumerate(seconds_rms(rate, data)) if k > 0 and rms < QUIET]
        if quiet:
            problems.append(f"{tune}.sdz is silent in seconds {quiet} of two laps")
        if peak(data) >= MUSIC_PEAK:
            problems.append(f"{tune}.sdz peaks at {peak(data):.2f} of full scale")
    rate, data = render(vorda, source_dir, work, "result", 14)
    rms = seconds_rms(rate, data)
    if min(rms[1:6]) < QUIET:
        problems.append(f"result.sdz is silent during its first six seconds: {rms[:6]}")
    if max(rms[10:]) >= QUIET / 10:
        problems.append(f"result.sdz still sounds after ten seconds: {rms[10:]}")
    if peak(data) >= MUSIC_PEAK:
        problems.append(f"result.sdz peaks at {peak(data):.2f} of full scale")
    return problems


def check_effects(source_dir):
    problems = []
    for name in ("shot", "boom", "pickup", "hit", "land", "select"):
        channels, width, rate, data = samples(source_dir / "Usr" / (name + ".wav"))
        if (channels, width, rate) != (1, 2, 22050):
            problems.append(f"{name}.wav is {channels} channels, {8 * width} bits, {rate} Hz")
            continue
        length = len(data) / rate
        if not 0.05 <= length <= 1.5:
            problems.append(f"{name}.wav lasts {length:.2f} s")
        if not 0.3 <= peak(data) <= 0.95:
            problems.append(f"{name}.wav peaks at {peak(data):.2f} of full scale")
        tail = data[-rate // 200:]
        if peak(tail) > 0.05:
            problems.append(f"{name}.wav ends at {peak(tail):.2f} of full scale, not faded out")
    return problems


def main():
    vorda, source_dir, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    problems = check_music(vorda, source_dir, work) + check_effects(source_dir)
    print("\n".join(problems) if problems else "the music and effects of Usr/ sound as they should")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
