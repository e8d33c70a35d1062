#!/usr/bin/env python3
"""Memory over many sessions, or over one long session.

Runs the built bench program bench/session_cycles_bench of the build once per platform on a
clean data folder: it signs in and out CYCLES times on the simulated service and prints the
resident memory after five warm-up cycles and after the last, and the growth per cycle.
With --long ROUNDS it stays signed in instead, as a user's session goes, under a virtual
display by default: each round a call whose pop-up shows and whose Answer button the user
clicks, opening the call's window, which closes when the caller ends the call; and three chat
messages whose pop-up the user clicks, read in the chat's window, which the user closes. It
prints the growth of the resident memory as the session has it and of the program's
allocations per call and per message from the end of the warm-up rounds to the last (goal: a
call at most 1 KiB beyond its entry in History, which keeps every call of the session, and a
message at most 0.5 KiB; --warmup 1 measures from the first call, as a fresh session has it); --only measures the calls or the chats alone. With --heaptrack FILE the long session
runs under heaptrack, which writes FILE, and is ended as it stands after the last round: what
the program's allocations hold then shows as not freed. Two such files of different lengths
tell what the rounds between them left: heaptrack_print -f LONGER -d SHORTER --print-leaks.

    bench/session_cycles.py [--build build] [--cycles 100] [--platforms offscreen,xvfb]
    bench/session_cycles.py [--build build] --long 1000 [--warmup 100] [--only calls|chats] [--platforms xvfb]
                            [--heaptrack FILE]
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from startup import copy_program, private_home, start_xvfb  # noqa: E402


def held(target: Path, arguments: list, env: dict, heaptrack: Path) -> str:
    """Runs the long session under heaptrack, holding it after the last round; kills the
    program once it has printed, so that the file has what the session held then."""
    profiler = subprocess.Popen(["heaptrack", "-o", str(heaptrack), str(target), *arguments, "hold"], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    printed = ""
    for line in profiler.stdout:
        if line.startswith("rounds="):
            printed = line.strip()
            break
    # The profiled program is heaptrack's child, known by its path in this run's folder.
    for process in Path("/proc").iterdir():
        try:
            if process.name.isdigit() and (process / "cmdline").read_bytes().split(b"\0")[0] == bytes(target):
                os.kill(int(process.name), signal.SIGKILL)
        except OSError:
            pass
    rest = profiler.communicate(timeout=600)[0]
    if not printed:
        sys.exit(f"session_cycles_bench under heaptrack printed no result: {rest}")
    return printed


def run(build: Path, arguments: list, platform: str, heaptrack=None):
    bench_program = build / "bench" / "session_cycles_bench"
    if not bench_program.exists():
        sys.exit(f"no bench program at {bench_program}: build the target session_cycles_bench first")
    env = dict(os.environ)
    server = None
    if platform == "offscreen":
        env.update(QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
    else:
        server, display = start_xvfb()
        env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            program = root / "program"
            copy_program(build, program)
            target = program / bench_program.name
            target.write_bytes(bench_program.read_bytes())
            target.chmod(0o755)
            data = root / "data"
            data.mkdir()
            # A returning user: the end-user agreement was accepted before.
            (data / "application_setting.ini").write_text("[General]\neulaAccepted=true\n")
            env = private_home(root, env)
            env.update(TELVARION_DATA_PATH=str(data), TELVARION_REGISTRY_FILE=str(root / "registry.ini"),
                       TMPDIR=str(root), XDG_RUNTIME_DIR=str(root), TELVARION_API_SOCKET=str(root / "api"))
            if heaptrack:
                print(f"{platform:9s} {held(target, arguments, env, heaptrack.resolve())}")
                return
            result = subprocess.run([str(target), *arguments], env=env, capture_output=True, timeout=3600)
            if result.returncode != 0:
                sys.exit(f"session_cycles_bench ended with {result.returncode}: {result.stderr.decode(errors='replace')}")
            print(f"{platform:9s} {result.stdout.decode().strip()}")
    finally:
        if server:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path,
                        default=Path(os.environ.get("TELVARION_BUILD_DIR", Path(__file__).resolve().parent.parent / "build")))
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--long", type=int, default=0, help="rounds of calls and chats in one session")
    parser.add_argument("--warmup", type=int, default=100, help="rounds before the long session is measured")
    parser.add_argument("--only", choices=["calls", "chats"], help="rounds of only the call, or only the chat")
    parser.add_argument("--platforms", help="offscreen, xvfb or both (default: both for the cycles, xvfb for --long)")
    parser.add_argument("--heaptrack", type=Path, help="the long session under heaptrack, its file (one platform)")
    args = parser.parse_args()
    if args.heaptrack and not args.long:
        sys.exit("--heaptrack goes with --long")
    if not args.platforms:
        args.platforms = "xvfb" if args.long else "offscreen,xvfb"
    arguments = ["--long", str(args.long), str(args.warmup), args.only or "both"] if args.long else [str(args.cycles)]
    for platform in args.platforms.split(","):
        run(args.build, arguments, platform, args.heaptrack)
