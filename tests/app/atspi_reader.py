# What the AT-SPI tests share: checks that are counted, waiting on a condition
# while answering the bus, a history written for the program to open, and the
# program's accessible tree as a screen reader reaches it.
import json
import os
import sys
import time
import uuid

import pyatspi
from gi.repository import GLib

SECONDS_BEFORE_2001 = 978307200
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def finish():
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("all passed")


def wait_until(condition, seconds=30):
    """Polls the condition, answering events meanwhile, until it holds or time is up."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    return condition()


def clip(kind, text, age, **more):
    """A clip of the history document, copied age seconds ago."""
    now = time.time() - SECONDS_BEFORE_2001
    return dict(id=str(uuid.uuid4()), kind=kind, text=text, sig=str(uuid.uuid4()), date=now - age, **more)


def write_history(folder, clips, board_names):
    boards = [dict(id=str(uuid.uuid4()), name=name, color=0) for name in board_names]
    os.makedirs(folder)
    with open(os.path.join(folder, "clips.json"), "w", encoding="utf-8") as document:
        json.dump(dict(clips=clips, boards=boards), document, ensure_ascii=False)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "hanepo-clip":
            return app
    return None


def find_all(root, role=None, name=None):
    found = []
    def visit(node, depth):
        if node is None or depth > 40:
            return
        if (role is None or node.getRoleName() == role) and (name is None or node.name == name):
            found.append(node)
        for child in node:
            visit(child, depth + 1)
    if root is not None:
        visit(root, 0)
    return found


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}
