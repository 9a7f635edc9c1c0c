"""Account sharing, invoices and merchant QR payments: POST "switch/sharing"
and "switch/invoice" create tokens that GET "switch/sharing" resolves (a
shared account, or an invoice as the payer's transfer request), and
"payments/transfers/qrCode" pays a scanned merchant. The demo home shows
their tiles.

Control:
    /control/qr/state   the tokens created and resolved, the merchant payments made"""

import copy
import json
import threading

from . import home_routes, payment_routes, server, sharing_routes
from .routes import SIGNED_IN, Reply, digx, ok, problem, route

_lock = threading.Lock()
_created = {}      # token -> {"kind", "user", "body"}
_qr_payments = []  # the merchant payments made
_counter = [0]


def _next(prefix):
    with _lock:
        _counter[0] += 1
        return "%s%06d" % (prefix, _counter[0])


def _lang_title(request, english, arabic):
    lang = (request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en")
    return arabic if lang.lower().startswith("ar") else english


def _own_account(username, number):
    return payment_routes._find(username, number)


def _value(identifier):
    return identifier.get("value") if isinstance(identifier, dict) else None


@route("POST", digx("switch/sharing"), auth=SIGNED_IN)
def create_sharing(request):
    body = request.json() or {}
    data = body.get("data") if isinstance(body, dict) else None
    if body.get("sharingType") != "account" or not isinstance(data, dict):
        return problem(400, "DIGX_SHARE_TYPE", _lang_title(request, "This cannot be shared", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0645\u0634\u0627\u0631\u0643\u0629 \u0647\u0630\u0627"))
    number = data.get("accountNumber")
    if not isinstance(number, str) or _own_account(request.customer["username"], number) is None:
        return problem(400, "DIGX_SHARE_ACCOUNT", _lang_title(request, "This account cannot be shared", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0645\u0634\u0627\u0631\u0643\u0629 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
    if not str(data.get("nickName") or "").strip():
        return problem(400, "DIGX_SHARE_NICKNAME", "nickName is required")
    token = _next("SHA")
    shared = {k: data.get(k) for k in ("accountName", "accountNumber", "nickName") if data.get(k) is not None}
    with _lock:
        _created[token] = {"kind": "account", "user": request.customer["username"], "body": copy.deepcopy(body)}
        sharing_routes.SHARES[token] = {"sharingType": "account", "data": shared}
    return ok({"externalReferenceId": token})


@route("POST", digx("switch/invoice"), auth=SIGNED_IN)
def create_invoice(request):
    body = request.json() or {}
    number = _value(body.get("debitAccountId"))
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    account = _own_account(request.customer["username"], number) if isinstance(number, str) else None
    if account is None:
        return problem(400, "DIGX_INVOICE_ACCOUNT", _lang_title(request, "This account cannot receive invoices", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0644\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u0641\u0648\u0627\u062a\u064a\u0631"))
    try:
        value = float(amount.get("amount"))
    except (TypeError, ValueError):
        value = 0.0
    if value <= 0:
        return problem(400, "DIGX_INVOICE_AMOUNT", _lang_title(request, "Enter the amount", "\u0623\u062f\u062e\u0644 \u0627\u0644\u0645\u0628\u0644\u063a"))
    token = _next("INV")
    details = {"type": "app",
               "accountId": {"displayValue": account.get("displayName") or number, "value": number},
               "amount": {"amount": value, "currency": amount.get("currency") or account.get("currencyCode")},
               "remarks": body.get("remarks") or ""}
    if body.get("purpose"):
        details["purpose"] = body["purpose"]
    with _lock:
        _created[token] = {"kind": "invoice", "user": request.customer["username"], "body": copy.deepcopy(body)}
        sharing_routes.SHARES[token] = {"sharingType": "transfer", "transferDetails": details,
                                        "payeeDetails": {"accountName": details["accountId"]["displayValue"],
                                                         "accountNumber": number}}
    return ok({"externalReferenceId": token})


def _plain_scan_text(text, code):
    """The scanned object as plain text: "{key: value, ...}", texts without
    quotes; JSON (quoted keys) is not that form."""
    if not isinstance(text, str) or not text.startswith("{") or not text.endswith("}"):
        return False
    try:
        json.loads(text)
        return False
    except ValueError:
        return ("beneCode: %s" % code) in text


@route("POST", digx("payments/transfers/qrCode"), auth=SIGNED_IN)
def merchant_payment(request):
    body = request.json() or {}
    number = _value(body.get("debitAccountId"))
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    try:
        value = float(amount.get("amount"))
    except (TypeError, ValueError):
        value = 0.0
    if not body.get("beneCode") or body.get("beneType") != body.get("beneCode"):
        return problem(400, "DIGX_QR_MERCHANT", _lang_title(request, "Unknown merchant", "\u062a\u0627\u062c\u0631 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641"))
    if not _plain_scan_text(body.get("qrScanText"), body.get("beneCode")):
        return problem(400, "DIGX_QR_SCAN_TEXT", "qrScanText is not the scanned object written plainly")
    if not isinstance(number, str) or not payment_routes.debit_account(request.customer["username"], number, value):
        return problem(400, "DIGX_QR_BALANCE", _lang_title(request, "The account cannot pay this amount", "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0644\u062f\u0641\u0639 \u0645\u0646 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
    reference = _next("QRP")
    with _lock:
        _qr_payments.append({"user": request.customer["username"], "body": copy.deepcopy(body), "reference": reference})
    reply = json.loads(ok({}).body)
    reply["status"]["referenceNumber"] = reference
    return Reply(200, reply)


def _add_tiles():
    """The demo home's QR section: sharing an account, an invoice, the scanner."""
    services = home_routes.DATA["homes"]["demo"]["reply"].get("services", [])
    if any(item.get("tag") == "qr_scanner" for section in services for item in section.get("items", [])):
        return
    services.append({
        "id": 21, "type": "section", "title": {"en": "QR and sharing", "ar": "\u0627\u0644\u0645\u0634\u0627\u0631\u0643\u0629 \u0648\u0631\u0645\u0648\u0632 QR"},
        "icon": "ef6b",
        "items": [
            {"id": 2101, "tag": "share_account",
             "title": {"en": "Sharing account", "ar": "\u0645\u0634\u0627\u0631\u0643\u0629 \u0627\u0644\u062d\u0633\u0627\u0628"},
             "icon": "e80d", "url": "/app/sharing/account", "quick_access": 0},
            {"id": 2102, "tag": "invoice",
             "title": {"en": "Generate Invoice", "ar": "\u0625\u0646\u0634\u0627\u0621 \u0641\u0627\u062a\u0648\u0631\u0629"},
             "icon": "e8b0", "url": "/app/sharing/invoice", "quick_access": 0},
            {"id": 2103, "tag": "qr_scanner",
             "title": {"en": "QR Scanner", "ar": "\u0645\u0627\u0633\u062d \u0631\u0645\u0632 QR"},
             "icon": "ef6b", "url": "/app/qr", "quick_access": 0},
        ]})


_add_tiles()


def _control_state(sandbox, query):
    with _lock:
        return 200, {"created": copy.deepcopy(_created), "qrPayments": copy.deepcopy(_qr_payments),
                     "resolved": list(sharing_routes.RESOLVED)}


server.CONTROL_HOOKS["/control/qr/state"] = _control_state
