"""Gold trades of the transaction flow ("switch/gold"): a sale of grams from
one of the demo customer's gold accounts into a money account, or a
purchase of grams with money. POST prepares (refused above the balance),
GET "switch/gold/{id}" reads the prepared trade with its rate and fee, and
PATCH "switch/gold/{id}" confirms it once and moves both balances.
Withdrawal orders of physical gold are not served here."""

import threading

from . import payment_routes
from .routes import SIGNED_IN, ok, pattern_route, problem, route, digx

# Yemeni rials per gram by karat, and the fee on the money side.
PRICES = {"21G": 42000.0, "24G": 48000.0}
FEE_RATE = 0.005

_lock = threading.Lock()
_trades = {}        # payment id -> the prepared trade
_confirmed = set()
_counter = [0]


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
    if not credit:
        return problem(400, "DIGX_GOLD_ORDER", _title(request, "Gold orders are not served here",
                                                      "\u0637\u0644\u0628\u0627\u062a \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d\u0629 \u0647\u0646\u0627"))
    amount, currency = payment_routes._amount(body.get("amount"))
    debit_account = payment_routes._find(user, debit)
    credit_account = payment_routes._find(user, credit)
    if debit_account is None or credit_account is None or amount is None or amount <= 0:
        return problem(400, "DIGX_GOLD_ACCOUNT", _title(request, "The gold trade is not valid",
                                                        "\u0639\u0645\u0644\u064a\u0629 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    debit_currency = debit_account["currencyCode"]
    credit_currency = credit_account["currencyCode"]
    karat = debit_currency if debit_currency in PRICES else credit_currency
    if karat not in PRICES or currency not in (debit_currency, credit_currency):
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
    with _lock:
        _counter[0] += 1
        payment_id = "GT%06d" % _counter[0]
        _trades[payment_id] = {
            "user": user,
            "record": {
                "id": payment_id,
                "debit_account_id": _identifier(debit),
                "credit_account_id": _identifier(credit),
                "amount": _money(amount, currency),
                "exchange_rate": {"amount": {"rate": _money(price, "YER")},
                                  "fee": {"debit": {"rate": _money(FEE_RATE * 100, "YER"),
                                                    "total": _money(fee, "YER")}}},
                "transaction": {"debit_amount": debit_amount, "credit_amount": credit_amount},
                "remarks": body.get("remarks") or "",
                "status": 0,
            },
        }
    return ok({"paymentId": payment_id})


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
    payment_routes._credit_account(trade["user"], credit, record["transaction"]["credit_amount"]["amount"])
    return ok({"referenceNumber": "REF" + payment_id[2:], "paymentId": payment_id})
