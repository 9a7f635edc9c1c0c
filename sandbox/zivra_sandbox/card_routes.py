"""The customer's cards: the virtual cards ("switch/vc") with their
details, status and deletion, their transactions, the balance inquiry and
the wallet transactions ("walletTransaction": statements and transfers to
another wallet, created then confirmed). The demo home reply carries the
same cards ("virtualCards", "creditCards").

Refusals the client must handle: the balance inquiry of the internet card,
a transfer above the source card's balance, and the confirmation of a
transfer of exactly 13 USD.

    /control/cards/reset   brings back deleted cards, statuses and balances
    /control/cards/state   the demo cards' statuses and balances"""

import copy
import datetime
import threading

from . import bill_routes, home_routes, payment_routes, server
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route, success_status

_lock = threading.Lock()

MASTERCARD = "5196851234567890"
INTERNET = "5444830987654320"

# The demo customer's virtual cards: a primary card that can be topped up,
# issue supplementary cards and move its balance, and an internet card that
# may be deleted and whose balance inquiry is refused.
CARDS = {
    "demo": [
        {"cardNumber": MASTERCARD, "name": "Salem Ali", "expiryDate": "2905", "cvv": "123",
         "walletNumber": "700100200", "walletCurrency": "USD", "msisdn": "777123456",
         "classification": "VC", "type": "Primary", "product": "Prepaid", "provider": "mastercard",
         "statusName": "UNBLOCKED", "functions": ["reload", "create", "status", "balance", "history"],
         "amount": {"amount": 250.75, "currency": "USD"}},
        {"cardNumber": INTERNET, "name": "Salem Ali", "expiryDate": "2712", "cvv": "4821",
         "walletNumber": "700100300", "walletCurrency": "USD", "msisdn": "777123456",
         "classification": "VC", "type": "Supplementary", "product": "Internet", "provider": "mastercard",
         "statusName": "BLOCKED", "functions": ["reload", "status", "balance", "history", "delete"],
         "amount": {"amount": 40, "currency": "USD"}},
    ],
}

CREDIT_CARDS = {
    "demo": [
        {"cardNumber": "4000123412341234", "name": "Salem Ali", "expiryDate": "2811", "classification": "CSC",
         "type": "Primary", "product": "Classic", "provider": "visa", "statusName": "ACTIVE",
         "functions": ["reload", "balance"], "amount": {"amount": 15000, "currency": "YER"}},
    ],
}

# Transactions over several days: credits and debits, YER and USD, one undated.
TRANSACTIONS = {
    MASTERCARD: [
        {"date": "2026-03-05T10:20:00", "description": "Top up/Agent 12", "transactionType": "C",
         "amount": {"amount": 100, "currency": "USD"}},
        {"date": "2026-03-05T08:05:00", "description": "Online store", "transactionType": "D",
         "amount": {"amount": 12.5, "currency": "USD"}},
        {"date": "2026-03-04T19:40:00", "description": "Refund", "transactionType": "D",
         "amount": {"amount": -20, "currency": "USD"}},
        {"date": "2026-03-01T12:00:00", "description": "Electricity bill", "transactionType": "D",
         "amount": {"amount": 15000, "currency": "YER"}},
        {"description": "Pending transfer", "transactionType": "D", "amount": {"amount": 5, "currency": "USD"}},
    ],
    INTERNET: [],
}

_state = {"deleted": set(), "status": {}, "balance": {}, "pending": {}, "counter": [5100]}


def _fresh_state():
    _state["deleted"] = set()
    _state["status"] = {}
    _state["balance"] = {}
    _state["pending"] = {}


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _held_cards(name):
    """Cards the customer added as registered billers of the card kinds."""
    held = []
    with bill_routes._lock:
        for row in bill_routes._registrations.get(name, []):
            if row["billerId"] not in ("MASTERCARD", "INTERNET_CARD"):
                continue
            if (name, row["billerId"], row["relationshipNumber"]) not in bill_routes._linked:
                continue
            held.append({"cardNumber": row["relationshipNumber"], "name": row.get("nickName") or "",
                         "expiryDate": "3012", "cvv": "555", "classification": "VC", "type": "Primary",
                         "product": "Prepaid", "provider": "mastercard", "statusName": "UNBLOCKED",
                         "functions": ["reload", "status", "balance", "history"],
                         "amount": {"amount": 0, "currency": "USD"}})
    return held


def _cards_of(name):
    held = _held_cards(name)
    with _lock:
        out = []
        for card in copy.deepcopy(CARDS.get(name, [])) + held:
            number = card["cardNumber"]
            if number in _state["deleted"]:
                continue
            card["statusName"] = _state["status"].get(number, card["statusName"])
            if number in _state["balance"]:
                card["amount"]["amount"] = _state["balance"][number]
            out.append(card)
        return out


def _card_of(name, number):
    for card in _cards_of(name):
        if card["cardNumber"] == number:
            return card
    return None


def _sync_home():
    """The home reply shows the cards as they stand."""
    for name in CARDS:
        home = home_routes.DATA["homes"].get(name)
        if home is None:
            continue
        reply = home["reply"]
        reply["virtualCards"] = _cards_of(name)
        reply["creditCards"] = copy.deepcopy(CREDIT_CARDS.get(name, []))


_sync_home()


def _add_tiles():
    """The demo home's "My cards" section: the cards page and the primary
    card's services."""
    services = home_routes.DATA["homes"]["demo"]["reply"].get("services", [])
    if any(item.get("tag") == "my_cards" for section in services for item in section.get("items", [])):
        return
    at = next((i + 1 for i, section in enumerate(services) if section.get("id") == 13), len(services))
    services.insert(at, {
        "id": 19, "type": "section", "title": {"en": "My cards", "ar": "\u0628\u0637\u0627\u0642\u0627\u062a\u064a"},
        "icon": "e870",
        "items": [
            {"id": 1901, "tag": "my_cards",
             "title": {"en": "Cards Management", "ar": "\u0625\u062f\u0627\u0631\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0627\u062a"},
             "icon": "e870", "url": "/app/virtualCards", "quick_access": 0},
            {"id": 1902, "tag": "card_services",
             "title": {"en": "Card services", "ar": "\u062e\u062f\u0645\u0627\u062a \u0627\u0644\u0628\u0637\u0627\u0642\u0629"},
             "icon": "e227", "url": "/app/cards/details/" + MASTERCARD, "quick_access": 0},
        ]})


_add_tiles()


@route("GET", digx("switch/vc"), auth=SIGNED_IN)
def virtual_cards(request):
    return ok({"virtualCards": _cards_of(request.customer["username"])})


@pattern_route("GET", r"/digx/v1/switch/vc/([0-9]+)", auth=SIGNED_IN)
def card_details(request, number):
    card = _card_of(request.customer["username"], number)
    if card is None:
        return problem(404, "VC_404", _title(request, "Card not found", "\u0627\u0644\u0628\u0637\u0627\u0642\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
    card["transactions"] = copy.deepcopy(TRANSACTIONS.get(number, []))[:2]
    return ok(card)


@pattern_route("PUT", r"/digx/v1/switch/vc/([0-9]+)", auth=SIGNED_IN)
def card_status(request, number):
    body = request.json() or {}
    status = body.get("status") if isinstance(body, dict) else None
    if _card_of(request.customer["username"], number) is None or status not in ("BLOCKED", "UNBLOCKED"):
        return problem(400, "VC_400", _title(request, "The card status cannot change", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u062a\u063a\u064a\u064a\u0631 \u062d\u0627\u0644\u0629 \u0627\u0644\u0628\u0637\u0627\u0642\u0629"))
    with _lock:
        _state["status"][number] = status
    _sync_home()
    return ok({})


@pattern_route("DELETE", r"/digx/v1/switch/vc/([0-9]+)", auth=SIGNED_IN)
def delete_card(request, number):
    card = _card_of(request.customer["username"], number)
    if card is None or "delete" not in card.get("functions", []):
        return problem(400, "VC_DEL", _title(request, "This card cannot be deleted", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u062d\u0630\u0641 \u0647\u0630\u0647 \u0627\u0644\u0628\u0637\u0627\u0642\u0629"))
    with _lock:
        _state["deleted"].add(number)
    _sync_home()
    return ok({})


def _date_of(text):
    try:
        return datetime.datetime.strptime(text, "%m%d%Y").date()
    except (TypeError, ValueError):
        return None


@route("POST", digx("switch/vc/transactions"), auth=SIGNED_IN)
def card_transactions(request):
    body = request.json() or {}
    number = str(body.get("number")) if isinstance(body, dict) and body.get("number") is not None else None
    if number is None or _card_of(request.customer["username"], number) is None:
        return ok({"transactions": []})
    start, end = _date_of(body.get("fromDate")), _date_of(body.get("toDate"))
    rows = []
    for row in TRANSACTIONS.get(number, []):
        day = datetime.date.fromisoformat(row["date"][:10]) if row.get("date") else None
        if day is not None and ((start and day < start) or (end and day > end)):
            continue
        if day is None and (start or end):
            continue
        rows.append(row)
    return ok({"cardNumber": number, "transactions": copy.deepcopy(rows)})


@route("POST", digx("walletTransaction/cardInquiry"), auth=SIGNED_IN)
def card_inquiry(request):
    body = request.json() or {}
    number = str(body.get("sourceCardNumber", "")) if isinstance(body, dict) else ""
    card = _card_of(request.customer["username"], number)
    if card is None or number == INTERNET:
        return ok_refused(request)
    return ok({"amount": card["amount"]["amount"], "currency": card["amount"]["currency"]})


def ok_refused(request):
    """A refusal inside a 200 reply, as the card switch answers."""
    status = success_status()
    status["result"] = "FAILED"
    status["message"] = {"code": "VC_INQ", "type": "ERROR",
                         "title": _title(request, "Balance inquiry is not available",
                                         "\u0627\u0644\u0627\u0633\u062a\u0639\u0644\u0627\u0645 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d")}
    return Reply(200, {"status": status})


@route("POST", digx("walletTransaction"), auth=SIGNED_IN)
def wallet_transaction(request):
    body = request.json() or {}
    if not isinstance(body, dict):
        body = {}
    name = request.customer["username"]
    source = str(body.get("sourceCardNumber", ""))
    kind = body.get("transactionType")
    card = _card_of(name, source)
    if card is None:
        return problem(400, "VC_SRC", _title(request, "Card not found", "\u0627\u0644\u0628\u0637\u0627\u0642\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
    if kind == "WALLETTOWALLET":
        amount = body.get("amount")
        if not isinstance(amount, (int, float)) or amount <= 0 or not body.get("destCardNumber"):
            return problem(400, "VC_AMT", _title(request, "Invalid amount", "\u0645\u0628\u0644\u063a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
        if body.get("sourceCVV") != card.get("cvv") or body.get("sourceExpiryDate") != card.get("expiryDate"):
            return problem(400, "VC_AUTH", _title(request, "Card details do not match", "\u0628\u064a\u0627\u0646\u0627\u062a \u0627\u0644\u0628\u0637\u0627\u0642\u0629 \u063a\u064a\u0631 \u0645\u0637\u0627\u0628\u0642\u0629"))
        if amount > card["amount"]["amount"]:
            return problem(400, "VC_BAL", _title(request, "Insufficient card balance", "\u0631\u0635\u064a\u062f \u0627\u0644\u0628\u0637\u0627\u0642\u0629 \u063a\u064a\u0631 \u0643\u0627\u0641"))
    elif kind != "WALLETMINISTATEMENT":
        return problem(400, "VC_KIND", _title(request, "Unknown transaction", "\u0639\u0645\u0644\u064a\u0629 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641\u0629"))
    with _lock:
        _state["counter"][0] += 1
        transaction_id = "WT%d" % _state["counter"][0]
        _state["pending"][transaction_id] = {"customer": name, "body": dict(body)}
    return ok({"transactionId": transaction_id})


@pattern_route("PATCH", r"/digx/v1/walletTransaction/([A-Za-z0-9]+)", auth=SIGNED_IN)
def confirm_wallet_transaction(request, transaction_id):
    if request.json() != {"web": ""}:
        return problem(400, "VC_BODY", "A confirmation carries the default body {\"web\": \"\"}")
    with _lock:
        pending = _state["pending"].get(transaction_id)
        if pending is None or pending["customer"] != request.customer["username"]:
            pending = None
        elif pending["body"].get("amount") == 13:
            pending = "refused"
        else:
            del _state["pending"][transaction_id]
    if pending is None:
        return problem(404, "VC_TX", _title(request, "Transaction not found", "\u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
    if pending == "refused":
        return problem(400, "VC_CONF", _title(request, "The destination wallet refused the transfer",
                                              "\u0631\u0641\u0636\u062a \u0627\u0644\u0645\u062d\u0641\u0638\u0629 \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f\u0629 \u0627\u0644\u062a\u062d\u0648\u064a\u0644"))
    body = pending["body"]
    if body.get("transactionType") == "WALLETTOWALLET":
        source = str(body["sourceCardNumber"])
        card = _card_of(pending["customer"], source)
        with _lock:
            _state["balance"][source] = round(card["amount"]["amount"] - body["amount"], 2)
            dest = str(body["destCardNumber"])
            target = next((c for c in CARDS.get(pending["customer"], []) if c["cardNumber"] == dest), None)
            if target is not None:
                _state["balance"][dest] = round(_state["balance"].get(dest, target["amount"]["amount"]) + body["amount"], 2)
        _sync_home()
    return ok({"transactionId": transaction_id})


def _control_state(sandbox, query):
    """The demo cards as they stand: status and balance by number."""
    return 200, {"cards": {card["cardNumber"]: {"statusName": card["statusName"], "balance": card["amount"]["amount"]}
                           for card in _cards_of("demo")}}


def _control_reset(sandbox, query):
    with _lock:
        _fresh_state()
    _sync_home()
    return 200, {}


server.CONTROL_HOOKS["/control/cards/reset"] = _control_reset
server.CONTROL_HOOKS["/control/cards/state"] = _control_state
