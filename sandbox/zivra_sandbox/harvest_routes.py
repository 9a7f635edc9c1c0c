"""Claim Money ("switch/harvest"): remittances of partner networks waiting
to be collected, their look-up, the claim into an own account with its
receipt, and the history of claims.

Money is credited to the signed-in customer's accounts (payment_routes).
Texts follow "lang" (English or Arabic)."""

import copy
import datetime
import threading

from . import payment_routes, server, state as state_module
from .accounts_routes import pdf_bytes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

# The last is the agents' own network: opened from the agent page, its card
# shows the agent tools beside it.
OPTIONS = [{"id": 1, "name": "Al-Noor Express"}, {"id": 2, "name": "Saba Transfer"}, {"id": 1000000, "name": "Agent network"}]

# Remittances of the partner networks waiting for their receiver, by number.
WAITING = {
    "880011223344": {"serviceCode": 1, "amount": 25000.0, "currency": "YER", "sender_name": "Saleh Ahmed Qasem",
                     "senderPhone": "733111222", "receiver_name": "Salem Nasser", "date": "2026-12-14T10:05:00"},
    "880011223355": {"serviceCode": 2, "amount": 150.0, "currency": "USD", "sender_name": "Nabil Omar",
                     "senderPhone": "733444555", "receiver_name": "Salem Nasser", "date": "2026-12-15T14:20:00"},
    # In pounds: no demo account holds them and none may open them.
    "880011223366": {"serviceCode": 1, "amount": 200.0, "currency": "GBP", "sender_name": "Huda Saeed",
                     "senderPhone": "733777888", "receiver_name": "Salem Nasser", "date": "2026-12-16T09:40:00"},
}

_lock = threading.Lock()
_counter = [0]
_found = {}    # claim id -> the looked-up remittance and its caller
_claims = []   # claims made, newest first
_waiting = {}


def _say(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _user(request):
    return request.customer["username"]


def _name_of(code):
    return next((o["name"] for o in OPTIONS if o["id"] == code), "")


def _seed():
    return [{"id": 501, "user": "demo", "serviceCode": 1, "name": "Al-Noor Express", "trackingCode": "880011220001",
             "amount": {"amount": 12000.0, "currency": "YER"}, "senderPhone": "733000111", "sender_name": "Ali Hassan",
             "receiver_name": "Salem Nasser", "referenceId": "HVR000501", "date": "2026-12-08T12:30:00",
             "creditAccountId": {"displayValue": "4020012345YERCUCI001", "value": "4020012345YERCUCI001"}}]


def _reset_claims():
    with _lock:
        _counter[0] = 0
        _found.clear()
        _claims[:] = _seed()
        _waiting.clear()
        _waiting.update(copy.deepcopy(WAITING))


_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    _reset_claims()


state_module.State.reset = _reset


def _public(claim):
    return {k: v for k, v in claim.items() if k != "user"}


@route("GET", digx("switch/harvest/create"), auth=SIGNED_IN)
def options(request):
    return Reply(200, copy.deepcopy(OPTIONS))


@route("POST", digx("switch/harvest"), auth=SIGNED_IN)
def find(request):
    body = request.json() or {}
    code = str(body.get("trackingCode") or "")
    with _lock:
        waiting = copy.deepcopy(_waiting.get(code))
    if waiting is None or body.get("serviceCode") != waiting["serviceCode"]:
        return problem(404, "DIGX_HARVEST_NOT_FOUND", _say(request, "No remittance with this number at this service",
                                                           "\u0644\u0627 \u062a\u0648\u062c\u062f \u062d\u0648\u0627\u0644\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645 \u0644\u062f\u0649 \u0647\u0630\u0647 \u0627\u0644\u062e\u062f\u0645\u0629"))
    with _lock:
        _counter[0] += 1
        claim_id = 700 + _counter[0]
        _found[claim_id] = {"user": _user(request), "trackingCode": code, "branchId": body.get("branchId") or ""}
    return ok({"harvest": {"id": claim_id, "serviceCode": waiting["serviceCode"], "trackingCode": code,
                           "amount": {"amount": waiting["amount"], "currency": waiting["currency"]},
                           "senderPhone": waiting["senderPhone"], "sender_name": waiting["sender_name"],
                           "receiver_name": waiting["receiver_name"], "date": waiting["date"],
                           "name": _name_of(waiting["serviceCode"])}})


@pattern_route("PUT", r"/digx/v1/switch/harvest/([^/]+)", auth=SIGNED_IN)
def claim(request, claim_id):
    body = request.json() or {}
    credit = payment_routes._value(body.get("creditAccountId"))
    try:
        key = int(claim_id)
    except ValueError:
        key = None
    with _lock:
        pending = _found.get(key)
        waiting = _waiting.get(pending["trackingCode"]) if pending and pending["user"] == _user(request) else None
    if waiting is None:
        return problem(404, "DIGX_HARVEST_NOT_FOUND", _say(request, "This remittance was already claimed or not found",
                                                           "\u062a\u0645 \u0627\u0633\u062a\u0644\u0627\u0645 \u0647\u0630\u0647 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0623\u0648 \u0623\u0646\u0647\u0627 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
    account = payment_routes._find(_user(request), credit)
    if account is None or account.get("status") != "ACTIVE" or account["currencyCode"] != waiting["currency"]:
        return problem(400, "DIGX_HARVEST_ACCOUNT", _say(request, "The account cannot receive this remittance",
                                                         "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0644\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    with _lock:
        if _waiting.pop(pending["trackingCode"], None) is None:
            return problem(404, "DIGX_HARVEST_NOT_FOUND", "This remittance was already claimed or not found")
        _found.pop(key, None)
    payment_routes._credit_account(_user(request), credit, waiting["amount"])
    now = datetime.datetime.now().replace(microsecond=0).isoformat()
    record = {"id": key, "user": _user(request), "serviceCode": waiting["serviceCode"],
              "name": _name_of(waiting["serviceCode"]), "trackingCode": pending["trackingCode"],
              "amount": {"amount": waiting["amount"], "currency": waiting["currency"]},
              "senderPhone": waiting["senderPhone"], "sender_name": waiting["sender_name"],
              "receiver_name": waiting["receiver_name"], "referenceId": "HVR%06d" % key, "date": now,
              "branchId": pending["branchId"], "creditAccountId": {"displayValue": credit, "value": credit}}
    with _lock:
        _claims.insert(0, record)
    receipt = {"id": str(key), "title": _say(request, "Claim Money", "\u0627\u0633\u062a\u0644\u0627\u0645 \u062d\u0648\u0627\u0644\u0629"),
               "details": {"referenceId": record["referenceId"], "remittanceId": pending["trackingCode"],
                           "amount": record["amount"], "fee": {"amount": 0.0, "currency": waiting["currency"]},
                           "debitAccountId": {"displayValue": waiting["sender_name"], "value": ""}},
               "receiverNumber": credit, "receiverName": account.get("accountNickname") or "", "date": now}
    return ok({"receipt": receipt, "externalReferenceId": record["referenceId"]})


@route("GET", digx("switch/harvest"), auth=SIGNED_IN)
def history(request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "DIGX_PAGE", "The page is not valid")
    with _lock:
        mine = [_public(c) for c in _claims if c["user"] == _user(request)]
    return Reply(200, copy.deepcopy(mine[start:start + limit]))


@pattern_route("GET", r"/digx/v1/switch/harvest/receipt/([^/]+)", auth=SIGNED_IN)
def receipt(request, claim_id):
    with _lock:
        known = any(str(c["id"]) == claim_id and c["user"] == _user(request) for c in _claims)
    if not known:
        return problem(404, "DIGX_RECEIPT", _say(request, "No receipt for this claim",
                                                 "\u0644\u0627 \u064a\u0648\u062c\u062f \u0625\u064a\u0635\u0627\u0644 \u0644\u0647\u0630\u0627 \u0627\u0644\u0637\u0644\u0628"))
    return Reply(200, pdf_bytes(["Claim receipt %s" % claim_id]),
                 [("Content-Disposition", 'attachment; filename="claim_%s.pdf"' % claim_id)], "application/pdf")


def _control_claims(sandbox, query):
    with _lock:
        return 200, {"claims": copy.deepcopy(_claims)}


server.CONTROL_HOOKS["/control/remittances/claims"] = _control_claims
