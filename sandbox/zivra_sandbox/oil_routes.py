"""Oil and gas payments of business customers ("switch/business/oilPayment"):
the catalogue of operation types and company branches ("/create"), a
payment created, read back and confirmed with its receipt, the history
(paged, searched with "text") and the receipt document of a payment.

Only accounts that offer the "oilp" service pay; the fee is 0.5 % of the
amount. The demo customer starts with a few payments on different days,
one failed and one pending."""

import copy
import datetime
import json
import threading

from . import accounts_routes, payment_routes, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

BASE = "switch/business/oilPayment"
FEE_RATE = 0.005

TYPES = [
    {"id": "DIESEL", "name": "DIESEL"},
    {"id": "PETROL", "name": "PETROL"},
    {"id": "GAS", "name": "GAS"},
]

REGIONS = [
    {"id": 1, "accountId": "4020099001YERCUCI001",
     "name": {"ar": "\u0634\u0631\u0643\u0629 \u0627\u0644\u0646\u0641\u0637 - \u0635\u0646\u0639\u0627\u0621", "en": "Oil Company - Sanaa"}},
    {"id": 2, "accountId": "4020099002YERCUCI001",
     "name": {"ar": "\u0634\u0631\u0643\u0629 \u0627\u0644\u063a\u0627\u0632 - \u0627\u0644\u062d\u062f\u064a\u062f\u0629", "en": "Gas Company - Hodeidah"}},
]


def _identifier(number):
    return {"displayValue": number, "value": number}


def _past(oid, days_ago, hour, kind, region, amount, status, remarks):
    day = datetime.date(2026, 12, 16) - datetime.timedelta(days=days_ago)
    return {"id": oid, "externalReferenceId": "EXT-" + oid, "customerAccountId": _identifier("4020012345YERCUCI001"),
            "amount": {"amount": amount, "currency": "YER"}, "fee": {"amount": round(amount * FEE_RATE, 2), "currency": "YER"},
            "region": copy.deepcopy(REGIONS[region]), "status": str(status), "remarks": remarks, "type": kind,
            "date": "%sT%02d:15:00" % (day.isoformat(), hour)}


INITIAL_HISTORY = {
    "demo": [
        _past("OP000901", 1, 9, "DIESEL", 0, 100000.0, 2, "Generator fuel"),
        _past("OP000902", 1, 14, "GAS", 1, 45000.0, 3, "Kitchen gas"),
        _past("OP000903", 3, 11, "PETROL", 0, 20000.0, -1, ""),
    ],
}

_lock = threading.Lock()
_orders = {}       # payment id -> {"user", "record", "confirmed"}
_history = {}
_counter = [0]


def _reset_data():
    with _lock:
        _orders.clear()
        _history.clear()
        _history.update(copy.deepcopy(INITIAL_HISTORY))
        _counter[0] = 0


_reset_data()
_plain_reset = state_module.State.reset


def _reset_oil(self):
    _plain_reset(self)
    _reset_data()


state_module.State.reset = _reset_oil


def _say(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _user(request):
    return request.customer["username"]


@route("GET", digx(BASE + "/create"), auth=SIGNED_IN)
def oil_catalogue(request):
    return ok({"data": {"types": copy.deepcopy(TYPES), "regions": copy.deepcopy(REGIONS)}})


def _region(value):
    if not isinstance(value, dict):
        return None
    return next((r for r in REGIONS if r["id"] == value.get("id")), None)


@route("POST", digx(BASE), auth=SIGNED_IN)
def oil_create(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    debit = payment_routes._value(body.get("customerAccountId"))
    amount, currency = payment_routes._amount(body.get("amount"))
    account = payment_routes._find(_user(request), debit)
    if account is not None and "oilp" not in (account.get("availableServices") or []):
        return problem(400, "DIGX_OIL_ACCOUNT", _say(request, "This account does not pay oil companies",
                                                     "\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0644\u0627 \u064a\u062f\u0641\u0639 \u0644\u0634\u0631\u0643\u0627\u062a \u0627\u0644\u0646\u0641\u0637"))
    refused = payment_routes._check_debit(request, debit, amount, currency)
    if refused is not None:
        return refused
    region = _region(body.get("region"))
    kind = body.get("type")
    if region is None or not any(t["id"] == kind for t in TYPES):
        return problem(400, "DIGX_OIL_ORDER", _say(request, "Choose a company branch and an operation type",
                                                   "\u0627\u062e\u062a\u0631 \u0641\u0631\u0639 \u0627\u0644\u0634\u0631\u0643\u0629 \u0648\u0646\u0648\u0639 \u0627\u0644\u0639\u0645\u0644\u064a\u0629"))
    with _lock:
        _counter[0] += 1
        payment_id = "OP%06d" % _counter[0]
        remarks = body.get("remarks") if isinstance(body.get("remarks"), str) else ""
        _orders[payment_id] = {"user": _user(request), "confirmed": False, "record": {
            "id": payment_id, "externalReferenceId": None, "customerAccountId": _identifier(debit),
            "amount": {"amount": amount, "currency": currency},
            "fee": {"amount": round(amount * FEE_RATE, 2), "currency": currency},
            "region": copy.deepcopy(region), "status": "0", "remarks": remarks, "type": kind,
            "date": datetime.datetime.now().replace(microsecond=0).isoformat()}}
    return ok({"paymentId": payment_id})


def _own(request, payment_id):
    with _lock:
        order = _orders.get(payment_id)
    if order is None or order["user"] != _user(request):
        return None
    return order


@pattern_route("GET", r"/digx/v1/switch/business/oilPayment/(OP[0-9]{6})", auth=SIGNED_IN)
def oil_read(request, payment_id):
    order = _own(request, payment_id)
    if order is None:
        return payment_routes._unknown(request)
    return ok({"data": copy.deepcopy(order["record"])})


@pattern_route("PATCH", r"/digx/v1/switch/business/oilPayment/(OP[0-9]{6})", auth=SIGNED_IN)
def oil_confirm(request, payment_id):
    order = _own(request, payment_id)
    if order is None:
        return payment_routes._unknown(request)
    with _lock:
        if order["confirmed"]:
            return problem(400, "DIGX_PY_CONFIRMED", _say(request, "This payment is already confirmed",
                                                          "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        order["confirmed"] = True
    record = order["record"]
    total = record["amount"]["amount"] + record["fee"]["amount"]
    if not payment_routes.debit_account(order["user"], record["customerAccountId"]["value"], total):
        with _lock:
            order["confirmed"] = False
        return problem(400, "DIGX_PY_0131", _say(request, "Insufficient balance", "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    with _lock:
        record["status"] = "2"
        record["externalReferenceId"] = "EXT-" + payment_id
        _history.setdefault(order["user"], []).insert(0, copy.deepcopy(record))
    receipt = {"id": payment_id, "title": "Oil Payment", "receiverNumber": record["region"]["accountId"],
               "receiverName": record["region"]["name"]["ar" if _say(request, False, True) else "en"],
               "date": record["date"],
               "details": {"referenceId": record["externalReferenceId"], "amount": record["amount"],
                           "fee": record["fee"], "remarks": record["remarks"],
                           "debitAccountId": record["customerAccountId"]}}
    reply = ok({"receipt": receipt, "externalReferenceId": record["externalReferenceId"]})
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = "REF" + payment_id[2:]
    return Reply(200, body)


def _matches(order, text):
    needle = text.lower()
    names = order["region"]["name"].values() if isinstance(order.get("region"), dict) else []
    return needle in (order.get("remarks") or "").lower() or any(needle in (n or "").lower() for n in names) \
        or needle in (order.get("type") or "").lower()


@route("GET", digx(BASE), auth=SIGNED_IN)
def oil_history(request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, min(100, int(request.query.get("limit") or 20)))
    except ValueError:
        return problem(400, "DIGX_OIL_PAGE", "The page is not valid")
    text = request.query.get("text")
    with _lock:
        orders = copy.deepcopy(_history.get(_user(request), []))
    if text:
        orders = [o for o in orders if _matches(o, text)]
    return ok({"transactions": orders[start:start + limit]})


@pattern_route("GET", r"/digx/v1/switch/business/oilPayment/receipt/(OP[0-9]{6})", auth=SIGNED_IN)
def oil_receipt(request, payment_id):
    with _lock:
        order = next((o for o in _history.get(_user(request), []) if o["id"] == payment_id), None)
    if order is None:
        return payment_routes._unknown(request)
    lines = ["Oil Payment %s" % payment_id, "Amount %s %s" % (order["amount"]["amount"], order["amount"]["currency"]),
             "Fee %s" % order["fee"]["amount"], "To %s" % order["region"]["accountId"], "Date %s" % order["date"]]
    disposition = [("Content-Disposition", 'attachment; filename="oil_%s.pdf"' % payment_id)]
    return Reply(200, accounts_routes.pdf_bytes(lines), disposition, "application/pdf")


def _control_oil(sandbox, query):
    with _lock:
        return 200, {"history": copy.deepcopy(_history.get(query.get("user", "demo"), [])),
                     "orders": {k: dict(v["record"], confirmed=v["confirmed"]) for k, v in _orders.items()}}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/oil"] = _control_oil
