#!/usr/bin/env python3
"""The tutorial's first step is exactly what `vorda new mygame` makes: the
same files with the same bytes (saves in files/ aside), so that the
tutorial starts where its reader starts.

Usage: same_as_new.py VORDA KERNEL_DIR STEP1_DIR WORK_DIR"""
import filecmp
import pathlib
import shutil
import subprocess
import sys


def files_in(folder):
    return {p.relative_to(folder) for p in folder.rglob("*")
            if p.is_file() and p.relative_to(folder).parts[0] != "files"}


def main() -> int:
    vorda, kernel, step1, work = sys.argv[1:]
    step1, work = pathlib.Path(step1), pathlib.Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    made = subprocess.run([vorda, "new", "--kernel", kernel, "mygame"], capture_output=True, timeout=300, cwd=work)
    if made.returncode != 0:
        print("vorda new failed:", made.stderr.decode(errors="replace"))
        return 1
    fresh = work / "mygame"
    ours, theirs = files_in(step1), files_in(fresh)
    failures = ["only in step1: %s" % p for p in sorted(ours - theirs)]
    failures += ["missing from step1 (vorda new makes it): %s" % p for p in sorted(theirs - ours)]
    failures += ["differs from vorda new: %s" % p for p in sorted(ours & theirs)
                 if not filecmp.cmp(step1 / p, fresh / p, shallow=False)]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
