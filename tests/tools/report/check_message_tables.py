#!/usr/bin/env python3
"""Checks the message tables the kernel ships against each other and against
the program: each table holds every key once, both hold the same keys, every
text the program translates has a line in both, no text is empty, and a text
keeps the space its key starts with (the join's space). Whether the joined
messages read as sentences is checked by shipped_messages_test.cpp.

The keys are found in the sources where the program passes a written-out
text to Translate, or to one of the few functions that pass their text on to
it (FORWARDERS below).

Usage: check_message_tables.py REPOSITORY"""
import ast
import pathlib
import re
import sys

TABLES = ["kernel/message.ini", "kernel/message.ja.ini"]

LITERAL = r'"(?:[^"\\]|\\.)*"'

# Functions that translate the text they are given: (files, a glob pattern
# below the repository; pattern whose group 1 is the literal).
FORWARDERS = [
    ("src/kernel/startup.cpp", r'\bSay\((%s)\)' % LITERAL),
    ("src/resources/regexp.cpp", r'\bFail\((%s)\)' % LITERAL),
    ("src/resources/file_replacement.cpp", r'\bFail\(failure, target, (%s)\)' % LITERAL),
    ("src/resources/project_manager.cpp", r'\bReportProjectFile\(file, (%s)\)' % LITERAL),
    # The problems of a resource list file, reported after its name.
    ("src/resources/resource_factory.cpp", r'(?:return \{|refusal = )(%s)' % LITERAL),
    # Why a file was not read, reported after its name.
    ("src/platform/file_system.cpp", r'return (" %s);' % LITERAL[1:]),
    ("src/app/calibration_window.cpp", r'\bShown\((%s)\)' % LITERAL),
    # The texts of the player's windows (app/ui_text.h).
    ("src/app/*.cpp", r'\bUiText\((%s)\)' % LITERAL),
    # The menus and their items: {"caption", shortcut or hidden flag, ...
    ("src/app/main_window.cpp", r'\{(%s),\s*(?:nullptr|true|false|%s),' % (LITERAL, LITERAL)),
]


def lower_ascii(text):
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in text)


def read_table(path):
    """(lines by folded key, failures)"""
    entries, failures = {}, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if "=" not in line:
            continue
        key, text = line.split("=", 1)
        where = f"{path.name}:{number}"
        if lower_ascii(key) in entries:
            failures.append(f"{where}: the key {key!r} is there twice")
        if not text:
            failures.append(f"{where}: {key!r} has no text")
        if key.startswith(" ") and not text.startswith(" "):
            failures.append(f"{where}: {key!r} starts with a space, its text {text!r} does not")
        entries[lower_ascii(key)] = (key, where)
    return entries, failures


def arguments_of_translate(source):
    """The argument texts of every Translate( call, parentheses balanced."""
    for match in re.finditer(r"\bTranslate\(", source):
        depth, i = 1, match.end()
        in_string = False
        while i < len(source) and depth:
            c = source[i]
            if in_string:
                if c == "\\":
                    i += 1
                elif c == '"':
                    in_string = False
            elif c == '"':
                in_string = True
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            i += 1
        yield match.start(), source[match.end():i - 1]


def keys_in_program(repo):
    """{key: "file:line"} for every written-out text the program translates."""
    keys = {}

    def add(path, offset, literal, source):
        line = source.count("\n", 0, offset) + 1
        keys.setdefault(ast.literal_eval(literal), f"{path.relative_to(repo)}:{line}")

    for path in sorted((repo / "src").rglob("*.[ch]*")):
        source = path.read_text(encoding="utf-8")
        for offset, argument in arguments_of_translate(source):
            # A declaration or a text chosen elsewhere has no literal.
            for literal in re.findall(LITERAL, argument):
                add(path, offset, literal, source)
    for pattern_files, pattern in FORWARDERS:
        found_any = False
        for path in sorted(repo.glob(pattern_files)):
            source = path.read_text(encoding="utf-8")
            for match in re.finditer(pattern, source):
                found_any = True
                add(path, match.start(), match.group(1), source)
        if not found_any:
            keys[f"(nothing found by {pattern!r})"] = pattern_files
    return keys


def main() -> int:
    repo = pathlib.Path(sys.argv[1])
    failures = []
    tables = {}
    for name in TABLES:
        entries, problems = read_table(repo / name)
        tables[name] = entries
        failures += problems
    first, *others = TABLES
    for other in others:
        for key in sorted(set(tables[first]) - set(tables[other])):
            failures.append(f"{other} lacks {tables[first][key][0]!r} ({tables[first][key][1]})")
        for key in sorted(set(tables[other]) - set(tables[first])):
            failures.append(f"{first} lacks {tables[other][key][0]!r} ({tables[other][key][1]})")
    for key, where in sorted(keys_in_program(repo).items()):
        for name in TABLES:
            if lower_ascii(key) not in tables[name]:
                failures.append(f"{where}: {key!r} has no line in {name}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
