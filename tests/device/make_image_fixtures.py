#!/usr/bin/env python3
"""Writes the image files the image-loading tests read (tests/data/images/):
small BMPs of every depth and compression and PNGs of every colour type,
bit depth and interlacing, each written byte by byte here, so that every
form is present whatever encoders a machine has.

Every file shows the same 9 x 10 picture, in one of three ways that the
tests recompute (tests/device/image_file_test.cpp):
  colours:      pixel (x, y) has Colour(x + 9 * y)
  palette of P: pixel (x, y) has Colour(Index(x, y, P))
  greys of P:   pixel (x, y) has the grey Index(x, y, P) * 255 / (P - 1)
with Colour(i) = ((37 i + 11) mod 256, (91 i + 7) mod 256, (53 i + 200)
mod 256) as red, green, blue, and Index(x, y, P) = (5 x + 3 y + x y) mod P.
Alpha channels hold (30 x + 7 y) mod 256 and must be dropped on loading.

Usage: make_image_fixtures.py [OUTPUT_FOLDER]
"""
import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 9, 10


def colour(i):
    return ((37 * i + 11) % 256, (91 * i + 7) % 256, (53 * i + 200) % 256)


def index(x, y, p):
    return (5 * x + 3 * y + x * y) % p


def alpha(x, y):
    return (30 * x + 7 * y) % 256


def true_colours():
    return [[colour(x + WIDTH * y) for x in range(WIDTH)] for y in range(HEIGHT)]


def indices(p):
    return [[index(x, y, p) for x in range(WIDTH)] for y in range(HEIGHT)]


# ---- BMP -------------------------------------------------------------------

def pad4(row):
    return row + b"\0" * (-len(row) % 4)


def pack_bits(values, bits):
    """Values of `bits` bits each, first value in the highest bits."""
    out, acc, filled = bytearray(), 0, 0
    for v in values:
        acc = (acc << bits) | v
        filled += bits
        if filled == 8:
            out.append(acc)
            acc, filled = 0, 0
    if filled:
        out.append(acc << (8 - filled))
    return bytes(out)


def bmp(bits, pixels, palette=b"", compression=0, masks=b"", top_down=False, core=False):
    """A whole BMP file around pixel data already laid out."""
    if core:  # the OS/2 header: 12 bytes, 16-bit sizes, 3-byte palette entries
        info = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, WIDTH, -HEIGHT if top_down else HEIGHT, 1, bits, compression,
                           len(pixels), 2835, 2835, len(palette) // 4, 0)
    offset = 14 + len(info) + len(masks) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + masks + palette + pixels


def bmp_palette(entries, core=False):
    return b"".join(bytes((b, g, r)) + (b"" if core else b"\0") for r, g, b in map(colour, range(entries)))


def bmp_rows(row_bytes, top_down=False):
    rows = [pad4(row_bytes(y)) for y in range(HEIGHT)]
    return b"".join(rows if top_down else reversed(rows))


def rle8(rows):
    """BI_RLE8: runs of a repeated index as (count, index); stretches of at
    least three differing indices in absolute mode (0, n, indices, padding)."""
    out = bytearray()
    for row in reversed(rows):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and row[x + run] == row[x] and run < 255:
                run += 1
            if run > 1 or len(row) - x < 3:
                out += bytes((run, row[x]))
                x += run
                continue
            n = 3
            while x + n < len(row) and row[x + n] != row[x + n - 1] and n < 255:
                n += 1
            out += bytes((0, n)) + bytes(row[x:x + n]) + (b"\0" if n % 2 else b"")
            x += n
        out += b"\0\0"  # end of line
    return bytes(out + b"\0\1")  # end of bitmap


def rle4(rows):
    """BI_RLE4: pairs of pixels: (count, two alternating indices) for the
    first half of each row, absolute mode (0, n, packed indices, padding to
    a word) for the rest."""
    out = bytearray()
    for row in reversed(rows):
        half = len(row) // 2
        x = 0
        while x < half:
            n = min(2, half - x)
            first, second = row[x], row[x + 1] if n == 2 else 0
            out += bytes((n, first << 4 | second))
            x += n
        rest = row[half:]
        packed = pack_bits(rest, 4)
        out += bytes((0, len(rest))) + packed + (b"\0" if len(packed) % 2 else b"")
        out += b"\0\0"
    return bytes(out + b"\0\1")


def bmp_files():
    files = {}
    for bits in (1, 4, 8):
        p = 1 << bits
        files[f"bmp_{bits}bit.bmp"] = bmp(bits, bmp_rows(lambda y: pack_bits(indices(p)[y], bits)), bmp_palette(p))
    files["bmp_8bit_core.bmp"] = bmp(8, bmp_rows(lambda y: bytes(indices(256)[y])), bmp_palette(256, core=True),
                                     core=True)
    files["bmp_4bit_rle.bmp"] = bmp(4, rle4(indices(16)), bmp_palette(16), compression=2)
    files["bmp_8bit_rle.bmp"] = bmp(8, rle8(indices(256)), bmp_palette(256), compression=1)

    def bgr(y):
        return b"".join(bytes((b, g, r)) for r, g, b in true_colours()[y])

    files["bmp_24bit.bmp"] = bmp(24, bmp_rows(bgr))
    files["bmp_24bit_top_down.bmp"] = bmp(24, bmp_rows(bgr, top_down=True), top_down=True)
    files["bmp_24bit_core.bmp"] = bmp(24, bmp_rows(bgr), core=True)
    files["bmp_32bit.bmp"] = bmp(32, bmp_rows(
        lambda y: b"".join(bytes((b, g, r, 0)) for r, g, b in true_colours()[y])))
    # Red in the lowest byte: only the masks say where each channel is.
    files["bmp_32bit_fields.bmp"] = bmp(32, bmp_rows(
        lambda y: b"".join(bytes((r, g, b, alpha(x, y))) for x, (r, g, b) in enumerate(true_colours()[y]))),
        compression=3, masks=struct.pack("<III", 0x000000FF, 0x0000FF00, 0x00FF0000))

    # 16 bits: each channel of Colour(i) cut to 5 (or 6) bits; the expected
    # colours are those cut values widened again (see expected_16bit).
    def words(y, pack):
        return b"".join(struct.pack("<H", pack(*c)) for c in true_colours()[y])

    files["bmp_16bit_555.bmp"] = bmp(16, bmp_rows(lambda y: words(y, lambda r, g, b: (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)))
    files["bmp_16bit_565.bmp"] = bmp(16, bmp_rows(lambda y: words(y, lambda r, g, b: (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)),
                                     compression=3, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F))
    return files


# ---- PNG -------------------------------------------------------------------

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filter_rows(rows, step):
    """Each row behind a filter byte, the filter types taken in turn (None,
    Sub, Up, Average, Paeth) so that the decoder undoes all five."""
    out, previous = bytearray(), bytes(len(rows[0])) if rows else b""
    for n, row in enumerate(rows):
        kind = n % 5
        filtered = bytearray()
        for i, value in enumerate(row):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            upper_left = previous[i - step] if i >= step else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, upper_left))[kind]
            filtered.append((value - predictor) % 256)
        out += bytes((kind,)) + filtered
        previous = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(colour_type, depth, samples, palette=None, transparency=None, interlaced=False):
    """samples[y][x] is the tuple of the pixel's samples (one per channel)."""
    channels = len(samples[0][0])
    step = max(1, channels * depth // 8)

    def row_bytes(pixels):
        values = [v for pixel in pixels for v in pixel]
        if depth == 16:
            return b"".join(struct.pack(">H", v) for v in values)
        if depth == 8:
            return bytes(values)
        return pack_bits(values, depth)

    if interlaced:
        data = b""
        for x0, y0, dx, dy in ADAM7:
            rows = [row_bytes([samples[y][x] for x in range(x0, WIDTH, dx)]) for y in range(y0, HEIGHT, dy)]
            rows = [r for r in rows if r]
            if rows:
                data += filter_rows(rows, step)
    else:
        data = filter_rows([row_bytes(samples[y]) for y in range(HEIGHT)], step)
    ihdr = struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour_type, 0, 0, 1 if interlaced else 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    if palette is not None:
        out += chunk(b"PLTE", palette)
    if transparency is not None:
        out += chunk(b"tRNS", transparency)
    return out + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


def png_files():
    files = {}
    colours = true_colours()
    for interlaced in (False, True):
        suffix = "_interlaced" if interlaced else ""
        for depth in (1, 2, 4, 8, 16):
            p = 1 << min(depth, 8)
            # 16-bit greys are the 8-bit ones repeated (0xABAB), so that
            # taking the high byte and rounding agree.
            scale = 257 if depth == 16 else 1
            greys = [[(v * scale,) for v in row] for row in indices(p)]
            files[f"png_grey_{depth}{suffix}.png"] = png(0, depth, greys, interlaced=interlaced)
        for depth in (1, 2, 4, 8):
            p = 1 << depth
            palette = b"".join(bytes(colour(i)) for i in range(p))
            files[f"png_palette_{depth}{suffix}.png"] = png(3, depth, [[(v,) for v in row] for row in indices(p)],
                                                            palette=palette, interlaced=interlaced)
        for depth in (8, 16):
            s = 257 if depth == 16 else 1
            rgb = [[tuple(c * s for c in pixel) for pixel in row] for row in colours]
            rgba = [[tuple(c * s for c in pixel) + (alpha(x, y) * s,) for x, pixel in enumerate(row)]
                    for y, row in enumerate(colours)]
            grey_alpha = [[(v * s, alpha(x, y) * s) for x, v in enumerate(row)] for y, row in enumerate(indices(256))]
            files[f"png_rgb_{depth}{suffix}.png"] = png(2, depth, rgb, interlaced=interlaced)
            files[f"png_rgba_{depth}{suffix}.png"] = png(6, depth, rgba, interlaced=interlaced)
            files[f"png_grey_alpha_{depth}{suffix}.png"] = png(4, depth, grey_alpha, interlaced=interlaced)
    # Transparency by palette entry and by colour: the colours stay.
    palette = b"".join(bytes(colour(i)) for i in range(16))
    files["png_palette_4_transparent.png"] = png(3, 4, [[(v,) for v in row] for row in indices(16)], palette=palette,
                                                 transparency=bytes(range(0, 256, 16)))
    files["png_rgb_8_transparent.png"] = png(2, 8, colours, transparency=struct.pack(">HHH", *colour(3)))
    return files


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1] / "data" / "images")
    out.mkdir(parents=True, exist_ok=True)
    for name, content in sorted({**bmp_files(), **png_files()}.items()):
        (out / name).write_bytes(content)
        print(f"{name}: {len(content)} bytes")


if __name__ == "__main__":
    main()
