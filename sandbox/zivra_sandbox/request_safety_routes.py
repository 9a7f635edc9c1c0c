"""Switches for the client's request-safety tests: a server that opens an
anonymous session without giving its cookie."""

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


# A stand-in for the public endpoint of the connectivity probe, served with
# whichever certificate the sandbox was started with.
@route("HEAD", "/generate_204")
@route("GET", "/generate_204")
def generate_204(request):
    return Reply(204)
