#!/usr/bin/env python3
"""Makes kernel/tones.wdt, the wave table the synthesizer starts with.

The file is 3,584 bytes: 96 waveforms of 32 unsigned bytes (128 is the zero
line), then 16 envelopes of 32 steps, each a level from 0 to 15. Every
waveform and envelope is computed here from a short formula, with no
randomness but a fixed-seed generator for the periodic noises, so running
the script again gives the same file byte for byte. docs/sound.md lists
what each number is; keep the two in step.

Usage: make_tones.py [OUTPUT]   (default: kernel/tones.wdt beside this script's folder)
"""
import math
import pathlib
import sys

LENGTH = 32
STEPS = 32


def wave(shape, amplitude):
    """32 bytes of `shape` (a function of the phase 0..1 answering -1..1) at
    `amplitude` above and below the zero line."""
    out = []
    for k in range(LENGTH):
        value = 128 + round(amplitude * shape(k / LENGTH))
        out.append(max(0, min(255, value)))
    return out


def normalised(shape):
    """The shape scaled so that its largest swing is 1."""
    peak = max(abs(shape(k / LENGTH)) for k in range(LENGTH)) or 1.0
    return lambda t: shape(t) / peak


def square(duty):
    # High first, low for the rest of the cycle; centred so that the
    # waveform has no offset.
    return lambda t: 1.0 if t < duty else -1.0


def additive(weights):
    """Sum of sines: weights[h-1] of harmonic h."""
    return normalised(lambda t: sum(w * math.sin(2 * math.pi * (h + 1) * t) for h, w in enumerate(weights)))


triangle = lambda t: 4 * t - 1 if t < 0.5 else 3 - 4 * t
saw_up = lambda t: 2 * t - 1
saw_down = lambda t: 1 - 2 * t
sine = lambda t: math.sin(2 * math.pi * t)
half_sine = normalised(lambda t: max(0.0, math.sin(2 * math.pi * t)) - 1 / math.pi)
abs_sine = normalised(lambda t: abs(math.sin(2 * math.pi * t)) - 2 / math.pi)
trapezoid = lambda t: max(-1.0, min(1.0, 3 * triangle(t)))
stepped_triangle = lambda t: (math.floor((triangle(t) + 1) * 7.5 + 0.5) / 7.5) - 1

organ_8_4 = additive([1, 0.7])
organ_hollow = additive([1, 0, 0.6])
organ_8_4_2 = additive([1, 0.6, 0, 0.4])
organ_full = additive([1, 0.6, 0.45, 0.35, 0.25])
organ_drawbars = additive([1, 0.8, 0.8, 0.7, 0, 0.6, 0, 0.5])
organ_nasard = additive([1, 0, 0, 0, 0.5])
clarinet = additive([1, 0, 0.5, 0, 0.3, 0, 0.15])
soft_saw = additive([1, 1 / 2, 1 / 3, 1 / 4])

bell = additive([1, 0, 0.6, 0, 0, 0, 0.45, 0, 0, 0, 0.3])
glass = additive([1, 0, 0, 0, 0, 0, 0, 0.5])
metal = additive([1, 0, 0, 0, 0.7, 0, 0, 0, 0.5, 0, 0, 0, 0.35])
chime = additive([0.4, 1, 0.8, 0, 0, 0, 0.5])
marimba = additive([1, 0, 0, 0.35])
vibes = additive([1, 0, 0, 0.4, 0, 0, 0, 0, 0, 0.2])
tin = normalised(lambda t: saw_up(t) * square(0.5)(2 * t % 1))
clang = normalised(lambda t: math.sin(2 * math.pi * t) * math.sin(2 * math.pi * 5 * t))

sloped_pulse = normalised(lambda t: (1 - t / 0.3) if t < 0.3 else -0.45)
saw_square = normalised(lambda t: 0.5 * saw_up(t) + 0.5 * square(0.5)(t))
brass = additive([1, 0.9, 0.75, 0.6, 0.45, 0.3, 0.2, 0.1])
strings = normalised(lambda t: sum(math.sin(2 * math.pi * h * t) / h for h in range(1, 10)) * 0.9)
reed = normalised(lambda t: math.tanh(3 * math.sin(2 * math.pi * t)))
vox = additive([1, 0.2, 0.8, 0.6, 0, 0.15])
clipped_sine = normalised(lambda t: max(-0.6, min(0.6, math.sin(2 * math.pi * t))))
crushed_saw = lambda t: math.floor(t * 4) / 1.5 - 1

# The eight shapes repeated at several levels in the rows of variants.
VARIANT_SHAPES = [square(0.5), square(0.25), triangle, saw_up, sine, organ_full, bell, brass]


def periodic_noise(seed):
    """A fixed noise cycle: 32 values from a small linear congruential
    generator (the same on every run)."""
    state = seed
    values = []
    for _ in range(LENGTH):
        state = (state * 1103515245 + 12345) % (1 << 31)
        values.append((state >> 16) % 2001 / 1000 - 1)
    return lambda t: values[int(t * LENGTH)]


def waveforms():
    table = []
    # 0-7: square waves of several duty cycles, at level 40.
    for duty in (16, 12, 8, 6, 4, 3, 2, 1):
        table.append(wave(square(duty / LENGTH), 40))
    # 8-15: the basic shapes.
    for shape in (triangle, saw_up, saw_down, sine, half_sine, abs_sine, trapezoid, stepped_triangle):
        table.append(wave(shape, 40))
    # 16-23: organ-like sums of harmonics.
    for shape in (organ_8_4, organ_hollow, organ_8_4_2, organ_full, organ_drawbars, organ_nasard, clarinet, soft_saw):
        table.append(wave(shape, 40))
    # 24-31: bell-like and metallic.
    for shape in (bell, glass, metal, chime, marimba, vibes, tin, clang):
        table.append(wave(shape, 40))
    # 32-39: rich and buzzy.
    for shape in (sloped_pulse, saw_square, brass, strings, reed, vox, clipped_sine, crushed_saw):
        table.append(wave(shape, 40))
    # 40-79: the eight variant shapes at levels 60, 30, 20, 10 and 5.
    for level in (60, 30, 20, 10, 5):
        for shape in VARIANT_SHAPES:
            table.append(wave(shape, level))
    # 80-87: soft square waves of several duty cycles, at level 20.
    for duty in (16, 12, 8, 6, 4, 3, 2, 1):
        table.append(wave(square(duty / LENGTH), 20))
    # 88-94: fixed noise cycles (pitched noise, for drums and effects).
    for seed in range(7):
        table.append(wave(periodic_noise(seed + 1), 40))
    # 95: noise; the synthesizer overwrites it with random bytes while it
    # plays, so this is only where it starts.
    table.append(wave(periodic_noise(95), 39))
    assert len(table) == 96
    return table


def envelope(levels):
    levels = list(levels)
    assert len(levels) == STEPS and all(0 <= v <= 15 for v in levels), levels
    return levels


def decay(steps, floor=0):
    """From 15 down to `floor` over `steps` steps along an exponential
    (reaching `floor` exactly at the last of them), then held."""
    end = math.exp(-3.5)
    out = []
    for j in range(STEPS):
        x = min(j, steps - 1) / (steps - 1)
        out.append(floor + round((15 - floor) * (math.exp(-3.5 * x) - end) / (1 - end)))
    return out


def envelopes():
    table = [
        envelope((31 - j) // 2 for j in range(STEPS)),                 # 0 linear decay
        envelope(decay(6)),                                            # 1 short decay
        envelope(decay(14)),                                           # 2 medium decay
        envelope(decay(32)),                                           # 3 long decay
        envelope([15] * STEPS),                                        # 4 sustained
        envelope([15, 14, 13, 12] + [12] * 28),                        # 5 accent, then sustained at 12
        envelope([10] * STEPS),                                        # 6 sustained, soft
        envelope(round(15 * j / 31) for j in range(STEPS)),            # 7 swell
        envelope([round(15 * j / 11) for j in range(12)] + [15] * 20), # 8 swell, then held
        envelope(round(15 * (1 - abs(j - 15.5) / 15.5)) for j in range(STEPS)),  # 9 swell and fade
        envelope([15, 11, 8, 6, 5, 4, 3, 3, 2, 2, 2] + [1] * 6 + [0] * 15),  # 10 pluck
        envelope([15, 10, 7, 5] + [4] * 28),                           # 11 pluck, then held low
        envelope([8, 15, 13, 11] + [10] * 28),                         # 12 attack, decay, sustain
        envelope([15, 15, 11, 11] * 8),                                # 13 tremolo
        envelope([15, 15, 0, 0, 9, 9, 0, 0, 5, 5, 0, 0, 3, 3, 0, 0, 2, 2, 0, 0, 1, 1] + [0] * 10),  # 14 echoes
        envelope([15] * 24 + [0] * 8),                                 # 15 gate: held, then cut
    ]
    assert len(table) == 16
    return table


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "kernel" / "tones.wdt"
    data = bytes(b for w in waveforms() for b in w) + bytes(v for e in envelopes() for v in e)
    assert len(data) == 3584
    out.write_bytes(data)
    print(f"{out}: {len(data)} bytes")


if __name__ == "__main__":
    main()
