#!/usr/bin/env python3
"""Files named on the command line are found from the folder the command
was run in, although start-up changes the current folder: a page or game
folder given as ../far/..., and the files play, run and sound render write
(--screenshot, --record-sound, --writable, -o) given relative to here.
Either separator names them ('/' or '\\', mixed too), names match ignoring
letter case, and a message shows a name in the platform's form ('/').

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
        play = ["play", "--headless", "--frames", "3", "--kernel", kernel]
        cases += [
            ("a page named with backslashes", [*play, "--screenshot", "shots\\back.png", "..\\far\\game\\title.cmml"],
             ["shots/back.png"]),
            ("a page named with mixed separators", [*play, "--screenshot", "mixed.png", "..\\far/game\\title.cmml"],
             ["mixed.png"]),
            ("a page whose name differs in case", [*play, "--screenshot", "case.png", "../FAR/Game/Title.CMML"],
             ["case.png"]),
            ("a page named through . and ..", [*play, "--screenshot", "dots.png", ".\\../far/./game/../game/title.cmml"],
             ["dots.png"]),
            ("a game folder named with backslashes", [*play, "--screenshot", "folder2.png", "..\\far\\game\\"],
             ["folder2.png"]),
            ("a source run with a backslash and in other case", ["run", "--kernel", kernel, ".\\HELLO.vorda"], []),
            ("a game checked by a backslashed name", ["check", "--kernel", kernel, "..\\far\\game"], []),
            ("music rendered from a backslashed name",
             ["sound", "render", "--kernel", kernel, "--seconds", "0.1", "-o", "shots\\music2.wav",
              "..\\far\\GAME\\music.sdz"], ["shots/music2.wav"]),
        ]
        for what, args, made in cases:
            result = run(*args)
            if result.returncode != 0:
                failures.append(f"{what}: exit status {result.returncode}, stderr {result.stderr!r}")
            for name in made:
                if not (here / name).exists():
                    failures.append(f"{what}: {name} was not made in the folder the command ran in")

        # A name that is not there is told as the user typed it, in the
        # platform's form.
        missing = [
            ("play", [*play, "..\\far\\nope.cmml"], "vorda play: '../far/nope.cmml' is not found."),
            ("run", ["run", "--kernel", kernel, "sub\\nope.vorda"], "vorda run: 'sub/nope.vorda' is not found."),
            ("check", ["check", "--kernel", kernel, "..\\nope"], "vorda check: '../nope' is not found."),
            ("sound render", ["sound", "render", "--kernel", kernel, "-o", "x.wav", "a\\b.sdz"],
             "vorda sound render: 'a/b.sdz' is not found."),
        ]
        for what, args, message in missing:
            result = run(*args)
            stderr = result.stderr.decode()
            if result.returncode != 1 or message not in stderr:
                failures.append(f"{what} of a missing file: exit status {result.returncode}, stderr {stderr!r}, "
                                f"expected {message!r}")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
