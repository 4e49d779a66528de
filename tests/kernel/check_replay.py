#!/usr/bin/env python3
"""Record and replay: a game whose run depends on its input and on random
numbers seeded from the clock is played headless with scripted input and
recorded; the recording replays to the same printed lines and the same
screen; the same recording played on a changed page stops at the first
check that differs, naming its frame and whether the screen or the globals
differ, with status 1.

Usage: check_replay.py VORDA KERNEL_DIR GAME_DIR WORK_DIR"""
import pathlib
import shutil
import subprocess
import sys


def play(vorda, kernel, *args):
    return subprocess.run([vorda, "play", "--headless", "--kernel", kernel, *args], capture_output=True, timeout=300)


def main() -> int:
    vorda, kernel, game, work = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    recording, first_shot, replay_shot = work / "run.txt", work / "recorded.png", work / "replayed.png"
    failures = []

    recorded = play(vorda, kernel, "--frames", "130", "--input", str(game / "input.txt"), "--record", str(recording),
                    "--screenshot", str(first_shot), str(game / "main.cmml"))
    if recorded.returncode != 0:
        failures.append("recording: status %d\n%s" % (recorded.returncode, recorded.stderr.decode(errors="replace")))
    text = recording.read_text() if recording.exists() else ""
    lines = text.splitlines()
    if not lines or lines[0] != "# vorda recording 1":
        failures.append("the recording does not start with its format line: %r" % lines[:1])
    for needed in ("1 seed ", "60 check ", "120 check ", "130 check ", "70 mouse down left 100 40", "2 key down 39"):
        if not any(line.startswith(needed) for line in lines):
            failures.append("the recording has no line starting %r" % needed)
    if recorded.stdout.decode().count("roll ") != 3:
        failures.append("the game rolled %r" % recorded.stdout.decode())

    replayed = play(vorda, kernel, "--replay", str(recording), "--screenshot", str(replay_shot), str(game / "main.cmml"))
    if replayed.returncode != 0:
        failures.append("replay: status %d\n%s" % (replayed.returncode, replayed.stderr.decode(errors="replace")))
    if replayed.stdout != recorded.stdout:
        failures.append("the replay printed otherwise:\n%s---\n%s" % (recorded.stdout.decode(), replayed.stdout.decode()))
    if not replay_shot.exists() or first_shot.read_bytes() != replay_shot.read_bytes():
        failures.append("the replay's last screen differs from the recording's")

    changes = [("65535", "255", "the screen differs"),           # the square's colour
               ("$rolls + 1", "$rolls + 2", "the globals differ")]  # what is not shown
    for number, (before, after, what) in enumerate(changes):
        changed = work / ("changed%d" % number)
        shutil.copytree(game, changed)
        roller = changed / "Roller.vorda"
        roller.write_text(roller.read_text().replace(before, after))
        diverged = play(vorda, kernel, "--replay", str(recording), str(changed / "main.cmml"))
        message = "the replay diverged at frame 60: %s from the recording" % what
        if diverged.returncode != 1 or message not in diverged.stderr.decode(errors="replace"):
            failures.append("%s changed to %s: status %d, standard error:\n%s" %
                            (before, after, diverged.returncode, diverged.stderr.decode(errors="replace")))

    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
