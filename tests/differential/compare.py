#!/usr/bin/env python3
"""Compares what the two builds of lstconv made of the same lists.

  compare.py NATIVE_DIR WINDOWS_DIR

Each DIR holds, per code page CP, CP.rc (the exit status), CP.out and CP.err (what was said),
CP.csv (the report) and CP/ (the converted lists). Everything must be the same, apart from each
converted line's fields 18 (a new identifier) and 23 (scrambled with a random number), the line
ends of what was said (CR LF on Windows) and the path separator in it.
"""
import os
import re
import sys

GUID = re.compile(rb",\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\},")


def tail_fields(tail):
    """The items after field 18, which the conversion writes itself (flags, numbers, the scrambled
    field 23): plain ASCII, so a byte-by-byte split is exact there, as it is not in the texts before
    it, where a double-byte character may hold a quote's or a comma's byte."""
    items, at = [], 0
    while at <= len(tail):
        if tail[at:at + 1] == b'"':
            end = at + 1
            while True:
                end = tail.index(b'"', end)
                if tail[end + 1:end + 2] != b'"':
                    break
                end += 2
            items.append(tail[at:end + 1])
            at = end + 2
        else:
            end = tail.find(b",", at)
            end = len(tail) if end < 0 else end
            items.append(tail[at:end])
            at = end + 1
    return items


def without_random_fields(data):
    """Each line with its identifier (field 18, the one GUID in it) and its scrambled field 23 left out."""
    lines = []
    for line in data.split(b"\r\n"):
        found = list(GUID.finditer(line))
        if not found:
            lines.append(line)
            continue
        guid = found[-1]
        tail = tail_fields(line[guid.end():])
        if len(tail) >= 5:
            tail[4] = b"<scrambled>"
        lines.append((line[:guid.start()], tail))
    return lines


def first_difference(left, right):
    """The first line where two texts differ, each side shown."""
    if left is None or right is None:
        return f": only {'Windows' if left is None else 'Linux'} made it"
    a, b = left.split(b"\n"), right.split(b"\n")
    for number, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return f" at line {number}\n  Linux:   {x!r}\n  Windows: {y!r}"
    return f": {len(a)} lines on Linux, {len(b)} on Windows"


def said(data):
    return data.replace(b"\r\n", b"\n").replace(b"\\", b"/")


def main():
    native, windows = sys.argv[1], sys.argv[2]
    problems, lists, pages = [], 0, 0
    for name in sorted(os.listdir(native)):
        if not name.endswith(".rc"):
            continue
        page = name[:-3]
        pages += 1
        for suffix, show in ((".rc", bytes), (".out", said), (".err", said), (".csv", bytes)):
            a = os.path.join(native, page + suffix)
            b = os.path.join(windows, page + suffix)
            if not os.path.exists(a) and not os.path.exists(b):
                continue
            left = show(open(a, "rb").read()) if os.path.exists(a) else None
            right = show(open(b, "rb").read()) if os.path.exists(b) else None
            if left != right:
                problems.append(f"code page {page}: {page + suffix} differs{first_difference(left, right)}")
        for folder in (os.path.join(native, page), os.path.join(windows, page)):
            if not os.path.isdir(folder):
                os.makedirs(folder)
        names = sorted(set(os.listdir(os.path.join(native, page))) | set(os.listdir(os.path.join(windows, page))))
        for list_name in names:
            lists += 1
            a, b = os.path.join(native, page, list_name), os.path.join(windows, page, list_name)
            if not os.path.exists(a) or not os.path.exists(b):
                problems.append(f"code page {page}: {list_name} was converted by {'Windows' if os.path.exists(b) else 'Linux'} alone")
                continue
            left, right = without_random_fields(open(a, "rb").read()), without_random_fields(open(b, "rb").read())
            for number, (x, y) in enumerate(zip(left, right), 1):
                if x != y:
                    problems.append(f"code page {page}: {list_name} line {number} differs\n  Linux:   {x!r}\n  Windows: {y!r}")
                    break
            if len(left) != len(right):
                problems.append(f"code page {page}: {list_name} has {len(left)} lines on Linux, {len(right)} on Windows")
    for problem in problems:
        print("differential: " + problem)
    print(f"differential: {pages} code pages, {lists} converted lists compared: "
          + ("the same on both builds" if not problems else f"{len(problems)} differences"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
