#!/usr/bin/python3
"""What the screen reader Orca says in its flat review of the Listening window's transcript:
the caret is moved far down the text, so the panel scrolls, and Orca's "review current line",
"review next line" and "review previous line" (the keypad's 8, 9 and 7, without Num Lock) say
the rows of the panel around the caret, one by one, as the panel wraps them. Orca finds the rows
that show, and the row of the caret, by the places the panel tells of its characters.

Usage (inside tests/session.sh, with the program already started): e2e_orca.py ORCA_LOG
starts Orca, and keeps a copy of Orca's debug log in ORCA_LOG.
Prints "N passed, M failed"; exits 1 on any failure."""
import os
import re
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, sys.path[0])
import e2e_panel_reader as shared  # noqa: E402
from e2e_panel_reader import check, find, press, program, rows_of  # noqa: E402


class Orca:
    """Orca, started here with its debug log written to a terminal of its own, which Python
    writes line by line (into a file it would write in blocks, long after Orca speaks)."""

    def __init__(self, copy):
        self.copy = copy
        self.text = ''
        self.lock = threading.Lock()
        master, slave = os.openpty()
        # Written as it comes, with no line ends changed.
        attributes = termios.tcgetattr(slave)
        attributes[1] &= ~termios.OPOST
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.process = subprocess.Popen(['orca', '--debug-file', os.ttyname(slave)],
                                        stdin=subprocess.DEVNULL)
        # Kept open: until Orca opens the terminal, the terminal would otherwise have no writer
        # and the reading end would end.
        self.slave = slave
        self.master = master
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        with open(self.copy, 'w', encoding='utf-8') as copy:
            while True:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    return
                if not data:
                    return
                piece = data.decode('utf-8', errors='replace')
                copy.write(piece)
                copy.flush()
                with self.lock:
                    self.text += piece

    def spoken(self):
        """Everything Orca has said, in order."""
        with self.lock:
            text = self.text
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'[\[{]", text, re.DOTALL)]

    def said_after(self, count, seconds=30, until=None):
        """What Orca says after its first count utterances, waiting for it: on a busy machine
        Orca takes seconds to follow a caret it was told of. With until, it waits (as long) for
        what it says to hold what until looks for."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            said = self.spoken()[count:]
            if said and (until is None or until(said)):
                time.sleep(0.3)
                return self.spoken()[count:]
            time.sleep(0.1)
        return self.spoken()[count:]

    def settle(self, quiet=1.0, seconds=30):
        """Waits until Orca has said nothing new for quiet seconds: what it says of a focus
        change may come long after the change on a busy machine."""
        deadline = time.monotonic() + seconds
        count, since = len(self.spoken()), time.monotonic()
        while time.monotonic() < deadline and time.monotonic() - since < quiet:
            time.sleep(0.1)
            if len(self.spoken()) != count:
                count, since = len(self.spoken()), time.monotonic()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.slave)


def as_said(row):
    """A row as Orca says it: without its line break; an empty row is "blank"."""
    return row.strip() or 'blank'


def review(app, orca):
    """The checks, with the program and Orca running."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and 'Screen reader on.' not in orca.spoken():
        time.sleep(0.1)
    if not check(f'Orca says it is on ({len(orca.text)} characters of its log: '
                 f'{orca.text[-300:]!r})', 'Screen reader on.' in orca.spoken()):
        return
    for name in ('Výukový modul', 'Listening', 'Show text'):
        button = find(app, 'push button', name)
        if not check(f'a button "{name}"', button is not None):
            return
        press(button)
    panel = find(app, 'text', 'Transcript of the recording')
    if not check('the transcript', panel is not None):
        return
    time.sleep(0.5)
    panel.get_component_iface().grab_focus()
    text = panel.get_text_iface()
    rows = [text.get_text(start, end) for start, end in rows_of(text)]
    starts = [start for start, _ in rows_of(text)]
    # A row with text before and after it, far enough down that the panel scrolls to it.
    target = next((i for i in range(len(rows) // 2, len(rows) - 1)
                   if rows[i].strip() and rows[i + 1].strip() and rows[i - 1].strip()), None)
    if not check(f'the transcript\'s rows ({len(rows)}) have one with text around it',
                 target is not None):
        return
    # The caret on the row above; once Orca has said what it says of the focus, the learner's
    # Down moves it to the row, which Orca says.
    text.set_caret_offset(starts[target - 1])
    orca.settle()
    count = len(orca.spoken())
    subprocess.run(['xdotool', 'key', 'Down'], check=True)
    said = [as_said(line) for line in orca.said_after(
        count, until=lambda said: as_said(rows[target]) in [as_said(line) for line in said])]
    check(f'moved to row {target}, Orca says it: {said}', as_said(rows[target]) in said)
    for key, row, what in (('KP_Up', target, 'current'), ('KP_Page_Up', target + 1, 'next'),
                           ('KP_Home', target, 'previous'), ('KP_Home', target - 1, 'previous')):
        orca.settle(quiet=0.5)
        count = len(orca.spoken())
        subprocess.run(['xdotool', 'key', key], check=True)
        said = [as_said(line) for line in orca.said_after(count)]
        check(f'review {what} line ({key}) says row {row} "{as_said(rows[row])}": it says {said}',
              said[:1] == [as_said(rows[row])])


def main():
    app = None
    for _ in range(100):
        app = program()
        if app is not None:
            break
        time.sleep(0.2)
    if check('the program is on the accessibility bus', app is not None):
        orca = Orca(sys.argv[1])
        try:
            review(app, orca)
        finally:
            orca.stop()
    print(f"{shared.passed} passed, {shared.failed} failed")
    return 1 if shared.failed else 0


if __name__ == '__main__':
    sys.exit(main())
