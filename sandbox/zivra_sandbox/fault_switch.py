"""Faults a test arms on the server's road for one method and path prefix:
the reply lost after the work was done, a server error after or before it,
the bank's refusal before it, a late reply, a server that goes down once
the work is done, or an address that refuses connections. A prefix reaches
every route under it, body-less ones too.

    /control/fault?method=PATCH&path=/digx/v1/switch/transfer/&mode=drop-after-commit[&times=1]
    /control/fault?method=PATCH&path=...&mode=down-after-commit   (then that server stops)
    /control/fault?mode=delay&seconds=3&method=...&path=...
    /control/fault?mode=refuse&server=1
    /control/fault/clear

A fault fires `times` times (1 when not given) and is then spent."""

import re
import threading

from . import server

MODES = ("drop-after-commit", "down-after-commit", "500-after-commit", "503-after-commit", "503-before-commit",
         "refuse-before-commit", "delay")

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


# Every request that confirms a payment, by method and path; the group, when
# there is one, is the payment's id.
CONFIRMATIONS = [
    ("PATCH", r"/digx/v1/switch/transfer/([^/]+)"),
    ("PATCH", r"/digx/v1/switch/gold/([^/]+)"),
    ("PATCH", r"/digx/v1/switch/business/oilPayment/([^/]+)"),
    ("PATCH", r"/digx/v1/switch/pass/send/([^/]+)"),
    ("PATCH", r"/digx/v1/payments/transfers/bill/([^/]+)"),
    ("PATCH", r"/digx/v1/utilitypay/([^/]+)/[^/]+"),
    ("PATCH", r"/digx/v1/switch/invoice/([^/]+)"),
    ("PUT", r"/digx/v1/switch/gift/send/([^/]+)"),
    ("PATCH", r"/digx/v1/walletTransaction/([^/]+)"),
    ("POST", r"/digx/v1/accounts/loan/([^/]+)/repayments"),
    ("POST", r"/digx/v1/payments/transfers/qrCode()"),
    ("POST", r"/digx/v1/switch/orvomoney()"),
    ("POST", r"/digx/v1/switch/cardless()"),
]
_CONFIRMATIONS = [(m, re.compile("^" + p + "$")) for m, p in CONFIRMATIONS]


def _confirmation_id(entry):
    for method, compiled in _CONFIRMATIONS:
        match = compiled.match(entry.get("path", ""))
        if match and entry.get("method") == method:
            return match.group(1)
    return None


def _control_confirmations(sandbox, query):
    """Every confirmation a server received, answered, faulted or refused
    (a duplicate whose nonce was spent included), counted by payment id;
    id-less ones count under the empty id. "path" narrows it to a prefix."""
    prefix = query.get("path", "")
    counted = {}
    for entry in sandbox.state.stats()["requests"]:
        if not entry.get("path", "").startswith(prefix):
            continue
        payment = _confirmation_id(entry)
        if payment is not None:
            counted[payment] = counted.get(payment, 0) + 1
    return 200, {"byId": counted, "total": sum(counted.values())}


server.CONTROL_HOOKS["/control/confirmations"] = _control_confirmations
