#!/usr/bin/env python3
"""Compares two builds of vorda in one interleaved run: each script
benchmark (bench/scripts), the start to the first frame of examples/bounce
and a frame of the crowd page (bench/play/crowd), run alternately under the
build before and the build after, RUNS times each; prints the medians and
after/before (above 1: the change made it slower). Alternating keeps a
machine that gets busier from favouring one build.

Usage: bench/compare.py BEFORE_VORDA AFTER_VORDA
  env: RUNS=5  FRAMES=500  BENCHES="fib loop" (only these script benchmarks)"""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parent
LIBS = {"fib": ["Fibonacci"], "float": ["Format"], "objects": ["Vec"], "fields": ["Mover"],
        "strings": ["Join"], "sprites": ["Bouncer", "Format"]}
BENCHES = ["fib", "loop", "float", "objects", "fields", "strings", "array", "hash", "sprites"]


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def interleaved(builds, make_command, runs):
    """The median seconds of each build, runs taken in turn."""
    times = {name: [] for name in builds}
    for _ in range(runs):
        for name, vorda in builds.items():
            times[name].append(timed(make_command(vorda)))
    return {name: statistics.median(values) for name, values in times.items()}


def main():
    before, after = sys.argv[1], sys.argv[2]
    runs = int(os.environ.get("RUNS", "5"))
    frames = int(os.environ.get("FRAMES", "500"))
    builds = {"before": before, "after": after}
    benches = os.environ.get("BENCHES", " ".join(BENCHES)).split()
    rows = []
    for bench in benches:
        libs = [str(HERE / "scripts" / "lib" / f"{lib}.vorda") for lib in LIBS.get(bench, [])]
        script = str(HERE / "scripts" / f"{bench}.vorda")
        rows.append((bench, interleaved(builds, lambda v: [v, "run", script, *libs], runs)))
    if os.environ.get("BENCHES"):
        return report(rows, runs)
    rows.append(("start to first frame (bounce)",
                 interleaved(builds, lambda v: [v, "play", "--headless", "--frames", "1",
                                                str(REPO / "examples" / "bounce")], runs)))
    with tempfile.TemporaryDirectory() as temp:
        game = pathlib.Path(temp) / "crowd"
        shutil.copytree(HERE / "play" / "crowd", game)
        page = str(game / "crowd.cmml")
        short = interleaved(builds, lambda v: [v, "play", "--headless", "--frames", "10", page], runs)
        long = interleaved(builds, lambda v: [v, "play", "--headless", "--frames", str(frames + 10), page], runs)
        rows.append((f"crowd: {frames} frames of 1000 moving characters",
                     {name: long[name] - short[name] for name in builds}))
    return report(rows, runs)


def report(rows, runs):
    """Prints the table of medians and ratios."""
    print(f"# runs per cell: {runs}, taken in turn")
    print("| bench | before s | after s | after/before |")
    print("|---|--:|--:|--:|")
    ratios = []
    for name, cell in rows:
        ratio = cell["after"] / cell["before"]
        ratios.append(ratio)
        print(f"| {name} | {cell['before']:.3f} | {cell['after']:.3f} | {ratio:.3f} |")
    print(f"| geometric mean | | | {statistics.geometric_mean(ratios):.3f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
