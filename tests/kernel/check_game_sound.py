#!/usr/bin/env python3
"""Plays the example game headless with --record-sound and checks what it
sounded like: as long as the run, silent until the synthesizer's first
render reaches the ear, then the title tune, then the stage tune with the
balls' effects over it, and never clipped hard.

Usage: check_game_sound.py VORDA KERNEL_DIR GAME_DIR OUT_DIR [INPUT]
(INPUT: scripted input for the run, such as the press that starts the stage)"""
import array
import math
import pathlib
import subprocess
import sys
import wave

FRAMES = 420
FRAME_MS = 17
RATE = 44100


def rms(samples, start_s, end_s):
    part = samples[int(start_s * RATE):int(end_s * RATE)]
    return math.sqrt(sum(s * s for s in part) / max(1, len(part)))


def main() -> int:
    vorda, kernel, game, out = sys.argv[1:5]
    scripted = ["--input", sys.argv[5]] if len(sys.argv) > 5 else []
    recording = pathlib.Path(out) / "example_sound.wav"
    recording.parent.mkdir(parents=True, exist_ok=True)
    result = subprocess.run([vorda, "play", "--headless", "--frames", str(FRAMES), "--record-sound", str(recording),
                             "--kernel", kernel, *scripted, game], capture_output=True, timeout=300)
    if result.returncode != 0:
        print("vorda play failed (exit %d):\n%s" % (result.returncode, result.stderr.decode(errors="replace")))
        return 1
    with wave.open(str(recording)) as file:
        if (file.getnchannels(), file.getsampwidth(), file.getframerate()) != (1, 2, RATE):
            print("not 16-bit mono at 44,100 Hz")
            return 1
        samples = array.array("h", file.readframes(file.getnframes()))
    failures = []
    seconds = len(samples) / RATE
    if abs(seconds - FRAMES * FRAME_MS / 1000) > 0.05:
        failures.append(f"{seconds:.3f} s recorded for {FRAMES} frames")
    # The first render lands 20,000 samples (0.45 s) ahead of the play position.
    if rms(samples, 0, 0.4) != 0:
        failures.append("sound before the first render could be heard")
    checks = [("the title tune", 0.6, 1.4), ("the stage tune", 2.2, 2.8), ("the stage with the effects", 3.6, 7.0)]
    for what, start, end in checks:
        level = rms(samples, start, end)
        if level < 500:
            failures.append(f"{what} ({start} to {end} s) is too quiet: RMS {level:.0f}")
    clipped = sum(1 for s in samples if abs(s) >= 32767)
    if clipped > len(samples) // 1000:
        failures.append(f"{clipped} samples clipped")
    for failure in failures:
        print(failure)
    print(f"kept {recording}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
