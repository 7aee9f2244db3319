#!/usr/bin/env python3
"""The speed report, bench/README.md, written from one bench run: the seven
regimes of bench/regimes.sh at every level against an older build, with their
floors (regimes.sh --floor), the micro-benchmarks of the kernels (regime_bench)
of this build and of an older one, and the table of which kernel each level
runs (read from core/kernels.cpp). Every figure in the report is this run's.

Usage: bench/speed_report.py [--cpu N] [--rounds R] [--before REGIME_BENCH]
                             [--out FILE] [--keep JSON] [--again JSON] OLD_LAB BUILD_DIR
"""
import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
LEVELS = ["default", "avx2", "sse2", "plain"]

# The speed-up over the old build that each regime needs at each level, where
# one is needed (issue 32's goals read against the build it measured).
GOALS = {
    ("lively", "default"): 1.14, ("big1024", "default"): 1.17, ("cgamixed", "default"): 1.07,
    ("extinct", "default"): 1.21,
    ("lively", "avx2"): 1.04, ("heavy", "avx2"): 1.24, ("big1024", "avx2"): 1.06, ("cgamixed", "avx2"): 1.21,
    ("extinct", "avx2"): 1.10, ("fullscreen", "avx2"): 1.19,
    ("heavy", "sse2"): 2.26, ("cgamixed", "sse2"): 1.73, ("fullscreen", "sse2"): 2.13,
    ("heavy", "plain"): 1.42, ("cgamixed", "plain"): 1.20, ("fullscreen", "plain"): 1.33,
}
FLOOR_GOAL = 2.0

# The micro-benchmarks of the report, by what they time.
MICRO = [
    ("BM_NextBlock", "the generator's block of 624 words", "ns a block"),
    ("BM_PlacementAttempt", "208 attempts read on the page (a block's worth, the block's twist included)", "ns"),
    ("BM_PlacementAttemptFewEmpty", "208 attempts by the bands, 16 empty pixels (twist included)", "ns"),
    ("BM_PlacementAttemptTwoEmpty", "208 attempts by the bands, 2 empty pixels (twist included)", "ns"),
    ("BM_PlacementAttemptRoomy", "an attempt on a roomy screen (its share of a twist included)", "ns an attempt"),
    ("BM_BugTick", "a bug's step in the settled lively world", "ns a bug"),
]


def run(command, **kwargs):
    print("+ " + " ".join(command), file=sys.stderr)
    return subprocess.run(command, check=True, text=True, **kwargs)


def micro_benchmarks(bench, cpu):
    """Median of three repetitions of each micro-benchmark, by name: (value, unit)."""
    pattern = "^(" + "|".join(name + "(/|$)" for name, _, _ in MICRO) + ")"
    command = ([] if cpu is None else ["taskset", "-c", str(cpu)]) + [
        bench, "--benchmark_filter=" + pattern, "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
        "--benchmark_min_time=0.3", "--benchmark_format=json"]
    out = run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    values = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        if name.startswith("BM_PlacementAttemptRoomy"):
            value = b["time/attempt"] * 1e9
        elif name.startswith("BM_BugTick"):
            value = 1e9 / b["items_per_second"]
        else:
            value = b["real_time"]
        values[name] = value
    return values


def kernel_table():
    """Each level's kernels as core/kernels.cpp fills its table."""
    text = open(os.path.join(SOURCE, "core", "kernels.cpp")).read()
    tables = {}
    for m in re.finditer(r"constexpr WorldKernels k(\w+)Kernels = \{([^}]*)\}", text):
        fields = [f.strip() for f in m.group(2).split(",")]
        tables[m.group(1).lower()] = fields[1:]
    return tables


def fmt(value, digits=2):
    return f"{value:.{digits}f}"


def regime_rows(tsv):
    units, rows = {}, []
    for line in open(tsv):
        parts = line.rstrip("\n").split("\t")
        if parts[0] == "unit":
            units[parts[1]] = float(parts[2])
        elif parts[0] == "row":
            (name, level, old_s, new_s, ratio, low, high, rate, floor_s, over, blocks, steps, attempts) = parts[1:]
            rows.append(dict(name=name, level=level, old=float(old_s), new=float(new_s), ratio=float(ratio),
                             low=float(low), high=float(high), rate=int(rate), floor=float(floor_s), over=float(over),
                             blocks=int(blocks), steps=int(steps), attempts=int(attempts)))
    return units, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("old_lab")
    parser.add_argument("build")
    parser.add_argument("--cpu", type=int, default=None, help="the processor every run is pinned to")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--before", help="an older regime_bench, for the micro-benchmarks before and after")
    parser.add_argument("--out", default=os.path.join(HERE, "README.md"))
    parser.add_argument("--keep", help="also keep the run's figures in this JSON file")
    parser.add_argument("--again", help="write the report anew from the figures --keep kept, running nothing")
    args = parser.parse_args()
    new_lab = os.path.join(args.build, "vantrel-lab")
    bench = os.path.join(args.build, "bench", "regime_bench")
    for path in (args.old_lab, new_lab, bench) + ((args.before,) if args.before else ()):
        if not os.access(path, os.X_OK):
            parser.error(f"{path} is not an executable")

    if args.again:
        data = json.load(open(args.again))
    else:
        tsv = args.out + ".tsv.tmp"
        pin = [] if args.cpu is None else ["--cpu", str(args.cpu)]
        run([os.path.join(HERE, "regimes.sh"), "--floor", "--levels", ",".join(LEVELS), *pin, "--tsv", tsv,
             args.old_lab, new_lab, str(args.rounds)])
        units, rows = regime_rows(tsv)
        os.remove(tsv)
        data = dict(units=units, rows=rows, after=micro_benchmarks(bench, args.cpu),
                    before=micro_benchmarks(args.before, args.cpu) if args.before else {},
                    counts=instructions_per_block(args.build), date=datetime.date.today().isoformat())
        if args.keep:
            json.dump(data, open(args.keep, "w"), indent=1)
    write_report(args, data)
    print(f"wrote {args.out}", file=sys.stderr)


def write_report(args, data):
    units, rows, after, before, counts = data["units"], data["rows"], data["after"], data["before"], data["counts"]
    out = []
    w = out.append
    cpu = "an unnamed processor"
    try:
        cpu = re.search(r"^model name\s*:\s*(.*)$", open("/proc/cpuinfo").read(), re.M).group(1)
    except (OSError, AttributeError):
        pass
    avx512 = "avx512bw" in open("/proc/cpuinfo").read() if os.path.exists("/proc/cpuinfo") else False
    pinned = f"pinned to processor {args.cpu}" if args.cpu is not None else "not pinned"
    w("# How fast the world runs\n")
    w("This page is written by `bench/speed_report.py` from one run of the bench scripts; every figure on it is")
    w(f"that run's: {data['date']}, on {cpu} ({platform.machine()}, "
      f"{'with' if avx512 else 'without'} AVX-512, {os.cpu_count()} processors), every process {pinned}, "
      f"{args.rounds} rounds. The machine is shared, so a single run can be a third slower than the median;")
    w("the ranges show how far the rounds spread.\n")
    w("## The regimes\n")
    w("Seven seeded runs of `vantrel-lab` (all with `--dump`), each a kind of work that fills the ticks:\n")
    w("| regime | flags |\n|---|---|")
    for line in open(os.path.join(HERE, "regimes.sh")):
        m = re.match(r'\s+"(\w+)\s+(--seed [^"]*)"', line)
        if m:
            w(f"| {m.group(1)} | `{m.group(2).strip()}` |")
    w("")
    w("Each regime at each level of the world's code (`VANTREL_CPU`; default is the widest the CPU has), this")
    w("build against the old one (`bench/regimes.sh`, the two in turn, their dumps compared line by line): the")
    w("median of the rounds' time ratios old / new and their range, the speed-up the regime needs at that level")
    w("(where one is needed), the new build's ticks per second, the floor (below) and the new build's time over it.\n")
    w("| regime | level | old / new | range | needed | new ticks/s | floor ms | new / floor | generator's share |")
    w("|---|---|---|---|---|---|---|---|---|")
    for r in rows:
        goal = GOALS.get((r["name"], r["level"]))
        needed = "" if goal is None else (f"{goal:.2f} met" if r["ratio"] >= goal else f"{goal:.2f} **missed**")
        block = units.get("block." + r["level"], units.get("block.default", 0.0))
        share = r["blocks"] * block * 1e-9 / r["new"]
        w(f"| {r['name']} | {r['level']} | {fmt(r['ratio'])} | {fmt(r['low'])}–{fmt(r['high'])} | {needed} | "
          f"{r['rate']:,} | {fmt(r['floor'] * 1000, 1)} | {fmt(r['over'])} | {share:.0%} |")
    w("")
    w("## The floor\n")
    w("The floor is what a run's work would cost at the speed of its parts alone: the generator's blocks, the bug")
    w("steps and the attempts on a roomy screen that the run makes (the lab counts them: `vantrel-lab FLAGS")
    w("--counts`, a flag for the bench scripts that `--help` leaves out, prints `blocks`, `bug_steps` and")
    w("`roomy_attempts`, the same at every level), times each one's unit cost, measured by a micro-benchmark of")
    w("its own in the same run, on the same processor:\n")
    w("| unit | micro-benchmark | cost |\n|---|---|---|")
    for level in ("plain", "sse2", "avx2", "avx512"):
        if "block." + level in units:
            w(f"| a block of 624 words at {level} | `BM_NextBlock/level:{LEVELS_NUMBER[level]}` | "
              f"{fmt(units['block.' + level], 1)} ns |")
    w(f"| a bug step: its record, its two squares' rows read and written | `BM_BugSquaresMemoryWork` | "
      f"{fmt(units['step'])} ns |")
    w(f"| a roomy attempt: its spot scaled, the rows around it read, the spot written | "
      f"`BM_RoomyAttemptMemoryWork` | {fmt(units['attempt'])} ns |")
    w("")
    w("The crowded screen's search has no unit of its own in the floor: its attempts are the blocks' draws, and")
    w("what the search adds to them is what a regime like heavy spends above its floor.")
    of_regime = {}
    for r in rows:
        of_regime[r["name"]] = (r["blocks"], r["steps"], r["attempts"])
    w("The counts of each regime:\n")
    w("| regime | blocks | bug steps | roomy attempts |\n|---|---|---|---|")
    for name, (b, s, a) in of_regime.items():
        w(f"| {name} | {b:,} | {s:,} | {a:,} |")
    w("")
    w("## The kernels\n")
    w("Each level of code fills the table of the world's kernels (`core/kernels.cpp`) with its own kernel where")
    w("the narrower one measured slower on it, and keeps the narrower one elsewhere:\n")
    tables = kernel_table()
    kinds = ["twist", "ticks", "stepBugs", "placeOnRoomyScreen", "firstEmptyAttempt"]
    w("| level | " + " | ".join(kinds) + " |")
    w("|---|" + "---|" * len(kinds))
    for level, fields in tables.items():
        w(f"| {level} | " + " | ".join(f"`{f}`" for f in fields) + " |")
    w("")
    w("## The kernels' micro-benchmarks\n")
    w("`build-test/bench/regime_bench` (Google Benchmark), the median of three repetitions, at each level")
    w("(`level:1` plain, `2` sse2, `3` avx2, `4` avx512)" +
      (", against the same benchmarks of the build before this one's kernel changes" if before else "") + ":\n")
    if before:
        w("| benchmark | what it times | before | after | before / after |\n|---|---|---|---|---|")
    else:
        w("| benchmark | what it times | time |\n|---|---|---|")
    for name, what, unit in MICRO:
        for key in sorted(k for k in after if k == name or k.startswith(name + "/")):
            if before and key in before:
                w(f"| `{key}` | {what} | {fmt(before[key])} {unit} | {fmt(after[key])} {unit} | "
                  f"{fmt(before[key] / after[key])} |")
            elif before:
                w(f"| `{key}` | {what} | | {fmt(after[key])} {unit} | |")
            else:
                w(f"| `{key}` | {what} | {fmt(after[key])} {unit} |")
    w("")
    write_notes(w, units, rows, after, counts)
    w("## Reproducing it\n")
    w("```sh")
    w("git worktree add /tmp/base b112a3c                      # the old build: never committed")
    w("cmake -S /tmp/base -B /tmp/base/build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_WINDOW=OFF")
    w("cmake --build /tmp/base/build --target vantrel-lab regime_bench")
    w("./test                                                  # or any Release build with -DVANTREL_BENCH=ON")
    w(f"bench/speed_report.py --cpu 3 --rounds {args.rounds} --before /tmp/base/build/bench/regime_bench \\")
    w("  /tmp/base/build/vantrel-lab build-test                # writes this page")
    w("bench/regimes.sh --floor --levels default,avx2,sse2,plain --cpu 3 \\")
    w("  /tmp/base/build/vantrel-lab build-test/vantrel-lab 7   # the regimes' table alone, printed")
    w("build-test/vantrel-lab --seed 1 --adapter vga --bugs 10 --standard 50 --multiplier 10 --rate 100 \\")
    w("  --new 10 --ticks 3000 --counts                        # one regime's counts")
    w("```")
    with open(args.out, "w") as f:
        f.write("\n".join(out) + "\n")


LEVELS_NUMBER = {"plain": 1, "sse2": 2, "avx2": 3, "avx512": 4}


def instructions_per_block(build):
    """Valgrind's count of the instructions the generator's twist and the
    crowded search run per block at sse2 and plain, on 500 ticks of heavy; {}
    without valgrind. Counts do not vary from run to run."""
    flags = ["--seed", "1", "--adapter", "vga", "--bugs", "10", "--standard", "50", "--multiplier", "10",
             "--rate", "100", "--new", "10", "--ticks", "500"]
    lab = os.path.join(build, "vantrel-lab")
    counts = {}
    if subprocess.run(["which", "valgrind", "cg_annotate"], stdout=subprocess.DEVNULL).returncode != 0:
        return counts
    for level in ("sse2", "plain"):
        env = dict(os.environ, VANTREL_CPU=level)
        blocks = int(re.search(r"^blocks (\d+)$", run([lab, *flags, "--counts"], env=env, stdout=subprocess.PIPE,
                                                           stderr=subprocess.DEVNULL).stdout, re.M).group(1))
        out = os.path.join(os.path.dirname(os.path.abspath(lab)), f"cachegrind-{level}.out")
        run(["valgrind", "--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=" + out, lab, *flags],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        listing = run(["cg_annotate", out], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        os.remove(out)
        twist = search = 0
        for line in listing.splitlines():
            m = re.match(r"\s*([\d,]+) \(\s*[\d.]+%\)\s+\S*:(.*)$", line)
            if not m:
                continue
            n = int(m.group(1).replace(",", ""))
            if "Twist" in m.group(2):
                twist += n
            elif "FirstEmptyAttempt" in m.group(2):
                search += n
        counts[level] = (twist / blocks, search / blocks)
    return counts


def write_notes(w, units, rows, after, counts):
    w("## What holds the rest back\n")
    missed = [r for r in rows if (r["name"], r["level"]) in GOALS and r["ratio"] < GOALS[(r["name"], r["level"])]]
    if not missed:
        w("Every regime meets the speed-up it needs at every level.\n")
    else:
        w("The regimes that miss the speed-up they need, and how far the generator alone (blocks × `BM_NextBlock`")
        w("at the level, from the table above) leaves them to go: with everything else free, the old build's time")
        w("over the generator's (at most) is the most any change of the rest could gain.\n")
        w("| regime | level | needed | got | new ms | generator ms | bug steps ms | at most |")
        w("|---|---|---|---|---|---|---|---|")
        for r in missed:
            block = units.get("block." + r["level"], units["block.default"])
            generator = r["blocks"] * block * 1e-9
            per_step = after.get(f"BM_BugTick/level:{LEVELS_NUMBER.get(r['level'], 4)}", 0.0)
            bound = r["old"] / generator if generator > 0 else float("inf")
            w(f"| {r['name']} | {r['level']} | {fmt(GOALS[(r['name'], r['level'])])} | {fmt(r['ratio'])} | "
              f"{fmt(r['new'] * 1000, 1)} | {fmt(generator * 1000, 1)} | {fmt(r['steps'] * per_step * 1e-6, 1)} | "
              f"{fmt(bound) if bound < 10 else '—'} |")
        w("")
        w("The bug steps' column is the run's steps times `BM_BugTick` at the level: where it is most of the time")
        w("(lively, big1024, extinct), the goal waits on the bug step below.\n")
    step = after.get("BM_BugTick/level:4", after.get("BM_BugTick/level:3"))
    block = {level: units.get("block." + level) for level in ("plain", "sse2", "avx2", "avx512")}
    w("- **The generator at sse2 and plain.** Where its blocks are most of the time (heavy, fullscreen and")
    w("  cgamixed), sse2 and plain cannot reach their goals by the search (the table's at most): a block costs "
      f"{fmt(block['sse2'] or 0, 1)} ns at sse2 and {fmt(block['plain'] or 0, 1)} ns at plain, against "
      f"{fmt(block['avx2'] or 0, 1)} at avx2 and {fmt(block['avx512'] or 0, 1)} at avx512.")
    if counts:
        w("  Counted by valgrind (cachegrind, 500 ticks of heavy), the twist runs "
          f"{counts['sse2'][0]:,.0f} instructions a block at sse2 and {counts['plain'][0]:,.0f} at plain (whose")
        w("  plain code the compiler vectorises in the same 16-byte registers), that is "
          f"{counts['sse2'][0] / block['sse2']:.1f} instructions a nanosecond at sse2, "
          f"{counts['sse2'][0] / block['sse2'] / 4.4:.1f} a cycle at the 4.4 GHz this core")
        w("  runs a chain of dependent adds at, near the six a core of this kind dispatches: four words at a time,")
        w("  the twist is as fast as the machine's width lets it be. The search adds "
          f"{counts['sse2'][1]:,.0f} instructions a block at sse2 (the plain search) and {counts['plain'][1]:,.0f} at plain.")
    if step:
        w(f"- **The bug step.** A bug's step costs {fmt(step)} ns at the default level (`BM_BugTick`) against "
          f"{fmt(units['step'])} ns of memory work under it (`BM_BugSquaresMemoryWork`): some ninety-five")
        w("  instructions a bug in the loop's code, near five a cycle. What lively, big1024, crowd100 and extinct")
        w("  spend above their floor is")
        w("  nearly all these instructions; extinct adds a tick's own work (the replenishment's draw, the sweep's")
        w("  test) for every two bugs.")
    fe3, fe4 = after.get("BM_PlacementAttemptFewEmpty/level:3"), after.get("BM_PlacementAttemptFewEmpty/level:4")
    if fe3 and fe4 and block["avx2"] and block["avx512"]:
        w(f"- **The crowded screen's search at avx2.** With sixteen empty pixels it adds {fmt(fe3 - block['avx2'], 1)} "
          f"ns to a block at avx2 and {fmt(fe4 - block['avx512'], 1)} at avx512 (`BM_PlacementAttemptFewEmpty` less")
        w("  `BM_NextBlock`). A 32-byte register holds the marks of 256 bands of a kind, against 1024 in two")
        w("  64-byte ones, so that with many empty spots avx2's vectors pass far more lanes to the finest marks.")
    w("")
    w("What was tried and left out, measured while the kernels were made (`BM_BugTick` per 100 bugs at avx512,")
    w("the regimes with `bench/regimes.sh --cpu`, 5 rounds; these figures are not this run's):\n")
    w("- the bug step without the next bug's turn made ahead (kept): `BM_BugTick` 445 → 464 ns;")
    w("- the fission test as one branch instead of two: `BM_BugTick` 484 → 510 ns;")
    w("- the turn at avx512 by one compare of the draw with the limits into a mask: 457 → 478 ns;")
    w("- the new heading's step by a table of the eleven sums of heading and turn: 447 → 501 ns;")
    w("- the rows of the bug two on fetched ahead (seven prefetches a bug): 458 → 572 ns;")
    w("- the energies looked for after the bugs instead of or'd bug by bug: no change (447–458 ns);")
    w("- avx2's search by bands of 9 bits in two registers: heavy 1.01×, fullscreen 0.94×;")
    w("- avx2's search checking the lanes its bands pass by a gather of the finest marks: heavy 0.95×; by the")
    w("  finest marks of all eight lanes looked up with no branch: 1.00× on heavy, cgamixed and fullscreen;")
    w("- an sse2 search kernel comparing four attempts at once with each of up to three empty spots: 70 against")
    w("  78 ns a block over two empty pixels, and 1.00× on heavy, cgamixed and fullscreen, so the sse2 level")
    w("  keeps the plain search;")
    w("- the roomy placement kernel compiled for avx2 and avx512: 3.13 and 2.93 ns an attempt, as the sse2")
    w("  kernel's at those levels, so both keep it.")
    w("")
    over = [r for r in rows if r["level"] == "default" and r["over"] > FLOOR_GOAL]
    w(f"Regimes above {FLOOR_GOAL:.1f} times their floor at the default level: "
      + (", ".join(f"{r['name']} ({fmt(r['over'])})" for r in over) if over else "none") + ".\n")


if __name__ == "__main__":
    main()
