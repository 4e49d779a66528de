#!/usr/bin/env python3
"""`vorda play --headless --frames N --profile FILE` writes the profiler's
table when the run ends: a header line, then one line per section that ran,
in number order, each with its passes, total and average milliseconds, its
share of the whole run and the words saying what it measures. Every frame of
a headless run is one pass of the frame loop's work (45) and of the root
process (47); the whole measurement (0) is one pass and 100 % of itself.
A profile that cannot be written fails the run.

Usage: check_profile.py VORDA KERNEL_FOLDER GAME_FOLDER"""
import pathlib
import subprocess
import sys
import tempfile

FRAMES = 90


def play(vorda, kernel, game, *options):
    return subprocess.run([vorda, "play", "--headless", "--frames", str(FRAMES), "--kernel", kernel, *options, game],
                          capture_output=True, timeout=300)


def rows_of(text):
    """{section: (passes, total, percent, average, meaning)} and the header."""
    lines = text.splitlines()
    rows = {}
    for line in lines[1:]:
        cells = line.split(None, 5)
        rows[int(cells[0])] = (int(cells[1]), float(cells[2]), float(cells[3]), float(cells[4]),
                               cells[5] if len(cells) > 5 else "")
    return lines[0], rows, [int(line.split()[0]) for line in lines[1:]]


def main() -> int:
    vorda, kernel, game = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        profile = pathlib.Path(work) / "profile.txt"
        result = play(vorda, kernel, game, "--profile", str(profile))
        if result.returncode != 0:
            failures.append("exit status %d: %s" % (result.returncode, result.stderr.decode(errors="replace")))
        elif not profile.exists():
            failures.append("no profile was written")
        else:
            text = profile.read_text(encoding="utf-8")
            header, rows, numbers = rows_of(text)
            if header.split() != ["No.", "Passes", "Total", "ms", "%", "Average", "ms", "What", "it", "measures"]:
                failures.append("header %r" % header)
            if numbers != sorted(numbers):
                failures.append("sections not in number order: %r" % numbers)
            expected = {0: (1, "measurement: from Start to Stop"), 45: (FRAMES, "frame loop: running frames and the sound tick"),
                        47: (FRAMES, "frame: root process"), 48: (FRAMES, "drawing: the display list")}
            for section, (passes, meaning) in expected.items():
                if section not in rows:
                    failures.append("section %d is missing" % section)
                    continue
                if rows[section][0] != passes:
                    failures.append("section %d: %d passes, expected %d" % (section, rows[section][0], passes))
                if rows[section][4] != meaning:
                    failures.append("section %d: meaning %r, expected %r" % (section, rows[section][4], meaning))
            if 0 in rows and rows[0][2] != 100:
                failures.append("section 0 is %r %% of itself" % rows[0][2])
            for section, (passes, total, percent, average, _) in rows.items():
                if not 0 <= percent <= 100:
                    failures.append("section %d: %r %%" % (section, percent))
                if abs(average * passes - total) > 0.001 * passes + 0.001:
                    failures.append("section %d: average %r x %d passes is not the total %r" %
                                    (section, average, passes, total))
            # A section inside another takes no more time than it.
            for inner, outer in [(47, 45), (48, 46), (46, 0), (45, 0)]:
                if inner in rows and outer in rows and rows[inner][1] > rows[outer][1]:
                    failures.append("section %d took longer than section %d around it" % (inner, outer))
            lines = text.splitlines()
            column = lines[0].index("What it measures")
            for line in lines[1:]:
                if len(line) > column and line[column - 2:column] != "  ":
                    failures.append("the meaning is not aligned in %r" % line)

        unwritable = pathlib.Path(work) / "no_such_folder" / "profile.txt"
        result = play(vorda, kernel, game, "--profile", str(unwritable))
        if result.returncode != 1 or b"the profile was not saved" not in result.stderr:
            failures.append("an unwritable profile: status %d, stderr %r" % (result.returncode, result.stderr))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
