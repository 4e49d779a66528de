#!/usr/bin/env python3
"""Plays the game of Usr/ ("Star Harbour") headless with scripted input, in a
fresh copy of its own, three times:

  1. straight to the high-score table (the crew's scores of a first start);
  2. the whole play-through: title, a stage that shoots a rock, collects a
     pod with a click and loses its lives, the result with three initials
     entered, the title again, the high-score table;
  3. straight to the table again, as the first run did.

Every run must exit with 0 and write nothing to standard error (no missing
file, no run-time error on any page). The save must hold the initials with the score; the
second run must end on the table the third run shows (the same frames of the
same page), and that table must differ from the first run's: the high score
survived into a new run.

Each input file names the frames to play in a line "# frames: N".

Usage: check_usr_game.py VORDA REPOSITORY INPUT_DIR GAME_COPY OUT_DIR"""
import pathlib
import re
import subprocess
import sys


def play(vorda, repo, game, script, shot):
    frames = re.search(r"^# frames: (\d+)$", script.read_text(), re.M).group(1)
    result = subprocess.run([vorda, "play", "--headless", "--frames", frames, "--input", str(script),
                             "--screenshot", str(shot), "--kernel", repo, str(game)],
                            capture_output=True, timeout=600)
    failures = []
    if result.returncode != 0:
        failures.append(f"{script.name}: exit status {result.returncode}")
    if result.stderr:
        failures.append(f"{script.name}: standard error:\n{result.stderr.decode(errors='replace')}")
    if not shot.exists():
        failures.append(f"{script.name}: no screenshot")
    return failures


def main() -> int:
    vorda, repo, inputs, game, out = sys.argv[1:6]
    inputs, game, out = pathlib.Path(inputs), pathlib.Path(game), pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    first, whole, again = out / "first_table.png", out / "play_through.png", out / "table_again.png"
    for shot in (first, whole, again):
        shot.unlink(missing_ok=True)
    failures = play(vorda, repo, game, inputs / "to_scores.txt", first)
    failures += play(vorda, repo, game, inputs / "play_through.txt", whole)
    # 350 is the first rock (100) and the clicked pod (250), without a
    # landing bonus: fifth in the crew's table.
    save = game / "files" / "scores.dat"
    kept = save.read_bytes() if save.exists() else b""
    if b"s\tname4\tCBA\n" not in kept or b"i\tscore4\t350\n" not in kept:
        failures.append(f"{save} does not hold CBA with 350 in fifth place:\n{kept!r}")
    failures += play(vorda, repo, game, inputs / "to_scores.txt", again)
    if not failures:
        if whole.read_bytes() != again.read_bytes():
            failures.append(f"the play-through did not end on the table a new run shows: {whole}, {again}")
        if first.read_bytes() == again.read_bytes():
            failures.append(f"a new run shows the table of the first start: {first}, {again}")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
