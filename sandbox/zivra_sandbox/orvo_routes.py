"""The Orvo money network: the currency look-up and the quote ("orvoMoney"),
the allowed payout currencies of an account ("payments/currencies"), and
under "switch/orvomoney" the creation with its receipt, the history, query,
cancellation with refund and the receipt documents.

The quote names the sender and receiver details the network wants; a
created transfer must carry the receiver's names and phone and the
reference of a quote of the same customer. Money moves on the signed-in
customer's accounts (payment_routes). Texts follow "lang"."""

import copy
import datetime
import threading

from . import payment_routes, server, state as state_module
from .accounts_routes import pdf_bytes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

PRODUCT = "ACB_2_CASH"
# Units of rial per unit of each currency, and the network's fee in it.
RATES = {"YER": 1.0, "USD": 530.0, "SAR": 140.0}
FEES = {"YER": 250.0, "USD": 2.0, "SAR": 5.0}
# What an account may pay out, by its currency.
PAYOUT = {"YER": ["YER", "USD", "SAR"], "USD": ["USD", "YER"], "SAR": ["SAR", "YER"]}

SENDER_FIELDS = [
    {"field_Code": "Sender_Full_Name", "field_Required": "Y", "field_Enabled": "Y", "field_Value": "Salem Nasser Ali"},
    {"field_Code": "Sender_Mobile", "field_Required": "Y", "field_Enabled": "Y", "field_Value": "777000111"},
    {"field_Code": "Sender_Id_Number", "field_Required": "Y", "field_Enabled": "Y", "field_Value": "01010012345"},
    {"field_Code": "Sender_Id_Expiry_Date", "field_Required": "Y", "field_Enabled": "Y", "field_Value": "2030-05-31"},
    {"field_Code": "Sender_Id_Birth_Date", "field_Required": "Y", "field_Enabled": "Y", "field_Value": "1988-03-14"},
    {"field_Code": "Sender_Id_Issue_Date", "field_Required": "N", "field_Enabled": "N", "field_Value": "2020-05-31"},
]
RECEIVER_FIELDS = ["Receiver_First_Name", "Receiver_Second_Name", "Receiver_Type", "Receiver_Third_Name",
                   "Receiver_Surname", "Receiver_Mobile", "Receiver_Full_Name"]
NAME_KEYS = ["receiver_First_Name", "receiver_Second_Name", "receiver_Third_Name", "receiver_Surname"]

_lock = threading.Lock()
_counter = [0]
_quotes = {}     # reference -> the quote of a customer
_transfers = []  # newest first


def _say(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _user(request):
    return request.customer["username"]


def _next():
    with _lock:
        _counter[0] += 1
        return _counter[0]


def _now():
    return datetime.datetime.now().replace(microsecond=0).isoformat()


def _seeded(number, status, enabled, amount, fee, first, last, mobile, date, currency="YER"):
    return {"id": number, "user": "demo", "product_Code": PRODUCT, "refNo": "ORV%010d" % number,
            "payin_Data": {"country_Code": "YE", "amount_Type": "I", "payin_Currency_Code": currency,
                           "payin_Amount": "%g" % amount, "payout_Currency_Code": currency,
                           "payout_Amount": "%g" % amount, "party_Code": "ORVM"},
            "trx_Info": {"fee_Amount": fee, "fee_Currency_Code": currency},
            "payin_Info": {"purpose": "S", "payin_Notes": "", "message_to_Beneficiary": "",
                           "agent_Unique_Tracking_Code": "", "relation_Code": "", "puropose_Of_Remittance": ""},
            "sender_Info": {"sender_Account_No": "4020012345YERCUCI001"},
            "receiver_Info": {"receiver_First_Name": first, "receiver_Second_Name": "Ali", "receiver_Third_Name": "Saleh",
                              "receiver_Surname": last, "receiver_Mobile": mobile, "receiver_Type": "I",
                              "receiver_Full_Name": "%s Ali Saleh %s" % (first, last)},
            "check_status": status, "check_enabled": enabled, "created_at": date, "type": "send"}


def _seed():
    """The demo customer's earlier transfers: one paid (its status as text), one waiting, one canceled."""
    return [_seeded(7003, 2, 1, 15000, 250, "Omar", "Hassan", "771000333", "2026-12-11T15:40:00"),
            _seeded(7002, "7", 0, 40000, 250, "Huda", "Nasser", "771000222", "2026-12-09T10:15:00"),
            _seeded(7001, 5, 0, 8000, 250, "Yasser", "Ahmed", "771000111", "2026-12-09T08:05:00")]


def _reset_orvo():
    with _lock:
        _counter[0] = 0
        _quotes.clear()
        _transfers[:] = _seed()


_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    _reset_orvo()


state_module.State.reset = _reset


def _network_error(request, code, english, arabic):
    return Reply(200, {"result_Code": code, "result_Desc": _say(request, english, arabic)})


def _orvo_account(request, number):
    account = payment_routes._find(_user(request), number)
    if account is None or account.get("status") != "ACTIVE":
        return None
    services = account.get("availableServices") or []
    return account if ("rvm" in services or "oq" in services) else None


# --- currencies ----------------------------------------------------------------
@route("GET", digx("payments/currencies"), auth=SIGNED_IN)
def allowed_currencies(request):
    currency = request.query.get("currency") or ""
    codes = PAYOUT.get(currency)
    if codes is None:
        return problem(400, "DIGX_CURRENCY", _say(request, "The currency is not valid", "\u0627\u0644\u0639\u0645\u0644\u0629 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    return ok({"currencyList": [{"code": c, "description": c, "type": request.query.get("type") or ""} for c in codes]})


@route("GET", digx("orvoMoney"), auth=SIGNED_IN)
def currency_lookup(request):
    if request.query.get("productCode") != PRODUCT or request.query.get("countryCode") != "YE":
        return _network_error(request, 21, "The product is not offered", "\u0627\u0644\u0645\u0646\u062a\u062c \u063a\u064a\u0631 \u0645\u062a\u0627\u062d")
    reference = "ORV%010d" % (8000000 + _next())
    with _lock:
        _quotes[reference] = {"user": _user(request), "quoted": None}
    return Reply(200, {"result_Code": 0, "result_Desc": reference, "count": 3, "version": 1,
                       "currencies": [{"code": c, "name": c} for c in RATES]})


def _number(text):
    try:
        value = float(str(text))
    except ValueError:
        return None
    return value if value > 0 else None


@route("POST", digx("orvoMoney"), auth=SIGNED_IN)
def quote(request):
    body = request.json() or {}
    payin_currency = body.get("payinCurrency")
    payout_currency = body.get("payoutCurrency")
    amount = _number(body.get("payoutAmt"))
    reference = str(body.get("refNo") or "")
    with _lock:
        known = _quotes.get(reference)
    if known is None or known["user"] != _user(request):
        return _network_error(request, 31, "The quote reference is not valid",
                              "\u0645\u0631\u062c\u0639 \u0627\u0644\u062a\u0633\u0639\u064a\u0631 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d")
    if amount is None or payout_currency not in PAYOUT.get(payin_currency, []) or body.get("productCode") != PRODUCT:
        return _network_error(request, 12, "The amount or the currency is not valid",
                              "\u0627\u0644\u0645\u0628\u0644\u063a \u0623\u0648 \u0627\u0644\u0639\u0645\u0644\u0629 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d")
    if body.get("amountType") == "I":
        payin = amount
        payout = round(amount * RATES[payin_currency] / RATES[payout_currency], 2)
    else:
        payout = amount
        payin = round(amount * RATES[payout_currency] / RATES[payin_currency], 2)
    fee = FEES[payin_currency]
    quoted = {"payin_Amount": payin, "payin_Currency": payin_currency, "fee_Amount": fee,
              "fee_Currency_Code": payin_currency, "tax_Type": "", "tax_Amount": 0, "total_Fee_Amount": fee,
              "total_Amount": payin + fee, "payout_Amount": payout, "payout_Currency_Code": payout_currency,
              "payout_to_Payin_Rate": RATES[payout_currency] / RATES[payin_currency]}
    with _lock:
        known["quoted"] = quoted
    return Reply(200, {
        "result_Code": 0, "result_Desc": reference, "payin_Info": quoted,
        "settllement_Info": {"settlement_Amount": int(payin), "settlement_Currency_Code": payin_currency,
                             "settlement_Rate": 1, "settlement_Fee_Amount": int(fee),
                             "settlement_Fee_Currency_Code": payin_currency, "settlement_Fee_Rate": 1,
                             "settlement_Tax_Amount": 0, "settlement_Total_Fee_Amount": int(fee)},
        "fields_Options": {"sender_Fields": copy.deepcopy(SENDER_FIELDS), "senderVersion": 3,
                           "receiver_Fields": [{"field_Code": c, "field_Required": "Y", "field_Enabled": "Y",
                                                "field_Value": None} for c in RECEIVER_FIELDS],
                           "receiverVersion": 2, "payinVersion": 1}})


# --- create ----------------------------------------------------------------------
@route("POST", digx("switch/orvomoney"), auth=SIGNED_IN)
def create(request):
    body = request.json() or {}
    sender = body.get("sender_Info") or {}
    receiver = body.get("receiver_Info") or {}
    payin = body.get("payin_Data") or {}
    reference = str(body.get("refNo") or "")
    with _lock:
        known = _quotes.get(reference)
    if known is None or known["user"] != _user(request) or known["quoted"] is None:
        return _network_error(request, 31, "The quote reference is not valid",
                              "\u0645\u0631\u062c\u0639 \u0627\u0644\u062a\u0633\u0639\u064a\u0631 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d")
    quoted = known["quoted"]
    account = _orvo_account(request, str(sender.get("sender_Account_No") or ""))
    if account is None or account["currencyCode"] != quoted["payin_Currency"]:
        return _network_error(request, 14, "The account cannot send through the network",
                              "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0644\u0625\u0631\u0633\u0627\u0644 \u0645\u0646 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628")
    mobile = str(receiver.get("receiver_Mobile") or "")
    names_given = all(str(receiver.get(k) or "").strip() for k in NAME_KEYS)
    if not names_given or not mobile.isdigit() or len(mobile) < 9 or receiver.get("receiver_Type") != "I" \
            or sender.get("sender_Id_Expiry_Date") != "31/05/2030" or sender.get("sender_Id_Issue_Date") != "":
        return _network_error(request, 15, "The receiver's details are not complete",
                              "\u0628\u064a\u0627\u0646\u0627\u062a \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u063a\u064a\u0631 \u0645\u0643\u062a\u0645\u0644\u0629")
    total = quoted["payin_Amount"] + quoted["fee_Amount"]
    if not payment_routes.debit_account(_user(request), account["id"]["value"], total):
        return _network_error(request, 51, "Insufficient balance", "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641")
    number = _next()
    record = copy.deepcopy(body)
    record.update({"id": 7100 + number, "user": _user(request), "check_status": 2, "check_enabled": 1,
                   "created_at": _now(), "type": "send", "tracking": "OT%08d" % (number * 7919 % 100000000),
                   "sender_account": account["id"]["value"]})
    record["payin_Data"]["payin_Amount"] = "%g" % quoted["payin_Amount"]
    with _lock:
        _transfers.insert(0, record)
        _quotes.pop(reference, None)
    full_name = str(receiver.get("receiver_Full_Name") or "")
    receipt = {"id": str(record["id"]),
               "title": _say(request, "Funds transfer through (Orvo Money)",
                             "\u062a\u062d\u0648\u064a\u0644 \u0623\u0645\u0648\u0627\u0644 \u0639\u0628\u0631 (\u0623\u0648\u0631\u0641\u0648 \u0645\u0648\u0646\u064a)"),
               "details": {"referenceId": record["tracking"], "remittanceId": reference,
                           "amount": {"amount": quoted["payin_Amount"], "currency": quoted["payin_Currency"]},
                           "fee": {"amount": quoted["fee_Amount"], "currency": quoted["payin_Currency"]},
                           "debitAccountId": {"displayValue": account["id"]["displayValue"], "value": account["id"]["value"]}},
               "receiverNumber": mobile, "receiverName": full_name, "date": record["created_at"],
               "remarks": (body.get("payin_Info") or {}).get("payin_Notes") or ""}
    return Reply(200, {"result_Code": 0,
                       "result_Desc": _say(request, "The transfer was sent", "\u062a\u0645 \u0625\u0631\u0633\u0627\u0644 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"),
                       "unique_Tracking_Code": record["tracking"], "receipt": receipt})


# --- history, query, cancel ------------------------------------------------------
def _listed(record):
    out = {k: copy.deepcopy(v) for k, v in record.items() if k not in ("user", "tracking", "sender_account")}
    return out


@route("GET", digx("switch/orvomoney"), auth=SIGNED_IN)
def history(request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "DIGX_PAGE", "The page is not valid")
    text = (request.query.get("text") or "").strip().lower()
    with _lock:
        mine = [_listed(r) for r in _transfers if r["user"] == _user(request)]
    if text:
        mine = [r for r in mine if text in r["refNo"].lower()
                or text in str(r["receiver_Info"].get("receiver_Full_Name") or "").lower()
                or text in str(r["receiver_Info"].get("receiver_Mobile") or "")]
    return Reply(200, mine[start:start + limit])


def _transfer_of(request, reference):
    for record in _transfers:
        if record["user"] == _user(request) and record["refNo"] == reference:
            return record
    return None


def _not_found(request):
    return problem(404, "DIGX_SWITCH_ORVO_NOT_FOUND", _say(request, "The transfer was not found at the network",
                                                          "\u0644\u0645 \u064a\u062a\u0645 \u0627\u0644\u0639\u062b\u0648\u0631 \u0639\u0644\u0649 \u0627\u0644\u062d\u0648\u0627\u0644\u0629 \u0644\u062f\u0649 \u0627\u0644\u0634\u0628\u0643\u0629"))


@pattern_route("GET", r"/digx/v1/switch/orvomoney/query/([^/]+)", auth=SIGNED_IN)
def query(request, reference):
    with _lock:
        record = _transfer_of(request, reference)
        answer = None if record is None else {"refNo": reference, "check_status": record["check_status"],
                                               "check_enabled": record["check_enabled"]}
    if answer is None:
        return _not_found(request)
    return ok({"data": answer})


@pattern_route("DELETE", r"/digx/v1/switch/orvomoney/([^/]+)", auth=SIGNED_IN)
def cancel(request, reference):
    with _lock:
        record = _transfer_of(request, reference)
        open_transfer = record is not None and str(record["check_status"]) not in ("5", "7") \
            and str(record["check_enabled"]) == "1"
        if open_transfer:
            record["check_status"] = 5
            record["check_enabled"] = 0
    if record is None:
        return _not_found(request)
    if not open_transfer:
        return problem(400, "DIGX_SWITCH_ORVO_CLOSED", _say(request, "The transfer can no longer be canceled",
                                                            "\u0644\u0645 \u064a\u0639\u062f \u0628\u0627\u0644\u0625\u0645\u0643\u0627\u0646 \u0625\u0644\u063a\u0627\u0621 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    # The whole payment comes back, its fee too.
    paid = float(record["payin_Data"].get("payin_Amount") or 0) + float(record["trx_Info"].get("fee_Amount") or 0)
    payment_routes._credit_account(record["user"], record.get("sender_account") or record["sender_Info"]["sender_Account_No"], paid)
    return ok({"data": {"refNo": reference, "check_status": 5, "check_enabled": 0}})


@pattern_route("GET", r"/digx/v1/switch/orvomoney/([^/]+)", auth=SIGNED_IN)
def receipt_document(request, reference):
    with _lock:
        known = _transfer_of(request, reference) is not None
    if not known:
        return problem(404, "DIGX_RECEIPT", _say(request, "No receipt for this transfer",
                                                 "\u0644\u0627 \u064a\u0648\u062c\u062f \u0625\u064a\u0635\u0627\u0644 \u0644\u0647\u0630\u0647 \u0627\u0644\u062d\u0648\u0627\u0644\u0629"))
    return Reply(200, pdf_bytes(["Orvo receipt %s" % reference]),
                 [("Content-Disposition", 'attachment; filename="receipt_%s.pdf"' % reference)], "application/pdf")


def _control_orvo(sandbox, query):
    with _lock:
        return 200, {"transfers": copy.deepcopy(_transfers)}


server.CONTROL_HOOKS["/control/remittances/orvo"] = _control_orvo
_reset_orvo()
