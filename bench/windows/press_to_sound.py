#!/usr/bin/env python3
"""press_to_sound.py WINDOW X Y: clicks at X, Y of the X window WINDOW and prints, in
milliseconds, how long after the click the null sink's monitor hears sound. The monitor is
read in 10 ms pieces, each timed as it arrives, so the sound's first sample is placed within
about a piece."""
import array
import subprocess
import sys
import threading
import time

RATE = 22050
LOUD = 500


def main():
    window, x, y = sys.argv[1], sys.argv[2], sys.argv[3]
    monitor = subprocess.Popen(
        ["parec", "-d", "soravin_null.monitor", "--format=s16le", "--rate=%d" % RATE,
         "--channels=1", "--latency-msec=10"], stdout=subprocess.PIPE)
    heard = []
    quiet_since = [None]

    def listen():
        while True:
            piece = monitor.stdout.read(441)
            arrived = time.monotonic()
            if not piece:
                return
            samples = array.array("h", piece[:len(piece) // 2 * 2])
            loud = [i for i, v in enumerate(samples) if abs(v) > LOUD]
            if loud:
                if quiet_since[0] is not None and not heard:
                    heard.append(arrived - (len(samples) - loud[0]) / RATE)
            elif quiet_since[0] is None:
                quiet_since[0] = arrived

    reader = threading.Thread(target=listen, daemon=True)
    reader.start()
    deadline = time.monotonic() + 5
    while quiet_since[0] is None or time.monotonic() - quiet_since[0] < 0.3:
        if time.monotonic() > deadline:
            sys.exit("press_to_sound.py: the monitor is not quiet before the press")
        time.sleep(0.01)
    pressed = time.monotonic()
    subprocess.run(["xdotool", "mousemove", "--window", window, x, y, "click", "1"], check=True)
    while not heard and time.monotonic() - pressed < 5:
        time.sleep(0.01)
    monitor.terminate()
    if not heard:
        sys.exit("press_to_sound.py: nothing heard within 5 s of the press")
    print("%.0f" % ((heard[0] - pressed) * 1000))


if __name__ == "__main__":
    main()
