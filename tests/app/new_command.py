#!/usr/bin/env python3
"""Runs `vorda new` as a user would (docs/commands.md) and plays what it made.

Usage: new_command.py VORDA KERNEL_FOLDER game
           makes a game in a new folder below a missing one, then checks:
           the files of the template are there with the folder's name as
           the project's title and the music compiled; `vorda play
           --headless --frames 120 FOLDER` exits 0 with nothing on stderr
           and shows the title page; the stage page played alone draws the
           player from the sprite sheet, its magenta frame transparent.
       new_command.py VORDA KERNEL_FOLDER refusals
           a folder that is not empty and a file are refused with status 1
           and left as they were; an empty folder is filled; a write that
           fails part way (files limited to 2 KiB) answers 1 and leaves
           nothing behind."""
import os
import pathlib
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

# What every new game holds (the template's files, and its music compiled).
GAME_FILES = {"default.vordaprj", "title.cmml", "Title.vorda", "stage.cmml", "Player.vorda", "sprites.png",
              "music.mml", "music.sdz", "beep.wav", "README.txt", "tests"}

# Colours of the template (kernel/templates/game, scripts/make_game_template_assets.py).
STAGE_BACKGROUND = (32, 48, 96)   # stage.cmml's $bgcolor 6303776
TITLE_BACKGROUND = (48, 24, 64)   # title.cmml's $bgcolor 4200496
PLAYER_BODY = (88, 196, 120)
MAGENTA = (255, 0, 255)           # the sheet's frames: transparent inside
PLAYER_AT, PLAYER_SIZE = (240, 180), 32  # stage.cmml's inst_x, inst_y; the picture's side


def run(vorda, kernel, *args, cwd=None, preexec_fn=None):
    return subprocess.run([vorda, *args[:1], "--kernel", kernel, *args[1:]], capture_output=True, timeout=300,
                          cwd=cwd, preexec_fn=preexec_fn)


def small_files_only():
    """Files may grow to 2 KiB: a larger write fails (rather than killing
    the program), after the template's smaller files were written."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (2048, 2048))


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b)."""
    data = pathlib.Path(path).read_bytes()
    at, idat, width = 8, b"", 0
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "an 8-bit RGB(A) PNG"
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width * step)
    stride = width * step
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            a = row[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(row[x * step:x * step + 3]) for x in range(width)])
        previous = row
    return rows


def play(vorda, kernel, target, frames, shot):
    result = run(vorda, kernel, "play", "--headless", "--frames", str(frames), "--screenshot", str(shot), str(target))
    problems = []
    if result.returncode != 0:
        problems.append("vorda play %s: exit status %d" % (target, result.returncode))
    if result.stderr:
        problems.append("vorda play %s: stderr:\n%s" % (target, result.stderr.decode(errors="replace")))
    return problems


def check_files(vorda, kernel, game, work):
    problems = []
    names = {p.name for p in game.iterdir()}
    if names != GAME_FILES:
        problems.append("the new game holds %s, expected %s" % (sorted(names), sorted(GAME_FILES)))
        return problems
    project = (game / "default.vordaprj").read_text()
    if '<param name="title" value="my game"/>' not in project:
        problems.append("the project's title is not the folder's name:\n" + project)
    # The music is music.mml compiled, as `vorda sound mml` compiles it.
    compiled = pathlib.Path(work, "music.sdz")
    subprocess.run([vorda, "sound", "mml", str(game / "music.mml"), "-o", str(compiled)], check=True, timeout=120)
    if (game / "music.sdz").read_bytes() != compiled.read_bytes():
        problems.append("music.sdz is not music.mml compiled")
    # The new files belong to the user: they can change them.
    for path in game.iterdir():
        if not os.access(path, os.W_OK):
            problems.append("%s cannot be written" % path.name)
    return problems


def game_case(vorda, kernel):
    with tempfile.TemporaryDirectory() as work:
        game = pathlib.Path(work, "games", "my game")  # "games" does not exist yet
        result = run(vorda, kernel, "new", str(game))
        if result.returncode != 0 or result.stderr:
            return ["vorda new: exit status %d, stderr %r" % (result.returncode, result.stderr.decode(errors="replace"))]
        if b"vorda play" not in result.stdout:
            return ["vorda new does not say how to play the game: %r" % result.stdout]
        problems = check_files(vorda, kernel, game, work)

        # Its own tests pass, as `vorda test` runs them.
        tested = run(vorda, kernel, "test", str(game), cwd=work)
        if tested.returncode != 0 or not tested.stdout.decode().endswith("1 passed, 0 failed\n"):
            problems.append("vorda test on the new game: status %d\n%s%s" %
                            (tested.returncode, tested.stdout.decode(), tested.stderr.decode(errors="replace")))

        # The game plays at once, from its title page: the title's
        # background and the title in yellow.
        shot = pathlib.Path(work, "title.png")
        problems += play(vorda, kernel, game, 120, shot)
        if shot.exists():
            pixels = read_png(shot)
            if pixels[5][5] != TITLE_BACKGROUND:
                problems.append("the title page's corner is %s, expected %s" % (pixels[5][5], TITLE_BACKGROUND))
            yellow = sum(1 for row in pixels for (r, g, b) in row if r > 200 and g > 200 and b < 80)
            if yellow < 50:
                problems.append("the title page shows no yellow title (%d yellow pixels)" % yellow)

        # The stage, played alone: the player's picture from the sheet,
        # centred where the page puts it, with nothing of its frame.
        shot = pathlib.Path(work, "stage.png")
        problems += play(vorda, kernel, game / "stage.cmml", 30, shot)
        if shot.exists():
            pixels = read_png(shot)
            x0, y0 = PLAYER_AT[0] - PLAYER_SIZE // 2, PLAYER_AT[1] - PLAYER_SIZE // 2
            body = sum(1 for row in pixels[y0:y0 + PLAYER_SIZE] for p in row[x0:x0 + PLAYER_SIZE] if p == PLAYER_BODY)
            if body < 200:
                problems.append("the stage shows %d pixels of the player's body near %s" % (body, PLAYER_AT))
            if any(p == PLAYER_BODY for row in pixels[:y0 - 8] for p in row):
                problems.append("the player's body colour is drawn far above the player")
            if any(p == MAGENTA for row in pixels for p in row):
                problems.append("the sprite sheet's magenta shows: the sheet was not cut into framed pictures")
            if pixels[y0][x0] != STAGE_BACKGROUND:
                problems.append("the picture's transparent corner shows %s, expected the stage's %s" %
                                (pixels[y0][x0], STAGE_BACKGROUND))
        return problems


def refusal_cases(vorda, kernel):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        full = pathlib.Path(work, "full")
        full.mkdir()
        (full / "mine.txt").write_text("keep me")
        a_file = pathlib.Path(work, "a_file")
        a_file.write_text("a file")
        for target, said in ((full, "is not empty"), (a_file, "is a file")):
            result = run(vorda, kernel, "new", str(target))
            err = result.stderr.decode(errors="replace")
            if result.returncode != 1 or said not in err:
                problems.append("vorda new %s: exit status %d, stderr %r" % (target.name, result.returncode, err))
        if [p.name for p in full.iterdir()] != ["mine.txt"] or (full / "mine.txt").read_text() != "keep me":
            problems.append("a refused folder was changed: %s" % [p.name for p in full.iterdir()])
        if a_file.read_text() != "a file":
            problems.append("a refused file was changed")

        empty = pathlib.Path(work, "empty")
        empty.mkdir()
        result = run(vorda, kernel, "new", str(empty) + "/")
        made = {p.name for p in empty.iterdir()}
        if result.returncode != 0 or made != GAME_FILES:
            problems.append("vorda new into an empty folder: exit status %d, made %s" % (result.returncode, sorted(made)))
        elif '<param name="title" value="empty"/>' not in (empty / "default.vordaprj").read_text():
            problems.append("a folder named with a trailing slash does not give the title")

        # A write that fails part way: what was made is removed again, the
        # new folder with it; a folder that was there stays, empty.
        new, empty2 = pathlib.Path(work, "half", "made"), pathlib.Path(work, "empty2")
        empty2.mkdir()
        for target in (new, empty2):
            result = run(vorda, kernel, "new", str(target), preexec_fn=small_files_only)
            err = result.stderr.decode(errors="replace")
            if result.returncode != 1 or "vorda new: " not in err:
                problems.append("vorda new with a failing write: exit status %d, stderr %r" % (result.returncode, err))
        if new.exists():
            problems.append("a failed vorda new left the folder it made: %s" % sorted(p.name for p in new.iterdir()))
        if not empty2.is_dir() or any(empty2.iterdir()):
            problems.append("a failed vorda new into an empty folder left %s" % sorted(p.name for p in empty2.iterdir()))
    return problems


def main():
    vorda, kernel, mode = sys.argv[1:4]
    problems = game_case(vorda, kernel) if mode == "game" else refusal_cases(vorda, kernel)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
