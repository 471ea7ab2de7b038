#!/usr/bin/env python3
"""The README's examples that need no radio run as written, and its links to sections lead somewhere.

Every fenced ```sh block preceded by the line <!-- runs-without-radio --> is run, in the order
of the README, by bash in one scratch folder that holds a fresh copy of the build's programs,
default data file and the source's Radio.INI as build/bin/ (so a copy made the way a new
clone's build makes it, and the real build's settings are never touched). Later examples may
use the files earlier ones made (radio.dat). A block fails on its first failing command.

Simulators an example starts in the background are stopped with the block: each block runs in
its own session and the whole process group is killed when it ends or times out. The examples'
fixed simulator links under /tmp are moved into the scratch folder, so that two runs (or a
user's own simulator) never meet.

    readme_examples_test.py SOURCE_DIR BIN_DIR
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

MARKER = "<!-- runs-without-radio -->"
BLOCK_SECONDS = 20
PROGRAMS = ["radiocps-cli", "radiocps-sim"]


def marked_blocks(readme_text):
    """(line number, script) of each marked ```sh block."""
    lines = readme_text.splitlines()
    blocks = []
    for i, line in enumerate(lines):
        if line.strip() != MARKER:
            continue
        if i + 1 >= len(lines) or lines[i + 1].strip() != "```sh":
            raise SystemExit(f"README.md:{i + 1}: {MARKER} must stand right before a ```sh block")
        body = []
        for j in range(i + 2, len(lines)):
            if lines[j].strip() == "```":
                break
            body.append(lines[j])
        else:
            raise SystemExit(f"README.md:{i + 2}: the block is never closed")
        blocks.append((i + 2, "\n".join(body) + "\n"))
    return blocks


def broken_links(readme_text):
    """Links to sections (#anchor) that no heading makes, as GitHub forms anchors."""
    anchors = set()
    for line in readme_text.splitlines():
        heading = re.match(r"#+ (.*)", line)
        if heading:
            slug = re.sub(r"[^\w\- ]", "", heading.group(1).lower()).replace(" ", "-")
            anchors.add(slug)
    return sorted(set(re.findall(r"\]\(#([^)]+)\)", readme_text)) - anchors)


def copy_build(bin_dir, source_dir, scratch):
    target = os.path.join(scratch, "build", "bin")
    os.makedirs(target)
    for name in PROGRAMS + ["Default_144430.dat"]:
        src = os.path.join(bin_dir, name)
        dst = os.path.join(target, name)
        try:
            os.link(src, dst)  # cheap where the scratch folder shares the build's file system
        except OSError:
            shutil.copy2(src, dst)
    shutil.copy2(os.path.join(source_dir, "resources", "Radio.INI"), target)
    return target


def run_block(script, scratch, env):
    # /tmp/NAME links of the examples go to the scratch folder instead.
    script = re.sub(r"/tmp/(radio[\w-]*)", lambda m: os.path.join(scratch, m.group(1)), script)
    # Output goes to a file: a simulator left running would hold a pipe open.
    with tempfile.TemporaryFile(mode="w+") as log:
        process = subprocess.Popen(["bash", "-e", "-o", "pipefail", "-c", script], cwd=scratch,
                                   env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True, text=True)
        try:
            status = process.wait(timeout=BLOCK_SECONDS)
        except subprocess.TimeoutExpired:
            status = None
        try:
            os.killpg(process.pid, signal.SIGKILL)  # the simulators the block left running
        except ProcessLookupError:
            pass
        process.wait()
        log.seek(0)
        output = log.read()
    return status, output


def main():
    source_dir, bin_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(source_dir, "README.md"), encoding="utf-8") as f:
        text = f.read()
    blocks = marked_blocks(text)
    if not blocks:
        raise SystemExit("README.md has no example marked " + MARKER)
    broken = broken_links(text)
    for anchor in broken:
        print(f"FAILED  README.md links to #{anchor}, which no heading makes")
    failed = 1 if broken else 0  # the links are one check
    with tempfile.TemporaryDirectory(prefix="readme-examples-") as scratch:
        copy_build(bin_dir, source_dir, scratch)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   PATH=os.path.join(scratch, "build", "bin") + os.pathsep + os.environ["PATH"],
                   QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
        env.pop("RADIOCPS_REGISTER", None)
        for line, script in blocks:
            status, output = run_block(script, scratch, env)
            if status == 0:
                print(f"ok      README.md:{line}")
                continue
            failed += 1
            why = "timed out" if status is None else f"exit status {status}"
            print(f"FAILED  README.md:{line} ({why})\n{script}--- output:\n{output}")
    print(f"{len(blocks) + 1 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
