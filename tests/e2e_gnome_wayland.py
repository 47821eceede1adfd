#!/usr/bin/python3
"""The program on Wayland alone, as a screen reader meets it over the accessibility bus: its
title window shows, and its button opens the module menu.

Usage (inside tests/session.sh, with the program already started): e2e_gnome_wayland.py
Prints "N passed, M failed"; exits 1 on any failure."""
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

sys.path.insert(0, sys.path[0])
from e2e_panel_reader import check, find, press, program  # noqa: E402
import e2e_panel_reader as shared  # noqa: E402


def main():
    app = None
    for _ in range(100):
        app = program()
        if app is not None:
            break
        time.sleep(0.2)
    if not check('the program is on the accessibility bus', app is not None):
        print(f"{shared.passed} passed, {shared.failed} failed")
        return 1
    check('its title window shows', find(app, 'frame', 'Soravin') is not None)
    button = find(app, 'push button', 'Výukový modul')
    if check('the title window\'s button "Výukový modul"', button is not None):
        press(button)
        check('it opens the module menu', find(app, 'frame', 'Výukový modul') is not None)
        check('with its buttons', find(app, 'push button', 'Listening') is not None)
    print(f"{shared.passed} passed, {shared.failed} failed")
    return 1 if shared.failed else 0


if __name__ == '__main__':
    sys.exit(main())
