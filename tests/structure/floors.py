#!/usr/bin/env python3
"""The tree's structure as the code states it, checked: each folder includes
only the floors below its own (FLOORS), however an include names its file;
the panel's feed only reads the world (READ_ONLY): it runs no tick and writes
no program-wide variable; only the kernel files name vector instructions, and
only they and the kernel choice ask which instruction sets a build has; in the
built programs, only kernel code holds an AVX instruction (the code run before
main included, which would fault on a CPU without AVX before the kernel choice
is made).

Usage: floors.py SOURCE_DIR [PROGRAM...]   (exit 1 naming every breach)
"""
import os
import re
import subprocess
import sys

# The floors, lowest first: a folder includes the floors below its own, never
# its own floor's other folders nor a floor above. The emulated machine; the
# ground the rules stand on; the rules of food and the statistics page; the
# bugs, who eat the food; world files and the lineage as observers see it;
# the panel's feed; the program; the lab;
# the web edition, which runs both; and what measures or shakes them all.
FLOORS = [
    ["platform"],
    ["core"],
    ["bacteria", "statistics"],
    ["population"],
    ["snapshot", "lineage"],
    ["feed"],
    ["control"],
    ["lab"],
    ["web"],
    ["bench", "fuzz"],
]
FLOOR = {folder: level for level, floor in enumerate(FLOORS) for folder in floor}
PRODUCT = [folder for floor in FLOORS for folder in floor]
# Folders of the tree that hold no product code, which no floor may include.
NOT_PRODUCT = ["tests", "tools", "docs", "man", "packaging", "scripts", "cmake"]
# Folders that only read the world: the panel's feed is a read model, which the
# run driver (control/) tells what became of the world, and a queue of what
# frontends ask, which the driver carries out; it never runs a tick, starts,
# installs or changes a world, nor writes a variable of the world's.
READ_ONLY = ["feed"]
RUNS_THE_WORLD = re.compile(
    r"\b(SimulationTicks?|SimulationTickAsRead|StepBugs\w*|AdvanceRun|StartWorld|LoadWorld|InstallWorld|"
    r"InstallSnapshot|InstallKeptImage|TakeWorldParameters|ChangeSettingsInForce|NoteSettingsChanged|"
    r"SeedRandom|LoadRandomState)\s*\(|\bkernels\s*\.")
GLOBAL = re.compile(r"^\s*extern\s+[\w:<>\s\*]+?\b(\w+)\s*(\[[^\]]*\])?\s*;", re.M)


def world_variables(root):
    """The program-wide variables core/globals.h declares."""
    with open(os.path.join(root, "core", "globals.h"), encoding="utf-8") as f:
        return GLOBAL.findall(strip_comments(f.read()))


def global_write(names):
    """A write of one of the variables: an assignment (also into an element
    or a member of one) or an increment; not a member of the same name, nor a
    declaration of one (a record's field, in a header)."""
    name = "|".join(sorted(names, key=len, reverse=True))
    target = rf"(?<![\w.>:])(?<!\w )(?:{name})\b(?:\s*\[[^\]]*\])*(?:\s*\.\s*\w+)*"
    return re.compile(rf"{target}\s*(?:[-+*/%&|^]?=(?!=)|\+\+|--)|(?:\+\+|--)\s*{target}")


# Kernel files: named for their level, or for all the vector levels, whose
# kernels alone include what they share (population/bug_step_vector.h).
KERNEL_FILE = re.compile(r"_(sse2|avx2|avx512|vector)\.(cpp|h)$")
KERNEL_CHOICE = "core/kernels.cpp"
INTRINSIC = re.compile(
    r"\b_mm(256|512)?_\w+|\b__m(128|256|512)[id]?\b|__builtin_ia32_|__builtin_cpu_supports|"
    r"#\s*include\s*<\w*intrin\.h>|__attribute__\s*\(\(\s*target|\[\[\s*gnu::target|#\s*pragma\s+GCC\s+target")
ISA_CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*(__SSE|__AVX|__x86_64__|__i386__|__wasm_simd|"
                           r"VANTREL_X86|VANTREL_KERNELS_)")
# A quoted include is looked for beside the file, then from the tree's top (the
# include path); one in angle brackets from the top only.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def sources(root):
    for folder in PRODUCT:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root), open(path, encoding="utf-8", errors="replace").read()


def strip_comments(text):
    """The code without its comments, line for line."""
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def included_file(root, rel, line):
    """The file of the tree an include line names, relative to the top, or
    None for a file that is not the tree's (the system's, a library's)."""
    m = INCLUDE.match(line)
    if not m:
        return None
    quoted, angled = m.groups()
    name = quoted or angled
    places = [os.path.dirname(rel), ""] if quoted else [""]
    for place in places:
        path = os.path.normpath(os.path.join(place, name))
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def floor_breach(folder, target):
    """Why a file of `folder` may not include `target`, or None."""
    if target.startswith(".."):
        return "reaches outside the tree"
    to = target.split("/")[0] if "/" in target else ""
    if to == folder:
        return None
    if to in FLOOR:
        if FLOOR[to] > FLOOR[folder]:
            return f"reaches up from {folder} to {to}, a floor above"
        if FLOOR[to] == FLOOR[folder]:
            return f"reaches sideways from {folder} to {to}, on the same floor"
        return None
    return f"reaches from {folder} into {to or 'the top of the tree'}, which is no floor"


def check_read_only(rel, code, writes):
    breaches = []
    for n, line in enumerate(code.splitlines(), 1):
        if RUNS_THE_WORLD.search(line):
            breaches.append(f"{rel}:{n}: {line.strip()} runs or changes the world, which only control/ may do")
        elif writes.search(line):
            breaches.append(f"{rel}:{n}: {line.strip()} writes the world's variables, which only control/ may do")
    return breaches


def check_sources(root):
    breaches = []
    edges = {}  # folder -> the folders it includes
    writes = global_write([name for name, _ in world_variables(root)])
    for folder in sorted(os.listdir(root)):
        if (os.path.isdir(os.path.join(root, folder)) and folder not in FLOOR and folder not in NOT_PRODUCT
                and not folder.startswith((".", "build"))):
            breaches.append(f"{folder}/ stands on no floor: name it in FLOORS (tests/structure/floors.py), "
                            f"or among the folders that hold no product code")
    for rel, text in sources(root):
        folder = rel.split("/")[0]
        code = strip_comments(text)
        for n, line in enumerate(code.splitlines(), 1):
            target = included_file(root, rel, line)
            if target is None:
                continue
            why = floor_breach(folder, target)
            if why:
                breaches.append(f"{rel}:{n}: {line.strip()} {why}")
            elif target.split("/")[0] != folder:
                edges.setdefault(folder, set()).add(target.split("/")[0])
        if folder in READ_ONLY and rel.endswith(".cpp"):
            breaches += check_read_only(rel, code, writes)
        kernel = bool(KERNEL_FILE.search(rel))
        if not kernel and rel != KERNEL_CHOICE:
            for n, line in enumerate(code.splitlines(), 1):
                if INTRINSIC.search(line):
                    breaches.append(f"{rel}:{n}: vector instructions outside a kernel file: {line.strip()}")
                if ISA_CONDITION.search(line):
                    breaches.append(f"{rel}:{n}: a condition on the instruction set outside a kernel file: {line.strip()}")
        elif rel == KERNEL_CHOICE:
            for n, line in enumerate(code.splitlines(), 1):
                if INTRINSIC.search(line) and "__builtin_cpu_supports" not in line:
                    breaches.append(f"{rel}:{n}: vector instructions in the kernel choice: {line.strip()}")
    return breaches, edges


# An instruction of the AVX encodings (VEX or EVEX: mnemonics from "v") or of
# the AVX-512 mask registers, which only kernel code may hold.
AVX = re.compile(r"^\s*[0-9a-f]+:\s+(v[a-z0-9]+|k[a-z]+[bwdq]?)\s")
FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
# Kernel code by its names: the kernels and what their files keep to
# themselves are in namespace kernel.
KERNEL_CODE = re.compile(r"^(void |int |unsigned |bool |\S+ )?kernel::|[ (]kernel::")


def check_program(program):
    """Functions that use AVX instructions but are no kernel's: an inline
    function of a shared header compiled into a kernel file, kept out of line,
    would run them on any CPU."""
    try:
        listing = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", program], capture_output=True,
                                 text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        return [f"cannot disassemble {program}: {error}"]
    wide = set()
    current = None
    for line in listing.splitlines():
        m = FUNCTION.match(line)
        if m:
            current = m.group(1)
        elif current and AVX.match(line):
            wide.add(current)
    return [f"{program}: {name} uses AVX instructions but is no kernel" for name in sorted(wide)
            if not KERNEL_CODE.search(name)]


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    breaches, edges = check_sources(sys.argv[1])
    for program in sys.argv[2:]:
        breaches += check_program(program)
    for b in breaches:
        print("floors: " + b, file=sys.stderr)
    if not breaches:
        floors = " < ".join(", ".join(floor) for floor in FLOORS)
        print(f"floors: {floors}")
        for folder in PRODUCT:
            if folder in edges:
                print(f"  {folder} -> {', '.join(sorted(edges[folder], key=lambda to: (FLOOR[to], to)))}")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
