#!/usr/bin/env python3
"""The tree's structure as the code states it, checked: the folders include
each other one way only, only the kernel files name vector instructions, and
only they and the kernel choice ask which instruction sets a build has; in the
built program, only kernel code holds an AVX instruction.

Usage: floors.py SOURCE_DIR [PROGRAM]   (exit 1 naming every breach)
"""
import os
import re
import subprocess
import sys

PRODUCT = ["platform", "core", "population", "bacteria", "statistics", "snapshot", "feed", "control", "lab", "web",
           "bench", "fuzz"]
# Kernel files: named for their level, or for all the vector levels, whose
# kernels alone include what they share (population/bug_step_vector.h).
KERNEL_FILE = re.compile(r"_(sse2|avx2|avx512|vector)\.(cpp|h)$")
KERNEL_CHOICE = "core/kernels.cpp"
INTRINSIC = re.compile(
    r"\b_mm(256|512)?_\w+|\b__m(128|256|512)[id]?\b|__builtin_ia32_|__builtin_cpu_supports|"
    r"#\s*include\s*<\w*intrin\.h>|__attribute__\s*\(\(\s*target|\[\[\s*gnu::target|#\s*pragma\s+GCC\s+target")
ISA_CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*(__SSE|__AVX|__x86_64__|__i386__|__wasm_simd|"
                           r"VANTREL_X86|VANTREL_KERNELS_)")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/[^"]+"')


def sources(root):
    for folder in PRODUCT:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root), open(path, encoding="utf-8", errors="replace").read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def folder_cycles(edges):
    """Every folder that reaches itself, with one path that does."""
    found = []
    for start in sorted(edges):
        stack = [(start, [start])]
        seen = set()
        while stack:
            node, path = stack.pop()
            for nxt in sorted(edges.get(node, {})):
                if nxt == start:
                    found.append(path + [start])
                    stack.clear()
                    break
                if nxt not in seen:
                    seen.add(nxt)
                    stack.append((nxt, path + [nxt]))
    return found


def check_sources(root):
    breaches = []
    edges = {}  # folder -> folder -> the first include that makes the edge
    for rel, text in sources(root):
        folder = rel.split("/")[0]
        code = strip_comments(text)
        for line in code.splitlines():
            m = INCLUDE.match(line)
            if m and m.group(1) in PRODUCT and m.group(1) != folder:
                edges.setdefault(folder, {}).setdefault(m.group(1), f"{rel}: {line.strip()}")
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
    for cycle in folder_cycles(edges):
        steps = [f"  {a} -> {b}: {edges[a][b]}" for a, b in zip(cycle, cycle[1:])]
        breaches.append("the folders include each other in a circle " + " -> ".join(cycle) + "\n" + "\n".join(steps))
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
    if len(sys.argv) > 2:
        breaches += check_program(sys.argv[2])
    for b in breaches:
        print("floors: " + b, file=sys.stderr)
    if not breaches:
        order = ", ".join(f"{a} -> {', '.join(sorted(b))}" for a, b in sorted(edges.items()))
        print(f"floors: one way; {order}")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
