"""The route table. A feature adds an endpoint with one decorated function:

    @route("GET", digx("switch/accounts"), auth=SIGNED_IN)
    def accounts(request):
        return ok({"accounts": request.customer["accounts"]})

`auth` says what the server checks before the handler runs: NONE, SESSION
(a known session cookie) or SIGNED_IN (a signed-in session, and a nonce it
issued that was not used before).
"""

import json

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


def find(method, path):
    return _ROUTES.get((method.upper(), path))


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
