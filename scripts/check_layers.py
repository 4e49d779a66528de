#!/usr/bin/env python3
"""Checks that the code keeps its layers (docs/internals.md, "Layers"):
every #include "folder/..." in src/ names a layer at or below the including
file's own, and each layer's CMake library links only layers below it; the
layers that run headless (runtime, compiler, resources) never use the
devices, only the device layer and the app include SDL, and the compiler
includes nothing that opens files. Prints each violation and exits 1 when
there is any.

Usage: check_layers.py REPOSITORY_ROOT
"""
import pathlib
import re
import sys

# Lowest first. A layer may use any layer before it in this list, except
# the pairs in SEPARATE.
LAYERS = [
    "platform",
    "tools/report",
    "device",
    "runtime",
    "compiler",
    "resources",
    "sound",
    "screen",
    "kernel",
    "tools",
    "app",
    "midi_player",
]
SEPARATE = {("screen", "sound"), ("sound", "screen")}
# The layers that run headless never reach the devices, even though the
# device layer sits below them.
HEADLESS = ("runtime", "compiler", "resources")
SEPARATE |= {(layer, "device") for layer in HEADLESS}
# Only these layers include SDL's headers.
SDL_USERS = {"device", "app"}
# Headers through which a layer would read or write files itself: the
# compiler takes source text and never opens a file.
FILE_HEADERS = {"compiler": ("platform/file_system.h", "fstream")}
# Programs of their own that stand beside the app and may use only the
# layers named here (and themselves); no layer may use them.
ONLY = {"midi_player": {"platform"}}
# The CMake library of each layer (only those that exist are checked).
TARGETS = {
    "platform": "vorda_platform_os",
    "device": "vorda_device",
    "tools/report": "vorda_report",
    "runtime": "vorda_runtime_parts",
    "compiler": "vorda_compiler",
    "resources": "vorda_resources",
    "sound": "vorda_sound",
    "screen": "vorda_screen",
    "kernel": "vorda_kernel",
    "tools": "vorda_tools",
    "app": "vorda",
    "midi_player": "vorda_midi_player",
}


def layer_of(path: str) -> str | None:
    """The layer a path below src/ belongs to (the longest matching folder)."""
    for layer in sorted(LAYERS, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def may_use(user: str, used: str) -> bool:
    if user in ONLY:
        return used == user or used in ONLY[user]
    if used in ONLY:
        return False
    if (user, used) in SEPARATE:
        return False
    return LAYERS.index(used) <= LAYERS.index(user)


def main() -> int:
    root = pathlib.Path(sys.argv[1]).resolve()
    src = root / "src"
    problems = []
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    any_include = re.compile(r'^\s*#\s*include\s+[<"]([^">]+)[">]', re.M)
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        relative = file.relative_to(src).as_posix()
        user = layer_of(relative)
        if user is None:
            problems.append(f"src/{relative}: not inside any layer")
            continue
        text = file.read_text(errors="replace")
        for name in include.findall(text):
            used = layer_of(name)
            if used is not None and not may_use(user, used):
                problems.append(f"src/{relative}: {user} includes {name} from {used}")
        for name in any_include.findall(text):
            if name.startswith("SDL") and user not in SDL_USERS:
                problems.append(f"src/{relative}: {user} includes {name}: only {sorted(SDL_USERS)} use SDL")
            if name in FILE_HEADERS.get(user, ()):
                problems.append(f"src/{relative}: {user} includes {name}: it reads no files")

    link = re.compile(r"target_link_libraries\(\s*(\S+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)", re.S)
    by_target = {target: layer for layer, target in TARGETS.items()}
    for cmake in sorted(src.rglob("CMakeLists.txt")):
        for target, libraries in link.findall(cmake.read_text()):
            user = by_target.get(target)
            if user is None:
                continue
            for library in libraries.split():
                used = by_target.get(library) or ("runtime" if library.startswith("vorda_runtime") else None)
                if used is not None and not may_use(user, used):
                    problems.append(f"{cmake.relative_to(root)}: {target} links {library} from {used}")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
