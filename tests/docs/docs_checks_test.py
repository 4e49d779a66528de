#!/usr/bin/env python3
"""The two documentation checks catch what they are there to catch.

Usage: docs_checks_test.py VORDA WORK_DIR

Each case builds a small source tree (a kernel class or two, a
docs/reference.md or a document with examples) holding one fault, and runs
the check on it: the check must fail and name the fault. A tree without a
fault must pass.
"""
import pathlib
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
REFERENCE_CHECK = HERE / "check_reference.py"
EXAMPLES_CHECK = HERE / "check_doc_examples.py"

KERNEL_CLASS = """// A class of the library.
extends classes.lang.Object;

native _n_hidden;
native native_body;
native shout;

function ring(times) {
  return this;
}

function _helper() {
}

// function commented(x) {}
"""

FULL_REFERENCE = """# Reference

## Bell: `classes.util.Bell`

| method | answers |
|---|---|
| `ring(times)` | rings |
| `shout(text)` | shouts |
"""


def tree(root, kernel_source=KERNEL_CLASS, reference=FULL_REFERENCE, docs=None):
    if root.exists():
        shutil.rmtree(root)
    (root / "kernel" / "util").mkdir(parents=True)
    (root / "kernel" / "templates" / "game").mkdir(parents=True)
    (root / "kernel" / "util" / "Bell.vorda").write_text(kernel_source, encoding="utf-8")
    # A game template's class is no library class: it needs no entry.
    (root / "kernel" / "templates" / "game" / "Player.vorda").write_text(
        "extends classes.game.Char;\nfunction walk() {\n}\n", encoding="utf-8")
    (root / "docs").mkdir()
    (root / "docs" / "reference.md").write_text(reference, encoding="utf-8")
    for name, text in (docs or {}).items():
        (root / "docs" / name).write_text(text, encoding="utf-8")
    return root


def run(args):
    result = subprocess.run([sys.executable] + [str(a) for a in args], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


FAILURES = []


def expect(case, condition, output):
    if not condition:
        FAILURES.append("%s:\n%s" % (case, output))


def reference_cases(work):
    status, output = run([REFERENCE_CHECK, tree(work / "ref_ok")])
    expect("a complete reference passes", status == 0, output)

    missing = FULL_REFERENCE.replace("| `shout(text)` | shouts |\n", "")
    status, output = run([REFERENCE_CHECK, tree(work / "ref_native", reference=missing)])
    expect("a public native left out is named", status == 1 and "classes.util.Bell.shout" in output, output)

    elsewhere = missing + "\n## Other: `classes.util.Other`\n\n`shout(text)`\n"
    status, output = run([REFERENCE_CHECK, tree(work / "ref_elsewhere", reference=elsewhere)])
    expect("a method documented under another class does not count",
           status == 1 and "classes.util.Bell.shout" in output, output)

    status, output = run([REFERENCE_CHECK, tree(work / "ref_class", reference="# Reference\n")])
    expect("a class without a section is named", status == 1 and "classes.util.Bell (" in output, output)

    added = KERNEL_CLASS + "\nfunction toll() {\n}\n"
    status, output = run([REFERENCE_CHECK, tree(work / "ref_new", kernel_source=added)])
    expect("a method added to the kernel fails until documented",
           status == 1 and "classes.util.Bell.toll" in output and "_helper" not in output
           and "commented" not in output and "walk" not in output, output)


def example_doc(blocks):
    return "# Examples\n\n" + "\n".join("```%s\n%s```\n" % (tag, body) for tag, body in blocks)


def example_cases(vorda, work):
    good = example_doc([
        ("vorda", "var a;\na = new Array();\na.add(1);\nprint(a.size());\n"),
        ("vorda fails", "x = 1 + ;\n"),
        ("vorda class", "extends classes.game.Char;\nfunction main() {\n  frame();\n}\n"),
        ("vorda class=Animal", "extends Object;\nfunction speak() {\n  return 1;\n}\n"),
        ("vorda", "var a;\na = new Animal();\nprint(a.speak());\n"),
        ("vorda kit(notYetThere)", "notYetThere(1);\n"),
        ("vorda kit(ring)", "var b;\nb = 1;\nb.ring(2);\nring(2);\n"),
        ("text", "this is no script ( at all\n"),
    ])
    root = tree(work / "ex_ok", docs={"guide.md": good})
    # The kit's example calls ring() as its own method, which a Char lacks:
    # with ring defined in this tree's kernel/ it is checked, and fails.
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_ok_out", "docs/guide.md"])
    expect("a kit example is checked once its name is in kernel/",
           status == 1 and "docs/guide.md:" in output and "Method ring" in output, output)
    expect("a kit example whose name is not in kernel/ is skipped", "notYetThere not in kernel/ yet" in output, output)

    good = good.replace("ring(2);\n```", "```")
    root = tree(work / "ex_good", docs={"guide.md": good})
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_good_out", "docs/guide.md"])
    expect("good examples pass", status == 0 and "0 problems" in output, output)

    bad = example_doc([("vorda", "var a;\na = 1;\nprint(a;\n")])
    root = tree(work / "ex_bad", docs={"guide.md": bad})
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_bad_out", "docs/guide.md"])
    expect("a broken example is named with the document's line",
           status == 1 and "docs/guide.md:6:" in output, output)

    compiles = example_doc([("vorda fails", "x = 1;\n")])
    root = tree(work / "ex_fails", docs={"guide.md": compiles})
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_fails_out", "docs/guide.md"])
    expect("an example marked to fail that compiles is named",
           status == 1 and "should not compile" in output, output)

    hiding = example_doc([("vorda kit(notYetThere)", "x = 1 + ;\n")])
    root = tree(work / "ex_hiding", docs={"guide.md": hiding})
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_hiding_out", "docs/guide.md"])
    expect("a kit tag naming what the example does not use is refused",
           status == 1 and "does not use" in output, output)

    game = example_doc([("vorda class=Animal", "extends Object;\nfunction speak() {\n  return 1;\n}\n"),
                        ("vorda", "var a;\na = new Animal();\na.speak(;\n")])
    root = tree(work / "ex_game", docs={"guide.md": game})
    status, output = run([EXAMPLES_CHECK, vorda, root, work / "ex_game_out", "docs/guide.md"])
    expect("a broken example among a game's classes is named with the document's line",
           status == 1 and "docs/guide.md:13:" in output, output)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    vorda = pathlib.Path(sys.argv[1]).resolve()
    work = pathlib.Path(sys.argv[2]).resolve()
    work.mkdir(parents=True, exist_ok=True)
    reference_cases(work)
    example_cases(vorda, work)
    for failure in FAILURES:
        print("FAILED: " + failure)
    print("%d failures." % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
