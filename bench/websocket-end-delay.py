#!/usr/bin/env python3
"""The end of a run with many open WebSockets whose server never answers a close.

A game opens COUNT WebSockets to a loopback server of this script that completes
each opening handshake and then reads nothing more, and logs "frame N" every
fifth animation frame; the run ends after 90 frames. Prints, per count, how many
connections reached the server, how many the game saw open, and the seconds from
the last frame's line to the process gone (the end's delay), as the median and
range of RUNS runs. Figures, not checks.

Usage: bench/websocket-end-delay.py [build folder] [count ...]
       (default: build, counts 1 200 1000; needs the sample_package target built)
"""
import base64
import hashlib
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RUNS = 5
HANDSHAKE_GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


class DeafServer:
    """Answers each opening handshake, then never reads again: a close is never answered."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4096)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.held = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            connection, _ = self.listener.accept()
            request = b""
            while b"\r\n\r\n" not in request:
                more = connection.recv(4096)
                if not more:
                    break
                request += more
            keys = [line.split(b":", 1)[1].strip() for line in request.split(b"\r\n")
                    if line.lower().startswith(b"sec-websocket-key:")]
            if keys:
                accept = base64.b64encode(hashlib.sha1(keys[0] + HANDSHAKE_GUID).digest())
                connection.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                   b"Connection: Upgrade\r\nSec-WebSocket-Accept: " + accept + b"\r\n\r\n")
            with self.lock:
                self.held.append(connection)

    def let_go(self):
        """Closes the connections held and answers how many there were."""
        with self.lock:
            count = len(self.held)
            for connection in self.held:
                connection.close()
            self.held = []
        return count


def write_game(package, port, count):
    game = os.path.join(package, "game")
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(game)
    with open(os.path.join(game, "index.html"), "w") as page:
        page.write("<html><body><script src='game.js'></script></body></html>")
    with open(os.path.join(game, "game.js"), "w") as script:
        script.write(
            "var opened = 0, frames = 0;\n"
            "for (var i = 0; i < %d; i++) {\n"
            "    new WebSocket('ws://127.0.0.1:%d/').onopen = function () { opened++; };\n"
            "}\n"
            "(function frame() {\n"
            "    if (++frames %% 5 === 0) { console.log('frame ' + frames + ' open ' + opened); }\n"
            "    requestAnimationFrame(frame);\n"
            "})();\n" % (count, port))


def run_once(program, package, data):
    process = subprocess.Popen([program, "--headless", "--size", "320x240", "--frames", "90", package],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               env=dict(os.environ, XDG_DATA_HOME=data))
    last_frame, last_line = None, ""
    for line in process.stdout:
        if "[JS]" in line and "frame " in line:
            last_frame, last_line = time.monotonic(), line.strip().rsplit(": ", 1)[-1]
    process.wait()
    gone = time.monotonic()
    return (gone - last_frame if last_frame else float("nan")), last_line, process.returncode


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    counts = [int(each) for each in sys.argv[2:]] or [1, 200, 1000]
    program = os.path.join(build, "bin", "pevrixjs")
    work = tempfile.mkdtemp()
    try:
        package = os.path.join(work, "package")
        os.makedirs(package)
        shutil.copy(os.path.join(build, "samples", "sample", "QPLXApplicationFrameworkConfiguration.cf"), package)
        server = DeafServer()
        print("sockets reached open end_delay_median_s end_delay_range_s")
        for count in counts:
            write_game(package, server.port, count)
            delays, reached, seen = [], 0, ""
            for _ in range(RUNS):
                delay, seen, status = run_once(program, package, os.path.join(work, "data"))
                if status != 0:
                    print("the run ended with status %d" % status, file=sys.stderr)
                delays.append(delay)
                time.sleep(0.2)  # the last handshakes' answers
                reached = server.let_go()
            print("%d %d %s %.2f %.2f-%.2f" % (count, reached, seen.rsplit(" ", 1)[-1], statistics.median(delays),
                                               min(delays), max(delays)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
