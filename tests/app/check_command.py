#!/usr/bin/env python3
"""Runs `vorda check` as a user would, on copies of the game in check/game
(one fault of each kind: a class with a syntax error, a class whose
superclass does not exist, a generator value that does not compile, a
broken music source, and a page cut short, which is only a warning), and on
the example game, which is clean.

Usage: check_command.py VORDA KERNEL_FOLDER EXAMPLE_GAME_FOLDER"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

# Each line the faulty game must print on standard error, once.
FAULTS = {
    "syntax": r"game/Syntax\.vorda:4:\d+: .*Syntax Error.*",
    "superclass": r"game/Orphan\.vorda:\d+:\d+: .*Nowhere.*",
    "generator": r'game/stage\.cmml:8:44: generator \$good, field x \("1\+"\): .*Syntax Error.*',
    "music": r"game/tune\.mml:3:\d+: .+",
    "cut short": r"game/cut\.cmml:5:12: warning: .*ends before its tags are closed.*",
}

# target, the faults it must find, the summary line, the exit status.
CASES = [
    ("game", ["syntax", "superclass", "generator", "music", "cut short"], "4 errors in 4 files (1 warning).", 1),
    ("game/stage.cmml", ["syntax", "superclass", "generator"], "3 errors in 3 files.", 1),
    ("game/Syntax.vorda", ["syntax"], "1 error in 1 file.", 1),
    ("game/Good.vorda", [], "No errors.", 0),
]


def listing(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*"))


def check(vorda, kernel, work, target):
    return subprocess.run([vorda, "check", "--kernel", kernel, target], cwd=work, capture_output=True, timeout=300)


def main() -> int:
    vorda, kernel, example = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        shutil.copytree(HERE / "check" / "game", work / "game")
        before = listing(work / "game")
        for target, faults, summary, status in CASES:
            result = check(vorda, kernel, work, target)
            stderr = result.stderr.decode(errors="replace").splitlines()
            stdout = result.stdout.decode(errors="replace")
            name = "vorda check " + target
            if result.returncode != status:
                failures.append("%s: exit status %d, expected %d" % (name, result.returncode, status))
            if stdout != summary + "\n":
                failures.append("%s: standard output %r, expected %r" % (name, stdout, summary + "\n"))
            for fault in faults:
                found = [line for line in stderr if re.fullmatch(FAULTS[fault], line)]
                if len(found) != 1:
                    failures.append("%s: the %s fault is printed %d times" % (name, fault, len(found)))
            if len(stderr) != len(faults):
                failures.append("%s: %d lines on standard error, expected %d:\n%s" %
                                (name, len(stderr), len(faults), "\n".join(stderr)))
        # Checking runs nothing and writes nothing into the game (no project
        # file is made for a folder without one).
        if listing(work / "game") != before:
            failures.append("the check changed the game's folder: %s" % listing(work / "game"))

        result = check(vorda, kernel, work, example)
        if result.returncode != 0 or result.stderr or result.stdout != b"No errors.\n":
            failures.append("the example game: exit status %d, stdout %r, stderr %r" %
                            (result.returncode, result.stdout, result.stderr))
        result = check(vorda, kernel, work, "missing")
        if result.returncode != 1 or b"'missing' is not found" not in result.stderr:
            failures.append("a missing target: exit status %d, stderr %r" % (result.returncode, result.stderr))
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
