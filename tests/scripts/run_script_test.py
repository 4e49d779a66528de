#!/usr/bin/env python3
"""Runs one script test: `vorda run` on a .vorda file, then compares what it
printed with the file's `// expect: LINE` comments (in order, exactly) and
its standard error with its `// expect error: TEXT` comments (each TEXT must
appear as many times as it is listed, so an error shown twice fails) and
`// expect errors: TEXT` (TEXT appears one or more times).
`// with: FILE.vorda` names further class files (relative to the script) to
compile beside it; `// option: ARGUMENTS` passes options to `vorda run`;
`// expect exit: N` sets the exit status (default 0, or 2 when an error is
expected). A script may be saved in UTF-8 or in Shift-JIS.

Every case runs twice in a writable folder of its own (the log and the
class files of the temporary folder "Temp"): the first run compiles every
class from source and writes its class file, the second must read every
class from those files and print exactly the same. A class file that the
second run writes anew means that it compiled from source instead, and
fails the test.

Usage: run_script_test.py VORDA KERNEL_FOLDER SCRIPT WRITABLE_FOLDER"""
import pathlib
import shutil
import subprocess
import sys


def source_text(data):
    """A script's text as the kernel reads it: UTF-8 (a byte-order mark is
    dropped) when the file is valid UTF-8, else Shift-JIS."""
    try:
        return data.decode("utf-8-sig")
    except UnicodeDecodeError:
        return data.decode("cp932", errors="replace")


def read_expectations(text):
    expected_out, expected_err, repeated_err, extra, options, exit_code = [], [], [], [], [], None
    for line in text.splitlines():
        stripped = line.strip()
        for prefix, target in (("// expect error:", expected_err), ("// expect errors:", repeated_err),
                               ("// expect:", expected_out), ("// with:", extra)):
            if stripped.startswith(prefix):
                target.append(stripped[len(prefix):].strip() if prefix != "// expect:" else stripped[len(prefix) + 1:])
                break
        else:
            if stripped.startswith("// expect exit:"):
                exit_code = int(stripped[len("// expect exit:"):])
            elif stripped.startswith("// option:"):
                options += stripped[len("// option:"):].split()
    if exit_code is None:
        exit_code = 2 if expected_err or repeated_err else 0
    return expected_out, expected_err, repeated_err, extra, options, exit_code


def check_run(result, expected_out, expected_err, repeated_err, exit_code):
    """The differences between a run and the expectations, as texts."""
    out = result.stdout.decode("utf-8", errors="replace").splitlines()
    err = result.stderr.decode("utf-8", errors="replace")
    failures = []
    if out != expected_out:
        failures.append("standard output differs:\n  expected: %r\n  actual:   %r" % (expected_out, out))
    for wanted in sorted(set(expected_err)):
        times = expected_err.count(wanted)
        if err.count(wanted) != times:
            failures.append("standard error holds %r %d times, expected %d" % (wanted, err.count(wanted), times))
    for wanted in repeated_err:
        if wanted not in err:
            failures.append("standard error lacks %r" % wanted)
    if not expected_err and not repeated_err and err.strip():
        failures.append("unexpected standard error:\n" + err)
    if result.returncode != exit_code:
        failures.append("exit status %d, expected %d" % (result.returncode, exit_code))
    return failures


def class_files(temp):
    """Each class file in the temporary folder with its file number: a file
    written again is a new file renamed over the old, with a new number."""
    if not temp.is_dir():
        return {}
    return {entry.name: entry.stat().st_ino for entry in temp.iterdir() if entry.name.startswith("c127_")}


def main() -> int:
    vorda, kernel, script, writable = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    expected_out, expected_err, repeated_err, extra, options, exit_code = read_expectations(
        source_text(script.read_bytes()))

    # A fresh folder: the first run must compile from source.
    shutil.rmtree(writable, ignore_errors=True)
    writable.mkdir(parents=True)
    temp = writable / "Temp"
    command = ([vorda, "run", "--kernel", kernel, "--writable", str(writable)] + options + [str(script)] +
               [str(script.parent / f) for f in extra])

    failures = []
    first = subprocess.run(command, capture_output=True, timeout=120)
    failures += check_run(first, expected_out, expected_err, repeated_err, exit_code)
    written = class_files(temp)
    if not written:
        failures.append("the first run wrote no class file to %s" % temp)

    second = subprocess.run(command, capture_output=True, timeout=120)
    failures += ["second run, from class files: " + f
                 for f in check_run(second, expected_out, expected_err, repeated_err, exit_code)]
    after = class_files(temp)
    compiled_again = sorted(name for name, number in after.items() if written.get(name) != number)
    if compiled_again:
        failures.append("the second run compiled from source instead of reading class files: %s" %
                        ", ".join(compiled_again))

    if failures:
        print("%s:\n%s" % (script, "\n".join(failures)))
        for name, run in (("first", first), ("second", second)):
            print("--- stderr of the %s run ---\n%s" % (name, run.stderr.decode("utf-8", errors="replace")))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
