#!/usr/bin/env python3
"""Makes the pictures and the sound of the new-game template
(kernel/templates/game/), which `vorda new` copies into every new game:

  sprites.png  a sprite sheet with the player's two pictures, standing and
               stepping, each 32 x 32 in a one-pixel magenta frame on a white
               sheet; magenta inside a frame is transparent (docs/library.md,
               "Drawing");
  beep.wav     a short rising blip, 8-bit mono at 22,050 Hz.

The pictures are drawn below as text, one character a pixel, and doubled.
Deterministic; the files are committed, so run this only to change them."""
import math
import pathlib
import struct
import wave
import zlib

TEMPLATE = pathlib.Path(__file__).resolve().parent.parent / "kernel" / "templates" / "game"

SHEET_BACKGROUND = (255, 255, 255)
FRAME = (255, 0, 255)  # the frame's colour, and the transparent colour inside it
PALETTE = {
    ".": FRAME,
    "k": (34, 32, 52),     # outline
    "g": (88, 196, 120),   # body
    "h": (176, 240, 184),  # shine
    "w": (255, 255, 255),  # eyes
    "p": (24, 24, 40),     # pupils
    "f": (232, 132, 48),   # feet
}

BODY = [
    "................",
    "......kkkk......",
    "....kkggggkk....",
    "...kgggggghhk...",
    "..kgggggggghhk..",
    "..kggggggggggk..",
    ".kggwwggggwwggk.",
    ".kggwpggggwpggk.",
    ".kggwpggggwpggk.",
    ".kggggggggggggk.",
    ".kgggggkkgggggk.",
    ".kggggggggggggk.",
    "..kggggggggggk..",
    "...kkkkkkkkkk...",
]
STANDING = BODY + [
    "...ff......ff...",
    "...ff......ff...",
]
STEPPING = BODY + [
    "...ff......ff...",
    "...........ff...",
]
SCALE = 2
CELL = 16 * SCALE  # a picture's side on the sheet


def picture_rows(art):
    assert len(art) == 16 and all(len(row) == 16 for row in art), "a picture is 16 x 16"
    rows = []
    for line in art:
        row = [PALETTE[c] for c in line for _ in range(SCALE)]
        rows += [row] * SCALE
    return rows


def sheet(pictures):
    """Each picture in a frame at (1 + 36 k, 1), with background around the
    sheet and between the frames, as the frame scan needs: two columns of it
    right of the last frame, since a frame's top border may not reach the
    sheet's last column."""
    width, height = len(pictures) * (CELL + 4) + 1, CELL + 4
    pixels = [[SHEET_BACKGROUND] * width for _ in range(height)]
    for k, art in enumerate(pictures):
        left, top = 1 + k * (CELL + 4), 1
        for y in range(CELL + 2):
            for x in range(CELL + 2):
                pixels[top + y][left + x] = FRAME
        for y, row in enumerate(picture_rows(art)):
            pixels[top + 1 + y][left + 1:left + 1 + CELL] = row
    return pixels


def png(pixels):
    """An 8-bit RGB PNG, every row unfiltered."""
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


RATE = 22050
SECONDS = 0.12


def blip():
    """A square wave rising from 660 Hz to 1320 Hz, fading out."""
    samples = bytearray()
    phase = 0.0
    count = int(RATE * SECONDS)
    for i in range(count):
        t = i / count
        phase += 660 * (1 + t) / RATE
        level = (1 - t) ** 1.5
        samples.append(128 + round(70 * level * (1 if (phase % 1) < 0.5 else -1)))
    return bytes(samples)


def main():
    TEMPLATE.mkdir(parents=True, exist_ok=True)
    (TEMPLATE / "sprites.png").write_bytes(png(sheet([STANDING, STEPPING])))
    with wave.open(str(TEMPLATE / "beep.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(1)
        file.setframerate(RATE)
        file.writeframes(blip())
    print(f"made {TEMPLATE / 'sprites.png'} and {TEMPLATE / 'beep.wav'}")


if __name__ == "__main__":
    main()
