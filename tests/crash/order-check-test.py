#!/usr/bin/env python3
"""The order checker against small traces, each written as strace -f -y prints it: what it must
find wrong in words, and what it must let pass.
  Usage: order-check-test.py"""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "order-check.py")
TMP = "/w/out/#12>(deleted)"  # an unnamed file's descriptor path, as -y shows it


def new_file(fd=3):
    return [f'1 openat(AT_FDCWD</w>, "out", O_WRONLY|O_CLOEXEC|O_TMPFILE, 0644) = {fd}</w/out/#12>(deleted)',
            f'1 write({fd}<{TMP}, "a\\r\\nb\\r\\n", 6) = 6']


def fsync(fd=3):
    return [f"1 fsync({fd}<{TMP}) = 0"]


def link(name="out/a.lst", fd=3):
    return [f'1 linkat(AT_FDCWD</w>, "/proc/self/fd/{fd}", AT_FDCWD</w>, "{name}", AT_SYMLINK_FOLLOW) = 0']


def folder_sync(result="0"):
    return ['1 openat(AT_FDCWD</w>, "out", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 9</w/out>', f"1 fsync(9</w/out>) = {result}"]


def say(text="src/a.lst: converted from 4.x into out/a.lst (5 lines)\n", fd=1):
    escaped = text.replace("\n", "\\n")
    return [f'1 write({fd}</w/said>, "{escaped}", {len(text)}) = {len(text)}']


EXIT = ["1 exit_group(0) = ?"]
PROMISE = "out/a.lst: said converted at call {}, but its {} (call {}) is not made durable by any folder sync before then"

# (what the case shows, trace lines, destinations listed as there before the run, texts the
# checker must print; none: it must pass)
CASES = [
    ("synced, linked, folder synced, then said", new_file() + fsync() + link() + folder_sync() + say() + EXIT, [], []),
    ("said before its folder was synced", new_file() + fsync() + link() + say() + folder_sync() + EXIT, [],
     [PROMISE.format(5, "link", 4)]),
    ("no folder sync before the exit", new_file() + fsync() + link() + EXIT, [],
     ["out/a.lst: the run exited with status 0 at call 5, but its link (call 4) is not made durable"]),
    ("linked before its data was synced", new_file() + link() + fsync() + folder_sync() + say() + EXIT, [],
     ["out/a.lst: a crash after call 3 could leave it torn: its link at call 3 binds it to a new file with its last "
      "write (call 2) not yet followed by a completed fsync"]),
    ("the file's own fsync after the link is no folder sync", new_file() + fsync() + link() + fsync() + say() + EXIT,
     [], [PROMISE.format(6, "link", 4)]),
    ("sync_file_range makes nothing durable",
     new_file() + [f"1 sync_file_range(3<{TMP}, 0, 0, SYNC_FILE_RANGE_WRITE) = 0"] + link() + folder_sync() + say()
     + EXIT, [], ["out/a.lst: a crash after call 4 could leave it torn",
                  "out/a.lst: said converted at call 7, but its new file's data (last written at call 2) is not synced"]),
    ("an fsync begun before the last write returned does not cover it",
     new_file()[:1] + [f'1 write(3<{TMP}, "a\\r\\n", 3 <unfinished ...>', f"2 fsync(3<{TMP} <unfinished ...>",
                       "1 <... write resumed>) = 3", "2 <... fsync resumed>) = 0"] + link() + folder_sync() + say()
     + EXIT, [], ["out/a.lst: said converted at call 9, but its new file's data (last written at call 2)"]),
    ("an fsync on another thread begun after the write returned",
     new_file() + [f"2 fsync(3<{TMP} <unfinished ...>", "1 close(5</w/src/a.lst>) = 0", "2 <... fsync resumed>) = 0"]
     + link() + folder_sync() + say() + EXIT, [], []),
    ("a failed folder sync makes nothing durable",
     new_file() + fsync() + link() + folder_sync("-1 EIO (Input/output error)") + say() + EXIT, [],
     [PROMISE.format(7, "link", 4)]),
    ("an existing destination removed before the new one is linked",
     ['1 unlink("out/a.lst") = 0'] + new_file() + fsync() + link() + folder_sync() + say() + EXIT, [],
     ["out/a.lst: a crash after call 1 could leave it missing: its unlink at call 1 removed the name"]),
    ("a rename over an existing destination, synced by syncfs, said on a copy of stdout",
     new_file() + fsync() + link("out/.lstconv-a.lst") + ['1 rename("out/.lstconv-a.lst", "out/a.lst") = 0',
                                                        "1 fcntl(1</w/said>, F_DUPFD_CLOEXEC, 0) = 7</w/said>",
                                                        "1 syncfs(3</w/out/a.lst>) = 0"] + say(fd=7) + EXIT,
     ["out/a.lst"], []),
    ("said on a copy of stdout before the syncfs",
     new_file() + fsync() + link("out/.lstconv-a.lst") + ['1 rename("out/.lstconv-a.lst", "out/a.lst") = 0',
                                                        "1 fcntl(1</w/said>, F_DUPFD_CLOEXEC, 0) = 7</w/said>"]
     + say(fd=7) + ["1 syncfs(3</w/out/a.lst>) = 0"] + EXIT, ["out/a.lst"], [PROMISE.format(7, "rename", 5)]),
    ("a converted line is said by the write that ends it",
     new_file() + fsync() + link() + say("src/a.lst: converted from 4.x ") + folder_sync()
     + say("into out/a.lst (5 lines)\n") + EXIT, [], []),
    ("an old destination written in place",
     ['1 openat(AT_FDCWD</w>, "out/a.lst", O_WRONLY|O_TRUNC) = 3</w/out/a.lst>', '1 write(3</w/out/a.lst>, "x", 1) = 1',
      "1 fsync(3</w/out/a.lst>) = 0"] + say() + EXIT, ["out/a.lst"],
     ["out/a.lst: a crash after call 1 could leave it torn: the old file was written in place at call 1"]),
]


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name, lines, existed, expected in CASES:
            trace, listed = os.path.join(work, "trace"), os.path.join(work, "existed")
            with open(trace, "w") as f:
                f.write("\n".join(lines) + "\n")
            with open(listed, "w") as f:
                f.write("".join(e + "\n" for e in existed))
            run = subprocess.run([sys.executable, CHECKER, trace, "--existed", listed], capture_output=True, text=True)
            wrong = []
            if run.returncode != (1 if expected else 0):
                wrong.append(f"exit status {run.returncode}, expected {1 if expected else 0}")
            wrong += [f"no line says: {e}" for e in expected if e not in run.stdout]
            if wrong:
                failed += 1
                print(f"FAILED: {name}: " + "; ".join(wrong) + "\n" + run.stdout + run.stderr)
    print(f"order checker: {len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
