#!/usr/bin/env python3
"""Runs one script test: `vorda run` on a .vorda file, then compares what it
printed with the file's `// expect: LINE` comments (in order, exactly) and
its standard error with its `// expect error: TEXT` comments (each TEXT must
appear as many times as it is listed, so an error shown twice fails) and
`// expect errors: TEXT` (TEXT appears one or more times).
`// with: FILE.vorda` names further class files (relative to the script) to
compile beside it; `// option: ARGUMENTS` passes options to `vorda run`;
`// expect exit: N` sets the exit status (default 0, or 2 when an error is
expected)."""
import pathlib
import subprocess
import sys


def main() -> int:
    vorda, kernel, script = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    text = script.read_bytes().decode("utf-8", errors="replace")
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

    command = [vorda, "run", "--kernel", kernel] + options + [str(script)] + [str(script.parent / f) for f in extra]
    result = subprocess.run(command, capture_output=True, timeout=120)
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
    if failures:
        print("%s:\n%s\n--- stderr ---\n%s" % (script, "\n".join(failures), err))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
