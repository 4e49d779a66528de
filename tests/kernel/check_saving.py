#!/usr/bin/env python3
"""Plays the saving example (the high score of docs/saving.md) three times
in a copy of its folder, each run a new program, and checks that each run
reads what the one before saved, and that the card is where the game's
folder keeps it.

Usage: check_saving.py GAME_FOLDER VORDA KERNEL_FOLDER"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

EXPECTED = [
    "run 1: score 600, high score 0 by nobody\na new high score!\n",
    "run 2: score 700, high score 600 by ACE\na new high score!\n",
    "run 3: score 600, high score 700 by ACE\n",
]


def main() -> int:
    source, vorda, kernel = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        game = pathlib.Path(temp) / "game"
        shutil.copytree(source, game)
        for run, expected in enumerate(EXPECTED, 1):
            result = subprocess.run([vorda, "play", "--headless", "--frames", "2", "--kernel", kernel,
                                     str(game / "main.cmml")], capture_output=True, timeout=300)
            output = result.stdout.decode(errors="replace")
            if output != expected or result.returncode != 0:
                failures.append("run %d: status %d, printed:\n%s%s" %
                                (run, result.returncode, output, result.stderr.decode(errors="replace")))
        card = game / "files" / "save.dat"
        if not card.exists() or not card.read_bytes().startswith(b"VORDA_ACCESSIBLE_FILE_0001____\r\n"):
            failures.append("no card with its header in files/save.dat")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
