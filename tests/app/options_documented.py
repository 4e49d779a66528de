#!/usr/bin/env python3
"""Every command and tool that `vorda --help` lists has its section in
docs/commands.md ("## vorda play", "## vorda sound mml"), and every option
its help lists (the options its parser accepts) is shown there in an
example: a command line in a code block of that section that uses it.

Usage: options_documented.py VORDA COMMANDS_MD"""
import re
import subprocess
import sys

from command_line import listed


def help_text(vorda, *args):
    return subprocess.run([vorda, *args], capture_output=True, timeout=60, check=True).stdout.decode()


def section_lines(help, heading):
    """The lines under a heading of a help text ("Commands:", "Options:")."""
    lines, inside = [], False
    for line in help.splitlines():
        if line == heading:
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            lines.append(line)
    return lines


def options_listed(help):
    """"  --frames N   stop after..." and "  -h, --help  ..." give their names."""
    options = []
    for line in section_lines(help, "Options:"):
        spelled = re.split(r"\s{2,}", line.strip())[0]
        options += [part.split()[0] for part in spelled.split(",")]
    return options


def doc_sections(doc):
    sections, name = {}, None
    for line in doc.splitlines():
        if line.startswith("## "):
            name = line[3:].strip()
            sections[name] = []
        elif name:
            sections[name].append(line)
    return sections


def example_lines(lines):
    """The lines of a section's code blocks (fenced or indented)."""
    examples, fenced = [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
        elif fenced or line.startswith("    "):
            examples.append(line.strip())
    return examples


def uses(line, option):
    return re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", line) is not None


def main():
    vorda, doc_path = sys.argv[1], sys.argv[2]
    doc = open(doc_path, encoding="utf-8").read()
    sections = doc_sections(doc)
    problems = []
    overview = help_text(vorda, "--help")
    commands = [[c] for c in listed(overview, "Commands:")]
    for tool in listed(help_text(vorda, "help", "sound"), "Tools:"):
        commands.append(["sound", tool])
    if len(commands) < 10:
        problems.append("vorda --help lists too few commands: %r" % commands)
    for command in commands:
        if command == ["sound"]:
            continue  # its tools have the sections
        name = "vorda " + " ".join(command)
        if name not in sections:
            problems.append("docs/commands.md has no section '## %s'" % name)
            continue
        # A usage line ("vorda run [--kernel DIR] FILE.vorda") is no example.
        examples = [line for line in example_lines(sections[name]) if name in line and "[" not in line]
        if not examples:
            problems.append("'## %s' shows no example command line" % name)
        for option in options_listed(help_text(vorda, "help", *command)):
            if option in ("-h", "--help"):
                continue  # every command's; the section "Help" shows them
            if not any(uses(line, option) for line in examples):
                problems.append("'## %s' shows no example with %s" % (name, option))
    for option in ("--help", "-h", "--version"):
        if not any(uses(line, option) for line in example_lines(doc.splitlines())):
            problems.append("docs/commands.md shows no example with vorda's own %s" % option)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
