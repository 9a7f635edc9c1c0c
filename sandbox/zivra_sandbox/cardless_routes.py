"""Cardless withdrawal orders ("switch/cardless"): cash paid out at an ATM
without a card, for the customer himself or for another person named with
four parts and a 9-digit phone. POST creates an order with its reference and
one-time code, valid for a day; GET lists the customer's orders, newest
first, as a bare list with "type" ("self", "other", or empty for both),
"from" and "limit".

The demo customer's daily rial and dollar accounts offer cardless ("cl");
his history starts with orders over several days, one of them undated.

    /control/cardless/reset   forgets the orders made since the start"""

import copy
import datetime
import secrets
import threading

from . import accounts_routes, home_routes, payment_routes, server, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, problem, route

CARDLESS_ACCOUNTS = {"4020012345YERCUCI001", "4020012345USDCUCI003"}
MAXIMUM = {"YER": 30000, "SAR": 1000}

for _account in payment_routes.FLOW_ACCOUNTS:
    if _account["id"]["value"] in CARDLESS_ACCOUNTS and "cl" not in _account["availableServices"]:
        _account["availableServices"].append("cl")
for _accounts in ((home_routes.DATA["homes"].get("demo") or {}).get("reply", {}).get("accounts", []),
                  accounts_routes._original_accounts.get("demo", [])):
    for _account in _accounts:
        if _account["id"]["value"] in CARDLESS_ACCOUNTS and "cl" not in (_account.get("availableServices") or []):
            _account["availableServices"] = list(_account.get("availableServices") or []) + ["cl"]


def _seed():
    today = datetime.date.today()
    day = lambda n, hour: datetime.datetime.combine(today - datetime.timedelta(days=n), datetime.time(hour, 30))
    return [
        {"reference_id": "CL1003", "otp": "482913", "expiry_date": day(0, 18).isoformat(), "data": {
            "amount": {"amount": 200, "currency": "USD"}, "receiverPhone": "771234567",
            "receiverName": {"first": "Huda", "second": "Ali", "third": "Saleh", "last": "Nasser"},
            "note": "Books", "debitAccountId": {"displayValue": "4020012345USDCUCI003", "value": "4020012345USDCUCI003"}}},
        {"reference_id": "CL1002", "otp": "115620", "expiry_date": day(2, 9).isoformat(), "data": {
            "amount": {"amount": 10000, "currency": "YER"}, "note": None,
            "debitAccountId": {"displayValue": "4020012345YERCUCI001", "value": "4020012345YERCUCI001"}}},
        {"reference_id": "CL1001", "otp": "903377", "expiry_date": day(2, 8).isoformat(), "data": {
            "amount": {"amount": 5000, "currency": "YER"}, "receiverPhone": "733000111",
            "receiverName": {"first": "Omar", "second": "Saeed", "third": "Ahmed", "last": "Kassem"},
            "note": None, "debitAccountId": {"displayValue": "4020012345YERCUCI001", "value": "4020012345YERCUCI001"}}},
        # An order the server sent without its expiry.
        {"reference_id": "CL1000", "otp": "640051", "data": {
            "amount": {"amount": 100, "currency": "USD"}, "note": "Old order",
            "debitAccountId": {"displayValue": "4020012345USDCUCI003", "value": "4020012345USDCUCI003"}}},
    ]


_lock = threading.Lock()
_orders = {"demo": _seed()}
_counter = [1003]
_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    with _lock:
        _orders.clear()
        _orders["demo"] = _seed()
        _counter[0] = 1003


state_module.State.reset = _reset


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _accounts_of(name):
    home = home_routes.DATA["homes"].get(name) or {}
    return home.get("reply", {}).get("accounts", [])


def _kind_of(order):
    name = (order.get("data") or {}).get("receiverName")
    return "other" if isinstance(name, dict) and name.get("first") else "self"


@route("POST", digx("switch/cardless"), auth=SIGNED_IN)
def create_order(request):
    body = request.json()
    if not isinstance(body, dict):
        body = {}
    name = request.customer["username"]
    debit = (body.get("debitAccountId") or {}).get("value") if isinstance(body.get("debitAccountId"), dict) else None
    account = next((a for a in _accounts_of(name) if a["id"]["value"] == debit), None)
    if account is None or account.get("status") != "ACTIVE" or "cl" not in (account.get("availableServices") or []):
        return problem(400, "CL_ACCOUNT", _title(request, "This account does not offer cardless withdrawal",
                                                 "\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0644\u0627 \u064a\u062f\u0639\u0645 \u0627\u0644\u0633\u062d\u0628 \u0628\u062f\u0648\u0646 \u0628\u0637\u0627\u0642\u0629"))
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    value = amount.get("amount")
    currency = account.get("currencyCode")
    step = 1000 if currency == "YER" else 100
    if not isinstance(value, (int, float)) or value <= 0 or value % step or value > MAXIMUM.get(currency, 500) \
            or amount.get("currency") != currency:
        return problem(400, "CL_AMOUNT", _title(request, "Invalid amount", "\u0645\u0628\u0644\u063a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    if value > account["availableBalance"]["amount"]:
        return problem(400, "CL_BALANCE", _title(request, "Insufficient balance", "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    receiver = body.get("receiverName")
    if receiver is not None:
        phone = str(body.get("receiverPhone") or "")
        parts = [receiver.get(k) for k in ("first", "second", "third", "last")] if isinstance(receiver, dict) else []
        if len(phone) != 9 or not phone.isdigit() or len(parts) != 4 or not all(isinstance(p, str) and p.strip() for p in parts):
            return problem(400, "CL_RECEIVER", _title(request, "The receiver's name and phone are required",
                                                      "\u0627\u0633\u0645 \u0648\u0647\u0627\u062a\u0641 \u0627\u0644\u0645\u0633\u062a\u0644\u0645 \u0645\u0637\u0644\u0648\u0628\u0627\u0646"))
    order = {"amount": {"amount": value, "currency": currency}, "note": body.get("note"),
             "debitAccountId": {"displayValue": debit, "value": debit}}
    if receiver is not None:
        order["receiverName"] = {k: receiver.get(k) for k in ("first", "second", "third", "last")}
        order["receiverPhone"] = str(body.get("receiverPhone"))
    with _lock:
        _counter[0] += 1
        reference = "CL%d" % _counter[0]
        expiry = (datetime.datetime.now() + datetime.timedelta(days=1)).replace(microsecond=0)
        _orders.setdefault(name, []).insert(0, {"reference_id": reference, "otp": "%06d" % secrets.randbelow(10 ** 6),
                                                "expiry_date": expiry.isoformat(), "data": order})
        account["availableBalance"]["amount"] -= value
        account["currentBalance"]["amount"] -= value
    status = {"result": "SUCCESSFUL", "contextID": "", "referenceNumber": reference,
              "message": {"code": "0", "title": _title(request, "Your order was created",
                                                       "\u062a\u0645 \u0625\u0646\u0634\u0627\u0621 \u0637\u0644\u0628\u0643"),
                          "type": "INFO"}}
    return Reply(200, {"status": status, "reference_id": reference})


@route("GET", digx("switch/cardless"), auth=SIGNED_IN)
def list_orders(request):
    kind = request.query.get("type", "")
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(0, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "CL_PAGE", "Bad paging")
    with _lock:
        orders = [o for o in _orders.get(request.customer["username"], []) if kind in ("", _kind_of(o))]
        return Reply(200, copy.deepcopy(orders[start:start + limit]))


def _control_reset(sandbox, query):
    with _lock:
        _orders.clear()
        _orders["demo"] = _seed()
        _counter[0] = 1003
    return 200, {}


server.CONTROL_HOOKS["/control/cardless/reset"] = _control_reset


def _add_tiles():
    """The demo home's "My cards" section offers the other kind (the
    customer's own has its quick-access tile)."""
    for section in home_routes.DATA["homes"]["demo"]["reply"].get("services", []):
        items = section.get("items", [])
        if not any(item.get("tag") == "my_cards" for item in items) \
                or any(item.get("tag") == "cardless_other" for item in items):
            continue
        items.insert(len(items), {"id": 603, "tag": "cardless_other", "type": "offer",
                          "title": {"en": "Transfer to ATM", "ar": "\u062d\u0648\u0627\u0644\u0629 \u0625\u0644\u0649 \u0627\u0644\u0635\u0631\u0627\u0641"},
                          "description": {"en": "ATM", "ar": "\u0635\u0631\u0627\u0641"},
                          "icon": "e227", "url": "/app/cardLess/other", "quick_access": 0})


_add_tiles()


def _control_orders(sandbox, query):
    """The demo customer's orders, newest first."""
    with _lock:
        return 200, {"orders": copy.deepcopy(_orders.get("demo", []))}


server.CONTROL_HOOKS["/control/cardless/orders"] = _control_orders
