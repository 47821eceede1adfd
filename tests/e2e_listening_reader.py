#!/usr/bin/python3
"""What a screen reader meets in the Listening window, asked over the accessibility bus of
the session: the player's buttons, the position bar's slider with its place and time in
words, and the speed button named by its speed. Each press is a screen reader's action.

Usage (inside tests/session.sh, with the program already started): e2e_listening_reader.py
Prints "N passed, M failed"; exits 1 on any failure."""
import re
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

passed = 0
failed = 0


def check(description, condition):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print(f"FAIL: {description}")


def walk(node):
    """Every accessible under node, node first."""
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
    """The first showing accessible of that role whose name matches, waiting for it."""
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


def value(node):
    return node.get_value_iface().get_current_value()


def wait_until(test, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return True
        time.sleep(0.1)
    return test()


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
    for name in ('Výukový modul', 'Listening'):
        button = find(app, 'push button', name)
        check(f'a button "{name}"', button is not None)
        if button is None:
            print(f"{passed} passed, {failed} failed")
            return 1
        press(button)

    play = find(app, 'push button', 'Play')
    slider = find(app, 'slider', 'Position')
    speed = find(app, 'push button', 'Speed 1×')
    check('the player\'s Play button', play is not None)
    check('a slider named "Position"', slider is not None)
    check('a button named "Speed 1×"', speed is not None)
    if None in (play, slider, speed):
        print(f"{passed} passed, {failed} failed")
        return 1
    length = slider.get_value_iface().get_maximum_value()
    check(f'the slider spans the recording in seconds (0 to {length})',
          slider.get_value_iface().get_minimum_value() == 0 and 150 < length < 300)
    minutes, seconds = divmod(int(length), 60)
    check(f'stopped at the start it says "0 seconds of {minutes} minutes {seconds} seconds"',
          slider.get_description() == f'0 seconds of {minutes} minutes {seconds} seconds')

    press(play)
    check('playing, the place moves on', wait_until(lambda: value(slider) >= 2, 8))
    slider.get_value_iface().set_current_value(100)
    check('setting the value moves the recording there',
          wait_until(lambda: 100 <= value(slider) <= 104))
    check('and its description says it in words',
          wait_until(lambda: re.match(r'1 minute 4\d seconds of ', slider.get_description() or '')))
    press(speed)
    check('the speed button, pressed, is named "Speed 0.75×"',
          find(app, 'push button', 'Speed 0.75×', 5) is not None)
    slow = find(app, 'push button', 'Speed 0.75×', 1)
    if slow is not None:
        press(slow)
        check('pressed again, "Speed 1×"', find(app, 'push button', 'Speed 1×', 5) is not None)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
