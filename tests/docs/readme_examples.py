#!/usr/bin/env python3
"""Runs the shell examples of a README as a reader would type them, in order,
in one folder, and checks the output the README shows for them.

Usage: readme_examples.py README FOLDER

Every fenced block opened with ```sh (or ```bash, ```shell) is an example.
A block whose lines start with "$ " is a transcript: each "$ command" (with
lines ending in a backslash, or starting with "> ", as its continuation) is
run, and the lines after it up to the next "$ " or the block's end are the
output it must print, standard output and standard error together as a
terminal shows them. In that output a line "..." stands for any number of
lines, and "..." within a line for any text. A command of a transcript may
fail only when the next one shows its status ($?). Any other block is a list
of commands, each of which must succeed; a command there ends where the shell
would end it, so a loop or a line continued with a backslash is one command.

Commands run one after another in FOLDER with bash, standard input empty and
the environment of the caller less the VANTREL_ settings, so files one example
writes are there for the next. Examples that no test machine can run are
listed in NOT_RUN below, with the reason; they are reported, not run.
"""

import os
import re
import shutil
import subprocess
import sys

# A command matching one of these is not run, for the reason given: keep the
# list short, and give a new kind of example that cannot run here its own line.
NOT_RUN = [
    (r"(^|[\s;&|(])sudo\s", "installs into the system as root"),
    (r"^\./test(\s|$)", "is the whole suite, this test among them"),
    (r"(^|[\s;&|(])(\./run|build/vantrel)(?!\S)(?!\s+--(help|version)\b)",
     "runs the interactive program until Esc, or serves the web edition until Ctrl-C"),
    (r"(^|[\s/])build-test(/|\s|$)", "needs the build of ./test (build-test/): a benchmark, minutes long"),
    (r"--sshlogin", "runs on other machines over ssh"),
    (r"--slurm", "needs a Slurm cluster (tests/tools starts one of its own)"),
]
# Tools a command needs that a test machine may lack: then it is not run.
OPTIONAL_TOOLS = ["ffmpeg"]

COMMAND_SECONDS = 180
FENCE = re.compile(r"^(\s*)```(sh|bash|shell)\s*$")
FENCE_END = re.compile(r"^\s*```\s*$")


class Example:
    def __init__(self, line, command, output=None, transcript=False):
        self.line = line  # where the command starts in the README
        self.command = command
        self.output = output  # the lines a transcript shows, or None
        self.transcript = transcript
        self.shows_status_of_previous = bool(re.match(r"^echo \$\?\s*$", command))


def blocks(lines):
    """Yields (first line number, lines) of every shell block, its indent removed."""
    at = 0
    while at < len(lines):
        fence = FENCE.match(lines[at])
        at += 1
        if not fence:
            continue
        indent = len(fence.group(1))
        first = at + 1
        body = []
        while at < len(lines) and not FENCE_END.match(lines[at]):
            body.append(lines[at][indent:] if lines[at][:indent].strip() == "" else lines[at])
            at += 1
        if at == len(lines):
            raise SystemExit(f"README:{first - 1}: a ```sh block that is never closed")
        at += 1
        yield first, body


def complete(command):
    """True when bash reads the text as whole commands (no open loop, quote or continuation)."""
    if command.endswith("\\"):
        return False
    return subprocess.run(["bash", "-n", "-c", command], stderr=subprocess.DEVNULL).returncode == 0


def transcript_examples(first, body):
    examples, at = [], 0
    while at < len(body):
        if not body[at].startswith("$ "):
            raise SystemExit(f"README:{first + at}: output before any \"$ \" command in a transcript")
        start = first + at
        command = body[at][2:]
        at += 1
        while command.endswith("\\") or (at < len(body) and body[at].startswith("> ")):
            if at == len(body):
                raise SystemExit(f"README:{start}: the command goes on past the block's end")
            command += "\n" + (body[at][2:] if body[at].startswith("> ") else body[at])
            at += 1
        output = []
        while at < len(body) and not body[at].startswith("$ "):
            output.append(body[at].rstrip())
            at += 1
        while output and output[-1] == "":
            output.pop()
        examples.append(Example(start, command, output, transcript=True))
    return examples


def plain_examples(first, body):
    examples, at = [], 0
    while at < len(body):
        if body[at].strip() == "" or body[at].lstrip().startswith("#"):
            at += 1
            continue
        start, command = first + at, body[at]
        at += 1
        while not complete(command):
            if at == len(body):
                raise SystemExit(f"README:{start}: the command goes on past the block's end")
            command += "\n" + body[at]
            at += 1
        examples.append(Example(start, command))
    return examples


def examples_of(readme):
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    for first, body in blocks(lines):
        if any(line.startswith("$ ") for line in body):
            found += transcript_examples(first, body)
        else:
            found += plain_examples(first, body)
    return found


def not_run_because(command):
    for pattern, reason in NOT_RUN:
        if re.search(pattern, command, re.MULTILINE):
            return reason
    for tool in OPTIONAL_TOOLS:
        if re.search(rf"(^|[\s;&|(]){re.escape(tool)}\s", command) and shutil.which(tool) is None:
            return f"needs {tool}, which this machine lacks"
    return None


def output_pattern(expected):
    """The shown output as a regular expression over whole lines."""
    parts = []
    for line in expected:
        if line == "...":
            parts.append(r"(?:[^\n]*\n)*")
        else:
            parts.append(".*".join(re.escape(piece) for piece in line.split("...")) + r"\n")
    return "".join(parts)


def run(command, folder, environment, previous_status):
    # $? of the command before, for an example that shows it.
    script = f"(exit {previous_status})\n{command}"
    try:
        done = subprocess.run(["bash", "-c", script], cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=COMMAND_SECONDS)
    except subprocess.TimeoutExpired as timeout:
        text = (timeout.stdout or b"").decode("utf-8", "replace")
        return None, text
    return done.returncode, done.stdout.decode("utf-8", "replace")


def shown(text, limit=40):
    lines = text.rstrip("\n").split("\n")
    if len(lines) > limit:
        lines = lines[:limit] + [f"[{len(lines) - limit} more lines]"]
    return "\n".join("      | " + line for line in lines)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: readme_examples.py README FOLDER")
    readme, folder = sys.argv[1], sys.argv[2]
    environment = {k: v for k, v in os.environ.items() if not k.startswith("VANTREL_") and k != "TEST_ARTIFACTS"}
    examples = examples_of(readme)
    failures = ran = skipped = 0
    status = 0
    for index, example in enumerate(examples):
        first_line = example.command.split("\n")[0]
        reason = not_run_because(example.command)
        if reason:
            print(f"not run  README:{example.line}: {first_line}\n         ({reason})")
            skipped += 1
            status = 0
            continue
        status, text = run(example.command, folder, environment, status)
        ran += 1
        problem = None
        if status is None:
            problem = f"still running after {COMMAND_SECONDS} s"
            status = 1
        elif example.transcript:
            actual = "".join(line.rstrip() + "\n" for line in text.rstrip("\n").split("\n")) if text.strip() else ""
            if not re.fullmatch(output_pattern(example.output), actual):
                problem = "printed other than the README shows:\n    README:\n" + (
                    shown("\n".join(example.output)) if example.output else "      (nothing)")
            following = examples[index + 1] if index + 1 < len(examples) else None
            if problem is None and status != 0 and not (following and following.shows_status_of_previous):
                problem = f"exit status {status}, and the README does not show it"
        elif status != 0:
            problem = f"exit status {status}"
        if problem:
            failures += 1
            print(f"FAIL     README:{example.line}: {first_line}\n    {problem}\n    printed:\n"
                  + (shown(text) if text.strip() else "      (nothing)"))
        else:
            print(f"ok       README:{example.line}: {first_line}")
    print(f"{ran} examples run, {failures} failed, {skipped} not run")
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
