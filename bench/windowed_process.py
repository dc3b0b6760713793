#!/usr/bin/env python3
"""A windowed bot session's memory and its exit, measured from outside the process.

    bench/windowed_process.py memory BUILD [BUILD ...] [--rounds N]
    bench/windowed_process.py exit BUILD [BUILD ...] [--rounds N]

Each BUILD is a bazaar-dash executable; with several, one round runs each once in turn (A B A B),
so the machine's drift falls on all of them alike. A private Xvfb serves every run, so the
process measured is the game itself, a child of this script.

memory: `--bot --frames 1800 --fixed-dt 0.0166667 --seed 7`, /proc/PID/smaps_rollup and the
heap's line of /proc/PID/smaps read every 0.1 s; the sample with the most anonymous memory gives
RSS, PSS, anonymous and the brk heap (MiB), and the threads then. Per build: each round's figures
and their medians.

exit: `--bot --frames 120 --fixed-dt 0.0166667 --seed 7`: from the summary line on the game's
standard output to its main thread's end (the game's own work: the store's flush is before the
line; after it the log, the sound, the scene and the static destructors), and from there to the
process being reaped (the kernel ending its threads and its memory). The main thread's state is
read in a busy loop, so these are within a few tens of microseconds. Medians of the rounds, ms.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_display():
    for n in range(140, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return xvfb, f":{n}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
        xvfb.kill()
    sys.exit("windowed_process: no Xvfb display could be started")


def game_env(display):
    env = dict(os.environ, DISPLAY=display)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def kib_fields(path, names):
    out = {}
    try:
        with open(path) as f:
            for line in f:
                key = line.split(":", 1)[0]
                if key in names:
                    out[key] = int(line.split()[1])
    except OSError:
        return None
    return out


def heap_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps") as f:
            in_heap = False
            for line in f:
                if line[0] in "0123456789abcdef" and "-" in line.split()[0]:
                    in_heap = line.rstrip().endswith("[heap]")
                elif in_heap and line.startswith("Rss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def memory_run(build, display):
    data = tempfile.mkdtemp()
    try:
        p = subprocess.Popen([build, "--bot", "--frames", "1800", "--fixed-dt", "0.0166667", "--seed", "7", "--data-dir", data],
                             env=game_env(display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        best = None
        while p.poll() is None:
            f = kib_fields(f"/proc/{p.pid}/smaps_rollup", {"Rss", "Pss", "Anonymous"})
            if f and len(f) == 3 and (best is None or f["Anonymous"] > best["Anonymous"]):
                best = dict(f, heap=heap_kib(p.pid), threads=len(os.listdir(f"/proc/{p.pid}/task")))
            time.sleep(0.1)
        if p.returncode != 0 or best is None:
            sys.exit(f"windowed_process: {build} exited with {p.returncode}")
        return best
    finally:
        shutil.rmtree(data, ignore_errors=True)


def leader_state(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return "gone"


def exit_run(build, display):
    data = tempfile.mkdtemp()
    try:
        p = subprocess.Popen([build, "--bot", "--frames", "120", "--fixed-dt", "0.0166667", "--seed", "7", "--data-dir", data],
                             env=game_env(display), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        summary = None
        for raw in p.stdout:
            if raw.startswith(b"{"):
                summary = time.monotonic()
                break
        if summary is None:
            p.wait()
            sys.exit(f"windowed_process: {build} printed no summary (exit {p.returncode})")
        main_end = None
        while True:
            pid, _ = os.waitpid(p.pid, os.WNOHANG)
            now = time.monotonic()
            if pid:
                reaped = now
                break
            if main_end is None and leader_state(p.pid) in ("Z", "X", "gone"):
                main_end = now
        p.returncode = 0
        p.stdout.close()
        if main_end is None:
            main_end = reaped
        return {"own": (main_end - summary) * 1e3, "end": (reaped - main_end) * 1e3, "total": (reaped - summary) * 1e3}
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("what", choices=["memory", "exit"])
    ap.add_argument("builds", nargs="+")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    xvfb, display = start_display()
    try:
        runs = {b: [] for b in args.builds}
        for r in range(args.rounds):
            for b in args.builds:
                if args.what == "memory":
                    m = memory_run(b, display)
                    runs[b].append(m)
                    print(f"round {r + 1} {b}: RSS {m['Rss'] / 1024:.1f} PSS {m['Pss'] / 1024:.1f} anonymous "
                          f"{m['Anonymous'] / 1024:.1f} heap {m['heap'] / 1024:.1f} MiB, {m['threads']} threads", flush=True)
                else:
                    e = exit_run(b, display)
                    runs[b].append(e)
                    print(f"round {r + 1} {b}: summary to main thread's end {e['own']:.2f} ms, then to the process's end "
                          f"{e['end']:.2f} ms (total {e['total']:.2f})", flush=True)
        for b, rs in runs.items():
            med = lambda k: statistics.median(x[k] for x in rs)
            if args.what == "memory":
                print(f"median {b}: RSS {med('Rss') / 1024:.1f} PSS {med('Pss') / 1024:.1f} anonymous {med('Anonymous') / 1024:.1f} "
                      f"heap {med('heap') / 1024:.1f} MiB, {med('threads'):.0f} threads")
            else:
                print(f"median {b}: own {med('own'):.2f} ms, process's end {med('end'):.2f} ms, total {med('total'):.2f} ms")
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    main()
