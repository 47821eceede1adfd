#!/usr/bin/python3
"""Where the text panels' characters are, asked over the accessibility bus of the session as
a magnifier or a click-to-speak tool asks: the Reading text, the transcript of the Listening
window and the two glossary pages. Each row's characters stand where the panel draws ink on
the screen (the X server's own picture of it), lower row by row; a character's box in its
window is its box on the screen less the window's place; the character at the middle of a box
is that character; and the caret's box follows the caret down the text as the panel scrolls.

Usage (inside tests/session.sh, with the program already started): e2e_panel_reader.py
Prints "N passed, M failed"; exits 1 on any failure."""
import ctypes
import ctypes.util
import re
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

SCREEN = Atspi.CoordType.SCREEN
WINDOW = Atspi.CoordType.WINDOW

passed = 0
failed = 0


def check(description, condition):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print(f"FAIL: {description}")
    return condition


def walk(node):
    found = [node]
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            found += walk(child)
    return found


def program():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == 'Soravin':
            return app
    return None


def find(app, role, name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for node in walk(app):
            if (node.get_role_name() == role and re.fullmatch(name, node.get_name() or '')
                    and node.get_state_set().contains(Atspi.StateType.SHOWING)):
                return node
        time.sleep(0.1)
    return None


def press(node):
    node.get_action_iface().do_action(0)


def window_of(node):
    while node is not None and node.get_role_name() != 'frame':
        node = node.get_parent()
    return node


def x_window(title):
    """The X window of that title and the upper-left corner of its inside on the screen, as
    the X server has them."""
    out = subprocess.run(['xwininfo', '-name', title], capture_output=True, text=True).stdout
    window = re.search(r'Window id: (0x[0-9a-f]+)', out)
    x = re.search(r'Absolute upper-left X:\s+(-?\d+)', out)
    y = re.search(r'Absolute upper-left Y:\s+(-?\d+)', out)
    return (int(window.group(1), 16), (int(x.group(1)), int(y.group(1)))) if window and x and y \
        else (None, None)


def client_origin(title):
    return x_window(title)[1]


class Screen:
    """The X server's picture of a window's inside (Xwayland has no picture of its screen),
    through Xlib (ctypes)."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetPixel.restype = ctypes.c_ulong
        x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)

    def pixels(self, title, x, y, width, height):
        """The colours of a rectangle of the screen inside the window of that title, row by
        row."""
        window, (ox, oy) = x_window(title)
        image = self.x11.XGetImage(self.display, window, x - ox, y - oy, width, height,
                                   0xFFFFFFFF, 2)  # ZPixmap
        rows = [[self.x11.XGetPixel(image, i, j) for i in range(width)] for j in range(height)]
        self.x11.XDestroyImage(image)
        return rows


def ink_in(picture, origin, box, background):
    """Whether any pixel of box (on the screen) inside the picture differs from background."""
    ox, oy = origin
    for j in range(max(box.y, oy), min(box.y + box.height, oy + len(picture))):
        row = picture[j - oy]
        for i in range(max(box.x, ox), min(box.x + box.width, ox + len(row))):
            if row[i - ox] != background:
                return True
    return False


def rows_of(text):
    """The start and end of each row of the panel as the panel wraps it."""
    rows, offset, count = [], 0, text.get_character_count()
    while offset < count:
        # Qt's bridge answers the older of the two questions for a row.
        row = text.get_text_at_offset(offset, Atspi.TextBoundaryType.LINE_START)
        if row.end_offset <= offset:
            break
        rows.append((row.start_offset, row.end_offset))
        offset = row.end_offset
    return rows


def panel_checks(name, panel, title, screen):
    text = panel.get_text_iface()
    if not check(f'{name}: a text with characters', text is not None and
                 text.get_character_count() > 20):
        return False
    content = text.get_text(0, -1)
    area = panel.get_component_iface().get_extents(SCREEN)
    origin = client_origin(title)
    frame = window_of(panel)
    check(f'{name}: the window "{title}" on the X server', origin is not None)
    if origin is None:
        return
    if frame is not None:
        place = frame.get_component_iface().get_extents(SCREEN)
        check(f'{name}: its window tells its place ({place.x}, {place.y}) as the X server has '
              f'it {origin}', (place.x, place.y) == origin)
    picture = screen.pixels(title, area.x, area.y, area.width, area.height)
    # The panel's own colour is the one of its top-left corner, inside the border.
    background = picture[3][3]
    rows = rows_of(text)
    check(f'{name}: more than one row ({len(rows)})', len(rows) > 3)
    tops, shown = [], 0
    for start, end in rows:
        for offset in range(start, end):
            box = text.get_character_extents(offset, SCREEN)
            inside = text.get_character_extents(offset, WINDOW)
            where = f'{name}: character {offset} ("{content[offset]}") at ({box.x}, {box.y})'
            if offset == start:
                tops.append(box.y)
            if not check(f'{where}: in its window at {(inside.x, inside.y)}, its place on the '
                         f'screen less the window\'s {origin}',
                         (inside.x, inside.y, inside.width, inside.height) ==
                         (box.x - origin[0], box.y - origin[1], box.width, box.height)):
                return
            if not (area.x <= box.x and box.x + box.width <= area.x + area.width and
                    area.y <= box.y and box.y + box.height <= area.y + area.height):
                continue
            shown += 1
            middle = (box.x + box.width // 2, box.y + box.height // 2)
            if not check(f'{where}: the character at its middle {middle} is it',
                         text.get_offset_at_point(middle[0], middle[1], SCREEN) == offset):
                return
            if not check(f'{where}: the same asked in its window',
                         text.get_offset_at_point(middle[0] - origin[0], middle[1] - origin[1],
                                                  WINDOW) == offset):
                return
            if content[offset].isalnum():
                if not check(f'{where}: the panel draws it there',
                             ink_in(picture, (area.x, area.y), box, background)):
                    return
            elif content[offset] in ' \n':
                # Down its middle: a neighbour's letter may reach into a space's edges.
                column = Atspi.Rect()
                column.x, column.y, column.width, column.height = middle[0], box.y, 1, box.height
                if not check(f'{where}: a space or a line\'s end shows nothing down its middle',
                             not ink_in(picture, (area.x, area.y), column, background)):
                    return
    wrong = [(i, a, b) for i, (a, b) in enumerate(zip(tops, tops[1:])) if not a < b]
    check(f'{name}: rows one under another ({tops[:4]}...; not so: {wrong[:3]} of {rows[:3]})',
          not wrong)
    check(f'{name}: characters shown ({shown})', shown > 30)
    below = (area.x + area.width // 2, area.y + area.height + 20)
    check(f'{name}: no character outside the panel',
          text.get_offset_at_point(below[0], below[1], SCREEN) == -1)


def caret_checks(name, panel, title, screen):
    """The caret moved far down the text scrolls the panel; its box is then inside the panel,
    where the panel draws the character after it, and the text's first character is above."""
    text = panel.get_text_iface()
    area = panel.get_component_iface().get_extents(SCREEN)
    first = text.get_character_extents(0, SCREEN)
    rows = rows_of(text)
    if not check(f'{name}: rows to move the caret along ({len(rows)})', len(rows) > 3):
        return
    target = rows[-3][0]
    panel.get_component_iface().grab_focus()
    text.set_caret_offset(target)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        time.sleep(0.2)
        box = text.get_character_extents(text.get_caret_offset(), SCREEN)
        if area.y <= box.y and box.y + box.height <= area.y + area.height:
            break
    check(f'{name}: the caret at {target}', text.get_caret_offset() == target)
    box = text.get_character_extents(target, SCREEN)
    check(f'{name}: the caret\'s box ({box.x}, {box.y}) is inside the panel, scrolled',
          area.y <= box.y and box.y + box.height <= area.y + area.height)
    moved = text.get_character_extents(0, SCREEN)
    check(f'{name}: the first character went up with the scrolling ({first.y} to {moved.y})',
          moved.y < first.y)
    picture = screen.pixels(title, area.x, area.y, area.width, area.height)
    content = text.get_text(0, -1)
    if content[target].isalnum():
        check(f'{name}: the panel draws the character after the caret in its box',
              ink_in(picture, (area.x, area.y), box, picture[3][3]))
    middle = (box.x + box.width // 2, box.y + box.height // 2)
    check(f'{name}: and the character at the box\'s middle is the caret\'s',
          text.get_offset_at_point(middle[0], middle[1], SCREEN) == target)


def main():
    app = None
    for _ in range(100):
        app = program()
        if app is not None:
            break
        time.sleep(0.2)
    if app is None:
        print("FAIL: the program is not on the accessibility bus")
        print("0 passed, 1 failed")
        return 1
    screen = Screen()

    def step(role, name):
        node = find(app, role, name)
        if check(f'a {role} "{name}"', node is not None):
            press(node)
        return node is not None

    if (step('push button', 'Výukový modul') and step('push button', 'Reading') and
            step('push button', 'School system')):
        panel = find(app, 'text', 'Reading text')
        if check('the Reading text', panel is not None):
            time.sleep(0.5)
            if panel_checks('Reading text', panel, 'Reading', screen) is not False:
                caret_checks('Reading text', panel, 'Reading', screen)
    menu = find(app, 'push button', 'Listening')
    if check('the menu\'s Listening button', menu is not None):
        press(menu)
        if step('push button', 'Show text'):
            panel = find(app, 'text', 'Transcript of the recording')
            if check('the transcript', panel is not None):
                time.sleep(0.5)
                if panel_checks('Transcript', panel, 'Listening', screen) is not False:
                    caret_checks('Transcript', panel, 'Listening', screen)
        if step('push button', 'Glossary'):
            for page in ('Left page', 'Right page'):
                panel = find(app, 'text', page)
                if check(f'the glossary\'s {page}', panel is not None):
                    time.sleep(0.5)
                    panel_checks(f'Glossary, {page}', panel, 'Listening', screen)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
