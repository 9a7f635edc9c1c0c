"""HTTPS on four loopback addresses, one route table, and a plain-HTTP
control server through which tests take servers down and read statistics."""

import json
import os
import socket
import sys
import ssl
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from . import routes, session_routes
from .routes import SESSION, SIGNED_IN, Reply, problem

# ZIVRA_SANDBOX_TIMING=1 prints one line per handshake and per request on
# stderr: the wall clock at its start (seconds since the epoch, to compare
# with a client's clock) and how long the work took.
TIMING = os.environ.get("ZIVRA_SANDBOX_TIMING") == "1"


def _timing(text):
    sys.stderr.write("sandbox-timing %.3f %s\n" % (time.time(), text))
    sys.stderr.flush()


def _session_id(cookie_header):
    for piece in (cookie_header or "").replace(",", ";").split(";"):
        name, _, value = piece.strip().partition("=")
        if name == "JSESSIONID" and value:
            return value
    return None


class Request:
    def __init__(self, handler, state, method, path, query, body):
        self.handler = handler
        self.state = state
        self.method = method
        self.path = path
        self.query = query
        self.body = body
        self.session_id = _session_id(self.header("cookie"))
        session = state.session(self.session_id) if self.session_id else None
        self.session = session
        self.customer = state.customers.get(session["customer"]) if session and session["customer"] else None
        self.extra_headers = []

    def header(self, name):
        return self.handler.headers.get(name)

    def text(self):
        return self.body.decode("utf-8", "replace")

    def json(self):
        try:
            value = json.loads(self.body or b"null")
        except ValueError:
            return None
        return value

    def form_or_json(self):
        value = self.json()
        if isinstance(value, dict):
            return value
        return {k: v[0] for k, v in urllib.parse.parse_qs(self.text()).items()}


def dispatch(state, handler, method, path, query, body, server_index):
    request = Request(handler, state, method, path, query, body)
    entry = routes.find(method, path)
    # The entry of the log; a service that refuses the request's form says why in it.
    request.log_entry = {"server": server_index, "method": method, "path": path,
                         "lang": handler.headers.get("lang") or "",
                         "nonce": bool(handler.headers.get("x-nonce")), "cookie": bool(handler.headers.get("cookie"))}
    state.record(request.log_entry)
    if entry is None:
        return problem(404, "DIGX_NOT_FOUND", "No such service")
    function, auth, needs_nonce = entry
    if auth in (SESSION, SIGNED_IN) and request.session is None:
        # The bank's own services renew a session from the credential.
        token_user = state.token_customer(handler.headers.get("token"))
        if auth == SIGNED_IN and token_user and "switch" in path:
            sid = state.new_session(token_user)
            request.session_id, request.session = sid, state.session(sid)
            request.customer = state.customers[token_user]
            request.extra_headers.append(("Set-Cookie", "JSESSIONID=%s; Path=/; Secure; HttpOnly" % sid))
        else:
            return problem(401, "DIGX_SESSION_EXPIRED", "The session has expired")
    if auth == SIGNED_IN:
        if request.customer is None:
            return problem(401, "DIGX_SESSION_EXPIRED", "The session has expired")
        if (needs_nonce and not session_routes.answers_code_without_nonces(request, path)
                and not state.use_nonce(request.customer["username"], handler.headers.get("x-nonce"))):
            return problem(400, "DIGX_NONCE_INVALID", "The request nonce is not valid")
        if path != routes.digx("switch/me"):
            held = session_routes.pending_code_challenge(request)
            if held is not None:
                return held
    reply = function(request)
    reply.headers.extend(request.extra_headers)
    return reply


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def _handle(self):
        if not TIMING:
            return self._handle_request()
        started = time.perf_counter()
        self._handled = None
        self._handle_request()
        done = time.perf_counter()
        handled = self._handled if self._handled is not None else done
        _timing("%s %s connection=%d handler=%.1fms write=%.1fms"
                % (self.command, urllib.parse.urlsplit(self.path).path, id(self.connection) % 10000,
                   (handled - started) * 1000, (done - handled) * 1000))

    def _handle_request(self):
        if self.server.down:
            self.close_connection = True
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        url = urllib.parse.urlsplit(self.path)
        query = {k: v[0] for k, v in urllib.parse.parse_qs(url.query, keep_blank_values=True).items()}
        from . import fault_switch
        fault = fault_switch.take(self.command, url.path)
        mode = fault["mode"] if fault else None
        if mode in ("503-before-commit", "refuse-before-commit"):
            self.server.state.record({"server": self.server.index, "method": self.command, "path": url.path,
                                      "nonce": bool(self.headers.get("x-nonce")),
                                      "cookie": bool(self.headers.get("cookie")), "fault": mode})
            if mode == "503-before-commit":
                reply = problem(503, "SANDBOX_UNAVAILABLE", "The service is unavailable")
            else:
                reply = problem(400, "SANDBOX_REFUSED", "The bank refused this request")
        else:
            try:
                reply = dispatch(self.server.state, self, self.command, url.path, query, body, self.server.index)
            except Exception as error:  # a broken handler must not kill the server
                reply = problem(500, "SANDBOX_ERROR", "Internal error: %s" % type(error).__name__)
        if getattr(reply, "drop", False):
            # A fault armed by a test: the connection ends without a reply.
            self.close_connection = True
            return
        if mode == "down-after-commit":
            # The work is done, then the whole server goes away: its address
            # refuses connections before this one closes without a reply.
            self.close_connection = True
            fault_switch.take_down(self.server.index)
            return
        if mode == "drop-after-commit":
            # The work is done; the reply never leaves.
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if mode == "500-after-commit":
            reply = problem(500, "SANDBOX_ERROR", "Internal error")
        if mode == "503-after-commit":
            reply = problem(503, "SANDBOX_UNAVAILABLE", "The service is unavailable")
        if mode == "delay":
            time.sleep(fault["seconds"])
            try:
                self._write(reply)
            except OSError:
                # The client stopped waiting and went away.
                self.close_connection = True
            return
        self._write(reply)

    def _write(self, reply):
        if TIMING:
            self._handled = time.perf_counter()
        self.send_response(reply.status)
        for name, value in reply.headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(reply.body)))
        self.end_headers()
        if self.command != "HEAD":
            # A reply may come in two parts with a pause between (a slow
            # download whose progress the client shows).
            split, pause = getattr(reply, "pause_after", (0, 0))
            if 0 < split < len(reply.body):
                self.wfile.write(reply.body[:split])
                self.wfile.flush()
                time.sleep(pause)
                self.wfile.write(reply.body[split:])
            else:
                self.wfile.write(reply.body)

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _handle


class TlsServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, state, context, index, verbose=False):
        self.state = state
        self.context = context
        self.index = index
        self.verbose = verbose
        self.down = False
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(address, Handler)

    def finish_request(self, request, client_address):
        # The handshake runs in the connection's own thread, so a silent
        # client never blocks the others.
        try:
            request.settimeout(30)
            started = time.perf_counter()
            tls = self.context.wrap_socket(request, server_side=True)
            if TIMING:
                _timing("handshake server=%d connection=%d %.1fms"
                        % (self.index, id(tls) % 10000, (time.perf_counter() - started) * 1000))
        except (ssl.SSLError, OSError):
            return
        with self.connections_lock:
            self.connections.add(tls)
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            with self.connections_lock:
                self.connections.discard(tls)

    def drop_connections(self):
        with self.connections_lock:
            for connection in list(self.connections):
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class Sandbox:
    """The four servers on one port, and the control server."""

    def __init__(self, state, addresses, port, cert, key, verbose=False):
        self.state = state
        self.addresses = addresses
        self.port = port
        self.verbose = verbose
        self.context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        self.context.load_cert_chain(cert, key)
        self.servers = [None] * len(addresses)
        self.lock = threading.Lock()

    def start_server(self, index):
        with self.lock:
            if self.servers[index] is not None:
                return
            server = TlsServer((self.addresses[index], self.port), self.state, self.context, index, self.verbose)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            self.servers[index] = server

    def stop_server(self, index):
        with self.lock:
            server = self.servers[index]
            self.servers[index] = None
        if server is not None:
            server.down = True
            server.shutdown()
            server.server_close()
            server.drop_connections()

    def start(self):
        if self.port == 0:
            self.port = _common_free_port(self.addresses)
        for index in range(len(self.addresses)):
            self.start_server(index)


def _common_free_port(addresses):
    for _ in range(50):
        probe = socket.socket()
        probe.bind((addresses[0], 0))
        port = probe.getsockname()[1]
        probe.close()
        try:
            for address in addresses:
                s = socket.socket()
                s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                s.bind((address, port))
                s.close()
            return port
        except OSError:
            continue
    raise RuntimeError("no port free on every address")


# Control paths that feature modules add: path -> function(sandbox, query)
# returning (status, body).
CONTROL_HOOKS = {}


class ControlHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def _reply(self, status, body):
        data = json.dumps(body).encode() if body is not None else b""
        self.send_response(status)
        if data:
            self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        sandbox = self.server.sandbox
        try:
            index = int(query.get("server", "0"))
        except ValueError:
            index = -1
        if url.path == "/generate_204":
            return self._reply(204, None)
        if url.path in ("/control/down", "/control/up"):
            if not 0 <= index < len(sandbox.addresses):
                return self._reply(400, {"error": "bad server"})
            (sandbox.stop_server if url.path.endswith("down") else sandbox.start_server)(index)
            return self._reply(200, {"server": index, "up": url.path.endswith("up")})
        if url.path == "/control/expire-sessions":
            sandbox.state.expire_sessions()
            return self._reply(200, {})
        if url.path == "/control/revoke-tokens":
            sandbox.state.expire_sessions()
            sandbox.state.revoke_tokens()
            return self._reply(200, {})
        if url.path == "/control/reset":
            from . import fault_switch
            fault_switch.clear()
            sandbox.state.reset()
            for i in range(len(sandbox.addresses)):
                sandbox.start_server(i)
            return self._reply(200, {})
        if url.path == "/control/stats":
            return self._reply(200, sandbox.state.stats())
        if url.path in CONTROL_HOOKS:
            return self._reply(*CONTROL_HOOKS[url.path](sandbox, query))
        return self._reply(404, {"error": "unknown"})

    do_GET = do_POST = do_HEAD = _handle


def start_control(sandbox, port):
    server = ThreadingHTTPServer(("127.0.0.1", port), ControlHandler)
    server.daemon_threads = True
    server.sandbox = sandbox
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
