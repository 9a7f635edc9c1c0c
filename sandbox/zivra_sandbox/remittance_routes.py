"""Remittances of the partner networks: Davel ("switch/pass": the note before
a send, send with its read-back and confirmation, the history, query,
cancel with refund, receive look-up and receive).

Money moves on the signed-in customer's accounts (payment_routes). A sent
remittance can be collected by any customer who knows its number and
amount; one sent by a customer outside the bank waits for the second
customer. Texts follow "lang" (English or Arabic)."""

import copy
import datetime
import json
import threading

from . import payment_routes, server, state as state_module
from .accounts_routes import pdf_bytes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

NOT_FOUND = "DIGX_SWITCH_DAVEL_NOT_FOUND_001"
DAVEL_FEES = {"YER": 250.0, "USD": 2.0, "SAR": 5.0}

# A remittance sent to the second customer by a customer of another bank:
# she collects it with its number and amount.
WAITING_DAVEL = {
    "tracking_code": "731500246810", "amount": 5000.0, "currency": "YER",
    "sender_name": "Khaled Mohammed Saleh", "sender_account": "4020123456YERCUCI001",
    "receiver_phone": "771234560", "date": "2026-12-10T09:30:00",
}

_lock = threading.Lock()
_counter = [0]
_pending = {}      # payment id -> a prepared send
_remittances = []  # every Davel remittance of this run, newest first
_waiting = {}      # tracking code -> a remittance no customer of the sandbox sent


def _now():
    return datetime.datetime.now().replace(microsecond=0).isoformat()


def _next():
    with _lock:
        _counter[0] += 1
        return _counter[0]


def _say(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _user(request):
    return request.customer["username"]


def _id(number):
    return {"displayValue": number, "value": number}


def _money(amount, currency):
    return {"amount": amount, "currency": currency}


def _transaction(kind, record, **extra):
    tx = {"pass_id": _next(), "type": kind, "tracking_code": record["tracking_code"],
          "amount": _money(record["amount"], record["currency"]),
          "fee": _money(record["fee"] if kind == "payment" else 0.0, record["currency"]),
          "account_id": _id(record["account"]), "receiver_phone": record.get("receiver_phone", ""),
          "referenceId": "DVR%06d" % _counter[0], "date": _now()}
    tx.update(extra)
    return tx


def _seed():
    """The demo customer's earlier remittances: one waiting, one collected, one received."""
    sent = {"pass_id": 9001, "user": "demo", "type": "payment", "tracking_code": "731500112233",
            "amount": 20000.0, "currency": "YER", "fee": 250.0, "account": "4020012345YERCUCI001",
            "receiver_phone": "777111222", "remarks": "Rent", "date": "2026-12-05T11:20:00", "received": 1}
    sent["transactions"] = [dict(_transaction("payment", sent), pass_id=9002, referenceId="DVR900002",
                                 date=sent["date"])]
    got = {"pass_id": 9003, "user": "demo", "type": "claim", "tracking_code": "731500445566",
           "amount": 7500.0, "currency": "YER", "fee": 0.0, "account": "4020012345YERCUCI001",
           "remarks": "", "date": "2026-12-05T16:45:00", "received": 1}
    got["transactions"] = [dict(_transaction("claim", got), pass_id=9004, referenceId="DVR900004", date=got["date"],
                                sender_name="Fatima Ahmed Ali", sender_account="3010555555YERCUCI001")]
    waiting = {"pass_id": 9005, "user": "demo", "type": "payment", "tracking_code": "731500778899",
               "amount": 3000.0, "currency": "YER", "fee": 250.0, "account": "4020012345YERCUCI001",
               "receiver_phone": "770555666", "remarks": "", "date": "2026-12-12T09:10:00", "received": 0}
    waiting["transactions"] = [dict(_transaction("payment", waiting), pass_id=9006, referenceId="DVR900006",
                                    date=waiting["date"])]
    return [waiting, sent, got]


def _reset_remittances():
    with _lock:
        _counter[0] = 0
        _pending.clear()
        _remittances[:] = []
        _waiting.clear()
        _waiting[WAITING_DAVEL["tracking_code"]] = dict(WAITING_DAVEL)
    seeded = _seed()
    with _lock:
        _remittances.extend(seeded)


_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    _reset_remittances()


state_module.State.reset = _reset


def _entry(record):
    """A remittance as the history lists it."""
    out = {"pass_id": record["pass_id"], "type": record["type"], "tracking_code": record["tracking_code"],
           "amount": _money(record["amount"], record["currency"]), "fee": _money(record["fee"], record["currency"]),
           "account_id": _id(record["account"]), "receiver_phone": record.get("receiver_phone", ""),
           "remarks": record.get("remarks", ""), "date": record["date"], "received": record.get("received", 0),
           "transactions": copy.deepcopy(record["transactions"])}
    return out


# --- send --------------------------------------------------------------------
@route("GET", digx("switch/pass/send/create"), auth=SIGNED_IN)
def before_send(request):
    return ok({"data": {"beforeInitMessage": _say(
        request, "The receiver collects the money with the remittance number sent to his phone.",
        "\u064a\u0633\u062a\u0644\u0645 \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u0627\u0644\u0645\u0628\u0644\u063a \u0628\u0631\u0642\u0645 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0627\u0644\u0645\u0631\u0633\u0644 \u0625\u0644\u0649 \u0647\u0627\u062a\u0641\u0647.")}})


def _davel_account(request, number):
    account = payment_routes._find(_user(request), number)
    if account is None or account.get("status") != "ACTIVE":
        return None
    services = account.get("availableServices") or []
    return account if ("dvl" in services or "dv" in services) else None


@route("POST", digx("switch/pass/send"), auth=SIGNED_IN)
def send(request):
    body = request.json() or {}
    debit = payment_routes._value(body.get("debitAccountId"))
    # The remittance names its account twice; both must agree.
    if debit != payment_routes._value(body.get("accountId")):
        return problem(400, "DIGX_SWITCH_DAVEL_ACCOUNT", _say(request, "The account of the remittance is not valid",
                                                              "\u062d\u0633\u0627\u0628 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    account = _davel_account(request, debit)
    amount, currency = payment_routes._amount(body.get("amount"))
    phone = body.get("receiverPhone") or ""
    if account is None:
        return problem(400, "DIGX_SWITCH_DAVEL_ACCOUNT", _say(request, "The account of the remittance is not valid",
                                                              "\u062d\u0633\u0627\u0628 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    if amount is None or amount <= 0 or currency != account["currencyCode"] or not str(phone).isdigit():
        return problem(400, "DIGX_SWITCH_DAVEL_AMOUNT", _say(request, "The remittance is not valid",
                                                             "\u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    fee = DAVEL_FEES.get(currency, 0.0)
    if amount + fee > account["availableBalance"]["amount"]:
        return problem(400, "DIGX_PY_0131", _say(request, "Insufficient balance",
                                                 "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    number = _next()
    payment_id = "DV%06d" % number
    with _lock:
        _pending[payment_id] = {"pass_id": number, "user": _user(request), "account": debit, "amount": amount,
                                "currency": currency, "fee": fee, "receiver_phone": phone,
                                "remarks": body.get("remarks") or "", "confirmed": False}
    return ok({"paymentId": payment_id})


def _pending_of(request, payment_id=None, pass_id=None):
    with _lock:
        for key, pending in _pending.items():
            if pending["user"] != _user(request):
                continue
            if key == payment_id or str(pending["pass_id"]) == str(pass_id):
                return key, pending
    return None, None


@pattern_route("GET", r"/digx/v1/switch/pass/send/([^/]+)", auth=SIGNED_IN)
def send_read(request, payment_id):
    _key, pending = _pending_of(request, payment_id=payment_id)
    if pending is None:
        return problem(404, NOT_FOUND, _say(request, "No such remittance", "\u0644\u0627 \u062a\u0648\u062c\u062f \u062d\u0648\u0627\u0644\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
    return ok({"data": {"pass_id": pending["pass_id"], "receiver_phone": pending["receiver_phone"],
                        "amount": _money(pending["amount"], pending["currency"]),
                        "fee": _money(pending["fee"], pending["currency"]),
                        "account_id": _id(pending["account"]), "remarks": pending["remarks"]}})


@pattern_route("PATCH", r"/digx/v1/switch/pass/send/([^/]+)", auth=SIGNED_IN)
def send_confirm(request, pass_id):
    key, pending = _pending_of(request, pass_id=pass_id)
    if pending is None:
        return problem(404, NOT_FOUND, _say(request, "No such remittance", "\u0644\u0627 \u062a\u0648\u062c\u062f \u062d\u0648\u0627\u0644\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
    with _lock:
        if pending["confirmed"]:
            return problem(400, "DIGX_PY_CONFIRMED", _say(request, "This payment is already confirmed",
                                                          "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        pending["confirmed"] = True
    if not payment_routes.debit_account(pending["user"], pending["account"], pending["amount"] + pending["fee"]):
        with _lock:
            pending["confirmed"] = False
        return problem(400, "DIGX_PY_0131", _say(request, "Insufficient balance",
                                                 "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    record = {"pass_id": pending["pass_id"], "user": pending["user"], "type": "payment",
              "tracking_code": "7315%08d" % (pending["pass_id"] * 7919 % 100000000),
              "amount": pending["amount"], "currency": pending["currency"], "fee": pending["fee"],
              "account": pending["account"], "receiver_phone": pending["receiver_phone"],
              "remarks": pending["remarks"], "date": _now(), "received": 0}
    record["transactions"] = [_transaction("payment", record)]
    with _lock:
        _remittances.insert(0, record)
        _pending.pop(key, None)
    reply = ok({"externalReferenceId": record["tracking_code"]})
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = record["transactions"][0]["referenceId"]
    body["status"]["message"]["title"] = _say(request, "The remittance was sent",
                                              "\u062a\u0645 \u0625\u0631\u0633\u0627\u0644 \u0627\u0644\u062d\u0648\u0627\u0644\u0629")
    return Reply(200, body)


# --- history, query, cancel --------------------------------------------------
@route("GET", digx("switch/pass/send"), auth=SIGNED_IN)
def history(request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "DIGX_PAGE", "The page is not valid")
    with _lock:
        mine = [_entry(r) for r in _remittances if r["user"] == _user(request)]
    return Reply(200, mine[start:start + limit])


def _remittance_of(request, pass_id):
    with _lock:
        for record in _remittances:
            if record["user"] == _user(request) and str(record["pass_id"]) == str(pass_id):
                return record
    return None


@pattern_route("GET", r"/digx/v1/switch/pass/send/query/([^/]+)", auth=SIGNED_IN)
def query(request, pass_id):
    record = _remittance_of(request, pass_id)
    if record is None or record["type"] != "payment":
        return problem(404, NOT_FOUND, _say(request, "The remittance was not found at the network",
                                            "\u0644\u0645 \u064a\u062a\u0645 \u0627\u0644\u0639\u062b\u0648\u0631 \u0639\u0644\u0649 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0644\u062f\u0649 \u0627\u0644\u0634\u0628\u0643\u0629"))
    received = record.get("received", 0)
    reply = ok({"data": {"received": received, "pass_id": record["pass_id"]}})
    body = json.loads(reply.body)
    body["status"]["message"]["title"] = _say(
        request, "The remittance was collected" if received else "The remittance has not been collected yet",
        "\u062a\u0645 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u062d\u0648\u0627\u0644\u0629" if received
        else "\u0644\u0645 \u064a\u062a\u0645 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0628\u0639\u062f")
    return Reply(200, body)


@pattern_route("DELETE", r"/digx/v1/switch/pass/send/([^/]+)", auth=SIGNED_IN)
def cancel(request, tx_id):
    with _lock:
        record = next((r for r in _remittances if r["user"] == _user(request)
                       and any(str(t["pass_id"]) == str(tx_id) for t in r["transactions"])), None)
        open_payment = record is not None and record["type"] == "payment" and not record.get("received")
        if open_payment:
            record["type"] = "refund"
    if not open_payment:
        return problem(404, NOT_FOUND, _say(request, "The remittance cannot be canceled: it was not found or was collected",
                                            "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0625\u0644\u063a\u0627\u0621 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    payment_routes._credit_account(record["user"], record["account"], record["amount"])
    refund = _transaction("refund", record)  # takes the lock itself
    with _lock:
        record["transactions"].append(refund)
    reply = ok()
    body = json.loads(reply.body)
    body["status"]["message"]["title"] = _say(request, "The remittance was canceled and its amount refunded",
                                              "\u062a\u0645 \u0625\u0644\u063a\u0627\u0621 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0648\u0625\u0639\u0627\u062f\u0629 \u0645\u0628\u0644\u063a\u0647\u0627")
    return Reply(200, body)


# --- receive -----------------------------------------------------------------
def _open_remittance(code):
    """The remittance not collected yet with this number: (record, sent by a customer here)."""
    for record in _remittances:
        if record["tracking_code"] == code and record["type"] == "payment" and not record.get("received"):
            return record, True
    waiting = _waiting.get(code)
    return (waiting, False) if waiting is not None else (None, False)


def _sender_of(request, record, sent_here):
    if not sent_here:
        return record["sender_name"], record["sender_account"]
    customer = request.state.customers.get(record["user"])
    name = "%s %s" % (customer["firstName"], customer["lastName"]) if customer else record["user"]
    return name, record["account"]


def _asked_amount(value):
    if isinstance(value, str):
        try:
            value = json.loads(value)
        except ValueError:
            return None, None
    return payment_routes._amount(value)


def _refuse_unknown(request):
    return problem(404, NOT_FOUND, _say(request, "No remittance with this number and amount",
                                        "\u0644\u0627 \u062a\u0648\u062c\u062f \u062d\u0648\u0627\u0644\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645 \u0648\u0627\u0644\u0645\u0628\u0644\u063a"))


@pattern_route("GET", r"/digx/v1/switch/pass/receive/([^/]+)", auth=SIGNED_IN)
def receive_lookup(request, code):
    amount, currency = _asked_amount(request.query.get("amount"))
    with _lock:
        record, sent_here = _open_remittance(code)
        if record is None or amount is None or amount != record["amount"] or currency != record["currency"] \
                or (sent_here and record["user"] == _user(request)):
            record = None
        else:
            record = copy.deepcopy(record)
    if record is None:
        return _refuse_unknown(request)
    name, account = _sender_of(request, record, sent_here)
    return ok({"data": {"tracking_code": code, "amount": _money(record["amount"], record["currency"]),
                        "sender_name": name, "sender_account": account, "date": record["date"], "type": "claim"}})


@route("POST", digx("switch/pass/receive"), auth=SIGNED_IN)
def receive(request):
    body = request.json() or {}
    code = str(body.get("trackingCode") or "")
    credit = payment_routes._value(body.get("creditAccountId"))
    amount, currency = payment_routes._amount(body.get("amount"))
    account = payment_routes._find(_user(request), credit)
    if credit != payment_routes._value(body.get("accountId")) or account is None \
            or account.get("status") != "ACTIVE" or account["currencyCode"] != currency:
        return problem(400, "DIGX_SWITCH_DAVEL_ACCOUNT", _say(request, "The account cannot receive this remittance",
                                                              "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0644\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    with _lock:
        record, sent_here = _open_remittance(code)
        if record is None or amount != record["amount"] or (sent_here and record["user"] == _user(request)):
            record = None
        else:
            record["received"] = 1
            if not sent_here:
                _waiting.pop(code, None)
    if record is None:
        return _refuse_unknown(request)
    payment_routes._credit_account(_user(request), credit, amount)
    name, sender_account = _sender_of(request, record, sent_here)
    claim = {"pass_id": _next(), "user": _user(request), "type": "claim", "tracking_code": code,
             "amount": amount, "currency": currency, "fee": 0.0, "account": credit, "remarks": "",
             "date": _now(), "received": 1}
    claim["transactions"] = [_transaction("claim", claim, sender_name=name, sender_account=sender_account)]
    with _lock:
        _remittances.insert(0, claim)
    tx = claim["transactions"][0]
    receipt = {"id": tx["referenceId"], "title": _say(request, "Claim Money through Davel",
                                                       "\u0627\u0633\u062a\u0644\u0627\u0645 \u062d\u0648\u0627\u0644\u0629 \u0639\u0628\u0631 \u062f\u0627\u0641\u0644"),
               "details": {"referenceId": tx["referenceId"], "remittanceId": code,
                           "amount": _money(amount, currency), "fee": _money(0.0, currency),
                           "debitAccountId": {"displayValue": name, "value": sender_account}},
               "receiverNumber": credit, "receiverName": account.get("accountNickname") or "", "date": claim["date"]}
    return ok({"receipt": receipt, "externalReferenceId": tx["referenceId"]})


# --- receipts ----------------------------------------------------------------
@pattern_route("GET", r"/digx/v1/switch/pass/([^/]+)", auth=SIGNED_IN)
def davel_receipt(request, reference):
    with _lock:
        known = any(t["referenceId"] == reference for r in _remittances if r["user"] == _user(request)
                    for t in r["transactions"])
    if not known:
        return problem(404, "DIGX_RECEIPT", _say(request, "No receipt for this remittance",
                                                 "\u0644\u0627 \u064a\u0648\u062c\u062f \u0625\u064a\u0635\u0627\u0644 \u0644\u0647\u0630\u0647 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    return Reply(200, pdf_bytes(["Davel receipt %s" % reference]),
                 [("Content-Disposition", 'attachment; filename="receipt_%s.pdf"' % reference)], "application/pdf")


# --- control -----------------------------------------------------------------
def _control_davel(sandbox, query):
    with _lock:
        return 200, {"remittances": copy.deepcopy(_remittances)}


server.CONTROL_HOOKS["/control/remittances/davel"] = _control_davel
