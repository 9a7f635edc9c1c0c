"""POST /digx/batch: a multipart/mixed body whose boundary travels in the
"boundary" header, one inner request per part, each with its own nonce."""

import json

from . import server as dispatcher
from .routes import SIGNED_IN, Reply, ok, problem, route


class _PartHeaders:
    def __init__(self, outer, own):
        self._outer = outer
        self._own = {k.lower(): v for k, v in own.items()}

    def get(self, name, default=None):
        name = name.lower()
        if name in self._own:
            return self._own[name]
        if name == "x-nonce":
            return default
        return self._outer.get(name, default)


class _PartHandler:
    def __init__(self, outer, own):
        self.headers = _PartHeaders(outer.headers, own)


def split_parts(body, boundary):
    """(headers, content) of each part; None when the body is malformed."""
    delimiter = b"--" + boundary.encode()
    if not body.startswith(delimiter):
        return None
    parts = []
    for chunk in body.split(delimiter)[1:]:
        if chunk.startswith(b"--"):
            break
        chunk = chunk[2:] if chunk.startswith(b"\r\n") else chunk
        head, sep, content = chunk.partition(b"\r\n\r\n")
        if not sep:
            return None
        if content.endswith(b"\r\n"):
            content = content[:-2]
        headers = {}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            name, _, value = line.partition(":")
            headers[name.strip()] = value.strip()
        parts.append((headers, content))
    return parts


@route("POST", "/digx/batch", auth=SIGNED_IN)
def batch(request):
    boundary = request.header("boundary")
    parts = split_parts(request.body, boundary) if boundary else None
    if not parts:
        return problem(400, "DIGX_BATCH_FORMAT", "The batch request is malformed")
    results = []
    for index, (headers, content) in enumerate(parts):
        line, _, rest = content.partition(b"\r\n")
        pieces = line.decode("utf-8", "replace").split(" ")
        sequence = headers.get("Content-Id", str(index + 1))
        if len(pieces) != 3 or not pieces[2].startswith("HTTP/"):
            results.append({"sequenceId": sequence, "status": 400, "responseText": json.dumps(
                {"message": {"code": "DIGX_BATCH_PART", "title": "Malformed part", "type": "ERROR"}})})
            continue
        method, target = pieces[0], pieces[1]
        inner_body = rest[2:] if rest.startswith(b"\r\n") else rest
        path, _, query_text = target.partition("?")
        query = dict(p.partition("=")[::2] for p in query_text.split("&") if p)
        reply = dispatcher.dispatch(request.state, _PartHandler(request.handler, headers), method,
                                    "/digx/v1" + path, query, inner_body, request.handler.server.index)
        results.append({"sequenceId": sequence, "status": reply.status,
                        "responseText": reply.body.decode("utf-8", "replace")})
    return ok({"batchDetailResponseDTOList": results})
