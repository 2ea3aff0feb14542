#!/usr/bin/python3
# Answers the RemoteDesktop portal's question as a user would, read and pressed
# through AT-SPI: portal-dialog.py accept|refuse|absent. "accept" ticks "Allow
# remote interaction" and presses Share, "refuse" presses Cancel, each once the
# question shows (within 30 s); "absent" succeeds if no question shows for 3 s.
# Prints what the question held. "tick NAME" clicks the program's check box
# NAME instead, as the user does to bring the question.
import os
import sys

import pyatspi

# The AT-SPI tests' helpers are copied beside this file.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import wait_until  # noqa: E402


def nodes(node):
    try:
        yield node
        for child in node:
            yield from nodes(child)
    except Exception:
        return


def question():
    for application in pyatspi.Registry.getDesktop(0):
        if application and application.name == "xdg-desktop-portal-gnome":
            for frame in application:
                if frame and frame.getState().contains(pyatspi.STATE_SHOWING):
                    return frame
    return None


def press(node):
    node.queryAction().doAction(0)


def check_box(name):
    for application in pyatspi.Registry.getDesktop(0):
        if application and application.name == "hanepo-clip":
            for node in nodes(application):
                if node.getRoleName() == "check box" and node.name == name \
                        and node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
    return None


action = sys.argv[1]
if action == "tick":
    box = wait_until(lambda: check_box(sys.argv[2]), 30)
    if not box:
        print("no check box", sys.argv[2])
        sys.exit(1)
    press(box)
    sys.exit(0)
frame = wait_until(question, 3 if action == "absent" else 30)
if action == "absent":
    sys.exit(1 if frame else 0)
if not frame:
    print("no question shown")
    sys.exit(1)
print("question:", [(n.getRoleName(), n.name) for n in nodes(frame) if n.name], flush=True)
allow = [n for n in nodes(frame) if n.getRoleName() == "check box"]
buttons = [n for n in nodes(frame) if n.getRoleName() == "push button"]
if action == "accept":
    press(allow[0])
    share = buttons[-1]
    wait_until(lambda: share.getState().contains(pyatspi.STATE_SENSITIVE), 10)
    press(share)
else:
    press(buttons[0])
