"""Shared links and QR codes ("switch/sharing", links
https://<base>/sharing/<token>), the invoices they carry, and the transfer
lookups: purposes, payment frequencies, currency areas, the bank-code table,
exchange-rate quotes and transaction limits."""

import json
import threading

from .gold_prices import PRICES
from .routes import NONE, SIGNED_IN, Reply, digx, ok, problem, route

# The shared links the sandbox knows, by token. The "app" request pays a
# north YER account of another customer; the invoices are paid through the
# invoice services below.
SHARES = {
    "APPREQ7Q2": {
        "sharingType": "transfer",
        "transferDetails": {
            "type": "app",
            "accountId": {"displayValue": "\u0641\u0627\u0637\u0645\u0629 \u0627\u0644\u0639\u0628\u0633\u064a",
                          "value": "4020077777YERCUCI001"},
            "amount": {"amount": 15000, "currency": "YER"},
            "purpose": "FAMILY",
            "remarks": "Rent share",
        },
        "payeeDetails": {"accountName": "\u0641\u0627\u0637\u0645\u0629 \u0627\u0644\u0639\u0628\u0633\u064a",
                         "accountNumber": "4020077777YERCUCI001"},
    },
    # Requests in currencies "demo" holds no usable account of: EUR (its USD
    # account may open one) and SAR (its SAR account is dormant).
    "APPREQEUR": {
        "sharingType": "transfer",
        "transferDetails": {
            "type": "app",
            "accountId": {"displayValue": "Salma Haddad", "value": "4020077777EURCUCI004"},
            "amount": {"amount": 50, "currency": "EUR"},
            "purpose": "FAMILY",
            "remarks": "Books",
        },
        "payeeDetails": {"accountName": "Salma Haddad", "accountNumber": "4020077777EURCUCI004"},
    },
    "APPREQSAR": {
        "sharingType": "transfer",
        "transferDetails": {
            "type": "app",
            "accountId": {"displayValue": "Salma Haddad", "value": "4020077777SARCUCI005"},
            "amount": {"amount": 120, "currency": "SAR"},
            "purpose": "FAMILY",
            "remarks": "Gift",
        },
        "payeeDetails": {"accountName": "Salma Haddad", "accountNumber": "4020077777SARCUCI005"},
    },
    "SDKINV51": {
        "sharingType": "transfer",
        "transferDetails": {
            "type": "sdk", "id": "INV-SDK-51",
            "accountId": {"displayValue": "Aden Books", "value": "4020088888YERCUCI001"},
            "amount": {"amount": 4200, "currency": "YER"},
            "remarks": "Order 51",
        },
    },
    "QVZINV88": {
        "sharingType": "transfer",
        "transferDetails": {
            "type": "qvzPayment", "id": "INV-QVZ-88",
            "accountId": {"displayValue": "Qvz Market", "value": "4020099999YERCUCI001"},
            "amount": {"amount": 7500, "currency": "YER"},
            "remarks": "Basket 88",
        },
        "redirectUrl": "https://shop.qvz.example/orders/88/done",
    },
    "ACCSHARE3": {
        "sharingType": "account",
        "data": {"accountName": "Nabil Saeed", "accountNumber": "4040066666YERCUCI001", "nickName": "Nabil"},
    },
    "GIFT4U": {
        "sharingType": "gift",
        "giftDetails": {"id": "G-4", "amount": {"amount": 2000, "currency": "YER"}, "message": "Eid Mubarak"},
    },
    "VOUCHER9": {"sharingType": "voucher"},
    "NODETAILS": {"sharingType": "transfer"},
}
EXPIRED = {"OLD2019"}
# The tokens asked for, in order (the QR tests read them back).
RESOLVED = []

# Invoices by id; each is paid once.
INVOICES = {
    "INV-SDK-51": {"amount": 4200, "currency": "YER"},
    "INV-QVZ-88": {"amount": 7500, "currency": "YER"},
}

INVOICE_REDIRECTS = {"INV-QVZ-88": "https://shop.qvz.example/orders/88/done"}

_lock = threading.Lock()
_prepared = {}   # payment id -> {"invoice", "debit", "kind", "user"}
_paid = set()    # invoice ids
_receipts = {}   # receipt id -> receipt
_counter = [0]


def _next(prefix):
    with _lock:
        _counter[0] += 1
        return "%s%06d" % (prefix, _counter[0])


def _lang_title(request, english, arabic):
    lang = (request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en")
    return arabic if lang.lower().startswith("ar") else english


@route("GET", digx("switch/sharing"), auth=SIGNED_IN)
def sharing(request):
    token = request.query.get("txnToken") or ""
    RESOLVED.append(token)
    if token in EXPIRED:
        return problem(400, "DIGX_SHARE_EXPIRED",
                       _lang_title(request, "This link has expired", "\u0627\u0646\u062a\u0647\u062a \u0635\u0644\u0627\u062d\u064a\u0629 \u0647\u0630\u0627 \u0627\u0644\u0631\u0627\u0628\u0637"))
    share = SHARES.get(token)
    if share is None:
        return problem(404, "DIGX_SHARE_UNKNOWN",
                       _lang_title(request, "This link is not known", "\u0647\u0630\u0627 \u0627\u0644\u0631\u0627\u0628\u0637 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641"))
    return ok(json.loads(json.dumps(share)))


# --- invoices ----------------------------------------------------------------

def _move_balance(username, number, amount):
    """Takes the amount from the customer's account on the store that
    "accounts/demandDeposit" serves; False when the account is not there."""
    try:
        from . import payment_routes
    except ImportError:
        payment_routes = None
    mover = getattr(payment_routes, "debit_account", None)
    if mover is not None:
        return bool(mover(username, number, amount))
    return False


def _debit_value(body):
    debit = body.get("debitAccountId") if isinstance(body, dict) else None
    if isinstance(debit, dict):
        return debit.get("value")
    return debit if isinstance(debit, str) else None


def _prepare_invoice(request, invoice_id, kind):
    body = request.json() or {}
    invoice = INVOICES.get(invoice_id)
    if invoice is None:
        return problem(404, "DIGX_INVOICE_UNKNOWN", _lang_title(request, "No such invoice", "\u0644\u0627 \u062a\u0648\u062c\u062f \u0641\u0627\u062a\u0648\u0631\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
    if invoice_id in _paid:
        return problem(400, "DIGX_INVOICE_PAID", _lang_title(request, "This invoice is already paid", "\u062a\u0645 \u062f\u0641\u0639 \u0647\u0630\u0647 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 \u0645\u0633\u0628\u0642\u0627"))
    debit = _debit_value(body)
    if not debit:
        return problem(400, "DIGX_DEBIT_MISSING", _lang_title(request, "Choose the account to pay from", "\u0627\u062e\u062a\u0631 \u0627\u0644\u062d\u0633\u0627\u0628"))
    payment_id = _next("PINV")
    with _lock:
        _prepared[payment_id] = {"invoice": invoice_id, "debit": debit, "kind": kind,
                                 "user": request.customer["username"]}
    return ok({"paymentId": payment_id})


def _confirm_invoice(request, payment_id, with_receipt):
    with _lock:
        prepared = _prepared.get(payment_id)
        if prepared is None or prepared["user"] != request.customer["username"]:
            return problem(404, "DIGX_PAYMENT_UNKNOWN", _lang_title(request, "No such payment", "\u0644\u0627 \u062a\u0648\u062c\u062f \u0639\u0645\u0644\u064a\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
        if prepared["invoice"] in _paid:
            return problem(400, "DIGX_INVOICE_PAID", _lang_title(request, "This invoice is already paid", "\u062a\u0645 \u062f\u0641\u0639 \u0647\u0630\u0647 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 \u0645\u0633\u0628\u0642\u0627"))
        invoice = INVOICES[prepared["invoice"]]
        if not _move_balance(prepared["user"], prepared["debit"], invoice["amount"]):
            return problem(400, "DIGX_BALANCE", _lang_title(request, "The account cannot pay this amount", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0644\u062f\u0641\u0639 \u0645\u0646 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
        _paid.add(prepared["invoice"])
        reference = "REF" + payment_id[4:]
    payload = {"externalReferenceId": "EXT-" + payment_id}
    reply = ok(payload)
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = reference
    if with_receipt:
        receipt = {"id": "RC-" + payment_id, "amount": {"amount": invoice["amount"], "currency": invoice["currency"]},
                   "date": "2024-05-01 10:00:00", "receiverNumber": prepared["invoice"],
                   "title": "Qvz payment", "referenceId": reference}
        _receipts[receipt["id"]] = receipt
        body["receipt"] = receipt
        # The shop's page the customer goes back to.
        body["redirectUrl"] = INVOICE_REDIRECTS.get(prepared["invoice"], "")
    return Reply(200, body)


@route("POST", digx("switch/transfer"), auth=SIGNED_IN)
def qvz_prepare(request):
    body = request.json() or {}
    if body.get("paymentType") != "EXTERNALFT":
        return problem(400, "DIGX_PAYMENT_TYPE", "Unknown payment type")
    return _prepare_invoice(request, str(body.get("invoiceId") or ""), "qvz")


def qvz_confirm(request, payment_id):
    """PATCH switch/transfer/{id} for a Qvz invoice payment; None when the id
    is not one of these (the transfer services answer it then)."""
    with _lock:
        known = payment_id in _prepared and _prepared[payment_id]["kind"] == "qvz"
    if not known:
        return None
    return _confirm_invoice(request, payment_id, True)


def _register_patterns():
    # Identifiers in paths: matched by the path-pattern table of routes.py
    # when it has one, else by the one of auth_routes.py.
    from . import routes as routes_module
    pattern_route = getattr(routes_module, "pattern_route", None)
    if pattern_route is None:
        from .auth_routes import pattern_route  # noqa: F811

    @pattern_route("PUT", r"/digx/v1/switch/invoice/([^/]+)", auth=SIGNED_IN)
    def sdk_prepare(request, invoice_id):
        return _prepare_invoice(request, invoice_id, "sdk")

    @pattern_route("PATCH", r"/digx/v1/switch/invoice/([^/]+)", auth=SIGNED_IN)
    def sdk_confirm(request, payment_id):
        with _lock:
            known = payment_id in _prepared and _prepared[payment_id]["kind"] == "sdk"
        if not known:
            return problem(404, "DIGX_PAYMENT_UNKNOWN", "No such payment")
        return _confirm_invoice(request, payment_id, False)

    @pattern_route("GET", r"/digx/v1/switch/transfer/(RC-[^/]+)", auth=SIGNED_IN)
    def receipt_file(request, receipt_id):
        receipt = _receipts.get(receipt_id)
        if receipt is None:
            return problem(404, "DIGX_RECEIPT_UNKNOWN", "No such receipt")
        return Reply(200, b"%PDF-1.4\n% sandbox receipt " + receipt_id.encode() + b"\n%%EOF\n",
                     content_type="application/pdf")


_register_patterns()


# --- lookups -----------------------------------------------------------------

PURPOSES = {
    "INTERNALFT": [{"code": "FAMILY", "description": "Family support"},
                   {"code": "RENT", "description": "Rent"},
                   {"code": "OTHER", "description": "Other"}],
    "DOMESTICFT": [{"code": "TRADE", "description": "Trade"},
                   {"code": "OTHER", "description": "Other"},
                   {"code": "COMM", "description": "Commercial payment"}],
}


@route("GET", digx("purposes/linkages"), auth=SIGNED_IN)
def purposes(request):
    task = request.query.get("taskCode") or ""
    listed = PURPOSES.get(task)
    linkages = [{"taskCode": task, "taskDescription": task, "purposeList": listed}] if listed else []
    return ok({"linkageList": linkages})


def _frequencies(request):
    return ok({"enumRepresentations": [{"type": "paymentFrequency", "data": [
        {"code": "DAILY", "value": "Daily", "description": "Every day", "ordinal": 0, "name": "DAILY"},
        {"code": "WEEKLY", "value": "Weekly", "description": "Every week", "ordinal": 1, "name": "WEEKLY"},
        {"code": "MONTHLY", "value": "Monthly", "description": "Every month", "ordinal": 2, "name": "MONTHLY"},
    ]}]})


# The client writes the path with a leading "/", which the address rule
# keeps: both spellings are the same service.
route("GET", digx("enumerations/paymentFrequency"), auth=SIGNED_IN)(_frequencies)
route("GET", "/digx/v1//enumerations/paymentFrequency", auth=SIGNED_IN)(_frequencies)


@route("GET", digx("currencyArea"), auth=SIGNED_IN)
def currency_area(request):
    return ok({"areas": [
        {"areaId": "N", "areaName": "North", "branchCode": "101", "allowExchange": "Y", "allowMultiCurrency": "Y"},
        {"areaId": "N", "areaName": "North", "branchCode": "402", "allowExchange": "Y", "allowMultiCurrency": "Y"},
        {"areaId": "N", "areaName": "North", "branchCode": "404", "allowExchange": "Y", "allowMultiCurrency": "Y"},
        {"areaId": "S", "areaName": "South", "branchCode": "301", "allowExchange": "N", "allowMultiCurrency": "N"},
    ]})


@route("GET", "/pages/banksCodes.json", auth=NONE)
def bank_codes(request):
    time = request.query.get("time") or ""
    if not (time.isdigit() and len(time) == 13):
        return problem(400, "BAD_TIME", "time must be epoch milliseconds")
    return Reply(200, [
        {"value": "1", "BankCode": "CACBYESA", "BankType": "BANK", "text": "Central Bank",
         "description": "Central Bank", "SwiftCode": "CACBYESA"},
        {"value": "2", "BankCode": "YKBYESA", "BankType": "BANK", "text": "Yemen Kuwait Bank",
         "description": "Yemen Kuwait Bank", "SwiftCode": "YKBYESA"},
    ] + [{"value": value, "BankCode": code, "BankType": kind, "text": _lang_title(request, english, arabic),
          "description": english, "SwiftCode": code} for value, code, kind, english, arabic in DOMESTIC_BANKS])


# The banks and wallets of the domestic network: (value a payee stores,
# "BankCode" links name it by, kind, English and Arabic names).
DOMESTIC_BANKS = [
    ("KRB-001", "KRMI", "LOCALBANK", "Kareem Bank", "\u0628\u0646\u0643 \u0643\u0631\u064a\u0645"),
    ("HDB-002", "HDLB", "LOCALBANK", "Hadeel Bank", "\u0628\u0646\u0643 \u0647\u062f\u064a\u0644"),
    ("WLT-101", "WSLW", "WALLET", "Wasel Wallet", "\u0645\u062d\u0641\u0638\u0629 \u0648\u0627\u0635\u0644"),
    ("WLT-102", "NKHP", "WALLET", "Nakhla Pay", "\u0646\u062e\u0644\u0629 \u0628\u0627\u064a"),
]


def domestic_bank_code(value):
    """The "BankCode" of the bank a payee stores by its value (the value itself when unknown)."""
    for stored, code, _kind, _english, _arabic in DOMESTIC_BANKS:
        if stored == value:
            return code
    return value


# Value of one unit in YER; a quote's rate is units of the debit currency
# per unit of the credit currency.
UNIT_VALUE = {"YER": 1.0, "USD": 530.0, "SAR": 140.0, "EUR": 575.0,
              "21G": PRICES["21G"], "24G": PRICES["24G"]}


def _currency_of(identifier):
    value = identifier.get("value") if isinstance(identifier, dict) else None
    if not isinstance(value, str) or len(value) < 14:
        return None
    return value[10:13]


@route("POST", digx("switch/exchangeRate"), auth=SIGNED_IN)
def exchange_rate(request):
    body = request.json() or {}
    debit = _currency_of(body.get("debitAccountId"))
    credit = _currency_of(body.get("creditAccountId"))
    if debit not in UNIT_VALUE or credit not in UNIT_VALUE:
        return problem(400, "DIGX_RATE_UNKNOWN", _lang_title(request, "No rate for these accounts", "\u0644\u0627 \u064a\u0648\u062c\u062f \u0633\u0639\u0631 \u0644\u0647\u0630\u0647 \u0627\u0644\u062d\u0633\u0627\u0628\u0627\u062a"))
    rate = UNIT_VALUE[credit] / UNIT_VALUE[debit]
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    value = float(amount.get("amount") or 0)
    total = value * rate if amount.get("currency") == credit else value / rate
    # The quote's fields stand at the top of the reply, beside its status.
    return ok({"branch": "Sana'a", "area": "N", "created_at": "2024-05-01 09:00:00",
               "rate": {"amount": rate, "currency": debit},
               "debitRate": {"amount": 1.0 / UNIT_VALUE[debit], "currency": debit},
               "creditRate": {"amount": 1.0 / UNIT_VALUE[credit], "currency": credit},
               "total": {"amount": total, "currency": debit}})


LIMITS = {
    "PC_F_INTRNL": (100, 500000),
    "PC_F_DOM_NEFT": (1000, 1000000),
    "PC_F_SELF": (1, 2000000),
    "PC_F_OIL_PAYMENT": (1000, 5000000),
    "PC_F_GIFT": (1, 1000000),
    "PC_F_DAVEL": (1, 300000),
    # Gold trades count grams.
    "PC_F_BUY_GOLD": (1, 1000),
    "PC_F_SELL_GOLD": (1, 1000),
    "PC_F_IT_GOLD": (1, 500),
}


@route("GET", digx("switch/limits"), auth=SIGNED_IN)
def limits(request):
    kind = request.query.get("type") or ""
    if kind not in LIMITS:
        return problem(404, "DIGX_LIMITS_UNKNOWN", "No limits for this kind")
    currency = request.query.get("currency") or "YER"
    low, high = LIMITS[kind]
    # The limits record is the reply itself, beside its status.
    return ok({
        "minAmount": {"amount": low, "currency": currency},
        "maxAmount": {"amount": high, "currency": currency},
        "limits": [{"period": "DAILY", "maxAmount": {"amount": high * 2, "currency": currency},
                    "maxCount": 10, "amount": {"amount": 0, "currency": currency}, "count": 0}],
    })
