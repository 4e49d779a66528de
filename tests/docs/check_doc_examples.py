#!/usr/bin/env python3
"""Compiles every script example of the reference documents.

Usage: check_doc_examples.py VORDA SOURCE_DIR WORK_DIR [DOC.md ...]

Every fenced block tagged `vorda` in docs/language.md and docs/reference.md
(or in the documents named) is compiled with `vorda check`. The words after
`vorda` on the opening line say how:

  (none)      statements: the block becomes the body of a method of a class
              extending classes.game.Char, as an example in the text reads
  class       a whole class source, checked as it stands
  class=Name  a whole class source named Name, which other examples of the
              same document may use (`new Name()`, `extends Name;`)
  fails       the block must NOT compile (an example of an error); it is
              compiled alone, as a method body (or a class with `class`)

The examples of one document that must compile are checked together, as
the classes of one game (a folder with a page listing them, each example a
class file of its own), so that one run of `vorda check` reads them all.
  kit(a, b)   the block uses the game kit's names a, b, ...: it is checked
              when every one of them is defined in kernel/ (a `function` or
              `native` of that name, or a class file of that name, or a
              `$` global that a kernel class assigns) and skipped while one
              is not. Each listed name must occur in the block, so the tag
              cannot hide anything else.

Blocks of other languages (tag texts, shell lines, output) are left alone.
"""
import concurrent.futures
import pathlib
import re
import shutil
import subprocess
import sys

DOCS = ["docs/language.md", "docs/reference.md"]
FENCE = re.compile(r"^```(.*)$")
KIT = re.compile(r"kit\(([^)]*)\)")


class Example:
    def __init__(self, doc, line, words, kit_names, text):
        self.doc = doc
        self.line = line          # the line of the opening fence
        self.words = words
        self.kit_names = kit_names
        self.text = text

    def where(self):
        return "%s:%d" % (self.doc, self.line)


def examples(doc_path, doc_name):
    """Every `vorda` block of a Markdown document."""
    found = []
    lines = doc_path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        info = match.group(1).strip()
        start = i
        i += 1
        body = []
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        i += 1
        if info.split(" ")[0:1] != ["vorda"]:
            continue
        kit = KIT.search(info)
        kit_names = [n.strip() for n in kit.group(1).split(",") if n.strip()] if kit else []
        words = KIT.sub("", info).split()[1:]
        found.append(Example(doc_name, start + 1, words, kit_names, "\n".join(body) + "\n"))
    return found


def kernel_names(source_dir):
    """Methods, natives, classes and globals that the kernel library defines."""
    names = set()
    for path in (source_dir / "kernel").glob("**/*.vorda"):
        if "templates" in path.parts:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        names.add(path.stem.lower())
        names.update(n.lower() for n in re.findall(r"\bfunction\s+(\w+)\s*\(", text))
        names.update(n.lower() for n in re.findall(r"\bnative\s+(\w+)\s*;", text))
        names.update(n.lower() for n in re.findall(r"(\$\w+)\s*=[^=]", text))
    return names


def class_name(example):
    for word in example.words:
        if word.startswith("class="):
            return word[len("class="):]
    return None


def must_compile(example):
    return "fails" not in example.words


def source_of(example):
    """The class source to compile, and how many lines come before the example."""
    if "class" in example.words or class_name(example):
        return example.text, 0
    return "extends classes.game.Char;\nfunction example() {\n" + example.text + "}\n", 2


def doc_lines(output, file_name, example, offset):
    """Points the places in `vorda check`'s output at the document's lines."""
    def to_doc(match):
        return "%s:%d:%s" % (example.doc, example.line + int(match.group(1)) - offset, match.group(2))
    return re.sub(r"\S*%s:(\d+):(\d+)" % re.escape(file_name), to_doc, output)


def check_game(vorda, source_dir, work_dir, doc, group):
    """The examples of one document that must compile, checked as one game."""
    folder = work_dir / ("game_" + pathlib.Path(doc).stem)
    if folder.exists():
        shutil.rmtree(folder)  # no class of an earlier run stays
    folder.mkdir(parents=True)
    files = []
    for index, example in enumerate(group):
        name = class_name(example) or "GameExample%d" % index
        source, offset = source_of(example)
        (folder / (name + ".vorda")).write_text(source, encoding="utf-8")
        files.append((name + ".vorda", example, offset))
    page = ['<resourcelist name="usr">', ' <resourcelist name="classes">']
    page += ['  <class name="%s" src="%s"/>' % (f[:-len(".vorda")], f) for f, _, _ in files]
    page += [' </resourcelist>', '</resourcelist>', '']
    (folder / "examples.cmml").write_text("\n".join(page), encoding="utf-8")
    run = vorda_check(vorda, source_dir, folder)
    if run.returncode == 0:
        return []
    output = (run.stdout + run.stderr).strip()
    problems = []
    for file_name, example, offset in files:
        own = [line for line in output.splitlines() if file_name in line]
        if own:
            problems.append("%s: the example does not compile:\n%s"
                            % (example.where(), doc_lines("\n".join(own), file_name, example, offset)))
    return problems or ["%s: the examples' classes do not compile:\n%s" % (doc, output)]


def vorda_check(vorda, source_dir, target):
    """Runs `vorda check` against the tree's kernel (the built-in search when
    the tree has none, as the checks' own tests' trees do not)."""
    command = [vorda, "check"]
    if (source_dir / "kernel" / "resource.vordares").is_file():
        command += ["--kernel", str(source_dir)]
    return subprocess.run(command + [str(target)], capture_output=True, text=True, timeout=300)


def check_failing(vorda, source_dir, work_dir, index, example):
    """None when the example fails to compile, as its tag says, else a message."""
    source, _ = source_of(example)
    path = work_dir / ("Example%d.vorda" % index)
    path.write_text(source, encoding="utf-8")
    run = vorda_check(vorda, source_dir, path)
    output = (run.stdout + run.stderr).strip()
    if run.returncode == 1 and "error" in output.lower():
        return None
    return "%s: the example should not compile, but `vorda check` said:\n%s" % (example.where(), output)


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    vorda = sys.argv[1]
    source_dir = pathlib.Path(sys.argv[2]).resolve()
    work_dir = pathlib.Path(sys.argv[3]).resolve()
    work_dir.mkdir(parents=True, exist_ok=True)
    docs = sys.argv[4:] or DOCS
    defined = kernel_names(source_dir)

    to_check, problems, skipped = [], [], []
    for doc in docs:
        for example in examples(source_dir / doc, doc):
            for name in example.kit_names:
                if name not in example.text:
                    problems.append("%s: kit(%s) names %s, which the example does not use"
                                    % (example.where(), ", ".join(example.kit_names), name))
            missing = [n for n in example.kit_names if n.lower() not in defined]
            if missing:
                skipped.append("%s (kit: %s not in kernel/ yet)" % (example.where(), ", ".join(missing)))
            else:
                to_check.append(example)
    if not to_check:
        problems.append("no vorda examples found in %s" % ", ".join(docs))

    alone = [e for e in to_check if not must_compile(e)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        results = pool.map(lambda pair: check_failing(vorda, source_dir, work_dir, pair[0], pair[1]), enumerate(alone))
        problems += [r for r in results if r]
    for doc in docs:
        group = [e for e in to_check if must_compile(e) and e.doc == doc]
        if group:
            problems += check_game(vorda, source_dir, work_dir, doc, group)

    for line in skipped:
        print("skipped " + line)
    for problem in problems:
        print(problem)
    print("%d examples checked, %d skipped, %d problems." % (len(to_check), len(skipped), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
