#!/usr/bin/env python3
"""Fails when a header of a platform layer declares what a layer above it
defines. A platform folder (platform/, resident/platform/, serext/platform/,
...) knows nothing above it: every function or variable one of its headers
names must be defined inside that folder (its dos/ or host/ backend). A
symbol that the folder defines and something above defines again (a host
test's model of the chip) is the folder's own.

usage: check_layers.py <source-dir> <build-dir> [<headers-dir>]
(headers-dir, the source dir unless given, is where the headers are read).

The definitions come from the build's object files (nm), each traced back
to its source by CMake's object path (<dir>/CMakeFiles/<target>.dir/<path>.o,
`..` written as `__`). Inline functions and templates (weak symbols) are
left out: every object that uses one defines it."""
import os
import re
import subprocess
import sys


def source_of(obj, build):
    rel = os.path.relpath(obj, build)
    parts = rel.split(os.sep)
    if "CMakeFiles" not in parts:
        return None
    i = parts.index("CMakeFiles")
    src = parts[:i] + [".." if p == "__" else p for p in parts[i + 2:]]
    path = os.path.normpath(os.path.join(*src))
    return path[:-2] if path.endswith(".o") else path


def definitions(src_dir, build):
    objs = []
    for d, _, files in os.walk(build):
        objs += [os.path.join(d, f) for f in files if f.endswith(".o")]
    where = {}
    for i in range(0, len(objs), 200):
        chunk = objs[i:i + 200]
        out = subprocess.run(["nm", "-A", "-C", "--defined-only"] + chunk,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r"(.+?\.o):\s*[0-9a-fA-F]*\s+([A-Za-z])\s+(.+)$", line)
            if not m or m.group(2) not in "TDBR":
                continue
            name = m.group(3).split("(")[0].split(" ")[-1]
            if "::" in name or name.startswith(("_", ".")):
                continue
            src = source_of(m.group(1), build)
            # An object whose source has gone (a stale build) tells nothing.
            if src and os.path.exists(os.path.join(src_dir, src)):
                where.setdefault(name, set()).add(src)
    return where


def code_of(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    return re.sub(r'"(\\.|[^"\\])*"', '""', text)


def platform_headers(src):
    for d, dirs, files in os.walk(src):
        rel = os.path.relpath(d, src)
        # The tests sit above everything (and keep a faulty fixture).
        skip = {"build", "tests"} if rel == "." else set()
        dirs[:] = [x for x in dirs if not x.startswith(".") and x not in skip]
        parts = rel.split(os.sep)
        if "platform" not in parts:
            continue
        root = os.path.join(*parts[:parts.index("platform") + 1])
        for f in files:
            if f.endswith(".h"):
                yield os.path.join(rel, f), root


def main():
    src, build = sys.argv[1], sys.argv[2]
    headers = sys.argv[3] if len(sys.argv) > 3 else src
    where = definitions(src, build)
    faults = []
    for header, root in sorted(platform_headers(headers)):
        with open(os.path.join(headers, header)) as f:
            code = code_of(f.read())
        words = set(re.findall(r"\b[A-Za-z_]\w*\b", code))
        for name in sorted(words & where.keys()):
            files = where[name]
            if any(p.startswith(root + os.sep) for p in files):
                continue
            faults.append(f"{header} names {name}, defined above it in {', '.join(sorted(files))}")
    for f in faults:
        print("check_layers:", f)
    if faults:
        return 1
    print("check_layers: every platform header names only its own layer's symbols")
    return 0


if __name__ == "__main__":
    sys.exit(main())
