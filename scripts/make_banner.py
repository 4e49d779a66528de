#!/usr/bin/env python3
"""Makes kernel/banner.bmp, the picture of the application properties box
(Help > About..): the word VORDA in large pixel letters over a night-blue
gradient with a band of diamonds, and the version below. Everything is drawn
here from a tiny 5x7 pixel font, so the picture is ours and made again the
same way:

    scripts/make_banner.py [OUTPUT]   (default: kernel/banner.bmp)

The file is an uncompressed 24-bit BMP, which every reader takes."""
import pathlib
import struct
import sys

WIDTH, HEIGHT = 320, 80

# 5 x 7 letters, one string of five columns' bits per row, top row first.
FONT = {
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
}


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def draw_text(pixels, text, left, top, scale, colour):
    x = left
    for letter in text:
        for row, bits in enumerate(FONT[letter]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            px, py = x + column * scale + dx, top + row * scale + dy
                            if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                                pixels[py][px] = colour
        x += 6 * scale


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def make():
    top, bottom = (16, 24, 64), (24, 96, 120)
    pixels = [[blend(top, bottom, y / (HEIGHT - 1)) for _ in range(WIDTH)] for y in range(HEIGHT)]
    # A band of small diamonds along the bottom.
    for centre in range(8, WIDTH, 16):
        for dy in range(-4, 5):
            for dx in range(-4 + abs(dy), 5 - abs(dy)):
                x, y = centre + dx, HEIGHT - 9 + dy
                if 0 <= x < WIDTH:
                    pixels[y][x] = blend(pixels[y][x], (240, 200, 80), 0.6)
    word, scale = "VORDA", 6
    left = (WIDTH - text_width(word, scale)) // 2
    draw_text(pixels, word, left + 3, 9, scale, (8, 12, 32))  # shadow
    draw_text(pixels, word, left, 6, scale, (250, 250, 240))
    draw_text(pixels, "1.27", WIDTH - text_width("1.27", 2) - 6, 52, 2, (240, 200, 80))
    return pixels


def write_bmp(path, pixels):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):  # BMP rows run bottom up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(row_size - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    pathlib.Path(path).write_bytes(header + info + data)


if __name__ == "__main__":
    root = pathlib.Path(__file__).resolve().parent.parent
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else root / "kernel" / "banner.bmp", make())
