#!/usr/bin/env python3
"""A microphone's sound for the tests: a sine tone of the given pitch as 16-bit mono samples at
44.1 kHz into the pipe on standard output, 5 ms at a time, each piece when the clock reaches it,
for an hour or until the reader goes away. As a sound card drops what nobody takes, a piece that
finds the pipe full is dropped, and the pipe holds little, so that what is read is what was just
played in."""
import errno
import fcntl
import math
import os
import sys
import time

RATE = 44100
PIECE = RATE // 200  # 5 ms
F_SETPIPE_SZ = 1031  # Linux's fcntl


def main():
    hz = float(sys.argv[1])
    out = sys.stdout.fileno()
    try:
        fcntl.fcntl(out, F_SETPIPE_SZ, 4096)
    except OSError:
        pass
    fcntl.fcntl(out, fcntl.F_SETFL, fcntl.fcntl(out, fcntl.F_GETFL) | os.O_NONBLOCK)
    step = 2 * math.pi * hz / RATE
    start = time.monotonic()
    made = 0
    while made < 3600 * RATE:
        piece = b"".join(
            int(16000 * math.sin(step * i)).to_bytes(2, "little", signed=True)
            for i in range(made, made + PIECE)
        )
        wait = start + made / RATE - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        made += PIECE
        try:
            os.write(out, piece)
        except BlockingIOError:
            continue
        except OSError as error:
            if error.errno == errno.EPIPE:
                return
            raise


main()
