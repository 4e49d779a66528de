#!/usr/bin/env python3
"""The exit statuses of `vorda play --headless` as docs/commands.md states
them, one small game a case, each made in a temporary folder: 0 when every
page loads and runs, 1 when the page or folder named is missing or holds
no game, or a page the run switches to is missing, 2 for a wrong command
line and for a run-time error, and n when a script calls exit(n). Games that do not compile or are damaged
have their own tests (games/*). (A project's main page that does not exist
is made as a new, empty page when the game starts, so it runs nothing and
fails nothing.)

Usage: play_exit_statuses.py VORDA KERNEL_FOLDER"""
import pathlib
import subprocess
import sys
import tempfile

PAGE = """<resourcelist name="usr">
 <resourcelist name="classes">
  <class name="Main" src="Main.vorda"/>
 </resourcelist>
 <resourcelist name="gen">
  <generator className="Main" name="$main"/>
 </resourcelist>
</resourcelist>
"""


def game(folder, main_source):
    """A one-page game whose character runs `main_source` as its main."""
    folder.mkdir()
    (folder / "main.cmml").write_text(PAGE)
    (folder / "Main.vorda").write_text("extends classes.game.Char;\nfunction main() {\n%s\n}\n" % main_source)
    return folder


FRAMES = ["--frames", "20"]

# (name, how to make the game in a work folder, the arguments after
# "vorda play --headless --kernel DIR", status, what stderr must say, or
# None for nothing at all).
CASES = [
    ("a game that runs", lambda w: game(w / "ok", "while (1) frame();"), [*FRAMES, "ok"], 0, None),
    ("a page file that does not exist", lambda w: w, [*FRAMES, "missing.cmml"], 1, "'missing.cmml' is not found."),
    ("a folder that does not exist", lambda w: w, [*FRAMES, "no_such_game"], 1, "'no_such_game' is not found."),
    ("a folder without a game", lambda w: (w / "empty").mkdir(), [*FRAMES, "empty"], 1, "'empty' holds no game"),
    ("a switch to a page that does not exist",
     lambda w: game(w / "switch", 'frame();\ngoto("gone.cmml");\nwhile (1) frame();'), [*FRAMES, "switch/main.cmml"],
     1, "gone.cmml"),
    ("a run-time error", lambda w: game(w / "error", "frame();\n$x = 1 / 0;"), [*FRAMES, "error"], 2,
     "Division by zero"),
    ("a bad option value", lambda w: game(w / "bad", "frame();"), ["--frames", "many", "bad"], 2,
     "--frames: 'many' is not a whole number"),
]


def check_exit_request(vorda, kernel, failures):
    """exit(n) ends the run with status n: nothing of the script runs after
    it, and the run still ends in order (the screenshot and the statistics
    are written)."""
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        game(work / "quits", 'frame();\nprint("before");\nsystem = new System();\nsystem.exit(3);\nprint("after");\n'
             'while (1) frame();')
        command = [vorda, "play", "--headless", "--kernel", kernel, *FRAMES, "--screenshot", "shot.png", "--stats",
                   "quits"]
        result = subprocess.run(command, capture_output=True, timeout=300, cwd=work)
        out, err = result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")
        if result.returncode != 3:
            failures.append("exit(3): exit status %d, expected 3\n%s" % (result.returncode, err))
        if "before" not in out or "after" in out:
            failures.append("exit(3): the script ran on after exit, or not up to it:\n%s" % out)
        if not (work / "shot.png").exists():
            failures.append("exit(3): the screenshot was not saved")
        if "time to ready:" not in err:
            failures.append("exit(3): --stats printed nothing:\n%s" % err)


def main():
    vorda, kernel = sys.argv[1:3]
    failures = []
    check_exit_request(vorda, kernel, failures)
    for name, make, args, status, said in CASES:
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            make(work)
            command = [vorda, "play", "--headless", "--kernel", kernel, *args]
            result = subprocess.run(command, capture_output=True, timeout=300, cwd=work)
            err = result.stderr.decode(errors="replace")
            if result.returncode != status:
                failures.append("%s: exit status %d, expected %d" % (name, result.returncode, status))
            if said is None and err:
                failures.append("%s: unexpected stderr:\n%s" % (name, err))
            if said is not None and said not in err:
                failures.append("%s: stderr does not say %r:\n%s" % (name, said, err))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
