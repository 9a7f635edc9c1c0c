"""The home dashboard: the home reply (with its cache signature), the
"View More..", agent and pay-later pages, the demand-deposit accounts and
their latest transactions. The demo customers' home data lives in
data/home.json; the visitor (no credential) gets the visitor home."""

import copy
import json
import os
import struct
import threading
import zlib

from . import server, state as state_module
from .routes import NONE, SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "data", "home.json"), encoding="utf-8") as _f:
    DATA = json.load(_f)

# A home that names another's services shows the same tiles (the same list,
# so tiles added to that home at start show here too).
for _home in DATA["homes"].values():
    if "servicesOf" in _home:
        _home["reply"]["services"] = DATA["homes"][_home.pop("servicesOf")]["reply"]["services"]

_lock = threading.Lock()
_flags = {"failAccounts": 0, "malformed": []}   # malformed: the next home replies' kinds
_home_log = []   # one entry per home request: the signature sent, what was left out
_signatures = {name: home.get("signature", "") for name, home in DATA["homes"].items()}


# --- customers of the home only ----------------------------------------------
# A guest and an all-dormant customer sign in like the others.
_plain_reset = state_module.State.reset


def _reset_with_home_customers(self):
    _plain_reset(self)
    with self.lock:
        for customer in DATA.get("customers", []):
            self.customers[customer["username"]] = copy.deepcopy(customer)
    with _lock:
        _flags["failAccounts"] = 0
        _flags["malformed"] = []
        _home_log.clear()
        for name, signature in _signatures.items():
            DATA["homes"][name]["signature"] = signature


state_module.State.reset = _reset_with_home_customers


def _home_of(username):
    return DATA["homes"].get(username) if username else None


def _signature(home):
    return home.get("signature", "")


def _caller(request):
    """The signed-in customer's name, by the home's credential or the session."""
    name = request.state.token_customer(request.header("token"))
    if name is None and request.customer is not None:
        name = request.customer["username"]
    return name


def _transactions(home, account, count):
    rows = home.get("transactions", {}).get(account, [])
    return rows[:count] if count > 0 else rows


# Replies a broken server could give: not JSON, JSON that is not an object,
# and an object whose fields have the wrong types.
_MALFORMED = {
    "text": lambda: Reply(200, "<html>gateway</html>", content_type="text/html"),
    "truncated": lambda: Reply(200, '{"status": {"result": "SUCCESSFUL"}, "accounts": ['),
    "list": lambda: Reply(200, [1, 2, 3]),
    "types": lambda: Reply(200, {"status": "ok", "accounts": "none", "services": {"a": 1},
                                 "config": [], "userProfile": 7, "exchangeRates": "x", "story": []}),
}


@route("GET", digx("switch/home"), auth=NONE)
def home(request):
    with _lock:
        broken = _flags["malformed"].pop(0) if _flags["malformed"] else None
    if broken:
        return _MALFORMED[broken]()
    name = _caller(request)
    data = _home_of(name)
    visitor = data is None
    if visitor:
        data = DATA["visitor"]
    reply = copy.deepcopy(data["reply"])
    signature = _signature(data)
    sent = request.query.get("cacheSignature")
    omitted = bool(signature) and sent == signature
    if omitted:
        reply.pop("services", None)
    reply.setdefault("config", {})["cacheSignature"] = signature
    # The home's profile replaces the one of the sign-in: it carries the
    # same card applicant's data, which the card forms start from.
    customer = request.state.customers.get(name) if not visitor else None
    if customer and customer.get("cardInfo") and isinstance(reply.get("userProfile"), dict):
        reply["userProfile"]["cardInfo"] = copy.deepcopy(customer["cardInfo"])
    account = request.query.get("account")
    if account and not visitor:
        reply["items"] = _transactions(data, account, 6)
    with _lock:
        _home_log.append({"customer": name or "", "cacheSignature": sent, "servicesOmitted": omitted,
                          "account": account or "", "v": request.query.get("v") or "",
                          "avhs": request.header("avhs") or "", "avnus": request.header("avnus") or ""})
    return ok(reply)


@pattern_route("GET", r"/digx/v1/switch/subHome/([^/]+)", auth=NONE)
def sub_home(request, page_id):
    page = DATA["subHomes"].get(page_id)
    if page is None:
        return problem(404, "DIGX_NOT_FOUND", "No such page")
    reply = copy.deepcopy(page)
    reply["more"] = request.query.get("more", "")
    return ok(reply)


@route("GET", digx("accounts/demandDeposit"), auth=SIGNED_IN)
def demand_deposit(request):
    with _lock:
        failing = _flags["failAccounts"] > 0
        if failing:
            _flags["failAccounts"] -= 1
    if failing:
        return problem(500, "DIGX_ACCOUNTS_DOWN", "The accounts service is not available now")
    data = _home_of(request.customer["username"]) or {}
    return ok({"accounts": copy.deepcopy(data.get("reply", {}).get("accounts", []))})


@pattern_route("GET", r"/digx/v1/accounts/demandDeposit/([^/]+)/transactions", auth=SIGNED_IN)
def account_transactions(request, account):
    data = _home_of(request.customer["username"]) or {}
    if not any(a["id"]["value"] == account for a in data.get("reply", {}).get("accounts", [])):
        return problem(404, "DIGX_ACCOUNT_UNKNOWN", "The account is not known")
    count = 0
    if request.query.get("searchBy") == "LNT":
        try:
            count = int(request.query.get("noOfTransactions") or 0)
        except ValueError:
            count = 0
    return ok({"items": _transactions(data, account, count)})


# --- pictures ----------------------------------------------------------------
# Story slides are drawn here (no picture files in the tree): a diagonal
# blend between two colours with a light disc, one pair per name.
_SLIDE_COLOURS = [((0x0D, 0x47, 0xA1), (0x42, 0xA5, 0xF5)), ((0x1B, 0x5E, 0x20), (0x9C, 0xCC, 0x65)),
                  ((0xB7, 0x1C, 0x1C), (0xFF, 0x8A, 0x65)), ((0x4A, 0x14, 0x8C), (0xBA, 0x68, 0xC8))]
_pictures = {}


def _png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 6))
            + chunk(b"IEND", b""))


def _slide_picture(name):
    with _lock:
        cached = _pictures.get(name)
    if cached is not None:
        return cached
    first, second = _SLIDE_COLOURS[zlib.crc32(name.encode("utf-8")) % len(_SLIDE_COLOURS)]
    size = 240

    def pixel(x, y):
        t = (x + y) / (2.0 * (size - 1))
        colour = [int(a + (b - a) * t) for a, b in zip(first, second)]
        if (x - size * 0.5) ** 2 + (y - size * 0.42) ** 2 < (size * 0.22) ** 2:
            colour = [min(255, c + 70) for c in colour]
        return colour
    data = _png(size, size, pixel)
    with _lock:
        _pictures[name] = data
    return data


@pattern_route("GET", r"/images/stories/([A-Za-z0-9_-]{1,40})\.png", auth=NONE, nonce=False)
def story_picture(request, name):
    return Reply(200, _slide_picture(name), content_type="image/png")


# --- control -----------------------------------------------------------------
def _control_home_log(sandbox, query):
    with _lock:
        return 200, {"requests": list(_home_log)}


def _control_fail_accounts(sandbox, query):
    with _lock:
        _flags["failAccounts"] = int(query.get("times", "1"))
    return 200, {}


def _control_malformed(sandbox, query):
    """The next home replies are broken, one per kind listed ("text,types")."""
    kinds = [k for k in query.get("kinds", "").split(",") if k]
    if any(k not in _MALFORMED for k in kinds):
        return 400, {"error": "unknown kind", "kinds": sorted(_MALFORMED)}
    with _lock:
        _flags["malformed"] = kinds
    return 200, {"kinds": kinds}


def _control_new_signature(sandbox, query):
    """The bank changed the sections: the next home request sends them again."""
    with _lock:
        home = _home_of(query.get("customer", "demo"))
        if home is None:
            return 400, {"error": "unknown customer"}
        home["signature"] = home.get("signature", "") + "+"
    return 200, {"signature": home["signature"]}


server.CONTROL_HOOKS["/control/home/log"] = _control_home_log
server.CONTROL_HOOKS["/control/home/fail-accounts"] = _control_fail_accounts
server.CONTROL_HOOKS["/control/home/new-signature"] = _control_new_signature
server.CONTROL_HOOKS["/control/home/malformed"] = _control_malformed
