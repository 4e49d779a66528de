#!/usr/bin/env python3
"""Makes the pictures and sound effects of "Star Harbour", the game in Usr/:

  sprites.png  the sprite sheet of the ship, its shots, the rocks, drones,
               fuel pods, the explosion, the harbour and the HUD's pictures;
  tiles.png    the planet's 16 x 16 map tiles;
  shot.wav, boom.wav, pickup.wav, hit.wav, land.wav, select.wav
               the sound effects, 16-bit mono at 22,050 Hz.

Both sheets follow docs/library.md, "Drawing": each picture sits in a
one-pixel magenta frame on a white sheet, magenta inside a frame is
transparent, with white between the frames, around them and in two columns
right of the rightmost. The frames of a row share their top line, so the
kernel finds them in the order listed below; the script prints the value of
each sheet's `names` attribute.

The pictures are drawn as grids of materials (text, one character a pixel)
or as shapes, then shaded with one light from the top left: a pixel whose
neighbour above or to the upper left is of another material is lit, one
whose neighbour below or to the lower right is in shadow, and the shape
gets a dark outline.
The music is written by hand in Usr/*.mml and compiled by the build.
Deterministic; the files are committed, so run this only to change them."""
import math
import pathlib
import struct
import wave

from make_game_template_assets import png  # an 8-bit RGB PNG of rows of pixels

USR = pathlib.Path(__file__).resolve().parent.parent / "Usr"

SHEET_BACKGROUND = (255, 255, 255)
FRAME = (255, 0, 255)  # the frame's colour, and the transparent colour inside it
OUTLINE = (22, 18, 40)

# The game's palette: a few ramps of a colour from lit to shadowed, shared
# by the pictures so that they belong together.
GREY = [(236, 240, 248), (172, 184, 208), (114, 126, 160), (66, 72, 106)]
GLASS = [(150, 230, 255), (56, 150, 220)]
RED = (222, 64, 58)
YELLOW = [(255, 248, 190), (255, 214, 80)]

# Each material: its lit, middle and shadowed colour.
MATERIALS = {
    "h": (GREY[0], GREY[1], GREY[2]),                           # hull
    "w": (GREY[1], GREY[2], GREY[3]),                           # wings
    "e": (GREY[2], GREY[3], GREY[3]),                           # engines, a wing turned away
    "m": (GREY[1], GREY[2], GREY[3]),                           # metal
    "c": (GLASS[0], GLASS[1], GLASS[1]),                        # cockpit glass
    "r": (RED, RED, RED),                                       # red stripes
    "y": (YELLOW[0], YELLOW[1], YELLOW[1]),                     # yellow: eyes, lights
    "b": ((196, 150, 116), (146, 104, 78), (92, 64, 52)),       # rock
    "d": ((255, 134, 150), (206, 52, 88), (120, 24, 66)),       # drone body
    "g": ((170, 255, 170), (72, 196, 100), (30, 116, 66)),      # fuel
}
FIRE = {
    "W": (255, 255, 240),
    "Y": (255, 232, 110),
    "O": (255, 146, 40),
    "R": (206, 52, 36),
    "S": (120, 112, 128),   # smoke
    "s": (80, 74, 92),      # dark smoke
    "C": (200, 250, 255),   # the shot's core
    "B": (80, 190, 255),    # the shot's glow
    "N": (40, 110, 230),    # the shot's tail
}


def noise(x, y, seed):
    """A repeatable value in [0, 1) for a pixel."""
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65536.0


# --- Material grids -------------------------------------------------------

def grid(rows):
    """A list of lists of material characters ('.' is empty)."""
    return [list(row) for row in rows]


def mirrored(half):
    """A symmetric grid from its left half."""
    return [row + row[::-1] for row in half]


def flipped(cells):
    return [row[::-1] for row in cells]


def shaded(cells, outline=True):
    """Colours a material grid: light from the top left, shadow at the
    bottom right, and a dark outline around the whole shape (in the empty
    pixels next to it, so it must have room)."""
    height, width = len(cells), len(cells[0])

    def at(x, y):
        return cells[y][x] if 0 <= x < width and 0 <= y < height else "."

    pixels = [[FRAME] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            m = at(x, y)
            if m == ".":
                if outline and any(at(x + dx, y + dy) not in "." for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                    pixels[y][x] = OUTLINE
                continue
            if m in FIRE:
                pixels[y][x] = FIRE[m]
                continue
            if m == "K":
                pixels[y][x] = OUTLINE
                continue
            light, middle, dark = MATERIALS[m]
            if at(x - 1, y - 1) != m or at(x, y - 1) != m:
                pixels[y][x] = light
            elif at(x + 1, y + 1) != m or at(x, y + 1) != m:
                pixels[y][x] = dark
            else:
                pixels[y][x] = middle
    return pixels


def blank(width, height):
    return [["."] * width for _ in range(height)]


# --- The pictures -----------------------------------------------------------

SHIP_HALF = [
    "............",
    "...........h",
    "...........h",
    "..........hh",
    "..........hh",
    "..........hh",
    "..........hc",
    ".........hcc",
    ".........hcc",
    ".........hcc",
    ".........hhh",
    "........whhh",
    ".......wwhhh",
    "......wwwhhh",
    ".....wwwwhhh",
    "....wwwwwhhh",
    "...wwwwwwhhh",
    "..wwwwwwehhh",
    ".rwwwwwwehhh",
    ".rww...eehhh",
    ".r.....ee.hh",
    ".......ee...",
    "............",
    "............",
]


def ship():
    return mirrored(SHIP_HALF)


def ship_banking_left():
    """The ship rolled to the left: the left wing, turned away, looks
    shorter and falls into shadow; the whole ship sits a little right."""
    left = [row[:1] + row[5:] for row in SHIP_HALF]           # four wing columns fewer
    cells = [list("." * 2) + list(l) + list(r[::-1]) + list("." * 2)
             for l, r in zip(left, SHIP_HALF)]
    for row in cells:
        for x in range(12):
            if row[x] == "w":
                row[x] = "e"
    return cells


def flame():
    return grid([
        ".OYYYYO.",
        ".OYWWYO.",
        "..OYYO..",
        "..OYYO..",
        "..ROOR..",
        "...OO...",
        "...RR...",
        "...R....",
    ])


def shot():
    return grid([
        ".CC.",
        "BCCB",
        "BCCB",
        "BCCB",
        "BCCB",
        ".BB.",
        ".BB.",
        ".NN.",
        ".NN.",
        "..N.",
    ])


def rock(size, seed):
    """A lumpy round rock with craters, shaded as a sphere lit from the top
    left; its edge keeps a pixel free for the outline."""
    cells = blank(size, size)
    colours = [[FRAME] * size for _ in range(size)]
    centre = (size - 1) / 2
    radius = size / 2 - 1.5
    bumps = [(noise(k, 0, seed) * 2 * math.pi, 0.05 + 0.07 * noise(k, 1, seed)) for k in range(3)]
    craters = [(centre + (noise(k, 2, seed) - 0.5) * radius, centre + (noise(k, 3, seed) - 0.5) * radius,
                radius * (0.18 + 0.16 * noise(k, 4, seed))) for k in range(3 if size > 16 else 1)]
    light, middle, dark = MATERIALS["b"]
    for y in range(size):
        for x in range(size):
            dx, dy = x - centre, y - centre
            angle = math.atan2(dy, dx)
            edge = radius * (1 + sum(a * math.cos((k + 2) * angle + p) for k, (p, a) in enumerate(bumps)))
            distance = math.hypot(dx, dy)
            if distance > edge:
                continue
            cells[y][x] = "b"
            # The sphere's normal against the light from the top left.
            nz = math.sqrt(max(0.0, 1 - (distance / (edge + 0.5)) ** 2))
            lit = (-dx / (edge + 0.5) - dy / (edge + 0.5)) * 0.6 + nz * 0.7 + (noise(x, y, seed) - 0.5) * 0.25
            for cx, cy, r in craters:
                d = math.hypot(x - cx, y - cy)
                if d < r:
                    # Inside a crater the light falls on the far (lower-right) wall.
                    lit = 0.95 if (x - cx) + (y - cy) > r * 0.6 else 0.15
            colours[y][x] = light if lit > 0.9 else middle if lit > 0.35 else dark
    for y in range(size):
        for x in range(size):
            if cells[y][x] == "." and any(0 <= x + a < size and 0 <= y + b < size and cells[y + b][x + a] == "b"
                                          for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                colours[y][x] = OUTLINE
    return colours


def drone():
    """A round red drone with a yellow eye looking down at the ship, side
    fins and an antenna."""
    cells = blank(16, 16)
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            if dx * dx / 36 + dy * dy / 30 <= 1:
                cells[y][x] = "d"
            if dx * dx + (dy - 1.5) ** 2 <= 5.5:
                cells[y][x] = "y"
    for y in (6, 7, 8, 9):
        cells[y][0] = cells[y][15] = "d"
    cells[0][7] = cells[0][8] = "."
    cells[1][7] = cells[1][8] = "d"
    cells[10][7] = cells[10][8] = "K"   # the pupil, looking down
    return shaded(cells)


def drone_shot():
    return grid([
        ".RRRR.",
        "ROYYOR",
        "RYWWYR",
        "RYWWYR",
        "ROYYOR",
        ".RRRR.",
    ])


def pod():
    """A fuel canister: green with metal caps and a glowing band."""
    return shaded(grid([
        "................",
        ".....mmmmmm.....",
        "....mmmmmmmm....",
        "....gggggggg....",
        "...gggggggggg...",
        "...gggggggggg...",
        "...ggggyygggg...",
        "...gggyyyyggg...",
        "...gggyyyyggg...",
        "...ggggyygggg...",
        "...gggggggggg...",
        "...gggggggggg...",
        "....gggggggg....",
        "....mmmmmmmm....",
        ".....mmmmmm.....",
        "................",
    ]))


def spark(stage):
    """The explosion: a white flash, then a ragged fireball, then smoke with
    the last embers."""
    cells = blank(16, 16)
    centre = 7.5
    for y in range(16):
        for x in range(16):
            dx, dy = x - centre, y - centre
            angle = math.atan2(dy, dx)
            d = math.hypot(dx, dy)
            ragged = noise(int((angle + math.pi) * 3), stage, 7)
            if stage == 1:
                cells[y][x] = "W" if d < 2.2 else "Y" if d < 3.8 else "O" if d < 5 + ragged else "."
            elif stage == 2:
                edge = 6 + 1.8 * ragged
                if d < edge:
                    n = noise(x, y, 11)
                    cells[y][x] = ("Y" if d < 2.5 + n * 1.5 else "O" if d < edge - 1.8 else "R")
            else:
                # Puffs of smoke in a ring, lighter on the top left.
                puff = min(math.hypot(x - px, y - py) / r for px, py, r in
                           ((4.5, 4.5, 3.4), (11, 5, 3.4), (4, 11, 3.2), (11, 11, 3.5), (7.5, 7.5, 2.4)))
                if puff < 1:
                    cells[y][x] = "S" if (dx + dy) < 1 else "s"
                    if noise(x, y, 13) > 0.86:
                        cells[y][x] = "O"
    return cells


def harbour():
    """The landing harbour from above: a metal deck with a hazard stripe
    at both ends, a landing circle and lights along its sides."""
    width, height = 96, 32
    cells = blank(width, height)
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            # Bevelled corners.
            cut = 4
            if min(x - 1, width - 2 - x) + min(y - 1, height - 2 - y) < cut:
                continue
            cells[y][x] = "m"
    pixels = shaded(cells)
    stripe_a, stripe_b = MATERIALS["y"][1], OUTLINE
    light_m, mid_m, dark_m = MATERIALS["m"]
    for y in range(height):
        for x in range(width):
            if cells[y][x] != "m":
                continue
            inner = 3 <= y <= height - 4 and 3 <= x <= width - 4
            if inner and pixels[y][x] == mid_m:
                # Deck plates: seams every 16 pixels, with a lit edge.
                if (x - 3) % 16 == 0:
                    pixels[y][x] = dark_m
                elif (x - 3) % 16 == 1:
                    pixels[y][x] = light_m
            if 3 <= y <= height - 4 and (x in (3, 4, 5, 6) or x in (width - 7, width - 6, width - 5, width - 4)):
                pixels[y][x] = stripe_a if ((y + x) // 3) % 2 == 0 else stripe_b
    # The landing circle, H in the middle.
    cx, cy = width / 2 - 0.5, height / 2 - 0.5
    for y in range(height):
        for x in range(width):
            d = math.hypot(x - cx, y - cy)
            if 9.2 <= d < 10.6:
                pixels[y][x] = MATERIALS["y"][1]
            elif 7.6 <= d < 9.2 and (x + y) % 2 == 0:
                pixels[y][x] = dark_m
    for y in range(int(cy) - 4, int(cy) + 6):
        for x in (int(cx) - 3, int(cx) - 2, int(cx) + 3, int(cx) + 4):
            pixels[y][x] = GREY[0]
    for x in range(int(cx) - 1, int(cx) + 3):
        pixels[int(cy)][x] = pixels[int(cy) + 1][x] = GREY[0]
    # Lights along both long sides: green left, red right, white between.
    for x in range(12, width - 11, 9):
        colour = (80, 255, 120) if x < width / 3 else (255, 70, 70) if x > 2 * width / 3 else (255, 255, 230)
        for y in (2, height - 3):
            pixels[y][x] = colour
            pixels[y][x + 1] = colour
    return pixels


def life():
    return shaded(grid([
        "...hh...",
        "..hcch..",
        "..hcch..",
        ".whhhhw.",
        "wwhhhhww",
        "r.e..e.r",
        "........",
        "........",
    ]), outline=False)


def arrow():
    return shaded(grid([
        "........",
        ".y......",
        ".yy.....",
        ".yyy....",
        ".yyyy...",
        ".yyy....",
        ".yy.....",
        ".y......",
    ]))


# The sprites, in the order their frames are found: row by row, each row's
# frames sharing one top line.
SPRITE_ROWS = [
    [("ship", lambda: shaded(ship())),
     ("shipLeft", lambda: shaded(ship_banking_left())),
     ("shipRight", lambda: shaded(flipped(ship_banking_left()))),
     ("flame", lambda: shaded(flame(), outline=False)),
     ("shot", lambda: shaded(shot(), outline=False)),
     ("rock", lambda: rock(24, 3)),
     ("rockSmall", lambda: rock(12, 5)),
     ("drone", drone),
     ("droneShot", lambda: shaded(drone_shot(), outline=False))],
    [("pod", pod),
     ("spark1", lambda: shaded(spark(1), outline=False)),
     ("spark2", lambda: shaded(spark(2), outline=False)),
     ("spark3", lambda: shaded(spark(3), outline=False)),
     ("harbour", harbour),
     ("life", life),
     ("arrow", arrow)],
]


# --- Tiles ----------------------------------------------------------------

GROUND = [(52, 46, 78), (62, 56, 90), (42, 36, 64), (78, 72, 108)]   # base, light, dark, highlight


def tile(kind):
    """A 16 x 16 tile of the planet: dark violet ground, seamless at its
    edges so that any tiles may lie side by side."""
    base, lighter, darker, high = GROUND
    pixels = [[base] * 16 for _ in range(16)]
    seed = {"ground": 1, "ground2": 2, "crater": 3, "stones": 4, "ridge": 5, "ice": 6, "light": 7, "deck": 8}[kind]
    for y in range(16):
        for x in range(16):
            n = noise(x, y, seed)
            if n > 0.9:
                pixels[y][x] = lighter
            elif n < 0.08:
                pixels[y][x] = darker
    if kind == "ground2":
        for y in range(16):
            for x in range(16):
                if math.hypot(x - 7, y - 8) < 5 + 2 * noise(x // 3, y // 3, 9):
                    pixels[y][x] = lighter if noise(x, y, 10) > 0.25 else base
    elif kind == "crater":
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - 7.5, y - 7.5)
                if d < 5.5:
                    # The rim casts its shadow onto the inner top-left; the
                    # inner lower-right wall faces the light.
                    pixels[y][x] = darker if (x - 7.5) + (y - 7.5) < 2 else base
                elif d < 6.8:
                    pixels[y][x] = high if (x - 7.5) + (y - 7.5) < 0 else darker
    elif kind == "stones":
        for sx, sy, r in ((4, 4, 1.6), (11, 6, 2.2), (6, 11, 1.9), (12, 12, 1.3)):
            for y in range(16):
                for x in range(16):
                    d = math.hypot(x - sx, y - sy)
                    if d < r:
                        pixels[y][x] = high if (x - sx) + (y - sy) < -0.5 else lighter
                    elif d < r + 1 and (x - sx) + (y - sy) > 0:
                        pixels[y][x] = darker
    elif kind == "ridge":
        for x in range(16):
            top = 6 + round(2 * math.sin(x * math.pi / 8))
            for y in range(16):
                if top <= y < top + 2:
                    pixels[y][x] = high
                elif top + 2 <= y < top + 5:
                    pixels[y][x] = lighter
                elif top + 5 <= y < top + 7:
                    pixels[y][x] = darker
    elif kind == "ice":
        ice = [(150, 196, 230), (214, 238, 255), (96, 140, 190)]
        for y in range(16):
            for x in range(16):
                if math.hypot(x - 7.5, (y - 7.5) * 1.2) < 6 + 1.5 * noise(x // 2, y // 2, 12):
                    n = noise(x, y, 14)
                    pixels[y][x] = ice[1] if (x + y < 11 and n > 0.3) else ice[2] if (x + y > 21) else ice[0]
    elif kind == "light":
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - 7.5, y - 7.5)
                if d < 2:
                    pixels[y][x] = (255, 255, 220)
                elif d < 3.2:
                    pixels[y][x] = MATERIALS["y"][1]
                elif d < 4.5:
                    pixels[y][x] = GREY[3]
                elif d < 5.5:
                    pixels[y][x] = GREY[2] if (x - 7.5) + (y - 7.5) < 0 else OUTLINE
    elif kind == "deck":
        light, middle, dark = MATERIALS["m"]
        for y in range(16):
            for x in range(16):
                pixels[y][x] = light if x == 0 or y == 0 else dark if x == 15 or y == 15 else middle
        for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
            pixels[y][x] = dark
            pixels[y - 1][x - 1] = light
    return pixels


TILES = ["ground", "ground2", "crater", "stones", "ridge", "ice", "light", "deck"]


# --- Sheets ------------------------------------------------------------------

def sheet(rows):
    """Frames at one-pixel background margins, two background pixels
    between frames and between rows, two free columns at the right."""
    gap = 2
    width = max(sum(len(p[0]) + 2 + gap for p in row) for row in rows) + 1
    height = sum(max(len(p) for p in row) + 2 + gap for row in rows) + 1
    pixels = [[SHEET_BACKGROUND] * width for _ in range(height)]
    top = 1
    for row in rows:
        left = 1
        for picture in row:
            h, w = len(picture), len(picture[0])
            for y in range(h + 2):
                for x in range(w + 2):
                    pixels[top + y][left + x] = FRAME
            for y in range(h):
                pixels[top + 1 + y][left + 1:left + 1 + w] = picture[y]
            left += w + 2 + gap
        top += max(len(p) for p in row) + 2 + gap
    return pixels


# --- Sound effects --------------------------------------------------------

RATE = 22050


class Noise:
    """White noise from a fixed linear congruential generator, so every run
    writes the same samples."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def square(phase, duty=0.5):
    return 1.0 if phase % 1.0 < duty else -1.0


def shot_sound():
    """A laser zap: a pulse falling from 1,600 to 300 Hz with a breath of
    noise, gone in a tenth of a second."""
    count, phase, hiss = int(RATE * 0.14), 0.0, Noise(1)
    out = []
    for i in range(count):
        t = i / count
        phase += (1600 * (1 - t) ** 2 + 300) / RATE
        level = (1 - t) ** 2
        out.append(level * (0.55 * square(phase, 0.25) + 0.15 * hiss.next()))
    return out


def boom_sound():
    """An explosion: noise through a low-pass filter that closes as it
    fades, over a falling low thump."""
    count, hiss = int(RATE * 0.9), Noise(2)
    out, low, phase = [], 0.0, 0.0
    for i in range(count):
        t = i / count
        cutoff = 0.5 * (1 - t) ** 2 + 0.02
        low += cutoff * (hiss.next() - low)
        phase += (70 - 40 * t) / RATE
        level = math.exp(-4.5 * t) * min(1.0, i / 80)
        out.append(level * (1.1 * low + 0.45 * math.sin(2 * math.pi * phase) * math.exp(-6 * t)))
    return out


def pickup_sound():
    """Collecting fuel: a bright arpeggio up a major chord."""
    notes = [880.0, 1108.7, 1318.5, 1760.0]
    step = int(RATE * 0.055)
    out, phase = [], 0.0
    for k, frequency in enumerate(notes):
        for i in range(step if k < 3 else step * 3):
            t = i / (step if k < 3 else step * 3)
            phase += frequency / RATE
            out.append(0.5 * square(phase, 0.5) * (1 - 0.6 * t) * (1 - t if k == 3 else 1))
    return out


def hit_sound():
    """The ship is hit: a harsh buzz falling from 220 to 60 Hz, roughened
    with noise and coarse steps."""
    count, hiss = int(RATE * 0.45), Noise(3)
    out, phase = [], 0.0
    for i in range(count):
        t = i / count
        phase += (220 - 160 * t) / RATE
        level = (1 - t) ** 1.5
        value = 0.6 * square(phase, 0.5) + 0.35 * hiss.next() * (1 - t)
        out.append(level * round(value * 6) / 6)
    return out


def land_sound():
    """Touching down: a soft thump, then two chime notes a fifth apart."""
    count = int(RATE * 0.9)
    out, thump, bell_a, bell_b = [], 0.0, 0.0, 0.0
    for i in range(count):
        t = i / RATE
        thump += (90 - 50 * min(1.0, t * 8)) / RATE
        value = 0.7 * math.sin(2 * math.pi * thump) * math.exp(-18 * t)
        if t >= 0.12:
            bell_a += 659.3 / RATE
            value += 0.3 * (math.sin(2 * math.pi * bell_a) + 0.3 * math.sin(6 * math.pi * bell_a)) * math.exp(-5 * (t - 0.12))
        if t >= 0.3:
            bell_b += 987.8 / RATE
            value += 0.3 * (math.sin(2 * math.pi * bell_b) + 0.3 * math.sin(6 * math.pi * bell_b)) * math.exp(-4 * (t - 0.3))
        out.append(value)
    return out


def select_sound():
    """A menu click: a short rising blip."""
    count, phase = int(RATE * 0.07), 0.0
    out = []
    for i in range(count):
        t = i / count
        phase += (990 + 500 * t) / RATE
        out.append(0.45 * square(phase, 0.5) * (1 - t))
    return out


# Each effect with the peak it is scaled to (1 is full scale): the frequent
# shot and the menu's click stay quieter than the explosion.
SOUNDS = {
    "shot.wav": (shot_sound, 0.55),
    "boom.wav": (boom_sound, 0.9),
    "pickup.wav": (pickup_sound, 0.6),
    "hit.wav": (hit_sound, 0.85),
    "land.wav": (land_sound, 0.75),
    "select.wav": (select_sound, 0.45),
}


def write_wave(path, samples, peak):
    """16-bit mono at 22,050 Hz, scaled so that its loudest sample is `peak`."""
    scale = peak * 32767 / max(abs(s) for s in samples)
    data = b"".join(struct.pack("<h", round(s * scale)) for s in samples)
    with wave.open(str(path), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(data)


# The sizes the game is written against.
SPRITE_SIZES = {
    "ship": (24, 24), "shipLeft": (24, 24), "shipRight": (24, 24), "flame": (8, 8), "shot": (4, 10),
    "rock": (24, 24), "rockSmall": (12, 12), "drone": (16, 16), "droneShot": (6, 6), "pod": (16, 16),
    "spark1": (16, 16), "spark2": (16, 16), "spark3": (16, 16), "harbour": (96, 32), "life": (8, 8),
    "arrow": (8, 8),
}


def main():
    USR.mkdir(parents=True, exist_ok=True)
    sprites = [[make() for _, make in row] for row in SPRITE_ROWS]
    for (name, _), picture in zip((entry for row in SPRITE_ROWS for entry in row), (p for row in sprites for p in row)):
        size = (len(picture[0]), len(picture))
        assert all(len(line) == size[0] for line in picture), f"{name}: rows of different lengths"
        assert size == SPRITE_SIZES[name], f"{name} is {size[0]} x {size[1]}, not {SPRITE_SIZES[name]}"
    (USR / "sprites.png").write_bytes(png(sheet(sprites)))
    (USR / "tiles.png").write_bytes(png(sheet([[tile(kind) for kind in TILES]])))
    for name, (make, peak) in SOUNDS.items():
        write_wave(USR / name, make(), peak)
    print('sprites.png names="' + " ".join(name for row in SPRITE_ROWS for name, _ in row) + '"')
    print('tiles.png names="' + " ".join(TILES) + '"')


if __name__ == "__main__":
    main()
