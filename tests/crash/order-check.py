#!/usr/bin/env python3
"""Checks from a system-call trace of one lstconv run that a crash at any moment leaves each
destination its whole old file or its whole new one, and each list said converted new and whole.

The trace is made with
  strace -f -y -s 4096 -qq -o TRACE \
    -e trace=open,openat,creat,close,dup,dup2,dup3,fcntl,write,pwrite64,writev,pwritev,pwritev2,ftruncate,fsync,fdatasync,sync_file_range,syncfs,sync,link,linkat,rename,renameat,renameat2,unlink,unlinkat,exit_group \
    LSTCONV ARGS... >STDOUT
and read as
  order-check.py TRACE [--existed LIST] [--cwd DIR]
(order-check.py --traced prints that set of calls), where LIST names, one a line, the
destinations that existed before the run (relative to the run's folder or absolute); names that
the trace shows existing (unlinked, renamed away, opened without O_CREAT) count as existed too.
Calls are numbered by their line in the trace. The run's threads are taken to share one table of
descriptors (lstconv starts no other process).

From the trace it builds the states that a crash could leave: after any prefix of the calls, each
operation that no completed sync has made durable by then kept or dropped. A file's data is
durable once an fsync or fdatasync of it (or a sync or syncfs) has completed, begun after its
last write had returned; sync_file_range makes nothing durable. A name change (link, rename,
unlink, a creating open) is durable once an fsync of its folder (or a sync or syncfs) has
completed, begun after the change had returned: a file's own fsync does not make its name
durable. A name's possible bindings after a prefix are its last durable binding and every later
one not yet durable. In each state every destination must be its original file or a new file
whose data is durable (never a new file with unsynced data, never missing where it existed), and
every list that the run has said converted on its standard output or standard error, and at an
exit with status 0 every name the run leaves bound to a new file (the report among them), must
be bound durably to a new file whose data is durable.

Exit status: 0 when no state breaks those rules, 1 when one does (each told in words), 2 when the
trace cannot be read as a run.
"""
import argparse
import os
import re
import sys

TRACED = re.search(r"-e trace=(\S+)", __doc__).group(1)  # the set the header gives

NEVER = float("inf")
CONVERTED = re.compile(r"^(.*): converted from (\S+) into (.*) \((\d+) lines?\)$")
PROC_FD = re.compile(r"^/proc/(?:self|thread-self|\d+)/fd/(\d+)$")


class TraceError(Exception):
    pass


# --- reading strace's lines ---------------------------------------------------------------------

class Arg:
    """One argument as strace prints it: a number or a name, a string, or a descriptor whose
    path -y shows after it."""

    def __init__(self, text):
        self.text = text.strip()
        self.string = None  # bytes, for a quoted string
        self.truncated = False
        self.fd_path = None  # for "5</path>" and "AT_FDCWD</path>"
        m = re.match(r'^"(.*)"(\.\.\.)?$', self.text, re.S)
        if m:
            self.string = unescape(m.group(1))
            self.truncated = bool(m.group(2))
        m = re.match(r"^(-?\d+|AT_FDCWD)<(.*)>(\(deleted\))?$", self.text, re.S)
        if m:
            self.fd_path = m.group(2)
            self.text = m.group(1)

    def fd(self):
        return "AT_FDCWD" if self.text == "AT_FDCWD" else int(self.text, 0)

    def flags(self):
        return set(self.text.split("|"))

    def path(self):
        if self.string is None:
            raise TraceError("expected a path, found " + self.text)
        return os.fsdecode(self.string)


def unescape(body):
    out = bytearray()
    i = 0
    simple = {"n": 10, "r": 13, "t": 9, "v": 11, "f": 12, "a": 7, "b": 8, "\\": 92, '"': 34, "'": 39}
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8", "surrogateescape")
            i += 1
            continue
        n = body[i + 1]
        if n in simple:
            out.append(simple[n])
            i += 2
        elif n == "x":
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        else:
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8))
            i += 1 + len(m.group(0))
    return bytes(out)


def split_args(text):
    """Splits "a, "b,c", [x, y]) = 3</p>" into its top-level arguments and what follows the
    closing parenthesis."""
    args, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c == "<" and re.search(r"(\d|AT_FDCWD)$", text[start:i]):
            # A path that -y adds after a descriptor: anything up to its closing bracket.
            i = text.index(">", i)
        elif c in "([{":
            depth += 1
        elif c in "}]" or (c == ")" and depth > 0):
            depth -= 1
        elif c == ")" and depth == 0:
            if text[start:i].strip():
                args.append(text[start:i])
            return args, text[i + 1:]
        elif c == "," and depth == 0:
            args.append(text[start:i])
            start = i + 1
        i += 1
    raise TraceError("unbalanced call text: " + text)


class Call:
    def __init__(self, name, args, result, start, end):
        self.name, self.args, self.start, self.end = name, args, start, end
        m = re.match(r"^\s*=\s*(-?\d+|\?)", result)
        if not m:
            raise TraceError("no result in " + result)
        self.ret = None if m.group(1) == "?" else int(m.group(1))
        self.failed = self.ret == -1


def read_calls(lines):
    """The calls of the trace in the order they returned, each with the line it began on and the
    line it returned on: strace splits a call that another thread interrupts into an unfinished
    and a resumed line."""
    calls, pending = [], {}
    head = re.compile(r"^(?:(\d+)\s+)?(.*)$")
    for number, line in enumerate(lines, 1):
        pid, rest = head.match(line.rstrip("\n")).groups()
        if not rest or rest.startswith(("---", "+++")):
            continue
        resumed = re.match(r"^<\.\.\. (\w+) resumed>(.*)$", rest)
        if resumed:
            if pid not in pending:
                raise TraceError(f"line {number}: a resumed call that never began")
            begun, name, first = pending.pop(pid)
            rest, start = f"{name}({first}{resumed.group(2)}", begun
        elif rest.endswith("<unfinished ...>"):
            m = re.match(r"^(\w+)\((.*)<unfinished \.\.\.>$", rest)
            pending[pid] = (number, m.group(1), m.group(2))
            continue
        else:
            start = number
        m = re.match(r"^(\w+)\((.*)$", rest, re.S)
        if not m:
            continue  # not a call (a note of strace's own)
        args, result = split_args(m.group(2))
        calls.append(Call(m.group(1), [Arg(a) for a in args], result, start, number))
    # A call that never returned (its thread ended by exit_group) changed nothing that counts.
    return calls


# --- the model ----------------------------------------------------------------------------------

class File:
    """A file (an inode): an original one that was there before the run, or one the run made."""
    count = 0

    def __init__(self, original, made_at=None):
        File.count += 1
        self.id, self.original, self.made_at = File.count, original, made_at
        self.writes = []  # (start, end) of each write, in the order they returned
        self.syncs = []  # (start, end) of each completed fsync or fdatasync


class Change:
    """A name made to bind a file, or nothing."""

    def __init__(self, kind, call, file, folder):
        self.kind, self.start, self.end, self.file, self.folder = kind, call.start, call.end, file, folder


class Descriptor:
    def __init__(self, kind, file=None, path=None):
        self.kind, self.file, self.path = kind, file, path  # kind: file, folder, stdout, stderr, other


class Run:
    def __init__(self, cwd, existed):
        self.cwd = cwd
        self.fds = {0: Descriptor("other"), 1: Descriptor("stdout"), 2: Descriptor("stderr")}
        self.names = {}  # path -> File or None, as the run sees them
        self.existed = set(existed)
        self.originals = {}  # path -> the File it bound before the run
        self.changes = {}  # path -> [Change]
        self.folder_syncs = {}  # folder -> [(start, end)]
        self.global_syncs = []  # sync, syncfs
        self.streams = {"stdout": b"", "stderr": b""}
        self.said = {}  # destination -> (call, source)
        self.exit = None  # (call, status)

    def absolute(self, path, base=None):
        return os.path.normpath(os.path.join(base or self.cwd, path))

    def at(self, dirfd, path_arg):
        path = path_arg.path()
        if os.path.isabs(path) or dirfd.fd() == "AT_FDCWD":
            return self.absolute(path)
        d = self.fds.get(dirfd.fd())
        base = d.path if d and d.path else dirfd.fd_path
        if not base:
            raise TraceError(f"a path relative to descriptor {dirfd.text}, whose folder is unknown")
        return self.absolute(path, base)

    def file_named(self, path):
        """The file a name binds now; a name first seen bound binds its original file."""
        if path not in self.names:
            self.names[path] = self.originals[path] = File(True) if path in self.existed else None
        return self.names[path]

    def seen_existing(self, path):
        # The name binds something that the trace never made: it was there before the run.
        if path not in self.names:
            self.existed.add(path)

    def bind(self, kind, call, path, file):
        self.file_named(path)
        self.names[path] = file
        self.changes.setdefault(path, []).append(Change(kind, call, file, os.path.dirname(path)))

    def descriptor(self, arg):
        fd = arg.fd()
        if fd not in self.fds:
            # Opened before the trace began: only its path is known.
            self.fds[fd] = Descriptor("other", None, arg.fd_path)
        return self.fds[fd]

    def apply(self, c):
        if c.failed or c.ret is None and c.name != "exit_group":
            return
        handler = getattr(self, "on_" + c.name, None)
        if handler:
            handler(c)

    # Opening and descriptors.
    def open_path(self, c, path, flags):
        if "O_TMPFILE" in flags or "__O_TMPFILE" in flags:
            self.fds[c.ret] = Descriptor("file", File(False, c.end))
            return
        if "O_DIRECTORY" in flags:
            self.fds[c.ret] = Descriptor("folder", None, path)
            return
        if "O_CREAT" in flags and self.file_named(path) is None:
            # A name neither listed as there before the run nor seen bound since: made here.
            file = File(False, c.end)
            self.bind("creation", c, path, file)
        else:
            self.seen_existing(path)
            file = self.file_named(path) or File(True)
        if "O_TRUNC" in flags:
            file.writes.append((c.start, c.end))
        self.fds[c.ret] = Descriptor("file", file, path)

    def on_open(self, c):
        self.open_path(c, self.absolute(c.args[0].path()), c.args[1].flags())

    def on_openat(self, c):
        self.open_path(c, self.at(c.args[0], c.args[1]), c.args[2].flags())

    def on_creat(self, c):
        self.open_path(c, self.absolute(c.args[0].path()), {"O_CREAT", "O_WRONLY", "O_TRUNC"})

    def on_close(self, c):
        self.fds.pop(c.args[0].fd(), None)

    def dup_to(self, c, old):
        self.fds[c.ret] = self.descriptor(old)

    def on_dup(self, c):
        self.dup_to(c, c.args[0])

    on_dup2 = on_dup3 = on_dup

    def on_fcntl(self, c):
        if c.args[1].text in ("F_DUPFD", "F_DUPFD_CLOEXEC"):
            self.dup_to(c, c.args[0])

    # Data.
    def on_write(self, c):
        d = self.descriptor(c.args[0])
        if d.kind in ("stdout", "stderr"):
            # write's and pwrite64's buffer, or writev's vector of them.
            text = b""
            for body, cut in re.findall(r'"((?:[^"\\]|\\.)*)"(\.\.\.)?', c.args[1].text):
                if cut:
                    raise TraceError(f"call {c.start}: the write to {d.kind} is cut short; trace with a larger -s")
                text += unescape(body)
            self.say(d.kind, text[:c.ret], c)
        elif d.kind == "file" or d.path in self.names:
            (d.file or self.file_named(d.path)).writes.append((c.start, c.end))

    on_pwrite64 = on_writev = on_pwritev = on_pwritev2 = on_ftruncate = on_write

    def say(self, stream, text, c):
        self.streams[stream] += text
        *lines, self.streams[stream] = self.streams[stream].split(b"\n")
        for line in lines:
            m = CONVERTED.match(os.fsdecode(line))
            if m and m.group(3) != "-":
                self.said.setdefault(self.absolute(m.group(3)), (c.start, m.group(1)))

    def on_fsync(self, c):
        d = self.descriptor(c.args[0])
        if d.kind == "file":
            d.file.syncs.append((c.start, c.end))
            return
        path = d.path or c.args[0].fd_path
        if d.kind == "folder" or any(os.path.dirname(n) == path for n in self.changes):
            self.folder_syncs.setdefault(path, []).append((c.start, c.end))
        elif path in self.names and self.names[path]:
            self.names[path].syncs.append((c.start, c.end))

    on_fdatasync = on_fsync

    def on_sync(self, c):
        self.global_syncs.append((c.start, c.end))

    on_syncfs = on_sync

    # Names.
    def linked_file(self, source):
        """The file that a link's source names: an open file through /proc, or a name."""
        m = PROC_FD.match(source)
        if m:
            return self.fds[int(m.group(1))].file
        self.seen_existing(source)
        return self.file_named(source)

    def on_link(self, c):
        self.bind("link", c, self.absolute(c.args[1].path()), self.linked_file(self.absolute(c.args[0].path())))

    def on_linkat(self, c):
        target = self.at(c.args[2], c.args[3])
        if c.args[1].path() == "" and "AT_EMPTY_PATH" in c.args[4].flags():
            file = self.descriptor(c.args[0]).file
        else:
            file = self.linked_file(self.at(c.args[0], c.args[1]))
        self.bind("link", c, target, file)

    def rename(self, c, old, new, flags=()):
        self.seen_existing(old)
        moved = self.file_named(old)
        if "RENAME_EXCHANGE" in flags:
            self.seen_existing(new)
            self.bind("rename", c, old, self.file_named(new))
        else:
            self.bind("rename", c, old, None)
        self.bind("rename", c, new, moved)

    def on_rename(self, c):
        self.rename(c, self.absolute(c.args[0].path()), self.absolute(c.args[1].path()))

    def on_renameat(self, c):
        self.rename(c, self.at(c.args[0], c.args[1]), self.at(c.args[2], c.args[3]))

    def on_renameat2(self, c):
        self.rename(c, self.at(c.args[0], c.args[1]), self.at(c.args[2], c.args[3]), c.args[4].flags())

    def unlink(self, c, path):
        self.seen_existing(path)
        self.bind("unlink", c, path, None)

    def on_unlink(self, c):
        self.unlink(c, self.absolute(c.args[0].path()))

    def on_unlinkat(self, c):
        if "AT_REMOVEDIR" not in c.args[2].flags():
            self.unlink(c, self.at(c.args[0], c.args[1]))

    def on_exit_group(self, c):
        self.exit = (c.start, int(c.args[0].text))


# --- the crash states ---------------------------------------------------------------------------

def data_state(file, p, global_syncs):
    """What a crash just after call p leaves of a file's data: whole, or why not."""
    if file.original:
        written = [w for w in file.writes if w[0] <= p]
        return ("whole", None) if not written else ("written in place", written[0][0])
    written = [w for w in file.writes if w[0] <= p]
    if not written:
        return "empty", None
    last = max(w[1] for w in written)
    if last > p:
        return "being written", max(w[0] for w in written)
    if any(s[0] > last and s[1] <= p for s in file.syncs + global_syncs):
        return "whole", None
    return "unsynced", max(w[0] for w in written)


def durable_at(change, run):
    """The call after which a crash keeps the change: the first sync of its folder (or of the
    whole file system) that began after it returned, once that sync has returned."""
    ends = [s[1] for s in run.folder_syncs.get(change.folder, []) + run.global_syncs if s[0] > change.end]
    return min(ends, default=NEVER)


def check(run, last_call):
    problems = []
    finals = {n for n, f in run.names.items() if f is not None and not f.original}
    destinations = sorted(finals | set(run.said) | (run.existed & set(run.changes)))
    exit_ok = run.exit is not None and run.exit[1] == 0
    for name in destinations:
        problems += check_name(run, name, finals, exit_ok, last_call)
    return destinations, problems


def check_name(run, name, finals, exit_ok, last_call):
    changes = run.changes.get(name, [])
    initial = run.originals.get(name) or (File(True) if name in run.existed else None)
    shown = show(name, run.cwd)
    promises = []
    if name in run.said:
        promises.append((run.said[name][0], f"said converted at call {run.said[name][0]}"))
    if exit_ok and name in finals:
        promises.append((run.exit[0], f"the run exited with status 0 at call {run.exit[0]}"))
    promise = min(promises, default=None, key=lambda x: x[0])
    durable = [durable_at(ch, run) for ch in changes]
    points = {last_call}
    for ch, d in zip(changes, durable):
        points |= {ch.start, ch.end, d}
        if ch.file:
            points |= {w[0] for w in ch.file.writes} | {w[1] for w in ch.file.writes} | {s[1] for s in ch.file.syncs}
    points |= {s[1] for s in run.global_syncs}
    if initial:
        points |= {w[0] for w in initial.writes}
    if promise:
        points.add(promise[0])
    found, told = [], set()

    def tell(kind, text):
        if kind not in told:
            told.add(kind)
            found.append(f"{shown}: {text}")

    for p in sorted(x for x in points if x != NEVER):
        eligible = [i for i, ch in enumerate(changes) if ch.start <= p]
        kept = [i for i in eligible if durable[i] <= p]
        base = kept[-1] if kept else None
        candidates = [(changes[base].file if base is not None else initial, base)]
        candidates += [(changes[i].file, i) for i in eligible if base is None or i > base]
        for file, i in candidates:
            via = f"its {changes[i].kind} at call {changes[i].start}" if i is not None else "the state before the run"
            if file is None:
                if name in run.existed:
                    tell("missing", f"a crash after call {p} could leave it missing: {via} removed the name, "
                                    "and no folder sync has made a new name durable by then")
                continue
            state, at = data_state(file, p, run.global_syncs)
            if state == "written in place":
                tell("torn", f"a crash after call {p} could leave it torn: the old file was written in place "
                             f"at call {at}")
            elif state != "whole":
                why = {"empty": "nothing written to it yet",
                       "being written": f"a write (call {at}) still under way",
                       "unsynced": f"its last write (call {at}) not yet followed by a completed fsync"}[state]
                tell("torn", f"a crash after call {p} could leave it torn: {via} binds it to a new file with "
                             f"{why}")
        if promise and p >= promise[0]:
            when = "before then" if p == promise[0] else f"by call {p}"
            unkept = [i for i in eligible if durable[i] > p]
            file = candidates[0][0]
            if unkept:
                ch = changes[unkept[0]]
                tell("promise", f"{promise[1]}, but its {ch.kind} (call {ch.start}) is not made durable by "
                                f"any folder sync {when}")
            elif file is None or file.original:
                tell("promise", f"{promise[1]}, but no new file has been bound to the name {when}")
            else:
                state, at = data_state(file, p, run.global_syncs)
                if state != "whole":
                    tell("promise", f"{promise[1]}, but its new file's data (last written at call {at}) is not "
                                    f"synced {when}")
    return found


def show(path, cwd):
    rel = os.path.relpath(path, cwd)
    return path if rel.startswith("..") else rel


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("trace", nargs="?")
    parser.add_argument("--traced", action="store_true", help="print the calls to trace (strace -e trace=) and stop")
    parser.add_argument("--existed", help="a file naming the destinations that existed before the run")
    parser.add_argument("--cwd", help="the run's folder, when the trace does not show it")
    parser.add_argument("--show", type=int, default=40, help="problems to print at most (all are counted)")
    options = parser.parse_args()
    if options.traced:
        print(TRACED)
        return 0
    if not options.trace:
        parser.error("a trace is needed")
    with open(options.trace, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.readlines()
    cwd = options.cwd
    for line in lines:
        m = re.search(r"AT_FDCWD<([^>]*)>", line)
        if m:
            cwd = m.group(1)
            break
    cwd = os.path.realpath(cwd or os.getcwd())
    existed = []
    if options.existed:
        with open(options.existed, encoding="utf-8") as f:
            existed = [os.path.normpath(os.path.join(cwd, n.rstrip("\n"))) for n in f if n.strip()]
    try:
        calls = read_calls(lines)
        run = Run(cwd, existed)
        for c in sorted(calls, key=lambda c: c.end):
            run.apply(c)
    except (TraceError, KeyError, IndexError, ValueError) as e:
        print(f"order-check: {options.trace}: cannot read the trace: {e}", file=sys.stderr)
        return 2
    if not calls:
        print(f"order-check: {options.trace}: no calls in the trace", file=sys.stderr)
        return 2
    destinations, problems = check(run, len(lines))
    if not destinations:
        print(f"order-check: {options.trace}: the run bound no name to a new file", file=sys.stderr)
        return 2
    exit_text = f"exit status {run.exit[1]}" if run.exit else "no exit in the trace"
    summary = f"{len(destinations)} destinations, {len(run.said)} said converted, {len(calls)} calls, {exit_text}"
    if not problems:
        print(f"order-check: {options.trace}: {summary}; every crash state leaves each destination whole")
        return 0
    for text in problems[:options.show]:
        print(text)
    if len(problems) > options.show:
        print(f"... and {len(problems) - options.show} more")
    print(f"order-check: {options.trace}: {summary}; {len(problems)} problems")
    return 1


if __name__ == "__main__":
    sys.exit(main())
