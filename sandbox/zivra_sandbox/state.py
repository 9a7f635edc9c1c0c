"""What the sandbox remembers: demo customers, sessions, issued nonces and
tokens. Shared by the request threads, so every change holds the lock."""

import base64
import hashlib
import hmac
import json
import secrets
import threading


class State:
    def __init__(self, data_file):
        with open(data_file, encoding="utf-8") as f:
            self.data = json.load(f)
        self.customers = {c["username"]: c for c in self.data["customers"]}
        self.lock = threading.Lock()
        self._secret = secrets.token_bytes(32)
        self.reset()

    def reset(self):
        with self.lock:
            self.sessions = {}          # session id -> {"customer": name or None}
            self.nonces = {}            # customer name -> set of issued, unused nonces
            self.tokens = {}            # token -> customer name
            self.held_tokens = {}       # token -> session id whose one-time code is still due
            self.challenges = {}        # session id -> {"referenceNo", "otp"}
            self.log = []               # one entry per request, no secret values
            self.nonce_rejections = 0
            self.nonce_limit = 0        # nonces a refill gives at most; 0: as many as asked
            self.code_form = "me"       # where a one-time code is asked and how its answer is taken

    # --- sessions ---------------------------------------------------------
    def new_session(self, customer=None):
        sid = secrets.token_hex(16)
        with self.lock:
            self.sessions[sid] = {"customer": customer}
        return sid

    def session(self, sid):
        with self.lock:
            return self.sessions.get(sid)

    def end_session(self, sid):
        with self.lock:
            self.sessions.pop(sid, None)
            self.challenges.pop(sid, None)

    def expire_sessions(self):
        with self.lock:
            self.sessions.clear()

    # --- credentials ------------------------------------------------------
    def check_password(self, username, password):
        customer = self.customers.get(username or "")
        if customer is None or password is None:
            return None
        if not hmac.compare_digest(customer["password"].encode(), str(password).encode()):
            return None
        return customer

    def issue_token(self, username):
        payload = base64.urlsafe_b64encode(json.dumps({"sub": username, "n": secrets.token_hex(8)}).encode()).rstrip(b"=")
        signature = hmac.new(self._secret, payload, hashlib.sha256).hexdigest()
        token = "sbx." + payload.decode() + "." + signature
        with self.lock:
            self.tokens[token] = username
        return token

    def token_customer(self, token):
        with self.lock:
            if (token or "") in self.held_tokens:
                return None
            return self.tokens.get(token or "")

    def hold_token(self, token, sid):
        """The token renews nothing until its session has answered its code."""
        with self.lock:
            self.held_tokens[token] = sid

    def release_tokens(self, sid):
        with self.lock:
            for token in [t for t, s in self.held_tokens.items() if s == sid]:
                del self.held_tokens[token]

    def revoke_tokens(self):
        with self.lock:
            self.tokens.clear()

    # --- nonces -----------------------------------------------------------
    def issue_nonces(self, username, count):
        with self.lock:
            if self.nonce_limit:
                count = min(count, self.nonce_limit)
        fresh = [secrets.token_urlsafe(12) for _ in range(count)]
        with self.lock:
            self.nonces.setdefault(username, set()).update(fresh)
        return fresh

    def use_nonce(self, username, nonce):
        """True when the nonce was issued to this customer and not used yet."""
        with self.lock:
            issued = self.nonces.get(username, set())
            if nonce and nonce in issued:
                issued.discard(nonce)
                return True
            self.nonce_rejections += 1
            return False

    def record(self, entry):
        with self.lock:
            self.log.append(entry)

    def stats(self):
        with self.lock:
            return {"nonceRejections": self.nonce_rejections, "requests": list(self.log)}
