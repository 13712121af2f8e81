#!/usr/bin/env python3
"""Every state a power cut can leave on a folder drive during one write.

Records the file-system calls of one Apply (`set`), one Restore and one
Defaults of tarvik95-cli with strace, replays them on a model of the page
cache, and rebuilds each state the disk can hold after a cut: every prefix
of the calls, with every subset of the changes not yet made durable
(fsync makes a file's bytes and attributes durable, fsync of the folder
its names), a data write that is cut also torn to its first half. The
program then starts on each state (`show`, whose start puts an interrupted
write right) and MSDOS.SYS must be whole with read-only, hidden and system,
MSDOS.OLD whole or absent.

Usage: power_cut.py CLI SAMPLE_MSDOS_SYS    (root or not; needs strace)
"""
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile

ATTRIBUTE = "user.DOSATTRIB"
SYSTEM_BITS = 0x07
CALLS = ("openat,open,creat,write,pwrite64,ftruncate,truncate,fsync,fdatasync,rename,renameat,renameat2,"
         "unlink,unlinkat,fchmod,fchmodat,chmod,fsetxattr,setxattr,lsetxattr,fremovexattr,removexattr,"
         "lremovexattr,link,linkat,symlink,symlinkat,mkdir,mkdirat,close,writev,pwritev,pwritev2,"
         "copy_file_range,sendfile,ioctl,sync,syncfs")
MOST_COMBINATIONS = 4096
SKIPPED = 77  # the test command's code for a test that could not run


def unescape(text):
    """A strace -xx string ("\\x41\\x42") as bytes."""
    return bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-f]{2})", text))


def split_args(text):
    args, depth, start, i, quoted = [], 0, 0, 0, False
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "<{[(":
            depth += 1
        elif c in ">}])":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    if text[start:].strip():
        args.append(text[start:].strip())
    return args


def string_arg(arg):
    return unescape(arg[1:arg.index('"', 1)]) if arg.startswith('"') else None


def fd_of(arg):
    match = re.match(r"(-?\d+|AT_FDCWD)(<(.*)>)?", arg)
    if match is None:  # not a descriptor: a flag word, a struct, a number in another form
        return None, None
    path = unescape(match.group(3)).decode("latin-1") if match.group(3) else None
    return match.group(1), path


def read_trace(path):
    """(pid, call, args, result, result fd path) for every call that worked."""
    pending = {}
    calls = []
    line_form = re.compile(r"^(\d+)\s+(.*)$")
    for raw in open(path, encoding="latin-1"):
        match = line_form.match(raw.rstrip("\n"))
        if not match:
            continue
        pid, rest = match.groups()
        if rest.endswith("<unfinished ...>"):
            pending[pid] = rest[: -len("<unfinished ...>")]
            continue
        resumed = re.match(r"<\.\.\. \w+ resumed>(.*)$", rest)
        if resumed:
            rest = pending.pop(pid, "") + resumed.group(1)
        call = re.match(r"^(\w+)\((.*)\)\s+= (-?\d+)(<(.*?)>)?(.*)$", rest)
        if not call or int(call.group(3)) < 0:
            continue
        result_path = unescape(call.group(5)).decode("latin-1") if call.group(5) else None
        calls.append((pid, call.group(1), split_args(call.group(2)), int(call.group(3)), result_path))
    return calls


class Model:
    """The files of one folder as the program changes them, and as ops."""

    def __init__(self, folder):
        self.folder = os.path.realpath(folder)
        self.names = {}    # name in the folder -> inode number
        self.inodes = {}   # inode number -> [bytes, mode, attribute]
        self.ops = []      # (kind, inode or None, what)
        for name in sorted(os.listdir(self.folder)):
            path = os.path.join(self.folder, name)
            if not os.path.isfile(path) or os.path.islink(path):
                continue
            self.names[name] = self.new_inode(open(path, "rb").read(), os.stat(path).st_mode & 0o7777,
                                              read_attribute(path))
        self.initial = {"names": dict(self.names), "inodes": {k: list(v) for k, v in self.inodes.items()}}
        self.fds = {}        # (pid, fd) -> inode, or "folder"
        self.positions = {}  # (pid, fd) -> write position
        self.synced = set()  # inodes flushed at least once

    def new_inode(self, data=b"", mode=0o644, attribute=None):
        number = len(self.inodes) + 1
        self.inodes[number] = [bytearray(data), mode, attribute]
        return number

    def name_in(self, path):
        path = os.path.normpath(path)
        return os.path.basename(path) if os.path.dirname(path) == self.folder else None

    def path_of(self, pid, dirfd, arg):
        path = string_arg(arg).decode("latin-1")
        if not path.startswith("/"):
            fd, base = fd_of(dirfd)
            path = os.path.join(base or os.getcwd(), path)
        return os.path.normpath(path)

    def add(self, kind, inode, what):
        self.ops.append((kind, inode, what))

    def replay(self, calls):
        for pid, call, args, result, result_path in calls:
            self.take(pid, call, args, result, result_path)

    def take(self, pid, call, args, result, result_path):
        if call in ("open", "openat", "creat"):
            at = "AT_FDCWD" if call != "openat" else args[0]
            path = self.path_of(pid, at, args[0] if call != "openat" else args[1])
            flags = (args[1] if call != "openat" else args[2]) if call != "creat" else "O_CREAT|O_WRONLY|O_TRUNC"
            if os.path.normpath(path) == self.folder:
                self.fds[(pid, result)] = "folder"
                return
            name = self.name_in(path)
            if name is None:
                return
            if name not in self.names:
                if "O_CREAT" not in flags:
                    return
                inode = self.new_inode(mode=0o644)
                self.names[name] = inode
                self.add("name", None, ("create", name, inode))
            inode = self.names[name]
            if "O_TRUNC" in flags:
                self.inodes[inode][0] = bytearray()
                self.add("data", inode, ("truncate", 0))
            self.fds[(pid, result)] = inode
            self.positions[(pid, result)] = 0
            return
        if call == "close":
            key = (pid, int(fd_of(args[0])[0]))
            self.fds.pop(key, None)
            self.positions.pop(key, None)
            return
        if call in ("write", "pwrite64"):
            key = (pid, int(fd_of(args[0])[0]))
            inode = self.fds.get(key)
            if not isinstance(inode, int):
                return
            data = string_arg(args[1])[:result]
            offset = int(args[3]) if call == "pwrite64" else self.positions[key]
            if call == "write":
                self.positions[key] = offset + len(data)
            self.write(inode, offset, data)
            self.add("data", inode, ("write", offset, data))
            return
        if call in ("writev", "pwritev", "pwritev2", "copy_file_range", "sendfile", "link", "linkat", "symlink",
                    "symlinkat", "mkdir", "mkdirat", "truncate", "ioctl"):
            if any(self.folder in (fd_of(a)[1] or "") or self.folder.encode() in (string_arg(a) or b"")
                   for a in args):
                raise SystemExit(f"a call the model does not know reaches the drive: {call}")
            return
        if call == "ftruncate":
            inode = self.fds.get((pid, int(fd_of(args[0])[0])))
            if isinstance(inode, int):
                del self.inodes[inode][0][int(args[1]):]
                self.add("data", inode, ("truncate", int(args[1])))
            return
        if call in ("fsync", "fdatasync"):
            target = self.fds.get((pid, int(fd_of(args[0])[0])))
            if target == "folder":
                self.add("flush", None, "names")
            elif isinstance(target, int):
                self.synced.add(target)
                self.add("flush", target, "data" if call == "fdatasync" else "all")
            return
        if call in ("sync", "syncfs"):
            self.add("flush", None, "everything")
            return
        inode, name = None, None
        if call in ("fchmod", "fsetxattr", "fremovexattr"):
            inode = self.fds.get((pid, int(fd_of(args[0])[0])))
            rest = args[1:]
        elif call in ("chmod", "setxattr", "lsetxattr", "removexattr", "lremovexattr"):
            name = self.name_in(self.path_of(pid, "AT_FDCWD", args[0]))
            inode = self.names.get(name)
            rest = args[1:]
        elif call == "fchmodat":
            name = self.name_in(self.path_of(pid, args[0], args[1]))
            inode = self.names.get(name)
            rest = args[2:]
        if call in ("fchmod", "chmod", "fchmodat"):
            if isinstance(inode, int):
                mode = int(rest[0], 8)
                self.inodes[inode][1] = mode
                self.add("meta", inode, ("mode", mode))
            return
        if call in ("fsetxattr", "setxattr", "lsetxattr"):
            if isinstance(inode, int) and string_arg(rest[0]) == ATTRIBUTE.encode():
                value = string_arg(rest[1])
                self.inodes[inode][2] = value
                self.add("meta", inode, ("attribute", value))
            return
        if call in ("fremovexattr", "removexattr", "lremovexattr"):
            if isinstance(inode, int) and string_arg(rest[0]) == ATTRIBUTE.encode():
                self.inodes[inode][2] = None
                self.add("meta", inode, ("attribute", None))
            return
        if call in ("rename", "renameat", "renameat2"):
            if call == "rename":
                source, target = (self.path_of(pid, "AT_FDCWD", a) for a in args[:2])
            else:
                source, target = self.path_of(pid, args[0], args[1]), self.path_of(pid, args[2], args[3])
            source, target = self.name_in(source), self.name_in(target)
            if source is None and target is None:
                return
            if source is None or target is None:
                raise SystemExit("a rename into or out of the drive")
            self.names[target] = self.names.pop(source)
            self.add("name", None, ("rename", source, target))
            return
        if call in ("unlink", "unlinkat"):
            name = self.name_in(self.path_of(pid, "AT_FDCWD", args[0]) if call == "unlink"
                                else self.path_of(pid, args[0], args[1]))
            if name is not None and name in self.names:
                del self.names[name]
                self.add("name", None, ("unlink", name))
            return

    def write(self, inode, offset, data):
        content = self.inodes[inode][0]
        if len(content) < offset:
            content.extend(b"\0" * (offset - len(content)))
        content[offset:offset + len(data)] = data


def read_attribute(path):
    try:
        return os.getxattr(path, ATTRIBUTE, follow_symlinks=False)
    except OSError:
        return None


def durable_before(ops, cut):
    """The ops before `cut` that a flush before `cut` made durable."""
    durable = set()
    for index in range(cut):
        kind, inode, what = ops[index]
        if kind != "flush":
            continue
        for earlier in range(index):
            k, i, w = ops[earlier]
            if what == "everything" or (what == "names" and k == "name") or \
               (i == inode and (k == "data" or (k == "meta" and what == "all"))):
                durable.add(earlier)
    return durable


def choices(op):
    if op[0] == "data" and op[2][0] == "write" and len(op[2][2]) > 1:
        return ("lost", "torn", "whole")
    return ("lost", "whole")


def states(model):
    """Every (cut, choice per pending op) the page cache can leave."""
    ops = model.ops
    seen = {}
    model.combinations = 0
    for cut in range(len(ops) + 1):
        durable = durable_before(ops, cut)
        pending = [i for i in range(cut) if i not in durable and ops[i][0] != "flush"]
        options = [choices(ops[i]) for i in pending]
        count = 1
        for o in options:
            count *= len(o)
        if count > MOST_COMBINATIONS:
            raise SystemExit(f"{count} combinations at call {cut}: more than the exploration is built for")
        for picked in itertools.product(*options):
            model.combinations += 1
            fate = dict(zip(pending, picked))
            state = build(model, ops, cut, durable, fate)
            seen.setdefault(signature(state), state)
    return list(seen.values())


def build(model, ops, cut, durable, fate):
    names = dict(model.initial["names"])
    inodes = {k: [bytearray(v[0]), v[1], v[2]] for k, v in model.initial["inodes"].items()}
    for number in model.inodes:
        inodes.setdefault(number, [bytearray(), 0o644, None])
    for index in range(cut):
        kind, inode, what = ops[index]
        if kind == "flush":
            continue
        chosen = "whole" if index in durable else fate[index]
        if chosen == "lost":
            continue
        if kind == "name":
            if what[0] == "create":
                names[what[1]] = what[2]
            elif what[0] == "rename" and what[1] in names:
                names[what[2]] = names.pop(what[1])
            elif what[0] == "unlink":
                names.pop(what[1], None)
        elif kind == "data":
            content = inodes[inode][0]
            if what[0] == "truncate":
                del content[what[1]:]
            else:
                data = what[2] if chosen == "whole" else what[2][: len(what[2]) // 2]
                if len(content) < what[1]:
                    content.extend(b"\0" * (what[1] - len(content)))
                content[what[1]:what[1] + len(data)] = data
        elif kind == "meta":
            if what[0] == "mode":
                inodes[inode][1] = what[1]
            else:
                inodes[inode][2] = what[1]
    return {name: (bytes(inodes[i][0]), inodes[i][1], inodes[i][2]) for name, i in names.items()}


def signature(state):
    return tuple(sorted((name, data, mode, attribute or b"") for name, (data, mode, attribute) in state.items()))


def materialize(state, folder):
    os.makedirs(folder)
    for name, (data, mode, attribute) in state.items():
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        if attribute is not None:
            os.setxattr(path, ATTRIBUTE, attribute)
        os.chmod(path, mode)


def attribute_bits(path):
    value = read_attribute(path)
    bits = 0
    if value:
        try:
            bits = int(value.split(b"\0")[0].decode(), 16)
        except ValueError:
            bits = 0
    bits &= ~0x01
    if os.stat(path).st_mode & 0o222 == 0:
        bits |= 0x01
    return bits


class Run:
    def __init__(self, cli, work):
        self.cli = cli
        self.work = work
        self.env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                        XDG_DATA_HOME=os.path.join(work, "data"))
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.registry = os.path.join(work, "registry.db")

    def command(self, folder, words):
        return [self.cli, "--drive", "C=" + folder, "--registry", self.registry] + words

    def __call__(self, folder, words, strace_to=None):
        command = self.command(folder, words)
        env = self.env
        if strace_to:
            # The leak checker cannot stop a process that strace already holds.
            env = dict(env, ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
            command = ["strace", "-f", "-qq", "-y", "-xx", "-s", "20000000", "-o", strace_to, "-e",
                       "trace=" + CALLS] + command
        return subprocess.run(command, env=env, capture_output=True, text=True, errors="replace")


PREPARATION = (["--yes", "first-run"], ["set", "BootMenu=1", "Logo=0"])


def explore(run, prepared, words, label):
    folder = os.path.join(run.work, label)
    shutil.copytree(prepared, folder, symlinks=True)
    # Each folder is a drive of its own, with its own original: the first run
    # and a change on it give the restore something to bring back.
    for prep in PREPARATION:
        done = run(folder, prep)
        if done.returncode != 0:
            raise SystemExit(f"preparing the drive ({' '.join(prep)}) failed: {done.stderr}")
    model = Model(folder)
    trace = os.path.join(run.work, label + ".trace")
    done = run(folder, words, strace_to=trace)
    if done.returncode != 0:
        raise SystemExit(f"{label} failed while traced: {done.stderr}")
    model.replay(read_trace(trace))
    whole = {bytes(v[0]) for v in model.initial["inodes"].values()}
    whole |= {bytes(model.inodes[i][0]) for i in model.synced}
    found = states(model)
    faults = []
    for number, state in enumerate(found):
        place = os.path.join(run.work, f"{label}-{number}")
        materialize(state, place)
        shown = run(place, ["show"])
        sys_path = os.path.join(place, "MSDOS.SYS")
        old_path = os.path.join(place, "MSDOS.OLD")
        why = []
        if shown.returncode != 0:
            why.append("show failed: " + shown.stderr.strip())
        if not os.path.isfile(sys_path):
            why.append("no MSDOS.SYS")
        else:
            if open(sys_path, "rb").read() not in whole:
                why.append("MSDOS.SYS is not whole")
            if attribute_bits(sys_path) & SYSTEM_BITS != SYSTEM_BITS:
                why.append("MSDOS.SYS lacks read-only, hidden or system")
        if os.path.exists(old_path) and open(old_path, "rb").read() not in whole:
            why.append("MSDOS.OLD is cut short")
        if why:
            faults.append((number, sorted(state), why))
        shutil.rmtree(place, ignore_errors=True)
    calls = sum(1 for op in model.ops)
    print(f"{label}: {calls} changes and flushes on the drive, {model.combinations} cut points and fates, "
          f"{len(found)} distinct states, {len(faults)} faulty")
    for number, names, why in faults[:10]:
        print(f"  state {number} ({', '.join(names)}): {'; '.join(why)}")
    return len(found), len(faults)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    cli, sample = os.path.abspath(sys.argv[1]), sys.argv[2]
    if shutil.which("strace") is None:
        raise SystemExit("strace is needed (Debian package strace)")
    probe = subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True, text=True)
    if probe.returncode != 0:
        # A container that forbids ptrace: nothing can be recorded here.
        print("strace cannot trace here: " + probe.stderr.strip())
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="tarvik-power-cut-") as work:
        run = Run(cli, work)
        prepared = os.path.join(work, "prepared")
        os.makedirs(prepared)
        shutil.copy(sample, os.path.join(prepared, "MSDOS.SYS"))
        total = faulty = 0
        for label, words in (("apply", ["set", "BootMenu=0"]), ("restore", ["--yes", "restore"]),
                             ("defaults", ["defaults"])):
            found, faults = explore(run, prepared, words, label)
            total += found
            faulty += faults
        print(f"all: {total} states, {faulty} faulty")
        return 1 if faulty else 0


if __name__ == "__main__":
    sys.exit(main())
