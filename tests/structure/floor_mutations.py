#!/usr/bin/env python3
"""The floors check's own power: includes that break the floors, and a feed
that runs or writes the world, each made in a copy of the tree's product
folders, must each fail it, naming the file and the breach; the copy as it is
must pass.

Usage: floor_mutations.py SOURCE_DIR   (exit 1 naming every mutation that passed)
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import floors  # noqa: E402

# The file changed, the line put before its first include, and what the check must say.
MUTATIONS = [
    ("statistics/statistics_page.cpp", '#include "snapshot/snapshot.h"', "reaches up from statistics to snapshot"),
    ("core/random.cpp", '#include "../population/tick.h"', "reaches up from core to population"),
    ("bacteria/seeding.cpp", '#include "statistics/int_to_str.h"', "reaches sideways from bacteria to statistics"),
    ("platform/clock.cpp", "#include <core/globals.h>", "reaches up from platform to core"),
    ("population/tick.cpp", '#include "../tests/support/draws.h"', "into tests, which is no floor"),
    ("feed/feed_history.cpp", "inline void Runs() { SimulationTick(bugs, population, maxX, maxY); }",
     "runs or changes the world"),
    ("feed/panel_feed.cpp", "inline void Sets() { replenishRate = 40; }", "writes the world's variables"),
    ("feed/followed_bug.cpp", "inline void Moves(int i) { bugs[i].x += 1; }", "writes the world's variables"),
]


def with_line(text, line):
    at = text.index("#include")
    return text[:at] + line + "\n" + text[at:]


def check(root):
    run = subprocess.run([sys.executable, os.path.join(HERE, "floors.py"), root], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for folder in floors.PRODUCT + ["tests/support"]:
            if os.path.isdir(os.path.join(source, folder)):
                shutil.copytree(os.path.join(source, folder), os.path.join(root, folder),
                                ignore=shutil.ignore_patterns("node_modules"))
        status, said = check(root)
        if status != 0:
            failures.append(f"the unchanged copy fails:\n{said}")
        for rel, line, expected in MUTATIONS:
            path = os.path.join(root, rel)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(with_line(text, line))
            status, said = check(root)
            if status != 1 or f"{rel}:" not in said or expected not in said:
                failures.append(f"{line} in {rel} is let through (exit {status}), though it {expected}:\n{said}")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        os.mkdir(os.path.join(root, "extras"))
        status, said = check(root)
        if status != 1 or "extras/ stands on no floor" not in said:
            failures.append(f"a folder on no floor is not refused (exit {status}):\n{said}")
    for failure in failures:
        print("floor mutations: " + failure, file=sys.stderr)
    if not failures:
        print(f"floor mutations: each of {len(MUTATIONS) + 1} breaches fails the floors check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
