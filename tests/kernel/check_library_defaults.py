#!/usr/bin/env python3
"""Plays the page library_defaults/defaults.cmml headless and checks that
every library method called with its optional arguments left out does what
it does with the documented defaults written out:

- drawings: each is drawn on the left half of the screen with the arguments
  left out and 160 pixels to the right with the defaults written out; the
  two boxes must be equal pixel for pixel, and the left one must hold the
  expected colour (so that "draws nothing" on both sides cannot pass);
- sounds: the effects follow each other, so the recording holds them in
  order; an effect played without a volume must sound as loud as one
  played at 128, and one at 255 louder;
- answers: printed as "name left-out written-out", which must be equal.

Usage: check_library_defaults.py VORDA KERNEL_DIR PAGE OUT_DIR"""
import array
import math
import pathlib
import struct
import subprocess
import sys
import wave

FRAMES = 200
SHIFT = 160  # the written-out drawing lies this far right of the left-out one

WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
RED = (255, 0, 0)

# What is drawn with arguments left out: (call, box (left, top, right,
# bottom exclusive), the colour it must show, how many pixels at least show
# it at half its brightness or more: texts are smoothed at their edges).
DRAWINGS = [
    ("text(x, y, s): white, 12 points", (8, 3, 62, 24), WHITE, 40),
    ("text(x, y, s, color): 12 points", (8, 28, 62, 49), YELLOW, 40),
    ("rect(x1, y1, x2, y2): white", (8, 53, 62, 77), WHITE, 50 * 20),
    ("line(x1, y1, x2, y2): white", (8, 83, 62, 97), WHITE, 50),
    ("polygon(x, y, points): white", (8, 103, 52, 127), WHITE, 300),
    ("drawTurned(p, x, y, 90): alpha 255, scale 1", (20, 135, 50, 165), RED, 80),
    ("drawTurned(p, x, y, 0): alpha 255, scale 1", (20, 168, 50, 195), RED, 80),
]

# Answers printed by the page: left out, written out.
ANSWERS = ["textWidth", "textHeight", "playPosition"]

# The sounds in the order the page plays them.
SOUNDS = ["SoundEffect.play()", "SoundEffect.play(128)", "SoundEffect.play(255)", 'playSE("tone.wav")',
          'playSE("tone.wav", 128)', "SoundEffect.loop()"]
TONE_SAMPLES = 2205  # tone.wav: 0.05 s at 44,100 Hz


def read_bmp(path):
    """The pixels of an uncompressed 24- or 32-bit BMP as rows of (r, g, b)."""
    data = pathlib.Path(path).read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        row = y if height < 0 else abs(height) - 1 - y
        start = offset + row * stride
        rows.append([(data[start + x * step + 2], data[start + x * step + 1], data[start + x * step])
                     for x in range(width)])
    return rows


def box_pixels(rows, box, shift=0):
    left, top, right, bottom = box
    return [rows[y][x + shift] for y in range(top, bottom) for x in range(left, right)]


def shows(pixel, colour):
    """Whether the pixel is `colour` at half its brightness or more."""
    brightness = max(pixel) / 255
    return brightness >= 0.5 and all(abs(p - c * brightness) <= 2 for p, c in zip(pixel, colour))


def check_drawings(rows):
    failures = []
    for call, box, colour, least in DRAWINGS:
        left_out, written_out = box_pixels(rows, box), box_pixels(rows, box, SHIFT)
        count = sum(1 for pixel in left_out if shows(pixel, colour))
        if count < least:
            failures.append(f"{call}: {count} pixels show {colour} in {box}, expected at least {least}")
        if left_out != written_out:
            differing = sum(1 for a, b in zip(left_out, written_out) if a != b)
            failures.append(f"{call}: {differing} pixels differ from the call with the defaults written out")
    return failures


def sound_segments(samples, gap=2000):
    """(first, last) sample of each run of sound; runs closer than `gap`
    silent samples are one."""
    segments = []
    start = last = None
    for i, value in enumerate(samples):
        if value == 0:
            continue
        if start is None:
            start = i
        elif i - last > gap:
            segments.append((start, last))
            start = i
        last = i
    if start is not None:
        segments.append((start, last))
    return segments


def loudness(part):
    return max(abs(v) for v in part), math.sqrt(sum(v * v for v in part) / len(part))


def check_sounds(path):
    with wave.open(str(path)) as file:
        samples = array.array("h", file.readframes(file.getnframes()))
    segments = sound_segments(samples)
    if len(segments) != len(SOUNDS):
        return [f"{len(segments)} sounds recorded, expected {len(SOUNDS)} ({', '.join(SOUNDS)})"]
    heard = {name: samples[first:last + 1] for name, (first, last) in zip(SOUNDS, segments)}
    reference = loudness(heard["SoundEffect.play(128)"])
    failures = []

    def same_as_128(name, part):
        peak, rms = loudness(part)
        if abs(peak - reference[0]) > reference[0] / 100 or abs(rms - reference[1]) > reference[1] / 100:
            failures.append(f"{name}: peak {peak}, RMS {rms:.0f}; at volume 128: peak {reference[0]}, "
                            f"RMS {reference[1]:.0f}")

    for name in ["SoundEffect.play()", 'playSE("tone.wav")', 'playSE("tone.wav", 128)']:
        same_as_128(name, heard[name])
    # The loop's first turn, and that it goes on.
    looped = heard["SoundEffect.loop()"]
    same_as_128("SoundEffect.loop()", looped[:TONE_SAMPLES])
    if len(looped) < 2 * TONE_SAMPLES:
        failures.append(f"SoundEffect.loop(): {len(looped)} samples, it did not repeat")
    # Volume matters, so that the equalities above mean something.
    if loudness(heard["SoundEffect.play(255)"])[0] < 1.5 * reference[0]:
        failures.append("SoundEffect.play(255) is not louder than play(128)")
    return failures


def check_answers(output):
    failures = []
    lines = {line.split(" ", 1)[0]: line.split()[1:] for line in output.splitlines() if line.strip()}
    for name in ANSWERS:
        values = lines.get(name)
        if not values or len(values) != 2:
            failures.append(f"{name}: not printed as a pair")
        elif values[0] != values[1] or values[1] == "0":
            failures.append(f"{name}: {values[0]} with the argument left out, {values[1]} with it written out")
    return failures


def main() -> int:
    vorda, kernel, page, out = sys.argv[1:5]
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    shot, recording = out / "library_defaults.bmp", out / "library_defaults.wav"
    result = subprocess.run([vorda, "play", "--headless", "--frames", str(FRAMES), "--screenshot", str(shot),
                             "--record-sound", str(recording), "--kernel", kernel, page],
                            capture_output=True, timeout=300)
    if result.returncode != 0:
        print("vorda play failed (exit %d):\n%s" % (result.returncode, result.stderr.decode(errors="replace")))
        return 1
    failures = check_drawings(read_bmp(shot)) + check_sounds(recording) + \
        check_answers(result.stdout.decode(errors="replace"))
    for failure in failures:
        print(failure)
    if failures:
        print(f"kept {shot} and {recording}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
