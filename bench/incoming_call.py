#!/usr/bin/env python3
"""Incoming-call and idle benchmark of the client.

Runs the built bench program bench/incoming_call_bench of the build on a clean data folder,
offscreen: it signs in the demo user, then times 20 incoming calls from the engine's report of
the call to the pop-up being shown (goal: median at most 50 ms), and then leaves the signed-in
client alone for IDLE seconds, measuring the CPU it uses (goal: 0 %), the timer events
delivered meanwhile (goal: none) and how often every thread of the process woke, whichever
library made it (goal: none; idle_thread_wakeups names each thread that did, with its wake-ups
and CPU ms). With --burst CALLS, CALLS incoming calls then arrive at once:
the longest stall of the client's event loop (goal: at most 200 ms), the most threads, and how
many calls still ring (the rest are declined as busy); then every caller still ringing hangs up
at once: the longest stall until their pop-ups are gone (goal: at most 200 ms) and the GUI
thread's CPU time for it. With --flood MESSAGES, that many chat messages arrive at once from a
colleague who had not written before, and as many again once the chat's window shows: the
longest stall of each (goal: at most 200 ms). --flood takes several sizes (--flood 2000,5000):
each is poured into a fresh instance of the client, signed in anew (the idle part and the burst
go with the first).

    bench/incoming_call.py [--build build] [--runs 1] [--platforms offscreen] [--idle 60] [--burst 200] [--flood 2000,5000]
"""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from startup import cli, measure, returning_user  # noqa: E402


def runner(idle, burst, floods):
    def one_run(program: Path, root: Path, env: dict, arguments=()) -> tuple:
        median = None
        # Each flood in a client of its own, from its sign-in.
        for index, flood in enumerate(floods or [0]):
            instance = root / f"instance{index}"
            instance.mkdir()
            _, run_env = returning_user(instance, env)
            first = index == 0
            result = subprocess.run([str(program), str(idle if first else 0), str(burst if first else 0), str(flood),
                                     *arguments], env=run_env, capture_output=True, timeout=idle + 300)
            if result.returncode != 0:
                raise RuntimeError(f"incoming_call_bench ended with {result.returncode}: "
                                   f"{result.stderr.decode(errors='replace')}")
            print(result.stdout.decode().strip())
            fields = dict(item.split("=", 1) for item in result.stdout.decode().split())
            if first:
                median = float(fields["popup_median_ms"])
        return median, 0
    return one_run


def bench(build: Path, runs: int, platform: str, args):
    program = build / "bench" / "incoming_call_bench"
    if not program.exists():
        sys.exit(f"no bench program at {program}: build the target incoming_call_bench first")
    floods = [int(size) for size in args.flood.split(",") if size.strip()]
    times, _ = measure(build, runs, platform, "incoming_call_bench", runner(args.idle, args.burst, floods), extra_files=[program])
    print(f"{platform}: incoming call to pop-up, median of 20 per run: {', '.join(f'{t:.1f} ms' for t in times)}")


def add_arguments(parser):
    parser.add_argument("--idle", type=int, default=60, help="seconds the signed-in client is left alone")
    parser.add_argument("--burst", type=int, default=0, help="incoming calls at once after the idle part")
    parser.add_argument("--flood", default="", help="chat messages at once from one colleague at the end; several "
                        "sizes, comma-separated, each in a fresh instance")


if __name__ == "__main__":
    cli(__doc__, bench, add_arguments)
