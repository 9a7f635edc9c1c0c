"""Pictures that server-described forms show: a raster picture, a vector one,
one that answers slowly, one that is not a picture at all, and none (not
found). Each request's target unit header is kept for the tests to read."""

import struct
import threading
import zlib

from . import server
from .routes import NONE, Reply, pattern_route

_lock = threading.Lock()
_log = []

_SLOW_SECONDS = 1.5


def _png(width, height, colour):
    rows = bytearray()
    for _ in range(height):
        rows.append(0)
        rows.extend(bytes(colour) * width)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
            + chunk(b"IEND", b""))


_VECTOR = (b'<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">'
           b'<circle cx="20" cy="20" r="18" fill="#1565C0"/></svg>')


def _record(request, name):
    with _lock:
        _log.append({"name": name, "entity": request.header("X-Target-Entity") or ""})


@pattern_route("GET", r"/images/forms/([a-z_]{1,30})\.(png|svg)", auth=NONE, nonce=False)
def form_picture(request, name, kind):
    _record(request, name + "." + kind)
    if name == "not_a_picture":
        return Reply(200, "this is not a picture", content_type="image/png")
    if kind == "svg":
        return Reply(200, _VECTOR, content_type="image/svg+xml")
    if name == "slow":
        # Half the bytes at once, the rest after a pause: the loaded
        # fraction shows meanwhile.
        reply = Reply(200, _png(24, 16, (0x2E, 0x7D, 0x32)), content_type="image/png")
        reply.pause_after = (len(reply.body) // 2, _SLOW_SECONDS)
        return reply
    if name == "books":
        return Reply(200, _png(24, 16, (0x2E, 0x7D, 0x32)), content_type="image/png")
    return Reply(404, {"message": "no such picture"})


def _control_log(sandbox, query):
    with _lock:
        entries = list(_log)
        if query.get("clear"):
            _log.clear()
    return 200, {"requests": entries}


server.CONTROL_HOOKS["/control/pictures/log"] = _control_log


# The games' pictures of the bill catalogue, one colour per game.
_GAME_COLOURS = {"54": (0xF5, 0x9E, 0x0B), "55": (0x6D, 0x28, 0xD9), "56": (0xDC, 0x26, 0x26)}


@pattern_route("GET", r"/storage/games/([0-9]{1,6})\.png", auth=NONE, nonce=False)
def game_picture(request, code):
    _record(request, "game_" + code)
    colour = _GAME_COLOURS.get(code)
    if colour is None:
        return Reply(404, {"message": "no such picture"})
    return Reply(200, _png(48, 48, colour), content_type="image/png")
