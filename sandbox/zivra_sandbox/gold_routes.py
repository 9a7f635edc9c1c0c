"""Gold of the transaction flow and withdrawal orders ("switch/gold").

A trade sells grams from one of the demo customer's gold accounts into a
money account, buys grams with money, or transfers grams to another
customer's gold account of the same karat. POST prepares (refused above
the balance), GET "switch/gold/{id}" reads the prepared trade with its
rate and fee, and PATCH "switch/gold/{id}" confirms it once and moves the
balances. A POST that names a "branchId" is an order of physical gold,
refused at one branch; GET "switch/gold?account=" lists an account's
orders."""

import threading

import datetime

from . import home_routes, payment_routes, payee_routes, state as state_module
from .gold_prices import PRICES
from .routes import SIGNED_IN, ok, pattern_route, problem, route, digx, success_status

# The fee on the money side of a purchase or a sale.
FEE_RATE = 0.005
# The branch that takes no gold orders.
CLOSED_BRANCH = "426"

_lock = threading.Lock()
_trades = {}        # payment id -> the prepared trade
_confirmed = set()
_counter = [0]
_orders = []        # every order, oldest first
_order_counter = [0]


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _identifier(number):
    return {"displayValue": number, "value": number}


def _money(amount, currency):
    return {"amount": round(amount, 2), "currency": currency}


@route("POST", digx("switch/gold"), auth=SIGNED_IN)
def gold_prepare(request):
    body = request.json() or {}
    user = request.customer["username"]
    debit = payment_routes._value(body.get("debitAccountId"))
    credit = payment_routes._value(body.get("creditAccountId"))
    if "branchId" in body:
        return _order(request, user, body, debit)
    amount, currency = payment_routes._amount(body.get("amount"))
    debit_account = payment_routes._find(user, debit)
    credit_account = payment_routes._find(user, credit) or _other_gold_account(credit)
    if debit_account is not None and credit_account is not None and credit_account.get("other"):
        return _prepare_transfer(request, user, body, debit_account, credit_account, amount, currency)
    if debit_account is None or credit_account is None or amount is None or amount <= 0:
        return problem(400, "DIGX_GOLD_ACCOUNT", _title(request, "The gold trade is not valid",
                                                        "\u0639\u0645\u0644\u064a\u0629 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    debit_currency = debit_account["currencyCode"]
    credit_currency = credit_account["currencyCode"]
    karat = debit_currency if debit_currency in PRICES else credit_currency
    if karat not in PRICES or currency not in (debit_currency, credit_currency) or debit_currency == credit_currency:
        return problem(400, "DIGX_GOLD_ACCOUNT", _title(request, "The gold trade is not valid",
                                                        "\u0639\u0645\u0644\u064a\u0629 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    price = PRICES[karat]
    # The amount is in grams or in money; the other side follows the price.
    grams = amount if currency == karat else amount / price
    money = grams * price
    fee = money * FEE_RATE
    if debit_currency == karat:
        debit_amount, credit_amount = _money(grams, karat), _money(money - fee, credit_currency)
    else:
        debit_amount, credit_amount = _money(money + fee, debit_currency), _money(grams, karat)
    if debit_amount["amount"] > debit_account["availableBalance"]["amount"]:
        return problem(400, "DIGX_PY_0131", _title(request, "Insufficient balance",
                                                   "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    return _store(user, {
        "debit_account_id": _identifier(debit),
        "credit_account_id": _identifier(credit),
        "amount": _money(amount, currency),
        "exchange_rate": {"amount": {"rate": _money(price, "YER")},
                          "fee": {"debit": {"rate": _money(FEE_RATE * 100, "YER"),
                                            "total": _money(fee, "YER")}}},
        "transaction": {"debit_amount": debit_amount, "credit_amount": credit_amount},
        "remarks": body.get("remarks") or "",
        "status": 0,
    })


def _store(user, record, receiver=None):
    with _lock:
        _counter[0] += 1
        payment_id = "GT%06d" % _counter[0]
        record["id"] = payment_id
        _trades[payment_id] = {"user": user, "record": record, "receiver": receiver}
    return ok({"paymentId": payment_id})


def _other_gold_account(number):
    """A gold account of another customer (the lookup's customers)."""
    for customer in payee_routes.OTHER_CUSTOMERS.values():
        for value, currency, _nick, _cash_out in customer["accounts"]:
            if value == number and currency in PRICES:
                return {"id": _identifier(value), "currencyCode": currency, "other": True}
    return None


def _holder_of(number):
    """The user name of the customer who signs in with the account, if any:
    a transfer to him moves his balance too."""
    for username, home in home_routes.DATA["homes"].items():
        if any(a["id"]["value"] == number for a in home["reply"].get("accounts", [])):
            return username
    return None


def _prepare_transfer(request, user, body, debit_account, credit_account, amount, currency):
    """Grams from the customer's gold account to another customer's of the
    same karat; no money changes hands."""
    karat = debit_account["currencyCode"]
    if credit_account["currencyCode"] != karat or currency != karat or amount is None or amount <= 0:
        return problem(400, "DIGX_GOLD_ACCOUNT", _title(request, "The gold trade is not valid",
                                                        "\u0639\u0645\u0644\u064a\u0629 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    if amount > debit_account["availableBalance"]["amount"]:
        return problem(400, "DIGX_PY_0131", _title(request, "Insufficient balance",
                                                   "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    grams = _money(amount, karat)
    return _store(user, {
        "debit_account_id": _identifier(debit_account["id"]["value"]),
        "credit_account_id": credit_account["id"],
        "amount": grams,
        "transaction": {"debit_amount": grams, "credit_amount": grams},
        "remarks": body.get("remarks") or "",
        "status": 0,
    }, receiver=_holder_of(credit_account["id"]["value"]))


def _order(request, user, body, debit):
    """An order of physical 21-karat gold to collect at a branch."""
    account = payment_routes._find(user, debit)
    amount, currency = payment_routes._amount(body.get("amount"))
    branch = body.get("branchId")
    if account is None or account.get("currencyCode") != "21G" or account.get("status") != "ACTIVE" \
            or currency != "21G" or amount is None or amount <= 0 or not isinstance(branch, str) or not branch:
        return problem(400, "DIGX_GOLD_ORDER", _title(request, "The gold order is not valid",
                                                      "\u0637\u0644\u0628 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    if branch == CLOSED_BRANCH:
        return problem(400, "DIGX_GOLD_BRANCH", _title(request, "This branch does not take gold orders",
                                                       "\u0647\u0630\u0627 \u0627\u0644\u0641\u0631\u0639 \u0644\u0627 \u064a\u0633\u062a\u0642\u0628\u0644 \u0637\u0644\u0628\u0627\u062a \u0627\u0644\u0630\u0647\u0628"))
    if amount > account["availableBalance"]["amount"]:
        return problem(400, "DIGX_PY_0131", _title(request, "Insufficient balance",
                                                   "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    with _lock:
        _order_counter[0] += 1
        order = {
            "id": "GO%06d" % _order_counter[0],
            "user": user,
            "debitAccountId": _identifier(debit),
            "amount": _money(amount, "21G"),
            "remarks": body.get("remarks") or "",
            "status": "Received",
            "branchId": branch,
            "date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S"),
        }
        _orders.append(order)
    status = success_status()
    status["message"]["detail"] = _title(request, "Your gold order is received; collect it at the branch",
                                         "\u062a\u0645 \u0627\u0633\u062a\u0644\u0627\u0645 \u0637\u0644\u0628\u0643\u060c \u0627\u0633\u062a\u0644\u0645\u0647 \u0645\u0646 \u0627\u0644\u0641\u0631\u0639")
    status["referenceNumber"] = order["id"]
    return ok({"status": status})


@route("GET", digx("switch/gold"), auth=SIGNED_IN)
def gold_orders(request):
    account = request.query.get("account") or ""
    user = request.customer["username"]
    with _lock:
        listed = [{k: v for k, v in o.items() if k != "user"} for o in reversed(_orders)
                  if o["user"] == user and o["debitAccountId"]["value"] == account]
    return ok({"orders": listed})


def _seed_orders():
    with _lock:
        _orders.clear()
        _order_counter[0] = 0
        _trades.clear()
        _confirmed.clear()
        _counter[0] = 0
        _orders.append({"id": "GO000000", "user": "demo", "debitAccountId": _identifier("402001234521GGI21006"),
                        "amount": _money(10, "21G"), "remarks": "Wedding gift", "status": "Collected",
                        "branchId": "405", "date": "2026-12-01 10:30:00"})


_seed_orders()
_plain_reset = state_module.State.reset


def _reset_gold(self):
    _plain_reset(self)
    _seed_orders()


state_module.State.reset = _reset_gold


def _own(request, payment_id):
    with _lock:
        trade = _trades.get(payment_id)
    if trade is None or trade["user"] != request.customer["username"]:
        return None
    return trade


@pattern_route("GET", r"/digx/v1/switch/gold/(GT[0-9]{6})", auth=SIGNED_IN)
def gold_read(request, payment_id):
    trade = _own(request, payment_id)
    if trade is None:
        return payment_routes._unknown(request)
    return ok({"transferDetails": trade["record"]})


@pattern_route("PATCH", r"/digx/v1/switch/gold/(GT[0-9]{6})", auth=SIGNED_IN)
def gold_confirm(request, payment_id):
    trade = _own(request, payment_id)
    if trade is None:
        return payment_routes._unknown(request)
    record = trade["record"]
    with _lock:
        if payment_id in _confirmed:
            return problem(400, "DIGX_PY_CONFIRMED", _title(request, "This payment is already confirmed",
                                                            "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        _confirmed.add(payment_id)
    debit = record["debit_account_id"]["value"]
    credit = record["credit_account_id"]["value"]
    if not payment_routes.debit_account(trade["user"], debit, record["transaction"]["debit_amount"]["amount"]):
        with _lock:
            _confirmed.discard(payment_id)
        return problem(400, "DIGX_PY_0131", _title(request, "Insufficient balance",
                                                   "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    receiver = trade.get("receiver") or trade["user"]
    payment_routes._credit_account(receiver, credit, record["transaction"]["credit_amount"]["amount"])
    # The references where every confirmation carries them: the bank's in
    # the status block, the host's beside it.
    status = success_status()
    status["referenceNumber"] = "REF" + payment_id[2:]
    return ok({"status": status, "externalReferenceId": "EXT-" + payment_id, "paymentId": payment_id})
