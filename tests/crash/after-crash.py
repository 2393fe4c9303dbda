#!/usr/bin/env python3
"""Judges each destination on a file system mounted again after a crash: its old bytes whole, or
a whole new file (a list that lstconv --detect takes for 5.x, with the lines of its source, each
ending in CR LF; a report byte for byte the one an uncrashed run writes), never torn, never
missing where it existed, and new and whole wherever lstconv had said so (a "converted" line on
its standard output, or its exit with status 0).

  after-crash.py --lstconv L --root DIR --manifest M --said OUT [--exited-ok] --case NAME

M has a line a destination, tab-separated: its path under DIR; the file holding its bytes
before the run, or "-" where it did not exist; and for a list the number of lines of its source,
for a report the file holding the bytes that a whole run writes. OUT is lstconv's standard output
(its "converted" lines name destinations relative to DIR). Exit status 1 on any fault.
"""
import argparse
import os
import re
import subprocess
import sys

CONVERTED = re.compile(r"^(.*): converted from (\S+) into (.*) \((\d+) lines?\)$")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def list_fault(data, lines):
    """Why `data` is not a whole converted list of `lines` lines, or None."""
    ends = data.count(b"\r\n")
    if not data.endswith(b"\r\n") or ends != data.count(b"\n") or ends != data.count(b"\r"):
        return f"{len(data)} bytes, not every line ending in CR LF"
    if ends != lines:
        return f"{ends} lines where its source has {lines}"
    return None


def main():
    parser = argparse.ArgumentParser()
    for name in ("--lstconv", "--root", "--manifest", "--said", "--case"):
        parser.add_argument(name, required=True)
    parser.add_argument("--exited-ok", action="store_true", help="lstconv exited with status 0 before the crash")
    o = parser.parse_args()

    said = {}
    for line in read(o.said).decode("utf-8", "replace").splitlines():
        m = CONVERTED.match(line)
        if m:
            said[os.path.normpath(m.group(3))] = line
    rows = []
    with open(o.manifest, encoding="utf-8") as f:
        for line in f:
            dest, old, expect = line.rstrip("\n").split("\t")
            rows.append((os.path.normpath(dest), None if old == "-" else read(old), expect))

    # What each destination holds now; lists that are neither missing nor old are asked of
    # lstconv --detect together.
    states, detect = {}, []
    for dest, old, expect in rows:
        path = os.path.join(o.root, dest)
        if not os.path.lexists(path):
            states[dest] = ("missing", None)
            continue
        data = read(path)
        if old is not None and data == old:
            states[dest] = ("old", None)
        elif not expect.isdigit():
            states[dest] = ("new", None) if data == read(expect) else ("torn", f"{len(data)} bytes, neither the old "
                                                                               "report nor the whole new one")
        else:
            fault = list_fault(data, int(expect))
            states[dest] = ("torn", fault) if fault else ("new", None)
            if not fault:
                detect.append(dest)
    if detect:
        run = subprocess.run([o.lstconv, "--detect", *detect], cwd=o.root, capture_output=True, text=True)
        versions = dict(line.rsplit(": ", 1) for line in run.stdout.splitlines())
        for dest in detect:
            version = versions.get(dest, "no answer")
            if version != "5.x":
                states[dest] = ("torn", f"lstconv --detect says {version}")

    faults = []
    for dest, old, expect in rows:
        state, why = states[dest]
        if state == "torn":
            faults.append(f"{dest}: torn: {why}")
        elif state == "missing" and old is not None:
            faults.append(f"{dest}: missing, though it existed before the run")
        promised = f'lstconv said "{said[dest]}"' if dest in said else "lstconv exited with status 0" \
            if o.exited_ok else None
        if promised and state in ("old", "missing"):
            # The new file was durable (fsync'ed, or it would show torn), its name was not.
            faults.append(f"{dest}: {promised}, yet after the crash it is {'its old file' if state == 'old' else state}: "
                          "its new name was not durable then (its folder not synced after the name change)")
        elif promised and state != "new":
            faults.append(f"{dest}: {promised}, yet after the crash it is {state}")
    counts = {s: sum(1 for v in states.values() if v[0] == s) for s in ("old", "new", "missing", "torn")}
    summary = (f"{len(rows)} destinations: {counts['old']} old, {counts['new']} new, {counts['missing']} missing, "
               f"{counts['torn']} torn; {len(said)} said converted" +
               (", exit status 0" if o.exited_ok else ""))
    if not faults:
        print(f"crash-test: {o.case}: {summary}: each whole, as promised")
        return 0
    for text in faults[:10]:
        print(f"crash-test: {o.case}: {text}")
    if len(faults) > 10:
        print(f"crash-test: {o.case}: ... and {len(faults) - 10} more")
    print(f"crash-test: {o.case}: {summary}: {len(faults)} faults")
    return 1


if __name__ == "__main__":
    sys.exit(main())
