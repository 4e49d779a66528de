#!/usr/bin/env python3
"""Makes the loading window's picture, kernel/images/loading.png: a white
320 x 120 card with a row of eight rounded tiles rising like a level meter
in teal and blue tones above the place where the window writes its label
("Now Loading.....", drawn by the player so that it can be translated),
and a thin grey frame. The progress bar is drawn by the player along the
bottom four rows, which stay white here.

Deterministic; the file is committed, so run this only to change it."""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "kernel" / "images" / "loading.png"
WIDTH, HEIGHT = 320, 120
WHITE = (255, 255, 255)
FRAME = (200, 206, 212)
TILES = [(0x2E, 0x8B, 0x9A), (0x3A, 0x9E, 0xAA), (0x4F, 0xB3, 0xB8), (0x6C, 0xC6, 0xC4),
         (0x5C, 0xA8, 0xD8), (0x4A, 0x8E, 0xCC), (0x3D, 0x74, 0xB8), (0x33, 0x5C, 0xA0)]
TILE_WIDTH, TILE_GAP, RADIUS = 24, 8, 5
BASELINE = 70  # the tiles stand on this row


def inside_rounded(x, y, left, top, right, bottom):
    """Whether (x, y) lies in the rectangle with rounded corners."""
    cx = min(max(x, left + RADIUS), right - RADIUS)
    cy = min(max(y, top + RADIUS), bottom - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def pixel(x, y):
    if x == 0 or y == 0 or x == WIDTH - 1 or y == HEIGHT - 1:
        return FRAME
    row_width = len(TILES) * TILE_WIDTH + (len(TILES) - 1) * TILE_GAP
    start = (WIDTH - row_width) // 2
    for i, colour in enumerate(TILES):
        left = start + i * (TILE_WIDTH + TILE_GAP)
        top = BASELINE - 16 - 5 * i
        if left <= x < left + TILE_WIDTH and top <= y < BASELINE and \
                inside_rounded(x, y, left, top, left + TILE_WIDTH - 1, BASELINE - 1):
            return colour
    return WHITE


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    OUT.write_bytes(png(WIDTH, HEIGHT, rows))
    print(OUT)


if __name__ == "__main__":
    main()
