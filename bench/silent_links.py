#!/usr/bin/env python3
"""What a flood of silent links, or of links that send junk, costs the client's log.

Starts the built program with its log on, then for SECONDS connects to one of its sockets and
closes each link at once, as fast as one process can, and prints how many links that made and
how many bytes the log grew by (the rotated files with it), once the program has had a second
more to write what it would of them. With --junk LINES each link first sends that many lines
the socket refuses (malformed add-in messages, unknown commands, single-instance frames too
large), as a broken or hostile program would; with --hello each add-in link first says the hello
of an add-in of another maker's, which the client refuses.

    bench/silent_links.py [--build build] [--seconds 10] [--socket addins|commands|single] [--junk LINES] [--hello]
"""
import argparse
import hashlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from startup import copy_program, logged_done, returning_user  # noqa: E402

TIMEOUT = 60.0


# A line each socket refuses: no add-in message, no command, a single-instance frame too large.
JUNK = {"addins": b"junk\n", "commands": b"fly\n", "single": b"\x7f\xff\xff\xff"}


HELLO = b"hello 1 :{x} :1 2 :name :en :Other%20add-in :vendor :en :Other%20maker\n"


def log_bytes(data: Path) -> int:
    return sum(log.stat().st_size for log in (data / "logs").glob("**/*") if log.is_file())


def socket_path(kind: str, root: Path) -> str:
    if kind == "addins":
        return str(root / "api")
    if kind == "commands":
        return str(root / f"telvarion-simulation-{os.getuid()}")
    user = os.environ.get("USER") or os.environ.get("LOGNAME") or ""
    return str(root / ("QOMX-" + hashlib.sha1(f"QOMX\n{user}".encode()).hexdigest()[:12]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--socket", choices=["addins", "commands", "single"], default="addins")
    parser.add_argument("--junk", type=int, default=0, help="junk lines each link sends before it closes")
    parser.add_argument("--hello", action="store_true", help="each add-in link says hello first")
    options = parser.parse_args()
    # Short, so that every socket's path fits.
    with tempfile.TemporaryDirectory(dir="/tmp", prefix="tv-") as folder:
        root = Path(folder)
        program = root / "program"
        copy_program(Path(options.build), program)
        run = root / "run"
        run.mkdir(mode=0o700)
        data, env = returning_user(run, dict(os.environ), "[settings]\nloggingenabled=true\n")
        env.update(TELVARION_API_SOCKET=str(run / "api"), QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
        process = subprocess.Popen([str(program / "Telvarion")], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            started = time.monotonic()
            while not logged_done(data):
                if process.poll() is not None or time.monotonic() - started > TIMEOUT:
                    sys.exit("the program did not start")
                time.sleep(0.01)
            path = socket_path(options.socket, run)
            time.sleep(1.0)
            before = log_bytes(data)
            links = 0
            junk = (HELLO if options.hello else b"") + JUNK[options.socket] * options.junk
            deadline = time.monotonic() + options.seconds
            while time.monotonic() < deadline:
                link = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    link.connect(path)
                    links += 1
                    if junk:
                        link.sendall(junk)
                except OSError:
                    pass
                link.close()
            time.sleep(2.0)
            grown = log_bytes(data) - before
            what = f"links with {options.junk} junk lines each" if options.junk else \
                "links that say hello" if options.hello else "silent links"
            what += ", each saying hello first" if options.hello and options.junk else ""
            print(f"{options.socket}: {links} {what} in {options.seconds:g} s; the log grew by {grown} bytes "
                  f"({grown / max(links, 1):.1f} bytes a link)")
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()


if __name__ == "__main__":
    main()
