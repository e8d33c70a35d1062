#!/usr/bin/env python3
"""Call requests of an add-in while a call is up.

Runs the built bench program bench/addin_call_requests_bench of the build on a clean data
folder, offscreen: it signs in the demo user, places a call that is answered, and then an add-in
the user let in asks for calls at RATE a second for SECONDS seconds, for each phase RATE:SECONDS
given (5:10 20:30 by default). Per phase it prints the requests sent and the answers the add-in
was given, the "Confirm Call" questions open afterwards (goal: 1), the most event loops the GUI
thread ran inside each other (goal: 1, the application's own), and the resident memory before and
after and the main thread's stack (goal: flat).

    bench/addin_call_requests.py [--build build] [phases...]
"""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from startup import cli, measure, returning_user  # noqa: E402


def runner(phases):
    def one_run(program: Path, root: Path, env: dict, arguments=()) -> tuple:
        _, run_env = returning_user(root, env)
        result = subprocess.run([str(program), *phases, *arguments], env=run_env, capture_output=True, timeout=900)
        if result.returncode != 0:
            raise RuntimeError(f"addin_call_requests_bench ended with {result.returncode}: "
                               f"{result.stderr.decode(errors='replace')}")
        print(result.stdout.decode().strip())
        return 0, 0
    return one_run


def bench(build: Path, runs: int, platform: str, args):
    program = build / "bench" / "addin_call_requests_bench"
    if not program.exists():
        sys.exit(f"no bench program at {program}: build the target addin_call_requests_bench first")
    measure(build, runs, platform, program.name, runner(args.phases), extra_files=[program])


def add_arguments(parser):
    parser.add_argument("phases", nargs="*", default=["5:10", "20:30"], help="RATE:SECONDS, requests a second and for how long")


if __name__ == "__main__":
    cli(__doc__, bench, add_arguments)
