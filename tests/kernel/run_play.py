#!/usr/bin/env python3
"""Runs `vorda play ...` and compares its standard output with a file and
its exit status with a number. When a file of the expected output's name
with the suffix ".errors" exists, each of its lines must appear in standard
error exactly once (a report said once, not every frame).

Usage: run_play.py EXPECTED_OUTPUT_FILE EXPECTED_EXIT VORDA ARGUMENT..."""
import pathlib
import subprocess
import sys


def main() -> int:
    expected = pathlib.Path(sys.argv[1]).read_bytes()
    status = int(sys.argv[2])
    result = subprocess.run(sys.argv[3:], capture_output=True, timeout=300)
    failures = []
    if result.stdout != expected:
        failures.append("standard output differs:\n--- expected\n%s--- actual\n%s" %
                        (expected.decode(errors="replace"), result.stdout.decode(errors="replace")))
    if result.returncode != status:
        failures.append("exit status %d, expected %d" % (result.returncode, status))
    errors = pathlib.Path(sys.argv[1]).with_suffix(".errors")
    if errors.exists():
        stderr = result.stderr.decode(errors="replace")
        for line in errors.read_text().splitlines():
            count = stderr.count(line)
            if count != 1:
                failures.append("standard error holds %r %d times, expected once" % (line, count))
    if failures:
        print("\n".join(failures))
        print("--- stderr ---\n" + result.stderr.decode(errors="replace"))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
