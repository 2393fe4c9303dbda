#!/usr/bin/env python3
"""Packs files into a zip whose bytes depend only on the files' contents and names.

Usage: pack.py ARCHIVE NAME=PATH...

Entries are stored in name order, each dated SOURCE_DATE_EPOCH (in UTC), with the same permissions
and compression, so that two builds of one commit give one archive. Text files (*.txt, LICENSE)
get Windows line ends, for the Notepad of the users who read them. The archive is written beside
its final name and moved into place only when complete.
"""
import os
import sys
import tempfile
import time
import zipfile

# The zip format cannot date a file before 1980.
ZIP_EPOCH = 315532800


def is_text(name):
    return name.endswith(".txt") or name == "LICENSE"


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: pack.py ARCHIVE NAME=PATH...")
    archive = argv[1]
    entries = {}
    for pair in argv[2:]:
        name, sep, path = pair.partition("=")
        if not sep or not name or not path:
            sys.exit(f"pack.py: expected NAME=PATH, got {pair!r}")
        if name in entries:
            sys.exit(f"pack.py: {name} given twice")
        entries[name] = path

    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "0")), ZIP_EPOCH)
    date_time = time.gmtime(epoch)[:6]

    folder = os.path.dirname(os.path.abspath(archive))
    fd, temporary = tempfile.mkstemp(prefix=".pack-", suffix=".zip", dir=folder)
    try:
        with os.fdopen(fd, "wb") as raw, zipfile.ZipFile(raw, "w") as zf:
            for name in sorted(entries):
                with open(entries[name], "rb") as f:
                    data = f.read()
                if is_text(name):
                    data = crlf(data)
                info = zipfile.ZipInfo(name, date_time)
                info.create_system = 3  # Unix, so that the permissions below are read
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                zf.writestr(info, data, compresslevel=9)
        os.chmod(temporary, 0o644)
        os.replace(temporary, archive)
    except BaseException:
        os.unlink(temporary)
        raise


if __name__ == "__main__":
    main(sys.argv)
