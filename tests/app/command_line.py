#!/usr/bin/env python3
"""Runs vorda's command line as a user would: help for every command and
tool, and the usage errors of wrong command lines (docs/commands.md).

Usage: command_line.py VORDA help
           every command and tool listed by `vorda --help` and `vorda help
           sound` prints the same help, with its usage first, through
           `vorda help C`, `vorda C --help` and `vorda C -h`, with status 0,
           nothing on stderr, and before the command reads its arguments.
       command_line.py VORDA usage
           each wrong command line of a table exits with status 2, says
           what is wrong on stderr, and prints nothing on stdout."""
import os
import subprocess
import sys
import tempfile

# The commands docs/commands.md describes; --help must list at least these.
DOCUMENTED = {"new", "play", "run", "eval", "parse", "disasm", "sound", "help"}
DOCUMENTED_SOUND_TOOLS = {"mml", "render"}


def run(vorda, *args, cwd=None):
    return subprocess.run([vorda, *args], capture_output=True, timeout=120, cwd=cwd)


def listed(help_text, heading):
    """The names under a heading of a help text ("Commands:", "Tools:")."""
    names, inside = [], False
    for line in help_text.splitlines():
        if line == heading:
            inside = True
        elif inside and not line.strip():
            break
        elif inside and line.startswith("  ") and not line.startswith("   "):
            names.append(line.split()[0])
    return names


def help_cases(vorda):
    problems = []
    overview = run(vorda, "--help")
    if overview.returncode != 0:
        problems.append("vorda --help: exit status %d" % overview.returncode)
    commands = listed(overview.stdout.decode(), "Commands:")
    missing = DOCUMENTED - set(commands)
    if missing:
        problems.append("vorda --help does not list %s" % sorted(missing))
    tools = listed(run(vorda, "help", "sound").stdout.decode(), "Tools:")
    if set(tools) != DOCUMENTED_SOUND_TOOLS:
        problems.append("vorda help sound lists the tools %s" % tools)

    paths = [[c] for c in commands] + [["sound", t] for t in tools]
    for path in paths:
        shown = " ".join(path)
        texts = set()
        for form in (["help", *path], [*path, "--help"], [*path, "-h"]):
            result = run(vorda, *form)
            what = "vorda " + " ".join(form)
            out = result.stdout.decode(errors="replace")
            if result.returncode != 0:
                problems.append("%s: exit status %d" % (what, result.returncode))
            if result.stderr:
                problems.append("%s: stderr %r" % (what, result.stderr.decode(errors="replace")))
            if not out.startswith("Usage: vorda %s " % shown):
                problems.append("%s: does not start with its usage: %r" % (what, out[:80]))
            if "-h, --help" not in out:
                problems.append("%s: does not list -h, --help" % what)
            texts.add(out)
        if len(texts) != 1:
            problems.append("vorda %s: the three ways of asking for help print different texts" % shown)

    # Help comes before the arguments are read: nothing is compiled, run or
    # looked for, whatever else stands on the line.
    with tempfile.TemporaryDirectory() as work:
        for args in (["eval", "--help"], ["eval", "print(1);", "-h"], ["run", "missing.vorda", "--help"],
                     ["play", "--frames", "abc", "--help"], ["sound", "mml", "--help", "x.mml"],
                     ["new", "--help", "game"], ["parse", "missing.vorda", "-h"]):
            result = run(vorda, *args, cwd=work)
            if result.returncode != 0 or not result.stdout.startswith(b"Usage: vorda ") or result.stderr:
                problems.append("vorda %s: exit status %d, stderr %r" %
                                (" ".join(args), result.returncode, result.stderr.decode(errors="replace")))
        if os.path.exists(os.path.join(work, "game")):
            problems.append("vorda new --help game made the game")
    return problems


# (arguments, what stderr must say). Every one exits with status 2 and
# names the command; none needs a kernel or a game, since the command line
# is refused before anything starts.
USAGE_ERRORS = [
    (["frobnicate"], "vorda: unknown command 'frobnicate'"),
    (["--frobnicate"], "vorda: unknown option '--frobnicate'"),
    (["play", "--frames", "abc"], "vorda play: --frames: 'abc' is not a whole number"),
    (["play", "--frames=12x"], "vorda play: --frames: '12x' is not a whole number"),
    (["play", "--frames", "-1"], "vorda play: --frames: '-1' is less than 0"),
    (["play", "--frames", "99999999999999999999"], "vorda play: --frames: '99999999999999999999' is more than"),
    (["play", "--frames"], "vorda play: --frames needs a value (N)"),
    (["play", "--memory-limit", "lots"], "vorda play: --memory-limit: 'lots' is not a whole number"),
    (["play", "--fast"], "vorda play: unknown option '--fast'"),
    (["play", "--headless=yes"], "vorda play: --headless takes no value"),
    (["play", "--headless", "--headless"], "vorda play: --headless is given twice"),
    (["play", "a.cmml", "b.cmml"], "vorda play: one game at a time"),
    (["play", "--record-sound", "x.wav"], "vorda play: --record-sound"),
    (["play", "--headless", "--window-shot", "x.png"], "vorda play: --window-shot"),
    (["run"], "vorda run: which file?"),
    (["run", "--stats", "--memory-limit", "-5", "x.vorda"], "vorda run: --memory-limit: '-5' is less than 0"),
    (["eval"], "vorda eval: which text?"),
    (["eval", "print(1);", "print(2);"], "vorda eval: one text only"),
    (["eval", "-1;"], "vorda eval: unknown option '-1;'"),
    (["parse"], "vorda parse: one FILE.vorda"),
    (["parse", "a.vorda", "b.vorda"], "vorda parse: one FILE.vorda"),
    (["disasm", "--stats", "a.vorda"], "vorda disasm: unknown option '--stats'"),
    (["sound"], "vorda sound: which tool? mml or render"),
    (["sound", "frobnicate"], "vorda sound: unknown tool 'frobnicate'"),
    (["sound", "mml", "x.mml"], "vorda sound mml: where to write the music? -o FILE.sdz is missing"),
    (["sound", "mml", "x.mml", "-o", "a.sdz", "-o", "b.sdz"], "vorda sound mml: -o is given twice"),
    (["sound", "render", "x.sdz", "-o", "x.wav", "--seconds", "0"], "vorda sound render: --seconds: '0' must be more than 0"),
    (["sound", "render", "x.sdz", "-o", "x.wav", "--seconds", "4000"], "vorda sound render: --seconds: '4000' is more than 3600"),
    (["sound", "render", "x.sdz", "-o", "x.wav", "--seconds", "nan"], "vorda sound render: --seconds: 'nan' is not a number"),
    (["new"], "vorda new: one NAME"),
    (["new", "a", "b"], "vorda new: one NAME"),
    (["help", "frobnicate"], "vorda help: unknown command 'frobnicate'"),
    (["help", "sound", "frobnicate"], "vorda help: 'sound' has no tool 'frobnicate'"),
    (["help", "play", "fast"], "vorda help: 'play' has no tools"),
]


def usage_cases(vorda):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for args, said in USAGE_ERRORS:
            result = run(vorda, *args, cwd=work)
            what = "vorda " + " ".join(args)
            err = result.stderr.decode(errors="replace")
            if result.returncode != 2:
                problems.append("%s: exit status %d, expected 2" % (what, result.returncode))
            if said not in err:
                problems.append("%s: stderr does not say %r:\n%s" % (what, said, err))
            if result.stdout:
                problems.append("%s: printed %r on stdout" % (what, result.stdout[:80]))
        # "--" ends the options: what follows is an operand even when it
        # looks like one (here a file name, which then is not found: 1).
        result = run(vorda, "parse", "--", "-weird.vorda", cwd=work)
        err = result.stderr.decode(errors="replace")
        if result.returncode != 1 or "'-weird.vorda' is not found." not in err:
            problems.append("vorda parse -- -weird.vorda: exit status %d, stderr %r" % (result.returncode, err))
    return problems


def main():
    vorda, mode = sys.argv[1], sys.argv[2]
    problems = help_cases(vorda) if mode == "help" else usage_cases(vorda)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
