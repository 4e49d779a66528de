#!/usr/bin/env python3
"""Makes the example game's sound effect, examples/bounce/bounce.wav: a short
"boing" (a sine sweeping down from 880 Hz to 330 Hz under a fast decay),
8-bit mono at 22,050 Hz, the smallest form the kernel plays at its speed.
Deterministic; the file is committed, so run this only to change it."""
import math
import pathlib
import wave

RATE = 22050
SECONDS = 0.18


def boing() -> bytes:
    samples = bytearray()
    phase = 0.0
    count = int(RATE * SECONDS)
    for i in range(count):
        t = i / count
        frequency = 880 * (330 / 880) ** t
        phase += 2 * math.pi * frequency / RATE
        level = (1 - t) ** 2
        samples.append(128 + round(100 * level * math.sin(phase)))
    return bytes(samples)


def main() -> None:
    out = pathlib.Path(__file__).resolve().parent.parent / "examples" / "bounce" / "bounce.wav"
    with wave.open(str(out), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(1)
        file.setframerate(RATE)
        file.writeframes(boing())
    print(f"made {out}")


if __name__ == "__main__":
    main()
