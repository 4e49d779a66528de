#!/usr/bin/env python3
"""Installs the build into a temporary prefix and runs the installed vorda
from another folder: it must find its kernel in PREFIX/share/vorda, and
`vorda new` must make a game there from the installed template that then
plays. Then the same with the program folder read-only (a read-only bind
mount when running as root, else the folder's write permission taken
away): the log must go to the per-user folder instead, and the new game's
files must still be the user's to change.

Usage: install_test.py BUILD_DIR"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def run_installed(vorda, cwd, state, read_only_folder=None, args=("eval", "print(1);")):
    env = {k: v for k, v in os.environ.items() if k != "VORDA_HOME"}
    env["XDG_STATE_HOME"] = str(state)
    command = [str(vorda), *args]
    if read_only_folder is not None and os.geteuid() == 0:
        folder = str(read_only_folder)
        script = ('mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" "$1" && shift && exec "$@"')
        command = ["unshare", "-m", "sh", "-c", script, "sh", folder] + command
    return subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=120)


def check_new_game(vorda, cwd, state, name, read_only_folder=None):
    """`vorda new NAME` from the installed template, then the game plays."""
    what = "read-only: " if read_only_folder else ""
    result = run_installed(vorda, cwd, state, read_only_folder, ("new", name))
    check(result.returncode == 0, f"{what}vorda new: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
    game = cwd / name
    check((game / "music.sdz").is_file(), f"{what}vorda new did not compile the music")
    check(all(os.access(p, os.W_OK) for p in game.iterdir()), f"{what}the new game's files cannot be changed")
    result = run_installed(vorda, cwd, state, read_only_folder, ("play", "--headless", "--frames", "60", name))
    check(result.returncode == 0 and not result.stderr,
          f"{what}the new game: exit {result.returncode}: {result.stderr.decode(errors='replace')}")


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def main():
    build = pathlib.Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        prefix, elsewhere, state = tmp / "prefix", tmp / "elsewhere", tmp / "state"
        elsewhere.mkdir()
        subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)], check=True,
                       capture_output=True)
        vorda = prefix / "bin" / "vorda"
        program = prefix / "share" / "vorda"
        check((program / "kernel" / "resource.vordares").is_file(), "the kernel is not installed")
        check((program / "kernel" / "tones.wdt").is_file(), "the wave table is not installed")
        check(os.access(prefix / "bin" / "vorda-midi", os.X_OK), "the MIDI player is not installed beside vorda")

        result = run_installed(vorda, elsewhere, state)
        check(result.returncode == 0, f"exit {result.returncode}: {result.stderr.decode(errors='replace')}")
        check(result.stdout == b"1\n", f"printed {result.stdout!r}")
        check((program / "vorda.log").is_file(), "no log in the writable program folder")
        check_new_game(vorda, elsewhere, state, "game")

        (program / "vorda.log").unlink()
        if os.geteuid() != 0:
            for path in [program, *program.rglob("*")]:
                path.chmod(path.stat().st_mode & ~0o222)
        elif shutil.which("unshare") is None:
            print("read-only case skipped: no unshare")
            return 0
        result = run_installed(vorda, elsewhere, state, read_only_folder=program)
        check(result.returncode == 0, f"read-only: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
        check(result.stdout == b"1\n", f"read-only: printed {result.stdout!r}")
        check(not (program / "vorda.log").exists(), "read-only: a log was written into the program folder")
        check((state / "vorda" / "vorda.log").is_file(), "read-only: no log in the per-user folder")
        check_new_game(vorda, elsewhere, state, "game2", read_only_folder=program)
        if os.geteuid() != 0:
            for path in [program, *program.rglob("*")]:
                path.chmod(path.stat().st_mode | 0o200)
    return 0


if __name__ == "__main__":
    sys.exit(main())
