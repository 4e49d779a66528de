#!/usr/bin/env python3
"""Files named on the command line are found from the folder the command
was run in, although start-up changes the current folder: a page or game
folder given as ../far/..., and the files play, run and sound render write
(--screenshot, --record-sound, --writable, -o) given relative to here.

Usage: relative_paths.py VORDA REPOSITORY"""
import pathlib
import subprocess
import sys
import tempfile


def main() -> int:
    vorda, kernel = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        root = pathlib.Path(temp)
        here, far = root / "here", root / "far"
        here.mkdir()
        far.mkdir()
        subprocess.run([vorda, "new", "--kernel", kernel, str(far / "game")], check=True, capture_output=True)
        (here / "shots").mkdir()
        (here / "hello.vorda").write_text('print("hello");\n')

        def run(*args):
            return subprocess.run([vorda, *args], cwd=here, capture_output=True, timeout=300)

        cases = [
            ("a page and the files play writes",
             ["play", "--headless", "--frames", "3", "--kernel", kernel, "--screenshot", "shots/title.png",
              "--record-sound", "sound.wav", "../far/game/title.cmml"],
             ["shots/title.png", "sound.wav"]),
            ("a game folder", ["play", "--headless", "--frames", "3", "--kernel", kernel, "--screenshot", "folder.png",
                               "../far/game"], ["folder.png"]),
            ("the writable folder of run", ["run", "--kernel", kernel, "--writable", "writable", "hello.vorda"],
             ["writable"]),
            ("the WAV file of sound render",
             ["sound", "render", "--kernel", kernel, "--seconds", "0.1", "-o", "shots/music.wav",
              "../far/game/music.sdz"], ["shots/music.wav"]),
        ]
        for what, args, made in cases:
            result = run(*args)
            if result.returncode != 0:
                failures.append(f"{what}: exit status {result.returncode}, stderr {result.stderr!r}")
            for name in made:
                if not (here / name).exists():
                    failures.append(f"{what}: {name} was not made in the folder the command ran in")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
