"""Internal transfers to saved payees, as the group transfer sends them in
batch parts: POST "payments/transfers/internal" creates one, GET
"payments/transfers/internal/{id}" reads it back, PATCH confirms it (the
balance moves and the transfer joins the history).

The demo customer gets two more payee groups: "Team" (seven payees) and
"Old friends" (one payee whose account is closed, so its creation fails),
and his accounts offer the group transfer service. The control path
"/control/batch/refuse" makes the next batch answer a refusal without any
part result; "/control/group/fail-confirmation?payee=P-706" makes the next
confirmation of a transfer to that payee fail once."""

import datetime
import json
import threading

from . import payee_routes, payment_routes, routes as routes_module, transfer_routes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

CLOSED_ACCOUNT = "4020100099YERCUCI001"


def _team_payee(index, name, number):
    return payee_routes._payee("P-70%d" % index, "INTERNAL", "Team %d" % index, name, number, "2026-06-01T09:00:00")


TEAM = {"groupId": "G-700", "name": "Team", "listPayees": [
    _team_payee(1, "Ahmed Ali", "4020100001YERCUCI001"),
    _team_payee(2, "Basma Saeed", "4020100002YERCUCI001"),
    _team_payee(3, "Celine Omar", "4020100003YERCUCI001"),
    _team_payee(4, "Dawood Naji", "4020100004YERCUCI001"),
    _team_payee(5, "Eman Fadel", "4020100005YERCUCI001"),
    _team_payee(6, "Fares Hadi", "4020100006YERCUCI001"),
    _team_payee(7, "Ghada Amin", "4020100007YERCUCI001"),
    # Not offered from a rial account of the north, nor from a dollar one.
    payee_routes._payee("P-708", "INTERNAL", "Aden office", "Hani Saleh", "3010100008YERCUCI001", "2026-06-01"),
]}
OLD_FRIENDS = {"groupId": "G-800", "name": "Old friends", "listPayees": [
    payee_routes._payee("P-801", "INTERNAL", "Karim", "Karim Yousef", "4020100011YERCUCI001", "2026-02-01"),
    payee_routes._payee("P-802", "INTERNAL", "Closed", "Laila Murad", CLOSED_ACCOUNT, "2026-02-01"),
    payee_routes._payee("P-803", "INTERNAL", "Maher", "Maher Zaid", "4020100013YERCUCI001", "2026-02-01"),
]}

demo_groups = payee_routes.INITIAL_GROUPS.setdefault("demo", [])
if not any(g["groupId"] == TEAM["groupId"] for g in demo_groups):
    demo_groups.extend([TEAM, OLD_FRIENDS])
    payee_routes._reset_data()

for _account in payment_routes.FLOW_ACCOUNTS:
    if "gp" not in _account["availableServices"]:
        _account["availableServices"].append("gp")
payment_routes._install_accounts()

_lock = threading.Lock()
_transfers = {}    # payment id -> the created transfer
_fail_next = set()  # payee ids whose next confirmation fails
_refuse_next = [False]
_counter = [0]

_plain_reset = payment_routes.state_module.State.reset


def _reset_group(self):
    _plain_reset(self)
    with _lock:
        _transfers.clear()
        _fail_next.clear()
        _refuse_next[0] = False
        _counter[0] = 0


payment_routes.state_module.State.reset = _reset_group


def _say(request, english, arabic):
    return payee_routes._say(request, english, arabic)


def _payee(user, payee_id):
    with payee_routes._lock:
        for group in payee_routes._groups.get(user, []):
            for payee in group.get("listPayees") or []:
                if payee.get("id") == payee_id:
                    return payee
    return None


@route("POST", digx("payments/transfers/internal"), auth=SIGNED_IN)
def create_transfer(request):
    user = request.customer["username"]
    body = request.json() or {}
    payee = _payee(user, body.get("payeeId"))
    if payee is None:
        return problem(400, "DIGX_PY_PAYEE", _say(request, "The payee does not exist",
                                                   "\u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"))
    if payee.get("accountNumber") == CLOSED_ACCOUNT:
        return problem(400, "DIGX_PY_CLOSED", _say(request, "The payee's account cannot receive transfers",
                                                    "\u062d\u0633\u0627\u0628 \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u0644\u0627 \u064a\u0633\u062a\u0642\u0628\u0644 \u0627\u0644\u062a\u062d\u0648\u064a\u0644\u0627\u062a"))
    debit = payment_routes._value(body.get("debitAccountId"))
    amount, currency = payment_routes._amount(body.get("amount"))
    refused = payment_routes._check_debit(request, debit, amount, currency)
    if refused is not None:
        return refused
    with _lock:
        _counter[0] += 1
        payment_id = "PI%06d" % _counter[0]
        _transfers[payment_id] = {"user": user, "payee": payee, "debit": debit, "amount": amount,
                                  "currency": currency, "remarks": body.get("remarks") or "",
                                  "purpose": body.get("purpose"), "confirmed": False}
    return ok({"paymentId": payment_id})


def _mine(request, payment_id):
    with _lock:
        transfer = _transfers.get(payment_id)
    if transfer is None or transfer["user"] != request.customer["username"]:
        return None
    return transfer


def _unknown(request):
    return problem(404, "DIGX_PAYMENT_UNKNOWN", _say(request, "No such payment",
                                                      "\u0644\u0627 \u062a\u0648\u062c\u062f \u0639\u0645\u0644\u064a\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))


@pattern_route("GET", r"/digx/v1/payments/transfers/internal/([^/]+)", auth=SIGNED_IN)
def read_transfer(request, payment_id):
    transfer = _mine(request, payment_id)
    if transfer is None:
        return _unknown(request)
    # As the bank answers: the transfer, and the payee's own record beside it.
    payee = transfer["payee"]
    return ok({"paymentId": payment_id, "paymentType": "INTERNALFT",
               "transferDetails": {"amount": {"amount": transfer["amount"], "currency": transfer["currency"]},
                                   "remarks": transfer["remarks"],
                                   "debitAccountId": {"value": transfer["debit"], "displayValue": transfer["debit"]}},
               "payeeDetails": {"id": payee.get("id"), "nickName": payee.get("nickName") or "",
                                "accountName": payee.get("accountName") or "",
                                "accountNumber": payee.get("accountNumber") or ""}})


@pattern_route("PATCH", r"/digx/v1/payments/transfers/internal/([^/]+)", auth=SIGNED_IN)
def confirm_transfer(request, payment_id):
    transfer = _mine(request, payment_id)
    if transfer is None:
        return _unknown(request)
    with _lock:
        if transfer["confirmed"]:
            return problem(400, "DIGX_PY_CONFIRMED", _say(request, "This payment is already confirmed",
                                                           "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        if transfer["payee"].get("id") in _fail_next:
            _fail_next.discard(transfer["payee"].get("id"))
            return problem(400, "DIGX_PY_TIMEOUT", _say(request, "The bank could not confirm this transfer now",
                                                         "\u062a\u0639\u0630\u0631 \u0639\u0644\u0649 \u0627\u0644\u0628\u0646\u0643 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0627 \u0627\u0644\u062a\u062d\u0648\u064a\u0644 \u0627\u0644\u0622\u0646"))
        transfer["confirmed"] = True
    if not payment_routes.debit_account(transfer["user"], transfer["debit"], transfer["amount"]):
        with _lock:
            transfer["confirmed"] = False
        return problem(400, "DIGX_PY_0131", _say(request, "Insufficient balance",
                                                  "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    payee = transfer["payee"]
    prepared = {"paymentType": "INTERNALFT", "credit": payee.get("accountNumber") or "",
                "payee": {"accountName": payee.get("accountName")}, "amount": transfer["amount"],
                "currency": transfer["currency"], "remarks": transfer["remarks"], "debit": transfer["debit"]}
    transfer_routes.record_transfer(transfer["user"], prepared, payment_id, "REF" + payment_id[2:],
                                    datetime.datetime.now().replace(microsecond=0).isoformat())
    return ok({"externalReferenceId": "EXT-" + payment_id})


# The next batch may be refused as a whole, without part results.
_batch = routes_module._ROUTES.get(("POST", "/digx/batch"))
if _batch is not None:
    _batch_handler, _batch_auth, _batch_nonce = _batch

    def batch_or_refusal(request):
        with _lock:
            refuse = _refuse_next[0]
            _refuse_next[0] = False
        if refuse:
            return Reply(400, {"message": {"code": "DIGX_BATCH_REFUSED", "type": "ERROR",
                                           "title": _say(request, "The bank cannot take these transfers now",
                                                         "\u0644\u0627 \u064a\u0633\u062a\u0637\u064a\u0639 \u0627\u0644\u0628\u0646\u0643 \u0627\u0633\u062a\u0642\u0628\u0627\u0644 \u0647\u0630\u0647 \u0627\u0644\u062a\u062d\u0648\u064a\u0644\u0627\u062a \u0627\u0644\u0622\u0646")}})
        return _batch_handler(request)

    routes_module._ROUTES[("POST", "/digx/batch")] = (batch_or_refusal, _batch_auth, _batch_nonce)


def _control_refuse(sandbox, query):
    with _lock:
        _refuse_next[0] = True
    return 200, {"armed": True}


def _control_fail_confirmation(sandbox, query):
    payee = query.get("payee")
    if not payee:
        return 400, {"error": "payee missing"}
    with _lock:
        _fail_next.add(payee)
    return 200, {"armed": payee}


def _control_transfers(sandbox, query):
    with _lock:
        return 200, {"transfers": {k: {"payeeId": v["payee"].get("id"), "amount": v["amount"],
                                       "confirmed": v["confirmed"], "remarks": v["remarks"],
                                       "purpose": v["purpose"]}
                                   for k, v in _transfers.items()}}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/batch/refuse"] = _control_refuse
server.CONTROL_HOOKS["/control/group/transfers"] = _control_transfers
server.CONTROL_HOOKS["/control/group/fail-confirmation"] = _control_fail_confirmation
