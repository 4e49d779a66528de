#!/usr/bin/env python3
"""The game test runner on a fixture game whose tests pass, fail a check,
meet a run-time error in the game, never end, spin without frames, and
replay a recording whose check was changed:
one line each, the failing check's file:line:column and text, the screens
of the failures saved where the command was given, the closing count and
status 1; and the folders that hold no tests refused in one line.

Usage: check_game_tests.py VORDA KERNEL_DIR GAME_DIR WORK_DIR"""
import pathlib
import shutil
import subprocess
import sys

EXPECTED_LINES = [
    "FAIL  Diverges: the replay diverged at frame 60: the screen differs from the recording",
    "      the screen of that frame: vorda-test-failures/Diverges.png",
    "FAIL  FailsACheck: {game}/tests/FailsACheck.vorda:3:41: the count is four",
    "      the screen of that frame: vorda-test-failures/FailsACheck.png",
    "FAIL  GameError: the game had a run-time error at frame 3 (it is above)",
    "      the screen of that frame: vorda-test-failures/GameError.png",
    "FAIL  NeverEnds: the test ran 100 frames without ending: does it wait for something that never comes?",
    "      the screen of that frame: vorda-test-failures/NeverEnds.png",
    "ok    Passes (10 frames)",
    "FAIL  Spins: {game}/tests/Spins.vorda: the test runs on without ever letting a frame pass",
    "      the screen of that frame: vorda-test-failures/Spins.png",
    "1 passed, 5 failed",
]


def main() -> int:
    vorda, kernel, game, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    result = subprocess.run([vorda, "test", "--max-frames", "100", "--kernel", kernel, str(game)], cwd=work,
                            capture_output=True, timeout=600)
    failures = []
    expected = "\n".join(line.format(game=game) for line in EXPECTED_LINES) + "\n"
    if result.stdout.decode() != expected:
        failures.append("standard output differs:\n--- expected\n%s--- actual\n%s" % (expected, result.stdout.decode()))
    if result.returncode != 1:
        failures.append("exit status %d, expected 1" % result.returncode)
    if "Division by zero" not in result.stderr.decode(errors="replace"):
        failures.append("the game's run-time error is not shown on standard error")
    for name in ("Diverges", "FailsACheck", "GameError", "NeverEnds", "Spins"):
        if not (work / "vorda-test-failures" / (name + ".png")).is_file():
            failures.append("no screen was saved for %s" % name)
    if (work / "vorda-test-failures" / "Passes.png").exists():
        failures.append("a screen was saved for a test that passed")
    (work / "untested").mkdir()
    shutil.copy(game / "default.vordaprj", work / "untested")
    (work / "empty").mkdir()
    refusals = [("nothere", "'nothere' is not a folder"), ("empty", "'empty' holds no game"),
                ("untested", "'untested' has no tests")]
    for folder, message in refusals:
        refused = subprocess.run([vorda, "test", "--kernel", kernel, folder], cwd=work, capture_output=True, timeout=60)
        error = refused.stderr.decode(errors="replace")
        if refused.returncode != 1 or message not in error or len(error.splitlines()) != 1:
            failures.append("vorda test %s: status %d, standard error:\n%s" % (folder, refused.returncode, error))
    if failures:
        print("\n".join(failures))
        print("--- stderr ---\n" + result.stderr.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
