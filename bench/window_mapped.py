#!/usr/bin/env python3
"""Starts a program and tells how many seconds after its start a visible top-level window
with a given name first exists on the X display ($DISPLAY).

Usage: window_mapped.py NAME TIMEOUT_SECONDS PROGRAM [ARGS...]

Prints one line: the seconds (or "nan" when no such window came within the time limit),
the program's pid and the wall-clock time it was started at (seconds since the epoch).
The program keeps running, its output going to /dev/null.

The time is taken from X events, not by polling: the root window's substructure events
tell each top-level window's map as the server makes it, and a window mapped before it
has its name is watched for the name to arrive (whichever comes last counts). The clock
starts just before the fork that runs the program. Xlib is reached through ctypes, so
nothing but libX11 is needed.
"""
import ctypes
import ctypes.util
import os
import select
import subprocess
import sys
import time

MAP_NOTIFY, PROPERTY_NOTIFY = 19, 28
SUBSTRUCTURE_NOTIFY_MASK, PROPERTY_CHANGE_MASK = 1 << 19, 1 << 22


class XAnyEvent(ctypes.Structure):
    # The leading fields of XMapEvent and XPropertyEvent: the window is their sixth field in
    # XMapEvent (event, then window) and the fifth in XPropertyEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("first", ctypes.c_ulong),
                ("second", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("any", XAnyEvent), ("pad", ctypes.c_long * 24)]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    name, timeout, command = sys.argv[1].encode(), float(sys.argv[2]), sys.argv[3:]
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("window_mapped.py: cannot open the X display")

    def named(window):
        text = ctypes.c_char_p()
        if not x.XFetchName(display, window, ctypes.byref(text)) or not text.value:
            return False
        return name in text.value

    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)  # selected before the program starts: no map can be missed
    wall = time.time()
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def report(seconds):
        print(f"{seconds} {child.pid} {wall:.6f}", flush=True)

    mapped = set()  # mapped top-level windows still without the name
    event = XEvent()
    fd = x.XConnectionNumber(display)
    while time.monotonic() - start < timeout:
        if not x.XPending(display):
            select.select([fd], [], [], 0.05)
            continue
        x.XNextEvent(display, ctypes.byref(event))
        now = time.monotonic()
        if event.any.type == MAP_NOTIFY:
            window = event.any.second
            if named(window):
                report(f"{now - start:.4f}")
                return
            mapped.add(window)
            x.XSelectInput(display, window, PROPERTY_CHANGE_MASK)
        elif event.any.type == PROPERTY_NOTIFY and event.any.first in mapped:
            if named(event.any.first):
                report(f"{now - start:.4f}")
                return
    report("nan")


if __name__ == "__main__":
    main()
