#!/usr/bin/env python3
"""A windowed play without a display says so in one line and fails, rather
than playing unseen; a headless play, or a driver the user chose, is not
stopped by it; ./run.sh says the same before it builds anything.

Usage: no_display.py VORDA SOURCE_DIR"""
import os
import pathlib
import subprocess
import sys
import tempfile

ENGLISH = ("vorda: no display is available; play without a window with "
           "vorda play --headless --frames 300 --screenshot shot.png ")
JAPANESE = "vorda: 表示できるディスプレイがありません。ウィンドウなしで遊ぶには: vorda play --headless"


def without_display(**extra):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env.update(extra)
    return env


def run(command, env, cwd):
    result = subprocess.run(command, capture_output=True, timeout=300, env=env, cwd=cwd)
    return result.returncode, result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")


def main():
    vorda, source = os.path.abspath(sys.argv[1]), pathlib.Path(sys.argv[2]).resolve()
    kernel = ["--kernel", str(source)]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        game = pathlib.Path(work) / "my game"
        (game).mkdir()
        (game / "a.cmml").write_text('<resourcelist name="usr"></resourcelist>\n')
        # (arguments, environment additions, the line expected, or None: the line must not appear)
        cases = [
            (["play", *kernel, "my game"], {}, ENGLISH + "'my game'"),
            (["play", *kernel, "--frames", "5", "my game/a.cmml"], {}, ENGLISH + "'my game/a.cmml'"),
            (["play", *kernel, "--lang", "ja", "my game"], {}, JAPANESE),
            (["play", *kernel, "--fullscreen", "my game"], {"DISPLAY": ""}, ENGLISH + "'my game'"),
        ]
        for args, extra, line in cases:
            status, out, err = run([vorda, *args], without_display(**extra), work)
            what = "vorda " + " ".join(args)
            if status != 1:
                problems.append("%s: exit status %d, expected 1" % (what, status))
            if len(err.splitlines()) != 1:
                problems.append("%s: expected one line on stderr, got:\n%s" % (what, err))
            elif not err.startswith(line):
                problems.append("%s: stderr %r does not start with %r" % (what, err, line))
            if out:
                problems.append("%s: printed %r on stdout" % (what, out[:80]))
        # Headless needs no display; nor does a run whose driver the user chose.
        status, out, err = run([vorda, "play", *kernel, "--headless", "--frames", "2", "my game"], without_display(),
                               work)
        if status != 0 or "no display" in err:
            problems.append("headless play without a display: status %d, stderr %r" % (status, err))
        status, out, err = run([vorda, "play", *kernel, "--frames", "2", "my game"],
                               without_display(SDL_VIDEODRIVER="dummy"), work)
        if "no display is available" in err:
            problems.append("SDL_VIDEODRIVER=dummy was refused: %r" % err)
    status, out, err = run([str(source / "run.sh")], without_display(), str(source))
    if status != 1 or len(err.splitlines()) != 1 or not err.startswith("vorda: no display is available; "
                                                                        "play without a window with ./run.sh play "
                                                                        "--headless"):
        problems.append("./run.sh without a display: status %d, stdout %r, stderr %r" % (status, out[:200], err))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
