"""Switches for the client's session and request-safety tests: a server
that opens an anonymous session without giving its cookie, one that gives
a small nonce stock (so that every request needs a refill), and where the
one-time code of a sign-in is asked."""

import threading

from . import server, session_routes
from .routes import Reply, digx, route

_lock = threading.Lock()
_flags = {"sessionsWithoutCookie": 0}


@route("POST", digx("session"))
def open_session(request):
    with _lock:
        withhold = _flags["sessionsWithoutCookie"] > 0
        if withhold:
            _flags["sessionsWithoutCookie"] -= 1
    if withhold:
        request.state.new_session()
        return Reply(201, {})
    return session_routes.open_session(request)


def _control_sessions_without_cookie(sandbox, query):
    """The next N anonymous sessions are opened without a Set-Cookie."""
    with _lock:
        _flags["sessionsWithoutCookie"] = int(query.get("times", "1"))
    return 200, {}


server.CONTROL_HOOKS["/control/session/without-cookie"] = _control_sessions_without_cookie


def _control_nonce_stock(sandbox, query):
    """Every refill gives at most `size` nonces (0: as many as asked), until the reset."""
    try:
        size = max(0, int(query.get("size", "0")))
    except ValueError:
        return 400, {"error": "bad size"}
    with sandbox.state.lock:
        sandbox.state.nonce_limit = size
    return 200, {"size": size}


server.CONTROL_HOOKS["/control/nonce-stock"] = _control_nonce_stock


# A stand-in for the public endpoint of the connectivity probe, served with
# whichever certificate the sandbox was started with.
@route("HEAD", "/generate_204")
@route("GET", "/generate_204")
def generate_204(request):
    return Reply(204)


def _control_code_challenge(sandbox, query):
    """The form of the one-time-code sign-in (session_routes.CODE_FORMS), until the reset."""
    form = query.get("form", "me")
    if form not in session_routes.CODE_FORMS:
        return 400, {"error": "form is one of " + ", ".join(session_routes.CODE_FORMS)}
    with sandbox.state.lock:
        sandbox.state.code_form = form
    return 200, {"form": form}


server.CONTROL_HOOKS["/control/code-challenge"] = _control_code_challenge
