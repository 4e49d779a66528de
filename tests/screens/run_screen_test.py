#!/usr/bin/env python3
"""Runs one screen test: plays a page headless for a number of frames with
--screenshot, then compares the picture with its golden image exactly. On a
difference the picture and an image of the differing pixels are kept beside
the build's test output.

Usage: run_screen_test.py VORDA COMPARE REPOSITORY NAME PAGE FRAMES OUT_DIR [PLAY_OPTION...]
(the play options, such as --design, go to vorda play as they are; vorda
runs in the repository, so an option's file is named from there)"""
import pathlib
import subprocess
import sys


def main() -> int:
    vorda, compare, repo, name, page, frames, out = sys.argv[1:8]
    options = sys.argv[8:]
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    shot = out / f"{name}.png"
    result = subprocess.run([vorda, "play", "--headless", "--frames", frames, "--screenshot", str(shot),
                             "--kernel", repo, *options, str(pathlib.Path(repo) / page)],
                            capture_output=True, timeout=300, cwd=repo)
    if result.returncode != 0 or not shot.exists():
        print("vorda play failed (exit %d):\n%s" % (result.returncode, result.stderr.decode(errors="replace")))
        return 1
    golden = pathlib.Path(repo) / "tests" / "screens" / "golden" / f"{name}.png"
    compared = subprocess.run([compare, str(golden), str(shot), str(out / f"{name}.differences.png")])
    if compared.returncode != 0:
        print(f"{shot} differs from {golden}; if the change is meant, look at both and run "
              f"tests/screens/update_goldens.sh")
    return compared.returncode


if __name__ == "__main__":
    sys.exit(main())
