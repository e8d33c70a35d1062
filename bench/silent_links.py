#!/usr/bin/env python3
"""What a flood of silent links, of links that send junk, or of what a peer may send at will costs
the client's log.

Starts the built program with its log on, then for SECONDS connects to one of its sockets and
closes each link at once, as fast as one process can, and prints how many links that made and
how many bytes the log grew by (the rotated files with it), once the program has had a second
more to write what it would of them. With --junk LINES each link first sends that many lines
the socket refuses (malformed add-in messages, unknown commands, single-instance frames too
large), as a broken or hostile program would; with --hello each add-in link first says the hello
of an add-in of another maker's, which the client refuses.

With --lines, it floods each socket with each line a peer can have the client write at will, one
after the other, each for SECONDS on a program of its own, and prints the log bytes per server
and line, counting what each request sets off once it has returned (a conversation, its window,
the service's answers): commands done and refused on the command socket, and those that open a
conversation or a window (a call that rings, a call the service asks for, a chat message, a room
invitation); each request of an admitted add-in repeated as fast as the client takes it (its
call commands with no call to act on and with a call, presence set again, the window shown,
events, contacts, calls and voice mail asked for); single-instance messages (numbers and links
kept until sign-in, refused ones, those handed over while a question to call shows, links to a
room that is not there, the same room or a room each, and to a room entered already), a link a
connection as fast as second starts could hand them over; and the socket files taken away, each
time the client is back. Those that need a session run the build's bench/signin_bench, which
signs in and stays.

    bench/silent_links.py [--build build] [--seconds 10] [--socket addins|commands|single] [--junk LINES] [--hello]
    bench/silent_links.py [--build build] [--seconds 10] --lines [--only SERVER/LINE,...]
"""
import argparse
import base64
import hashlib
import os
import select
import signal
import socket
import struct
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
# An add-in of the maker's, which the settings below let in unasked.
ADMITTED_HELLO = b"hello 1 :{bench} :1 2 :name :en :Bench :vendor :en :Marlowane%20Inc\n"
LET_IN = "api_provider_allow_connectors=all\napi_connection_no_confirmation=true\napi_connection_accept_by_default=true\n"


def frame(message: str) -> bytes:
    """A single-instance message as a second start writes it."""
    text = message.encode("utf-16-be")
    return struct.pack(">I", len(text)) + text


def qomx(items: str) -> str:
    return "--qomx:" + base64.b64encode(items.encode("latin-1")).decode()


CALL_LINK = qomx('call="+15550190";chat="bob@myroom.demo.telvarion.net"')


def room_link(room: str) -> bytes:
    return frame(qomx(f'chat="{room}@myroom.demo.telvarion.net"'))


# An add-in's requests that are not answered go in batches, each closed by a question about a
# contact nobody has: its answer tells that the batch was handled.
UNANSWERED = 63
MARKER = b"properties 424242\n"
MARKER_ANSWER = b"contact 424242 "
CALL = b"start 2 :addresses 1 :+15550100\n"


def requests(request: bytes) -> bytes:
    return request * UNANSWERED + MARKER

# Server, line: whether the client must be signed in, what comes first (once), and what each
# link, or each turn of the one link, sends.
LINES = [
    ("commands", "done", True, None, b"calls\n"),
    ("commands", "refused", True, None, b"fly\n"),
    ("addins", "no call", True, ADMITTED_HELLO, b"hold 1\n"),
    ("addins", "setpresence", True, ADMITTED_HELLO, requests(b"setpresence 2 :\n")),
    ("addins", "setpresence with a note", True, ADMITTED_HELLO, requests(b"setpresence 2 :Lunch\n")),
    ("addins", "presence", True, ADMITTED_HELLO, requests(b"presence 1\n")),
    ("addins", "properties", True, ADMITTED_HELLO, requests(b"properties 1\n")),
    ("addins", "events", True, ADMITTED_HELLO, requests(b"events 65535\n")),
    ("addins", "show", True, ADMITTED_HELLO, requests(b"show\n")),
    ("addins", "voice mail", True, ADMITTED_HELLO, requests(b"start 7 :ids 0\n")),
    ("addins", "call", True, ADMITTED_HELLO, requests(CALL)),
    ("addins", "hold and resume", True, ADMITTED_HELLO + CALL, b"hold 1\nhold 0\n"),
    ("addins", "mute and unmute", True, ADMITTED_HELLO + CALL, b"mute 1\nmute 0\n"),
    ("addins", "tone", True, ADMITTED_HELLO + CALL, b"dtmf :5\n"),
    ("addins", "volume up and down", True, ADMITTED_HELLO + CALL, b"volume 1\nvolume 0\n"),
    ("addins", "answer", True, ADMITTED_HELLO + CALL, b"answer\n"),
    ("addins", "hang-up", True, ADMITTED_HELLO + CALL, b"hangup\n"),
    ("single", "kept number", False, None, frame("--callto:5550100")),
    ("single", "kept link", False, None, frame("--qomx:bGluaw==")),
    ("single", "refused link", True, None, frame("--qomx:%%*!!*%%")),
    ("single", "refused number", True, None, frame("--callto:<b>5550100</b>")),
    ("single", "number while asking", True, frame("--callto:+15550101"), frame("--callto:+15550199")),
    ("single", "same link while asking", True, frame(CALL_LINK), frame(CALL_LINK)),
    ("single", "same room link", True, None, room_link("nobody")),
    ("single", "a room a link", True, None, lambda n: room_link(f"nobody{n}")),
    ("single", "joined room link", True, room_link("bob"), room_link("bob")),
    ("commands", "incoming call", True, None, b"call +15550100\n"),
    ("commands", "chat message", True, None, b"chat bob Hello\n"),
    ("commands", "call request", True, None, b"call-request +15550100\n"),
    ("commands", "room invitation", True, None, b"invite sales-weekly@conference.demo.telvarion.net bob\n"),
    ("addins", "socket removed", False, None, None),
    ("single", "socket removed", False, None, None),
]


def log_bytes(data: Path) -> int:
    return sum(log.stat().st_size for log in (data / "logs").glob("**/*") if log.is_file())


def socket_path(kind: str, root: Path) -> str:
    if kind == "addins":
        return str(root / "api")
    if kind == "commands":
        return str(root / f"telvarion-simulation-{os.getuid()}")
    user = os.environ.get("USER") or os.environ.get("LOGNAME") or ""
    return str(root / ("QOMX-" + hashlib.sha1(f"QOMX\n{user}".encode()).hexdigest()[:12]))


class Program:
    """The program (or, signed in, bench/signin_bench) started on a data folder of its own with
    its log on, until the end of the `with`."""

    def __init__(self, build: Path, root: Path, signed_in: bool, settings: str = ""):
        self.root = root
        program = root / "program"
        copy_program(build, program)
        name = "Telvarion"
        arguments = []
        if signed_in:
            bench = build / "bench" / "signin_bench"
            if not bench.exists():
                sys.exit(f"no bench program at {bench}: build the target signin_bench first")
            (program / bench.name).write_bytes(bench.read_bytes())
            (program / bench.name).chmod(0o755)
            name = bench.name
            arguments = ["alice@demo.telvarion.net", "Demo-1234", "--stay"]
        self.run = root / "run"
        self.run.mkdir(mode=0o700)
        self.data, env = returning_user(self.run, dict(os.environ), "[settings]\nloggingenabled=true\n" + settings)
        env.update(TELVARION_API_SOCKET=str(self.run / "api"), QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software")
        self.process = subprocess.Popen([str(program / name), *arguments], env=env,
                                        stdout=subprocess.PIPE if signed_in else subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.signed_in = signed_in

    def __enter__(self):
        started = time.monotonic()
        while not logged_done(self.data):
            self.check(started)
            time.sleep(0.01)
        if self.signed_in:
            while not select.select([self.process.stdout], [], [], 0.1)[0]:
                self.check(started)
            if not self.process.stdout.readline().startswith(b"signin_ms="):
                sys.exit("the program did not sign in")
            # What the sign-in still writes (questions placed, the team's and the room's state).
            time.sleep(2.0)
        time.sleep(1.0)
        return self

    def check(self, started: float):
        if self.process.poll() is not None or time.monotonic() - started > TIMEOUT:
            sys.exit("the program did not start")

    def __exit__(self, *_):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def path(self, kind: str) -> str:
        return socket_path(kind, self.run)


def connect(path: str):
    link = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        link.connect(path)
    except OSError:
        link.close()
        return None
    return link


def flood_links(path: str, first, each: bytes, seconds: float) -> int:
    """A link each, closed at once: as second starts, or scripts that come and go."""
    if first:
        link = connect(path)
        if link:
            link.sendall(first)
            link.close()
        time.sleep(2.0)
    links = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        link = connect(path)
        if link:
            try:
                link.sendall(each(links) if callable(each) else each)
                links += 1
            except OSError:
                pass
            link.close()
    return links


def flood_one_link(path: str, first, each: bytes, answers: tuple, seconds: float) -> int:
    """One link sending as fast as its answers (lines that begin with one of `answers`) are
    read, as a script or an add-in does; returns the requests answered. Batches of requests that
    are not answered (requests()) are answered once each, and count as many requests."""
    link = connect(path)
    if not link:
        sys.exit(f"nothing answers on {path}")
    if first:
        link.sendall(first)
        # What the first lines set off (a call) is under way.
        time.sleep(2.0)
    batches = each.endswith(MARKER)
    if batches:
        answers = (MARKER_ANSWER,)
    answers_each = 1 if batches else each.count(b"\n") or 1
    batch = 64
    sent = 0
    answered = 0
    buffer = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        link.sendall(each * batch)
        sent += batch * answers_each
        while answered < sent and time.monotonic() < deadline + 5.0:
            if not select.select([link], [], [], 1.0)[0]:
                continue
            received = link.recv(1 << 16)
            if not received:
                return answered * (UNANSWERED if batches else 1)
            lines = (buffer + received).split(b"\n")
            buffer = lines.pop()
            answered += sum(1 for line in lines if line.startswith(answers))
    link.close()
    return answered * (UNANSWERED if batches else 1)


def flood_removals(path: str, seconds: float) -> int:
    """The socket file taken away as soon as the program has made it again, as another program
    of the user's may do."""
    removed = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            os.unlink(path)
            removed += 1
        except FileNotFoundError:
            time.sleep(0.001)
    return removed


def bench_lines(build: Path, seconds: float, only: set):
    for server, line, signed_in, first, each in LINES:
        if only and f"{server}/{line}" not in only:
            continue
        with tempfile.TemporaryDirectory(dir="/tmp", prefix="tv-") as folder:
            with Program(build, Path(folder), signed_in, LET_IN if server == "addins" else "") as program:
                before = log_bytes(program.data)
                path = program.path(server)
                if each is None:
                    sent = flood_removals(path, seconds)
                elif server == "commands":
                    sent = flood_one_link(path, first, each, (b"ok: ", b"error: "), seconds)
                elif server == "addins":
                    sent = flood_one_link(path, first, each, (b"result ",), seconds)
                else:
                    sent = flood_links(path, first, each, seconds)
                time.sleep(2.0)
                grown = log_bytes(program.data) - before
                print(f"{server:8s} {line:24s} {sent:8d} sent in {seconds:g} s; the log grew by {grown:8d} bytes "
                      f"({grown / max(sent, 1):.2f} bytes each)", flush=True)


def bench_silent(build: Path, options):
    with tempfile.TemporaryDirectory(dir="/tmp", prefix="tv-") as folder:
        with Program(build, Path(folder), False) as program:
            before = log_bytes(program.data)
            junk = (HELLO if options.hello else b"") + JUNK[options.socket] * options.junk
            links = flood_links(program.path(options.socket), None, junk, options.seconds)
            time.sleep(2.0)
            grown = log_bytes(program.data) - before
            what = f"links with {options.junk} junk lines each" if options.junk else \
                "links that say hello" if options.hello else "silent links"
            what += ", each saying hello first" if options.hello and options.junk else ""
            print(f"{options.socket}: {links} {what} in {options.seconds:g} s; the log grew by {grown} bytes "
                  f"({grown / max(links, 1):.1f} bytes a link)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--socket", choices=["addins", "commands", "single"], default="addins")
    parser.add_argument("--junk", type=int, default=0, help="junk lines each link sends before it closes")
    parser.add_argument("--hello", action="store_true", help="each add-in link says hello first")
    parser.add_argument("--lines", action="store_true", help="each line a peer can have written, server by server")
    parser.add_argument("--only", default="", help="with --lines: SERVER/LINE,... to run only those")
    options = parser.parse_args()
    if options.lines:
        bench_lines(Path(options.build), options.seconds, {item for item in options.only.split(",") if item})
    else:
        bench_silent(Path(options.build), options)


if __name__ == "__main__":
    main()
