#!/usr/bin/env python3
"""`cmake --install` puts the program, its kernel, the documentation and the
example games (their music compiled, nothing a game saved, nothing of the
build) under the prefix, and the installed program plays an installed
example, and the user project when no game is named, from there.

Usage: install.py BUILD_DIR SOURCE_DIR"""
import os
import pathlib
import subprocess
import sys
import tempfile


def main():
    build, source = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    problems = []
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        prefix = work / "prefix"
        result = subprocess.run(["cmake", "--install", str(build), "--prefix", str(prefix)], capture_output=True,
                                timeout=600)
        if result.returncode != 0:
            print("cmake --install failed:\n" + result.stderr.decode(errors="replace"))
            return 1
        share = prefix / "share" / "vorda"
        for needed in ["bin/vorda", "share/vorda/kernel/resource.vordares", "share/vorda/kernel/message.ini",
                       "share/vorda/docs/commands.md", "share/vorda/docs/library.md",
                       "share/vorda/examples/bounce/default.vordaprj", "share/vorda/examples/panels/world.cmml"]:
            if not (prefix / needed).is_file():
                problems.append("not installed: " + needed)
        shown = sorted((source / "docs" / "images").glob("*.png"))
        for picture in shown:
            if not (share / "docs" / "images" / picture.name).is_file():
                problems.append("picture not installed: docs/images/" + picture.name)
        for music in sorted((source / "examples").rglob("*.mml")):
            compiled = share / "examples" / music.relative_to(source / "examples").with_suffix(".sdz")
            if not compiled.is_file():
                problems.append("compiled music not installed: " + str(compiled.relative_to(prefix)))
        for path in (share / "examples").rglob("*"):
            shown_path = str(path.relative_to(prefix))
            if path.is_dir() and path.name in ("files", "vorda-test-failures", "CMakeFiles"):
                problems.append("installed what a game or a build wrote: " + shown_path)
            if path.name in ("CMakeLists.txt", "cmake_install.cmake") or path.suffix in (".o", ".so", ".a"):
                problems.append("installed a build file: " + shown_path)
        # Played from elsewhere, with no other kernel named: the installed one.
        env = {k: v for k, v in os.environ.items() if k != "VORDA_HOME"}
        vorda = str(prefix / "bin" / "vorda")
        plays = [
            ["play", "--headless", "--frames", "150", "--screenshot", "shot.png", str(share / "examples" / "bounce")],
            ["play", "--headless", "--frames", "30"],
        ]
        for args in plays:
            result = subprocess.run([vorda, *args], capture_output=True, timeout=300, cwd=work, env=env)
            if b"is not found" in result.stderr:
                problems.append("installed vorda %s misses a file:\n%s" % (" ".join(args),
                                                                         result.stderr.decode(errors="replace")))
            if result.returncode != 0:
                problems.append("installed vorda %s: status %d\n%s" % (" ".join(args), result.returncode,
                                                                       result.stderr.decode(errors="replace")))
        if not (work / "shot.png").is_file():
            problems.append("the installed example's screenshot was not saved")
        elif not (work / "shot.png").stat().st_size > 1000:
            problems.append("the installed example's screenshot is nearly empty")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
