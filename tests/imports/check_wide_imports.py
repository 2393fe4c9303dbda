#!/usr/bin/env python3
"""Fails when a Windows program imports the ANSI form of a call that has a wide twin, or when one of
the product's own objects calls such a form at all.

Names, texts, the command line, accounts and service paths cross the API as UTF-16 only; an ANSI
call would turn every character outside the system's code page into "?". The import tables are
checked, not the sources: they show every call that reaches the system, whatever macro or table
spelled it, and the calls that static run-time libraries bring along too. The run-time may make a
few ANSI calls of its own; the product's objects (its object files and static libraries, given
with --objects) may make none, not even those: their undefined symbols are read with nm.

Usage: check_wide_imports.py --objdump OBJDUMP --nm NM --cxx CXX --objects OBJECT... -- PROGRAM...
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

# ANSI calls that are not ours: the static C run-time and winpthreads make them with fixed ASCII
# texts (an unnamed event or semaphore, a module name they spell themselves), never with a name or
# text of the user's.
RUNTIME_ANSI_CALLS = {
    "CreateEventA": "winpthreads: unnamed events",
    "CreateSemaphoreA": "winpthreads: unnamed semaphores",
    "OutputDebugStringA": "winpthreads and the C run-time: debug output in ASCII",
    "GetModuleHandleA": "the C run-time and libgcc: fixed ASCII module names",
    "LoadLibraryA": "libgcc's unwinder on i686: a fixed ASCII library name",
    "GetStartupInfoA": "the C run-time's start-up code: reads only the window-show flags",
    "FormatMessageA": "libstdc++'s std::system_error texts (a thread that cannot start): no name in them",
}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def imports_of(objdump, program):
    """{dll: [names]} from the program's import tables."""
    tables, dll = {}, None
    for line in run(objdump, "-p", program).splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            dll = named.group(1).lower()
            tables.setdefault(dll, [])
            continue
        if not line.strip():
            dll = None
            continue
        entry = re.match(r"\s*[0-9a-f]+\s+[0-9a-f]+\s+([A-Za-z_][A-Za-z0-9_]*)$", line)
        if dll and entry:
            tables[dll].append(entry.group(1))
    return tables


def exports_of(nm, cxx, dll, cache={}):
    """The names the toolchain's import library for `dll` provides."""
    if dll not in cache:
        library = run(cxx, f"-print-file-name=lib{Path(dll).stem}.a").strip()
        if not Path(library).is_file():
            sys.exit(f"check_wide_imports: no import library for {dll} (looked for lib{Path(dll).stem}.a)")
        names = set()
        for line in run(nm, library).splitlines():
            symbol = re.search(r"__imp__?([A-Za-z_][A-Za-z0-9_]*?)(@\d+)?$", line)
            if symbol:
                names.add(symbol.group(1))
        cache[dll] = names
    return cache[dll]


# An undefined symbol's call name: __imp_Name (x86_64) or __imp__Name@N (i686) for a call through the
# import table, Name or _Name@N for one through the import library's stub.
CALL_SYMBOL = re.compile(r"^(?:__imp_)?_?([A-Za-z][A-Za-z0-9_]*?)(?:@\d+)?$")


def ansi_calls_of(nm, objects, dlls):
    """[(object, name)] for each ANSI call with a wide twin that an object or archive member refers to."""
    found = []
    for path in objects:
        if not Path(path).is_file():
            sys.exit(f"check_wide_imports: no product object {path}")
        # nm -A starts each line with "archive:member:" or "object:".
        for line in run(nm, "-u", "-A", path).splitlines():
            location, _, symbol = line.rpartition(" ")
            call = CALL_SYMBOL.match(symbol)
            if not call or not call.group(1).endswith("A"):
                continue
            name = call.group(1)
            if any(name in exports and name[:-1] + "W" in exports for exports in dlls):
                parts = location.split(":")
                where = f"{Path(parts[0]).name}({parts[1]})" if len(parts) > 2 else Path(parts[0]).name
                found.append((where, name))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--objects", nargs="+", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()

    failures, runtime_seen = [], set()
    for program in args.programs:
        tables = imports_of(args.objdump, program)
        if not tables:
            sys.exit(f"check_wide_imports: {program}: objdump showed no import table")
        for dll, names in sorted(tables.items()):
            for name in names:
                if not name.endswith("A") or name[:-1] + "W" not in exports_of(args.nm, args.cxx, dll):
                    continue
                if name in RUNTIME_ANSI_CALLS:
                    runtime_seen.add(name)
                else:
                    failures.append(f"{Path(program).name} imports {name} from {dll}; use {name[:-1]}W")
    # The product's objects are held to more than the programs: no ANSI call with a wide twin at all,
    # whichever of the programs' libraries exports it.
    dlls = [exports_of(args.nm, args.cxx, dll) for dll in sorted({dll for program in args.programs
                                                                  for dll in imports_of(args.objdump, program)})]
    for where, name in ansi_calls_of(args.nm, args.objects, dlls):
        failures.append(f"{where} calls {name}; use {name[:-1]}W")
    # The run-time's own ANSI calls are always there: finding none means the tables were misread.
    if not runtime_seen:
        sys.exit("check_wide_imports: found not even the run-time's ANSI calls, so the check cannot be trusted")
    if failures:
        print("\n".join(failures), file=sys.stderr)
        sys.exit(1)
    allowed = ", ".join(f"{name} ({RUNTIME_ANSI_CALLS[name]})" for name in sorted(runtime_seen))
    print(f"check_wide_imports: no ANSI call with a wide twin in {len(args.objects)} product objects, and in the"
          f" programs none besides the run-time's own: {allowed}")


main()
