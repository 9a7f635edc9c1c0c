"""Faults a test arms on the server's road for one method and path prefix:
the reply lost after the work was done, a server error after or before it,
a late reply, a server that goes down once the work is done, or an address
that refuses connections.

    /control/fault?method=PATCH&path=/digx/v1/switch/transfer/&mode=drop-after-commit[&times=1]
    /control/fault?method=PATCH&path=...&mode=down-after-commit   (then that server stops)
    /control/fault?mode=delay&seconds=3&method=...&path=...
    /control/fault?mode=refuse&server=1
    /control/fault/clear

A fault fires `times` times (1 when not given) and is then spent."""

import threading

from . import server

MODES = ("drop-after-commit", "down-after-commit", "500-after-commit", "503-before-commit", "delay")

_lock = threading.Lock()
_armed = []  # {"method", "path", "mode", "times", "seconds"}
_sandbox = []  # the sandbox that armed them, for a server to take itself down


def take(method, path):
    """The fault armed for this request, counted as used; None when none."""
    with _lock:
        for fault in _armed:
            if fault["method"] == method.upper() and path.startswith(fault["path"]):
                fault["times"] -= 1
                if fault["times"] <= 0:
                    _armed.remove(fault)
                return dict(fault)
    return None


def take_down(index):
    """Stops the server at the index: its address refuses connections, and
    every connection it holds is closed (the one asking included)."""
    if _sandbox:
        _sandbox[0].stop_server(index)


def clear():
    with _lock:
        _armed.clear()


def _control_fault(sandbox, query):
    mode = query.get("mode", "")
    if mode == "refuse":
        try:
            index = int(query.get("server", "-1"))
        except ValueError:
            index = -1
        if not 0 <= index < len(sandbox.addresses):
            return 400, {"error": "bad server"}
        sandbox.stop_server(index)
        return 200, {"server": index, "up": False}
    if mode not in MODES or not query.get("path") or not query.get("method"):
        return 400, {"error": "mode, method and path are needed"}
    try:
        times = max(1, int(query.get("times", "1")))
        seconds = float(query.get("seconds", "0"))
    except ValueError:
        return 400, {"error": "bad number"}
    with _lock:
        _sandbox[:] = [sandbox]
        _armed.append({"method": query["method"].upper(), "path": query["path"], "mode": mode,
                       "times": times, "seconds": seconds})
    return 200, {"armed": mode}


def _control_clear(sandbox, query):
    clear()
    return 200, {}


server.CONTROL_HOOKS["/control/fault"] = _control_fault
server.CONTROL_HOOKS["/control/fault/clear"] = _control_clear
