"""The route table. A feature adds an endpoint with one decorated function:

    @route("GET", digx("switch/accounts"), auth=SIGNED_IN)
    def accounts(request):
        return ok({"accounts": request.customer["accounts"]})

`auth` says what the server checks before the handler runs: NONE, SESSION
(a known session cookie) or SIGNED_IN (a signed-in session, and a nonce it
issued that was not used before).
"""

import json
import re
import urllib.parse

NONE = "none"
SESSION = "session"
SIGNED_IN = "signed-in"

_ROUTES = {}


def digx(path):
    """The full path of a service path under the versioned API."""
    return "/digx/v1/" + path.lstrip("/")


def route(method, path, auth=NONE, nonce=True):
    def register(handler):
        _ROUTES[(method.upper(), path)] = (handler, auth, nonce)
        return handler
    return register


# Services that carry an identifier in their path are matched by a pattern
# when no whole path fits; the groups become the handler's arguments.
_PATTERNS = []


def pattern_route(method, regex, auth=NONE, nonce=True):
    compiled = re.compile("^" + regex + "$")

    def register(handler):
        _PATTERNS.append((method.upper(), compiled, handler, auth, nonce))
        return handler
    return register


def find(method, path):
    entry = _ROUTES.get((method.upper(), path))
    if entry is not None:
        return entry
    for m, compiled, handler, auth, nonce in _PATTERNS:
        match = compiled.match(path)
        if m == method.upper() and match:
            groups = [urllib.parse.unquote(g) for g in match.groups()]
            return (lambda request, h=handler, g=groups: h(request, *g)), auth, nonce
    return None


class Reply:
    def __init__(self, status=200, body=b"", headers=None, content_type="application/json"):
        self.status = status
        if isinstance(body, (dict, list)):
            body = json.dumps(body, ensure_ascii=False).encode("utf-8")
        elif isinstance(body, str):
            body = body.encode("utf-8")
        self.body = body
        self.headers = list(headers or [])
        if content_type and body:
            self.headers.append(("Content-Type", content_type))


def success_status():
    return {"result": "SUCCESSFUL", "contextID": "", "referenceNumber": "",
            "message": {"code": "0", "title": "", "type": "INFO"}}


def ok(payload=None, headers=None):
    body = {"status": success_status()}
    body.update(payload or {})
    return Reply(200, body, headers)


def problem(status, code, title, kind="ERROR", headers=None):
    return Reply(status, {"message": {"code": code, "title": title, "detail": title, "type": kind}}, headers)
