"""The fund-transfer history ("switch/transfer" with its filters) and the
receipt file of one of its records ("switch/transfer/{id}").

Every confirmed transfer of the payment routes joins the front of its
customer's history; the demo customer starts with a few earlier ones."""

import copy
import threading

from . import state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route


def _record(rid, kind, receiver, name, amount, currency, date, remarks="", bank=None, service=None,
            debit="4020012345YERCUCI001"):
    record = {"id": rid, "referenceId": "REF" + rid[3:], "type": kind,
              "debitAccountId": {"value": debit, "displayValue": debit},
              "amount": {"amount": amount, "currency": currency}, "fee": {"amount": 0, "currency": currency},
              "receiverNumber": receiver, "receiverName": name, "remarks": remarks,
              # The bank writes its record times "yyyy-MM-dd HH:mm:ss".
              "date": date.replace("T", " ")}
    if bank:
        record["bankCode"] = bank
    if service:
        record["service"] = service
    return record


INITIAL = {
    "demo": [
        _record("TR-9003", "INTERNALFT", "4020077777YERCUCI001", "Ali Saleh", 15000, "YER", "2026-12-10T09:30:00",
                "Rent share"),
        _record("TR-9002", "SELFFT", "4040012345YERCUCC005", "Salem Nasser", 20000, "YER", "2026-12-10T08:00:00"),
        _record("TR-9001", "INDIADOMESTICFT", "771234567", "Mona Ahmed", 50, "USD", "2026-12-02T15:45:00",
                "Books", bank="KRMI", service="transfer", debit="4020012345USDCUCI003"),
    ],
}

_lock = threading.Lock()
_history = {}


def _reset():
    with _lock:
        _history.clear()
        for user, records in INITIAL.items():
            _history[user] = copy.deepcopy(records)


_reset()
_plain_reset = state_module.State.reset


def _reset_transfers(self):
    _plain_reset(self)
    _reset()


state_module.State.reset = _reset_transfers


def record_transfer(user, prepared, payment_id, reference, date):
    """A confirmed payment joins the front of the customer's history."""
    payee = prepared.get("payee") or {}
    kind = prepared.get("paymentType") or "INTERNALFT"
    bank = payee.get("bankCode")
    service = None
    if kind == "INDIADOMESTICFT":
        # A network payee names its bank by the value it stores; History
        # filters by the bank's code, and a commercial purpose is a payment.
        from . import sharing_routes
        details = payee.get("bankDetails") if isinstance(payee.get("bankDetails"), dict) else {}
        bank = sharing_routes.domestic_bank_code(bank or details.get("code") or "")
        service = "payment" if prepared.get("purpose") == "COMM" else "transfer"
    record = _record("TR-" + payment_id, kind, prepared.get("credit") or "",
                     payee.get("accountName") or payee.get("nickName") or "", prepared.get("amount") or 0,
                     prepared.get("currency") or "YER", date, prepared.get("remarks") or "",
                     bank=bank, service=service, debit=prepared.get("debit") or "")
    record["referenceId"] = reference
    with _lock:
        _history.setdefault(user, []).insert(0, record)


def _number(text, default):
    try:
        return max(0, int(text))
    except (TypeError, ValueError):
        return default


@route("GET", digx("switch/transfer"), auth=SIGNED_IN)
def transfer_history(request):
    query = request.query
    start = _number(query.get("from"), 0)
    limit = _number(query.get("limit"), 20)
    kind = query.get("type") or ""
    bank = query.get("bankCode") or ""
    service = query.get("service") or ""
    text = (query.get("text") or "").lower()
    with _lock:
        records = list(_history.get(request.customer["username"], []))
    found = []
    for record in records:
        if kind and record.get("type") != kind:
            continue
        if bank and record.get("bankCode") != bank:
            continue
        if service and record.get("service") != service:
            continue
        if text and not any(text in (record.get(k) or "").lower() for k in ("receiverName", "receiverNumber", "remarks")):
            continue
        found.append(record)
    return ok({"transactions": found[start:start + limit]})


@pattern_route("GET", r"/digx/v1/switch/transfer/(TR-[^/]+)", auth=SIGNED_IN)
def transfer_receipt(request, record_id):
    with _lock:
        known = any(r["id"] == record_id for r in _history.get(request.customer["username"], []))
    if not known:
        return problem(404, "DIGX_RECEIPT_UNKNOWN", "No such receipt")
    return Reply(200, b"%PDF-1.4\n% sandbox transfer receipt " + record_id.encode() + b"\n%%EOF\n",
                 headers=[("Content-Disposition", 'attachment; filename="' + record_id + '.pdf"')],
                 content_type="application/pdf")
