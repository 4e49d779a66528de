#!/usr/bin/env python3
"""Plays one step of the tutorial (docs/tutorial.md) as its reader would.

Each run plays a fresh copy of the step's game folder, without its saves
(files/), in WORK_DIR, so that what it writes lands there and not in the
sources, and no run sees another's saves:

- `vorda test` runs the step's own tests (its tests/ folder);
- each line of shots.txt for this step plays the game headless with its
  scripted input and keeps the last frame as WORK_DIR/NAME.png; the run
  must exit 0 with nothing on standard error.

With --images DIR the screenshots are also copied into DIR (the tutorial's
pictures: scripts/make_tutorial_images.sh).

Usage: play_step.py VORDA KERNEL_DIR STEP_DIR WORK_DIR [--images DIR]"""
import pathlib
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent


def shots_of(step):
    """(name, frames, input file) of every screenshot shots.txt lists for `step`."""
    for line in (HERE / "shots.txt").read_text().splitlines():
        words = line.split("#")[0].split()
        if len(words) == 4 and words[0] == step:
            yield words[1], words[2], HERE / words[3]


def main() -> int:
    args = sys.argv[1:]
    images = None
    if "--images" in args:
        at = args.index("--images")
        images = pathlib.Path(args[at + 1])
        del args[at:at + 2]
    vorda, kernel, step_dir, work = args
    step_dir, work = pathlib.Path(step_dir), pathlib.Path(work)
    shutil.rmtree(work, ignore_errors=True)

    def fresh_copy(name):
        game = work / name
        shutil.copytree(step_dir, game, ignore=shutil.ignore_patterns("files"))
        return game

    failures = []
    tested = subprocess.run([vorda, "test", "--kernel", kernel, str(fresh_copy("tested"))], capture_output=True,
                            timeout=600, cwd=work)
    sys.stdout.write(tested.stdout.decode(errors="replace"))
    if tested.returncode != 0:
        failures.append("vorda test failed (exit %d):\n%s" % (tested.returncode, tested.stderr.decode(errors="replace")))

    for name, frames, input_file in shots_of(step_dir.name):
        shot = work / (name + ".png")
        played = subprocess.run([vorda, "play", "--headless", "--kernel", kernel, "--frames", frames,
                                 "--input", str(input_file), "--screenshot", str(shot), str(fresh_copy(name))],
                                capture_output=True, timeout=300)
        if played.returncode != 0 or played.stderr or not shot.exists():
            failures.append("playing %s for %s frames: exit %d\n%s" % (
                input_file.name, frames, played.returncode, played.stderr.decode(errors="replace")))
        elif images is not None:
            images.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(shot, images / shot.name)
            print("made", images / shot.name)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
