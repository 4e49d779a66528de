#!/usr/bin/env python3
"""Fails when docs/reference.md leaves out a public method of a kernel class.

Usage: check_reference.py SOURCE_DIR

Every class source under kernel/ (the game templates aside) is a class of
the kernel library named classes.FOLDER.NAME after its place
(kernel/lang/Array.vorda is classes.lang.Array). Its public methods are its
`function` declarations whose names do not start with "_", and the natives
a game calls by name: `native` declarations whose names start with neither
"_" nor "native_". Only classes present in the tree are read, so a class
that another branch adds is checked once it is here.

docs/reference.md documents a class in a section whose "##" or "###"
heading holds the class's dotted name in backticks; the section runs to the
next heading of the same or a higher level. A method counts as documented
when the section names it as a call in backticks: `name(`, `obj.name(` or
`new Name(`.
"""
import pathlib
import re
import sys

FUNCTION = re.compile(r"^\s*function\s+([A-Za-z_]\w*)\s*\(", re.MULTILINE)
NATIVE = re.compile(r"^\s*native\s+([A-Za-z_]\w*)\s*;", re.MULTILINE)
HEADING = re.compile(r"^(#{2,3})\s+(.*)$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def public_methods(source):
    """The names a game maker may call on objects of the class."""
    text = strip_comments(source)
    names = [n for n in FUNCTION.findall(text) if not n.startswith("_")]
    names += [n for n in NATIVE.findall(text)
              if not n.startswith("_") and not n.lower().startswith("native_")]
    seen = []
    for name in names:
        if name not in seen:
            seen.append(name)
    return seen


def kernel_classes(source_dir):
    """(dotted name, file, public methods) for every library class."""
    kernel = source_dir / "kernel"
    found = []
    for path in sorted(kernel.glob("*/*.vorda")):
        folder = path.parent.name
        if folder == "templates":
            continue
        dotted = "classes.%s.%s" % (folder, path.stem)
        found.append((dotted, path, public_methods(path.read_text(encoding="utf-8", errors="replace"))))
    return found


def sections(doc_text):
    """Maps each dotted class name in a heading to the text of its section."""
    lines = doc_text.splitlines()
    result = {}
    for i, line in enumerate(lines):
        match = HEADING.match(line)
        if not match:
            continue
        level = len(match.group(1))
        end = len(lines)
        for j in range(i + 1, len(lines)):
            other = HEADING.match(lines[j])
            if other and len(other.group(1)) <= level:
                end = j
                break
        body = "\n".join(lines[i:end])
        for dotted in re.findall(r"`(classes\.\w+\.\w+)`", match.group(2)):
            result[dotted] = result.get(dotted, "") + "\n" + body
    return result


def documented(section, name):
    call = re.compile(r"`(?:new\s+)?(?:[\w$]+\.)*%s\(" % re.escape(name))
    return call.search(section) is not None


def missing_entries(source_dir, doc_text):
    found = sections(doc_text)
    problems = []
    for dotted, path, methods in kernel_classes(source_dir):
        rel = path.relative_to(source_dir)
        if dotted not in found:
            problems.append("%s (%s): no section of docs/reference.md has `%s` in its heading"
                            % (dotted, rel, dotted))
            continue
        for name in methods:
            if not documented(found[dotted], name):
                problems.append("%s.%s (%s): not documented in the section of %s"
                                % (dotted, name, rel, dotted))
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    source_dir = pathlib.Path(sys.argv[1]).resolve()
    doc = (source_dir / "docs" / "reference.md").read_text(encoding="utf-8")
    problems = missing_entries(source_dir, doc)
    for problem in problems:
        print(problem)
    classes = kernel_classes(source_dir)
    if problems:
        print("%d methods or classes are missing from docs/reference.md." % len(problems))
        return 1
    print("docs/reference.md documents the %d kernel classes and their %d public methods."
          % (len(classes), sum(len(m) for _, _, m in classes)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
