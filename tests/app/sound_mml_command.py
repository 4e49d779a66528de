#!/usr/bin/env python3
"""Runs `vorda sound mml` as a user would and checks what it answers.

Usage: sound_mml_command.py VORDA example FILE.mml
           compiles FILE.mml: exit status 0, nothing on stderr, and a music
           file whose header (version, track count 10, ten track lengths)
           adds up to its size.
       sound_mml_command.py VORDA errors
           compiles a faulty file: exit status 1, each error on stderr as
           FILE:LINE:COLUMN: message in source order, and no output file
           written (an old one is left as it was).
       sound_mml_command.py VORDA usage
           wrong arguments: status 2; unreadable or unwritable files:
           status 1.
       sound_mml_command.py VORDA encodings
           one tune with Japanese texts saved in UTF-8, in UTF-8 with a
           byte-order mark and in Shift-JIS compiles to the same music file,
           whose texts are Shift-JIS; an error after Japanese text in a
           UTF-8 file is placed at the column an editor shows."""
import os
import pathlib
import struct
import subprocess
import sys
import tempfile


def run(vorda, *args):
    return subprocess.run([vorda, "sound", *args], capture_output=True, timeout=120)


def check_header(data):
    """The problems of a music file's layout, as texts (none when it is sound)."""
    if len(data) < 45:
        return ["the file has %d bytes, fewer than a header" % len(data)]
    problems = []
    if data[4] != 10:
        problems.append("the track count is %d, not 10" % data[4])
    at = 5
    for channel in range(10):
        (length,) = struct.unpack_from("<i", data, at)
        at += 4 + max(length, 0)
        if at > len(data):
            return problems + ["track %d runs past the end of the file" % channel]
    if at != len(data):
        problems.append("%d bytes after the last track" % (len(data) - at))
    return problems


def example(vorda, source):
    with tempfile.TemporaryDirectory() as work:
        out = pathlib.Path(work, "music.sdz")
        result = run(vorda, "mml", source, "-o", str(out))
        problems = []
        if result.returncode != 0:
            problems.append("exit status %d, expected 0" % result.returncode)
        if result.stderr:
            problems.append("stderr: " + result.stderr.decode(errors="replace"))
        if not out.exists():
            return problems + ["no output file"]
        data = out.read_bytes()
        (version,) = struct.unpack_from("<i", data, 0) if len(data) >= 4 else (None,)
        if version != 1200:
            problems.append("version %r, expected 1200" % version)
        problems += check_header(data)
        if len(data) >= 9 and struct.unpack_from("<i", data, 5)[0] <= 0:
            problems.append("channel A has no track")
        leftovers = [p.name for p in pathlib.Path(work).iterdir() if p.name != "music.sdz"]
        if leftovers:
            problems.append("files left beside the output: %s" % leftovers)
        return problems


BAD_SOURCE = b"A c d e\nB o3 v300 c\n  [c d\n; fine\nC x\n"
BAD_ERRORS = [
    "2:6: the volume must be 0 to 255",
    "3:3: [ is never closed",
    "5:3: unknown command 'x'",
]


def errors(vorda):
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work, "bad.mml")
        source.write_bytes(BAD_SOURCE)
        out = pathlib.Path(work, "bad.sdz")
        problems = []
        result = run(vorda, "mml", str(source), "-o", str(out))
        if result.returncode != 1:
            problems.append("exit status %d, expected 1" % result.returncode)
        expected = "".join("%s:%s\n" % (source, e) for e in BAD_ERRORS)
        if result.stderr.decode(errors="replace") != expected:
            problems.append("stderr differs:\n--- expected\n%s--- actual\n%s" %
                            (expected, result.stderr.decode(errors="replace")))
        if out.exists():
            problems.append("an output file was written for a source with errors")
        # An output that exists already is left as it was.
        out.write_bytes(b"old music")
        run(vorda, "mml", str(source), "-o", str(out))
        if out.read_bytes() != b"old music":
            problems.append("a failed compile changed the existing output file")
        return problems


def usage(vorda):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        good = pathlib.Path(work, "good.mml")
        good.write_bytes(b"A c\n")
        cases = [
            ([], "no tool", 2),
            (["frobnicate"], "an unknown tool", 2),
            (["mml", str(good)], "no -o", 2),
            (["mml", "-o", os.path.join(work, "x.sdz")], "no source", 2),
            (["mml", str(good), str(good), "-o", os.path.join(work, "x.sdz")], "two sources", 2),
            (["mml", str(good), "-o", os.path.join(work, "x.sdz"), "--fast"], "an unknown option", 2),
            (["mml", os.path.join(work, "missing.mml"), "-o", os.path.join(work, "x.sdz")], "a missing source", 1),
            (["mml", work, "-o", os.path.join(work, "x.sdz")], "a folder as the source", 1),
            (["mml", str(good), "-o", os.path.join(work, "no", "such", "folder", "x.sdz")], "an unwritable output", 1),
        ]
        for args, what, status in cases:
            result = run(vorda, *args)
            if result.returncode != status:
                problems.append("%s: exit status %d, expected %d" % (what, result.returncode, status))
            if not result.stderr:
                problems.append("%s: nothing said on stderr" % what)
        if os.path.exists(os.path.join(work, "x.sdz")):
            problems.append("an output file was written after bad usage")
    return problems


JAPANESE_TUNE = "; 日本語の曲\nA t140 *\"ドレミ\" c d e\nB @f\"ソフト表示\" g4\n"
JAPANESE_ERROR = "A *\"ドレミ\" x\n"


def encodings(vorda):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        copies = {"utf8": JAPANESE_TUNE.encode("utf-8"), "bom": b"\xef\xbb\xbf" + JAPANESE_TUNE.encode("utf-8"),
                  "shift_jis": JAPANESE_TUNE.encode("cp932")}
        music = {}
        for name, data in copies.items():
            source = pathlib.Path(work, name + ".mml")
            source.write_bytes(data)
            out = pathlib.Path(work, name + ".sdz")
            result = run(vorda, "mml", str(source), "-o", str(out))
            if result.returncode != 0 or not out.exists():
                problems.append("%s: exit status %d: %s" % (name, result.returncode,
                                                             result.stderr.decode(errors="replace")))
                continue
            music[name] = out.read_bytes()
        if len(set(music.values())) > 1:
            problems.append("the copies compile to different music files")
        for text in ("ドレミ", "ソフト表示"):
            if music and text.encode("cp932") not in next(iter(music.values())):
                problems.append("the text %s is not in the music file in Shift-JIS" % text)

        source = pathlib.Path(work, "error.mml")
        source.write_bytes(JAPANESE_ERROR.encode("utf-8"))
        result = run(vorda, "mml", str(source), "-o", str(pathlib.Path(work, "error.sdz")))
        expected = "%s:1:10: unknown command 'x'\n" % source
        if result.returncode != 1 or result.stderr.decode(errors="replace") != expected:
            problems.append("the error in a UTF-8 file: status %d, stderr %r, expected %r" %
                            (result.returncode, result.stderr.decode(errors="replace"), expected))
    return problems


def main():
    vorda, mode = sys.argv[1], sys.argv[2]
    if mode == "example":
        problems = example(vorda, sys.argv[3])
    elif mode == "errors":
        problems = errors(vorda)
    elif mode == "encodings":
        problems = encodings(vorda)
    else:
        problems = usage(vorda)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
