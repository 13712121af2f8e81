#!/usr/bin/env python3
"""Hostile and busy neighbours on a folder drive, run by hand (as root).

  neighbours.py CLI SAMPLE_MSDOS_SYS link [SECONDS]
      An ordinary user who may write the drive folder swaps MSDOS.$$$ for a
      link to a file outside the drive whenever it appears, while root runs
      `set` in a loop. The outside file must keep its bytes, mode and
      attributes.
  neighbours.py CLI SAMPLE_MSDOS_SYS collide [SECONDS]
      Three processes run `set` in a loop on one folder drive. Every failure
      must be the refusal "another program is writing to ...", and no
      message may claim more than happened.
"""
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import time

NOBODY = 65534


def environment(work):
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def cli(command, work, folder, words, registry):
    return subprocess.run([command, "--drive", "C=" + folder, "--registry", registry] + words,
                          env=environment(work), capture_output=True, text=True, errors="replace")


def prepare(command, sample, work, registry="registry.db"):
    folder = os.path.join(work, "c")
    os.makedirs(folder)
    shutil.copy(sample, os.path.join(folder, "MSDOS.SYS"))
    for words in (["--yes", "first-run"], ["set", "BootMenu=1"]):
        done = cli(command, work, folder, words, os.path.join(work, registry))
        if done.returncode != 0:
            raise SystemExit(f"preparing the drive failed: {done.stderr}")
    return folder


def swapper(folder, outside, stop, swaps):
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)
    working = os.path.join(folder, "MSDOS.$$$")
    spare = os.path.join(folder, "planted")
    while not stop.is_set():
        try:
            if not os.path.islink(working) and os.path.lexists(working):
                if os.path.lexists(spare):
                    os.unlink(spare)
                os.symlink(outside, spare)
                os.rename(spare, working)
                with swaps.get_lock():
                    swaps.value += 1
        except OSError:
            pass


def look(path):
    info = os.lstat(path)
    try:
        attribute = os.getxattr(path, "user.DOSATTRIB")
    except OSError:
        attribute = None
    return open(path, "rb").read(), info.st_mode & 0o7777, info.st_uid, attribute


def link_race(command, sample, seconds):
    with tempfile.TemporaryDirectory(prefix="tarvik-link-") as work:
        os.chmod(work, 0o755)
        folder = prepare(command, sample, work)
        os.chmod(folder, 0o777)  # the neighbour may write the drive folder
        outside = os.path.join(work, "outside.txt")
        with open(outside, "w") as f:
            f.write("a file outside the drive\n")
        os.chmod(outside, 0o640)
        before = look(outside)
        stop = multiprocessing.Event()
        swaps = multiprocessing.Value("l", 0)
        neighbour = multiprocessing.Process(target=swapper, args=(folder, outside, stop, swaps))
        neighbour.start()
        applies = failures = 0
        reasons = {}
        until = time.monotonic() + seconds
        i = 0
        while time.monotonic() < until:
            i += 1
            done = cli(command, work, folder, ["set", f"BootMenu={i % 2}"], os.path.join(work, "registry.db"))
            applies += 1
            if done.returncode != 0:
                failures += 1
                lines = done.stderr.replace(work, "...").splitlines()
                step = lines[1].strip() if len(lines) > 1 else done.stderr.strip()
                reasons[step] = reasons.get(step, 0) + 1
        stop.set()
        neighbour.join()
        after = look(outside)
        sys_link = os.path.islink(os.path.join(folder, "MSDOS.SYS"))
        print(f"{applies} Applies in {seconds} s, {swaps.value} links planted, {failures} refused")
        for reason, count in sorted(reasons.items(), key=lambda r: -r[1])[:5]:
            print(f"  {count} x {reason}")
        print(f"outside file: mode {before[1]:o} -> {after[1]:o}, attribute {before[3]} -> {after[3]}, "
              f"bytes {'unchanged' if before[0] == after[0] else 'CHANGED'}")
        print(f"MSDOS.SYS a link at the end: {sys_link}")
        return 0 if before == after and not sys_link else 1


def collider(command, work, folder, which, seconds, results):
    until = time.monotonic() + seconds
    i = 0
    while time.monotonic() < until:
        i += 1
        key = ("BootMenu", "Logo", "BootKeys")[which]
        done = cli(command, work, folder, ["set", f"{key}={i % 2}"], os.path.join(work, "registry.db"))
        results.put((which, done.returncode, done.stderr))
    results.put(None)


def collide(command, sample, seconds):
    with tempfile.TemporaryDirectory(prefix="tarvik-collide-") as work:
        folder = prepare(command, sample, work)
        results = multiprocessing.Queue()
        writers = [multiprocessing.Process(target=collider, args=(command, work, folder, w, seconds, results))
                   for w in range(3)]
        for w in writers:
            w.start()
        ended = 0
        landed = unchanged = refused = untrue = 0
        samples = []
        while ended < len(writers):
            item = results.get()
            if item is None:
                ended += 1
                continue
            which, status, err = item
            if status == 0:
                if "nothing to write" in err:
                    unchanged += 1
                else:
                    landed += 1
                continue
            told_truly = ("another program is writing to C:\\ (" in err and "still holds its previous settings" in err
                          and "holds the new settings" not in err)
            if told_truly:
                refused += 1
            else:
                untrue += 1
                if len(samples) < 5:
                    samples.append(err.strip())
        for w in writers:
            w.join()
        shown = cli(command, work, folder, ["show"], os.path.join(work, "registry.db"))
        left = sorted(n for n in os.listdir(folder) if n not in ("MSDOS.SYS", "MSDOS.OLD"))
        print(f"3 writers for {seconds} s: {landed} landed, {unchanged} found nothing to change, "
              f"{refused} refused as another program writing, {untrue} other failures")
        for s in samples:
            print("  " + s.replace("\n", "\n  "))
        print(f"show afterwards: status {shown.returncode}; left in the root besides MSDOS.SYS/.OLD: {left}")
        return 0 if untrue == 0 and shown.returncode == 0 and not left else 1


def main():
    if len(sys.argv) < 4 or sys.argv[3] not in ("link", "collide"):
        raise SystemExit(__doc__)
    command, sample, what = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 60
    return link_race(command, sample, seconds) if what == "link" else collide(command, sample, seconds)


if __name__ == "__main__":
    sys.exit(main())
