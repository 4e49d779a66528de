#!/usr/bin/env python3
"""Makes the documentation's pictures, docs/images/*.png, by playing each
example page as a game maker would: `vorda play --headless --frames N
--screenshot F.png`, with scripted input (`--input`) where a page needs
some to show anything. Each game is played from a fresh copy in a
temporary folder, so that what it saves never lands in the sources.

    scripts/make_screenshots.py [--vorda PATH]

PATH is the vorda program (build/asan/src/app/vorda when left out); the
kernel is this checkout's. The picture of the whole window (window.png) is
made under xvfb-run when it is installed, and skipped with a note when not.
The game in Usr/ is pictured when it is there; a page missing from it is
skipped with a note. Run it again after a change that shows, look at each
changed picture, and commit them."""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
IMAGES = ROOT / "docs" / "images"

# Scripted input, as docs/testing.md writes it.
BOUNCE_STAGE_INPUT = """\
# the ship flies right and up while the balls bounce
40   key down RIGHT
40   key down UP
70   key up UP
110  key up RIGHT
"""
PANELS_INPUT = """\
# scroll the map right and down
1    key down RIGHT
1    key down DOWN
40   key up DOWN
"""
NEW_GAME_STAGE_INPUT = """\
# space on the title starts the stage; then the character walks right and down
5    press SPACE
30   key down RIGHT
30   key down DOWN
60   key up DOWN
80   key up RIGHT
"""
USR_STAGE_INPUT = """\
# a few seconds of play on the stage: move left and right, fire
5    press SPACE
20   key down LEFT
80   key up LEFT
80   key down RIGHT
81   press SPACE
140  press SPACE
200  key up RIGHT
201  press SPACE
260  press SPACE
"""

# (picture, game folder in the copy, what to play in it, frames, scripted input or None)
EXAMPLES = [
    ("bounce-title.png", "bounce", "title.cmml", 20, None),
    ("bounce-stage.png", "bounce", "stage.cmml", 120, BOUNCE_STAGE_INPUT),
    ("panels.png", "panels", ".", 60, PANELS_INPUT),
    ("new-game.png", "mygame", ".", 20, None),
    ("new-game-stage.png", "mygame", ".", 100, NEW_GAME_STAGE_INPUT),
]
# The game in Usr/: its pages, when it has them.
USR_PAGES = [
    ("usr-title.png", "title.cmml", 60, None),
    ("usr-stage.png", "stage.cmml", 300, USR_STAGE_INPUT),
    ("usr-result.png", "result.cmml", 60, None),
    ("usr-scores.png", "scores.cmml", 60, None),
]


def fresh_copy(source, target):
    # What a game saved (files/) and what a failed test left are not copied.
    shutil.copytree(source, target, ignore=shutil.ignore_patterns("files", "vorda-test-failures"))


def play(vorda, game, target, frames, script, shot, work, window=False):
    command = [vorda, "play", "--kernel", str(ROOT), "--frames", str(frames)]
    if script:
        (work / "input.txt").write_text(script)
        command += ["--input", str(work / "input.txt")]
    env = dict(os.environ)
    if window:
        # A real window under a virtual X display; the system libraries
        # behind it keep memory the leak checker would report.
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command + ["--window-shot", str(shot)]
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    else:
        command += ["--headless", "--screenshot", str(shot)]
    command.append(str(game / target) if target != "." else str(game))
    result = subprocess.run(command, capture_output=True, cwd=work, env=env, timeout=600)
    if result.returncode != 0 or not shot.exists():
        sys.stderr.write("%s: vorda play answered %d\n%s" % (shot.name, result.returncode,
                                                               result.stderr.decode(errors="replace")))
        return False
    print("made docs/images/%s" % shot.name)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vorda", default=str(ROOT / "build" / "asan" / "src" / "app" / "vorda"))
    vorda = os.path.abspath(parser.parse_args().vorda)
    if not os.access(vorda, os.X_OK):
        sys.exit("make_screenshots: no vorda program at %s (build it, or name it with --vorda)" % vorda)
    IMAGES.mkdir(parents=True, exist_ok=True)
    failed = False
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        for name in ("bounce", "panels"):
            fresh_copy(ROOT / "examples" / name, work / name)
        made = subprocess.run([vorda, "new", "--kernel", str(ROOT), str(work / "mygame")], capture_output=True)
        if made.returncode != 0:
            sys.exit("make_screenshots: vorda new failed:\n" + made.stderr.decode(errors="replace"))
        for picture, game, target, frames, script in EXAMPLES:
            failed |= not play(vorda, work / game, target, frames, script, IMAGES / picture, work)
        # The whole window, menus and status bar, for docs/player.md.
        if shutil.which("xvfb-run"):
            failed |= not play(vorda, work / "bounce", "stage.cmml", 120, BOUNCE_STAGE_INPUT, IMAGES / "window.png",
                               work, window=True)
        else:
            print("skipped docs/images/window.png: xvfb-run is not installed")
        usr = ROOT / "Usr"
        if not usr.is_dir():
            print("skipped the Usr game's pictures: there is no Usr folder")
        else:
            fresh_copy(usr, work / "Usr")
            for picture, page, frames, script in USR_PAGES:
                if not (usr / page).is_file():
                    print("skipped docs/images/%s: Usr/%s is not there" % (picture, page))
                    continue
                failed |= not play(vorda, work / "Usr", page, frames, script, IMAGES / picture, work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
