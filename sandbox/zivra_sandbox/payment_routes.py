"""Payments of the transaction flow: internal transfers ("payments/generic"),
transfers between own accounts ("payments/transfers/self") and their
confirmation (PATCH "switch/transfer/{id}"). Balances move on the signed-in
customer's demand-deposit accounts; a prepared payment confirms once.

Preparation fails above the balance; confirmation fails when the remarks
carry the marker "#refuse". Titles follow "lang" (English or Arabic)."""

import copy
import datetime
import json
import threading

from . import home_routes, routes as routes_module, state as state_module, transfer_routes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

REFUSE_MARKER = "#refuse"


def _account(number, currency, balance, nickname_en, nickname_ar, status="ACTIVE", north=True, open_currencies=None,
             services=()):
    return {
        "id": {"displayValue": number, "value": number},
        "status": status,
        "currencyCode": currency,
        "branchCode": number[:3],
        "availableBalance": {"amount": balance, "currency": currency},
        "currentBalance": {"amount": balance, "currency": currency},
        "displayName": "Salem Nasser",
        "isCash": True,
        "isNorth": north,
        "isGold": False,
        "accountNickname": nickname_en,
        "accountNicknameAr": nickname_ar,
        "availableServices": ["it", "st", "dt", "in", "qvzp", "up"] + list(services),
        "openCurrencies": open_currencies or [],
    }


def _gold_account(number, currency, grams, nickname_en, nickname_ar):
    account = _account(number, currency, grams, nickname_en, nickname_ar)
    account.update({"isCash": False, "isGold": True, "availableServices": []})
    return account


# The demo customer's accounts of the payment flows, beside the home's own.
FLOW_ACCOUNTS = [
    # The daily account also pays oil companies; it is the one that sends
    # through the partner networks, with their older spellings "dv" and "oq".
    _account("4020012345YERCUCI001", "YER", 500000.0, "Daily", "\u0627\u0644\u064a\u0648\u0645\u064a",
             services=["oilp", "dv", "oq"]),
    # Savings (north) and Aden (south) are the gold accounts' linked accounts.
    _account("4040012345YERCUCC005", "YER", 150000.0, "Savings", "\u0627\u0644\u0627\u062f\u062e\u0627\u0631",
             services=["gl", "rvm"]),
    _account("3010012345YERCUCI002", "YER", 80000.0, "Aden", "\u0639\u062f\u0646", north=False, services=["gl"]),
    _account("4020012345USDCUCI003", "USD", 2500.0, "Dollars", "\u0627\u0644\u062f\u0648\u0644\u0627\u0631",
             open_currencies=["EUR"], services=["rvm"]),
    _account("4020012345SARCUCI004", "SAR", 900.0, "Riyals", "\u0627\u0644\u0631\u064a\u0627\u0644", status="DORMANT"),
    _gold_account("402001234521GGI21006", "21G", 1249.0, "Gold", "\u0630\u0647\u0628"),
]

_lock = threading.Lock()
_prepared = {}     # payment id -> the prepared payment
_confirmed = set()
_counter = [0]


def _demo_accounts():
    return home_routes.DATA["homes"]["demo"]["reply"].setdefault("accounts", [])


def _install_accounts():
    accounts = _demo_accounts()
    known = {a["id"]["value"] for a in accounts}
    for account in FLOW_ACCOUNTS:
        if account["id"]["value"] in known:
            for stored in accounts:
                if stored["id"]["value"] == account["id"]["value"]:
                    stored.update(copy.deepcopy(account))
        else:
            accounts.append(copy.deepcopy(account))


_install_accounts()
_plain_reset = state_module.State.reset


def _reset_payments(self):
    _plain_reset(self)
    with _lock:
        _prepared.clear()
        _confirmed.clear()
        _counter[0] = 0
    _install_accounts()


state_module.State.reset = _reset_payments


def _lang_title(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _find(username, number):
    home = home_routes.DATA["homes"].get(username or "")
    if home is None:
        return None
    for account in home["reply"].get("accounts", []):
        if account["id"]["value"] == number:
            return account
    return None


def debit_account(username, number, amount):
    """Takes the amount from one of the customer's active accounts; False
    when it is not theirs, not active, or does not hold the amount."""
    with _lock:
        account = _find(username, number)
        if account is None or account.get("status") != "ACTIVE":
            return False
        balance = account["availableBalance"]["amount"]
        if amount <= 0 or amount > balance:
            return False
        account["availableBalance"]["amount"] = round(balance - amount, 2)
        account["currentBalance"]["amount"] = account["availableBalance"]["amount"]
        return True


def _credit_account(username, number, amount):
    with _lock:
        account = _find(username, number)
        if account is not None:
            account["availableBalance"]["amount"] = round(account["availableBalance"]["amount"] + amount, 2)
            account["currentBalance"]["amount"] = account["availableBalance"]["amount"]


def _next_id(prefix):
    with _lock:
        _counter[0] += 1
        return "%s%06d" % (prefix, _counter[0])


def _value(identifier):
    if isinstance(identifier, dict):
        return identifier.get("value") or ""
    return identifier if isinstance(identifier, str) else ""


def _amount(value):
    if not isinstance(value, dict):
        return None, None
    try:
        return float(value.get("amount")), value.get("currency") or "YER"
    except (TypeError, ValueError):
        return None, None


def _check_debit(request, number, amount, currency):
    username = request.customer["username"]
    account = _find(username, number)
    if account is None or account.get("status") != "ACTIVE":
        return problem(400, "DIGX_PY_ACCOUNT", _lang_title(request, "The debit account is not available",
                                                           "\u062d\u0633\u0627\u0628 \u0627\u0644\u062e\u0635\u0645 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d"))
    if amount is None or amount <= 0 or currency != account["currencyCode"]:
        return problem(400, "DIGX_PY_AMOUNT", _lang_title(request, "The amount is not valid",
                                                          "\u0627\u0644\u0645\u0628\u0644\u063a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    if amount > account["availableBalance"]["amount"]:
        return problem(400, "DIGX_PY_0131", _lang_title(request, "Insufficient balance",
                                                        "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    return None


def _check_converted_debit(request, number, amount, currency):
    """As _check_debit for an amount that may be in another currency than
    the debit account's (a quote's credit side): (refusal, the amount in
    the debit account's currency)."""
    from . import sharing_routes
    account = _find(request.customer["username"], number)
    units = sharing_routes.UNIT_VALUE
    debit_amount = amount
    if account is not None and amount is not None and currency != account["currencyCode"]:
        if currency not in units or account["currencyCode"] not in units:
            debit_amount = None
        else:
            debit_amount = round(amount * units[currency] / units[account["currencyCode"]], 2)
    currency_of_debit = account["currencyCode"] if account is not None else currency
    return _check_debit(request, number, debit_amount, currency_of_debit), debit_amount


def _unknown(request):
    return problem(404, "DIGX_PAYMENT_UNKNOWN", _lang_title(request, "No such payment",
                                                            "\u0644\u0627 \u062a\u0648\u062c\u062f \u0639\u0645\u0644\u064a\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))


@route("POST", digx("payments/generic"), auth=SIGNED_IN)
def generic_prepare(request):
    body = request.json() or {}
    payout = body.get("genericPayout") if isinstance(body.get("genericPayout"), dict) else {}
    payee = body.get("genericPayee") if isinstance(body.get("genericPayee"), dict) else {}
    debit = _value(payout.get("debitAccountId"))
    amount, currency = _amount(payout.get("amount"))
    # A domestic transfer reaches the network in rials from any account.
    refused, debit_amount = _check_converted_debit(request, debit, amount, currency)
    if refused is not None:
        return refused
    payment_id = _next_id("PG")
    with _lock:
        _prepared[payment_id] = {"user": request.customer["username"], "kind": "generic", "debit": debit,
                                 "credit": payee.get("accountNumber") or "", "amount": amount, "currency": currency,
                                 "debitAmount": debit_amount, "purpose": payout.get("purpose") or "",
                                 "remarks": payout.get("remarks") or "", "payee": payee,
                                 "paymentType": body.get("paymentType") or "INTERNALFT"}
    return ok({"paymentId": payment_id})


def _own(request, payment_id, kind):
    with _lock:
        prepared = _prepared.get(payment_id)
    if prepared is None or prepared["user"] != request.customer["username"] or prepared["kind"] != kind:
        return None
    return prepared


@pattern_route("GET", r"/digx/v1/payments/generic/([^/]+)", auth=SIGNED_IN)
def generic_read(request, payment_id):
    prepared = _own(request, payment_id, "generic")
    if prepared is None:
        return _unknown(request)
    payee = prepared["payee"]
    return ok({"paymentType": prepared["paymentType"],
               "internalTransferReadResponse": {
                   "paymentId": payment_id,
                   "transferDetails": {"amount": {"amount": prepared["amount"], "currency": prepared["currency"]},
                                       "remarks": prepared["remarks"],
                                       "debitAccountId": {"value": prepared["debit"], "displayValue": prepared["debit"]}},
                   "payeeDetails": {"accountName": payee.get("accountName") or "", "accountNumber": prepared["credit"]}}})


@route("POST", digx("payments/transfers/self"), auth=SIGNED_IN)
def self_prepare(request):
    body = request.json() or {}
    debit = _value(body.get("debitAccountId"))
    credit = _value(body.get("creditAccountId"))
    amount, currency = _amount(body.get("amount"))
    # Between currencies the amount is the credit account's.
    refused, debit_amount = _check_converted_debit(request, debit, amount, currency)
    if refused is not None:
        return refused
    credit_account = _find(request.customer["username"], credit)
    if credit_account is None or credit == debit or credit_account["currencyCode"] != currency and \
            _find(request.customer["username"], debit)["currencyCode"] != currency:
        return problem(400, "DIGX_PY_CREDIT", _lang_title(request, "The credit account is not available",
                                                          "\u062d\u0633\u0627\u0628 \u0627\u0644\u0625\u064a\u062f\u0627\u0639 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d"))
    payment_id = _next_id("PS")
    with _lock:
        _prepared[payment_id] = {"user": request.customer["username"], "kind": "self", "debit": debit, "credit": credit,
                                 "amount": amount, "currency": currency, "debitAmount": debit_amount,
                                 "remarks": body.get("remarks") or "", "paymentType": "SELFFT"}
    return ok({"paymentId": payment_id})


@pattern_route("GET", r"/digx/v1/payments/transfers/self/([^/]+)", auth=SIGNED_IN)
def self_read(request, payment_id):
    prepared = _own(request, payment_id, "self")
    if prepared is None:
        return _unknown(request)
    return ok({"paymentId": payment_id, "paymentType": "SELFFT",
               "transferDetails": {"amount": {"amount": prepared["amount"], "currency": prepared["currency"]},
                                   "remarks": prepared["remarks"],
                                   "debitAccountId": {"value": prepared["debit"]},
                                   "creditAccountId": {"value": prepared["credit"]}}})


@pattern_route("PATCH", r"/digx/v1/switch/transfer/([^/]+)", auth=SIGNED_IN)
def transfer_confirm(request, payment_id):
    from . import sharing_routes
    answered = sharing_routes.qvz_confirm(request, payment_id)
    if answered is not None:
        return answered
    with _lock:
        prepared = _prepared.get(payment_id)
        if prepared is None or prepared["user"] != request.customer["username"]:
            prepared = None
        already = payment_id in _confirmed
    if prepared is None:
        return _unknown(request)
    if already:
        return problem(400, "DIGX_PY_CONFIRMED", _lang_title(request, "This payment is already confirmed",
                                                             "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
    body = request.json() or {}
    remarks = (prepared["remarks"] or "") + " " + (body.get("remarks") or "")
    if REFUSE_MARKER in remarks:
        return problem(400, "DIGX_PY_REFUSED", _lang_title(request, "The bank refused this payment",
                                                           "\u0631\u0641\u0636 \u0627\u0644\u0628\u0646\u0643 \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629"))
    with _lock:
        if payment_id in _confirmed:
            return problem(400, "DIGX_PY_CONFIRMED", "This payment is already confirmed")
        _confirmed.add(payment_id)
    if not debit_account(prepared["user"], prepared["debit"], prepared.get("debitAmount", prepared["amount"])):
        with _lock:
            _confirmed.discard(payment_id)
        return problem(400, "DIGX_PY_0131", _lang_title(request, "Insufficient balance",
                                                        "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    if body.get("remarks") and not prepared["remarks"]:
        # A network transfer carries its note with the confirmation.
        prepared = dict(prepared, remarks=body.get("remarks"))
    credited = _find(prepared["user"], prepared["credit"])
    if credited is not None and credited["currencyCode"] == prepared["currency"]:
        _credit_account(prepared["user"], prepared["credit"], prepared["amount"])
    elif credited is not None:
        _credit_account(prepared["user"], prepared["credit"], prepared.get("debitAmount", prepared["amount"]))
    transfer_routes.record_transfer(prepared["user"], prepared, payment_id, "REF" + payment_id[2:],
                                    datetime.datetime.now().replace(microsecond=0).isoformat())
    reply = ok({"externalReferenceId": "EXT-" + payment_id})
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = "REF" + payment_id[2:]
    return Reply(200, body)


# The accounts replies (the accounts list and the home's, which fills the
# client's accounts cache) name the accounts in the language asked for.
def _name_accounts_by_language(path):
    found = routes_module._ROUTES.get(("GET", digx(path)))
    if found is None:
        return
    handler, auth, nonce = found

    def named(request):
        reply = handler(request)
        try:
            body = json.loads(reply.body)
        except (ValueError, TypeError):
            return reply
        if not isinstance(body, dict):
            return reply
        arabic = _lang_title(request, False, True)
        for account in body.get("accounts", []) or []:
            name_ar = account.pop("accountNicknameAr", None) if isinstance(account, dict) else None
            if arabic and name_ar:
                account["accountNickname"] = name_ar
        kept = [header for header in reply.headers if header[0].lower() != "content-type"]
        return Reply(reply.status, body, kept)

    routes_module._ROUTES[("GET", digx(path))] = (named, auth, nonce)


_name_accounts_by_language("accounts/demandDeposit")
_name_accounts_by_language("switch/home")


def _control_balance(sandbox, query):
    # Every confirmation that reached a server, answered or not.
    received = sum(1 for entry in sandbox.state.stats()["requests"]
                   if entry["method"] == "PATCH" and entry["path"].startswith(digx("switch/transfer/")))
    with _lock:
        # Another customer's account names its holder ("user").
        account = _find(query.get("user") or "demo", query.get("account", ""))
        if account is None:
            return 404, {"error": "unknown account"}
        return 200, {"balance": account["availableBalance"]["amount"], "confirmed": sorted(_confirmed),
                     "confirmationsReceived": received}


def _control_confirmed(sandbox, query):
    """The confirmed payments as the client prepared them."""
    keys = ("kind", "debit", "credit", "amount", "currency", "purpose", "remarks")
    with _lock:
        return 200, {"confirmed": {pid: {k: p[k] for k in keys if k in p}
                                   for pid, p in _prepared.items() if pid in _confirmed}}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/payments/balance"] = _control_balance
server.CONTROL_HOOKS["/control/payments/confirmed"] = _control_confirmed
