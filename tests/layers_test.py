#!/usr/bin/env python3
"""The layer check catches each kind of fault: a small tree per case, with
one file that breaks one rule, must fail the check; the same tree without
that file passes.

Usage: layers_test.py CHECK_LAYERS.py"""
import pathlib
import subprocess
import sys
import tempfile

CASES = [
    ("a layer including one above it", "runtime/value.cpp", '#include "kernel/pages.h"\n'),
    ("a headless layer using a device", "resources/loader.cpp", '#include "device/image_file.h"\n'),
    ("the runtime including SDL", "runtime/clock.cpp", "#include <SDL.h>\n"),
    ("the screen including SDL", "screen/window.cpp", '#include "SDL_video.h"\n'),
    ("the compiler opening files", "compiler/reader.cpp", "#include <fstream>\n"),
    ("the compiler using the file system", "compiler/reader.cpp", '#include "platform/file_system.h"\n'),
    ("the screen including the sound", "screen/beep.cpp", '#include "sound/sondrel.h"\n'),
    ("a lower layer including the app", "kernel/start.cpp", '#include "app/main_window.h"\n'),
]


def check(checker, root):
    return subprocess.run([sys.executable, checker, str(root)], capture_output=True, text=True)


def main() -> int:
    checker = sys.argv[1]
    failures = []
    for what, path, text in CASES:
        with tempfile.TemporaryDirectory() as temp:
            root = pathlib.Path(temp)
            allowed = root / "src" / "device" / "sdl_display.cpp"
            allowed.parent.mkdir(parents=True)
            allowed.write_text('#include <SDL.h>\n#include "platform/clock.h"\n')
            clean = check(checker, root)
            if clean.returncode != 0:
                failures.append(f"{what}: the tree without the fault fails: {clean.stdout}")
            file = root / "src" / path
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(text)
            broken = check(checker, root)
            if broken.returncode == 0 or path not in broken.stdout:
                failures.append(f"{what}: not caught (exit {broken.returncode}, {broken.stdout!r})")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
