"""Payee groups, the lookup of another customer's accounts, and favourite
payments.

Groups belong to one customer ("payments/payeeGroup"); a payee is created
pending and joins its group only when confirmed (PATCH). A domestic payee is
read back with the partner bank's account holder ("DIGX_WN_35" for an account
the partner bank does not know). One payee refuses deletion. Texts follow the
request's language (English or Arabic)."""

import copy
import threading

from . import state as state_module
from .routes import SIGNED_IN, digx, ok, pattern_route, problem, route

# Accounts of other banks and wallets that the partner banks know, by number.
PARTNER_HOLDERS = {
    "1234567890": "Fatima Ahmed Ali",
    "777888999": "Omar Yahya Wallet",
}

# Customers that "switch/customerTransfer" finds, by customer number.
OTHER_CUSTOMERS = {
    "0123456": {
        "fullName": "Khaled Mohammed Saleh",
        "accounts": [
            ("4020123456YERCUCI001", "YER", "Khaled current", True),
            ("3010123456YERCUCI002", "YER", "Khaled Aden", True),
            ("4020123456USDCUCI003", "USD", "Khaled dollars", True),
            ("4020123456YERTDCI004", "YER", "Khaled deposit", False),
        ],
    },
    # A customer who holds gold of both karats.
    "0234567": {
        "fullName": "Amal Saeed Ali",
        "accounts": [
            ("4020234567YERCUCI001", "YER", "Amal current", True),
            ("402023456721GGI21002", "21G", "Amal gold", False),
            ("402023456724GGI24003", "24G", "Amal gold 24", False),
        ],
    },
    # A customer with no account that may receive money.
    "0765432": {
        "fullName": "Huda Abdullah Nasser",
        "accounts": [("4020765432YERTDCI001", "YER", "Huda deposit", False)],
    },
}

UNDELETABLE = "P-103"


def _payee(pid, kind, nick, name, number, created, bank=None):
    payee = {"id": pid, "payeeType": kind, "nickName": nick, "status": "ACT", "creationDate": created}
    if kind == "PEERTOPEER":
        payee.update({"transferMode": "MOBILE", "transferValue": number, "accountNumber": number})
    elif kind == "DOMESTIC":
        payee["indiaDomesticPayee"] = {"nickName": nick, "accountName": name, "accountNumber": number,
                                       "payeeType": kind, "creationDate": created, "transferMode": "ACC",
                                       "bankDetails": {"code": bank}}
    else:
        payee.update({"accountName": name, "accountNumber": number, "transferMode": "ACC"})
    return payee


INITIAL_GROUPS = {
    "demo": [
        {"groupId": "G-100", "name": "Friends", "listPayees": [
            _payee("P-101", "INTERNAL", "Ali", "Ali Saleh", "4020077777YERCUCI001", "2026-03-01T10:00:00"),
            _payee("P-102", "PEERTOPEER", "Mona", None, "771234567", "2026-04-12"),
        ]},
        {"groupId": "G-200", "name": "\u0627\u0644\u0639\u0645\u0644", "listPayees": [
            _payee("P-103", "INTERNAL", "\u0627\u0644\u0645\u0627\u0644\u0643", "\u0639\u0628\u062f\u0627\u0644\u0644\u0647 \u0627\u0644\u0645\u0627\u0644\u0643",
                   "4040055555YERCUCI001", "2026-05-20T08:30:00"),
            _payee("P-104", "DOMESTIC", "Fatima", "Fatima Ahmed Ali", "1234567890", None, "KRB-001"),
        ]},
        {"groupId": "G-300", "name": "Rent", "listPayees": [
            _payee("P-105", "INTERNAL", "Landlord", "Yahya Qasem", "4020033333YERCUCI001", "2025-12-30T12:00:00"),
        ]},
    ],
}

FAVORITES = {
    "demo": [
        {"id": "F-1", "transctionType": "SELFFT", "payeeNickName": "My savings",
         "amount": {"amount": 1500, "currency": "YER"}, "remarks": "Monthly savings", "purpose": "SAVE",
         "debitAccountId": {"value": "4020012345YERCUCI001", "displayValue": "4020012345YERCUCI001"},
         "creditAccountId": {"value": "4040012345YERCUCC005", "displayValue": "4040012345YERCUCC005"}},
        {"id": "F-2", "transctionType": "SELFFT", "payeeNickName": "Top up savings", "remarks": "Any amount",
         "debitAccountId": {"value": "4020012345YERCUCI001"}, "creditAccountId": {"value": "4040012345YERCUCC005"}},
        {"id": "F-3", "transctionType": "INTERNALFT", "payeeNickName": "Ali", "payeeAccountName": "Ali Saleh",
         "payeeId": "P-101", "payeeGroupId": "G-100", "amount": {"amount": 25000, "currency": "YER"},
         "remarks": "Rent share", "purpose": "FAMILY",
         "debitAccountId": {"value": "4020012345YERCUCI001"},
         "creditAccountId": {"value": "4020077777YERCUCI001"}},
        {"id": "BP-1", "transctionType": "BILLPAYMENT", "billerCategory": "YEMENMOBILE",
         "relationshipNumber": "771234567", "amount": {"amount": 2000}, "remarks": "Line one\nline two",
         "debitAccountId": {"value": "4020012345YERCUCI001"}},
        {"id": "BP-9", "transctionType": "BILLPAYMENT", "billerCategory": "Electricity &amp; Water",
         "relationshipNumber": "12345678", "amount": {"amount": 7300, "currency": "YER"}, "remarks": "House"},
    ],
}

BILLS = {"BP-1": {"billerId": "YEMENMOBILE", "billNumber": "771234567", "relationshipNumber": "771234567"}}

_lock = threading.Lock()
_groups = {}
_pending = {}      # payee id -> (user, group id, payee)
_counter = [0]


def _reset_data():
    with _lock:
        _groups.clear()
        _groups.update(copy.deepcopy(INITIAL_GROUPS))
        _pending.clear()
        _counter[0] = 0


_reset_data()
_plain_reset = state_module.State.reset


def _reset_payees(self):
    _plain_reset(self)
    _reset_data()


state_module.State.reset = _reset_payees


def _arabic(request):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return lang.lower().startswith("ar")


def _say(request, english, arabic):
    return arabic if _arabic(request) else english


def _user(request):
    return request.customer["username"]


def _next(prefix):
    _counter[0] += 1
    return "%s%03d" % (prefix, 500 + _counter[0])


def _find_group(user, group_id):
    for group in _groups.get(user, []):
        if group["groupId"] == group_id:
            return group
    return None


def _not_found(request):
    return problem(404, "DIGX_PY_NOT_FOUND", _say(request, "This payee or group does not exist",
                                                  "\u0647\u0630\u0627 \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u0623\u0648 \u0627\u0644\u0645\u062c\u0645\u0648\u0639\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"))


def _type_of(payee):
    if isinstance(payee.get("indiaDomesticPayee"), dict):
        return payee["indiaDomesticPayee"].get("payeeType") or payee.get("payeeType") or "DOMESTIC"
    return payee.get("payeeType") or ""


@route("GET", digx("payments/payeeGroup"), auth=SIGNED_IN)
def payee_groups(request):
    wanted = (request.query.get("types") or "").upper()
    with _lock:
        groups = copy.deepcopy(_groups.get(_user(request), []))
    if wanted:
        wanted_kinds = {"DOMESTIC", "INDIADOMESTIC"} if wanted in ("DOMESTIC", "INDIADOMESTIC") else {wanted}
        for group in groups:
            group["listPayees"] = [p for p in group["listPayees"] if _type_of(p) in wanted_kinds]
    return ok({"payeeGroups": groups})


@route("POST", digx("payments/payeeGroup"), auth=SIGNED_IN)
def create_group(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    name = (body.get("name") or "").strip() if isinstance(body.get("name"), str) else ""
    if not name:
        return problem(400, "DIGX_PY_GROUP_NAME", _say(request, "The group name is missing",
                                                       "\u0627\u0633\u0645 \u0627\u0644\u0645\u062c\u0645\u0648\u0639\u0629 \u0645\u0637\u0644\u0648\u0628"))
    with _lock:
        groups = _groups.setdefault(_user(request), [])
        if any(g["name"] == name for g in groups):
            return problem(400, "DIGX_PY_GROUP_EXISTS", _say(request, "A group with this name already exists",
                                                             "\u062a\u0648\u062c\u062f \u0645\u062c\u0645\u0648\u0639\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0627\u0633\u0645"))
        group = {"groupId": _next("G-"), "name": name, "listPayees": []}
        groups.append(group)
    return ok({"payeeGroup": {"groupId": group["groupId"], "name": name}})


SEGMENTS = {"internal": "INTERNAL", "peerToPeer": "PEERTOPEER", "domestic": "DOMESTIC"}


@pattern_route("POST", r"/digx/v1/payments/payeeGroup/([^/]+)/payees/([^/]+)", auth=SIGNED_IN)
def add_payee(request, group_id, segment):
    if segment not in SEGMENTS:
        return _not_found(request)
    body = request.json() if isinstance(request.json(), dict) else {}
    user = _user(request)
    nested = body.get("indiaDomesticPayee") if isinstance(body.get("indiaDomesticPayee"), dict) else {}
    if segment == "domestic":
        number = nested.get("accountNumber") or ""
    elif segment == "peerToPeer":
        number = body.get("transferValue") or ""
    else:
        number = body.get("accountNumber") or ""
    if not isinstance(number, str) or not number:
        return problem(400, "DIGX_PY_NUMBER", _say(request, "The account number is missing",
                                                   "\u0631\u0642\u0645 \u0627\u0644\u062d\u0633\u0627\u0628 \u0645\u0637\u0644\u0648\u0628"))
    with _lock:
        if _find_group(user, group_id) is None:
            return _not_found(request)
        pid = _next("P-")
        nick = body.get("nickName") or nested.get("nickName") or ""
        if segment == "domestic":
            bank = (nested.get("bankDetails") or {}).get("code") if isinstance(nested.get("bankDetails"), dict) else None
            payee = _payee(pid, "DOMESTIC", nick, nested.get("accountName") or "", number, "2026-12-16T09:00:00", bank)
        elif segment == "peerToPeer":
            payee = _payee(pid, "PEERTOPEER", nick, None, number, "2026-12-16T09:00:00")
        else:
            payee = _payee(pid, "INTERNAL", nick, body.get("accountName") or "", number, "2026-12-16T09:00:00")
        payee["groupId"] = group_id
        _pending[pid] = (user, group_id, payee)
    # The created payee comes back whole, pending until it is confirmed.
    return ok({segment + "Payee": copy.deepcopy(payee)})


def _pending_payee(request, group_id, pid):
    entry = _pending.get(pid)
    if entry is None or entry[0] != _user(request) or entry[1] != group_id:
        return None
    return entry[2]


@pattern_route("GET", r"/digx/v1/payments/payeeGroup/([^/]+)/payees/domestic/([^/]+)", auth=SIGNED_IN)
def read_domestic(request, group_id, pid):
    with _lock:
        payee = _pending_payee(request, group_id, pid)
        if payee is None:
            group = _find_group(_user(request), group_id)
            payee = next((p for p in (group or {}).get("listPayees", []) if p["id"] == pid), None)
    if payee is None:
        return _not_found(request)
    nested = payee["indiaDomesticPayee"]
    holder = PARTNER_HOLDERS.get(nested["accountNumber"])
    if holder is None:
        return problem(400, "DIGX_WN_35", _say(request, "The account was not found at the partner bank",
                                               "\u0627\u0644\u062d\u0633\u0627\u0628 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f \u0641\u064a \u0627\u0644\u0628\u0646\u0643 \u0627\u0644\u0634\u0631\u064a\u0643"))
    reply = copy.deepcopy(payee)
    reply["indiaDomesticPayee"]["accountName"] = holder
    return ok({"domesticPayee": reply})


@pattern_route("PATCH", r"/digx/v1/payments/payeeGroup/([^/]+)/payees/([^/]+)/([^/]+)", auth=SIGNED_IN)
def confirm_payee(request, group_id, segment, pid):
    with _lock:
        payee = _pending_payee(request, group_id, pid)
        if payee is None or segment not in SEGMENTS:
            return _not_found(request)
        if segment == "domestic":
            holder = PARTNER_HOLDERS.get(payee["indiaDomesticPayee"]["accountNumber"])
            if holder is None:
                return problem(400, "DIGX_WN_35", "The account was not found at the partner bank")
            payee["indiaDomesticPayee"]["accountName"] = holder
        del _pending[pid]
        _find_group(_user(request), group_id)["listPayees"].append(payee)
    return ok({segment + "Payee": payee})


@pattern_route("DELETE", r"/digx/v1/payments/payeeGroup/([^/]+)/payees/([^/]+)/([^/]+)", auth=SIGNED_IN)
def delete_payee(request, group_id, segment, pid):
    user = _user(request)
    with _lock:
        if _pending_payee(request, group_id, pid) is not None:
            del _pending[pid]
            return ok()
        group = _find_group(user, group_id)
        payee = next((p for p in (group or {}).get("listPayees", []) if p["id"] == pid), None)
        if payee is None:
            return _not_found(request)
        if pid == UNDELETABLE:
            return problem(400, "DIGX_PY_PAYEE_IN_USE", _say(
                request, "This payee has a standing instruction and cannot be deleted",
                "\u0644\u0627 \u064a\u0645\u0643\u0646 \u062d\u0630\u0641 \u0647\u0630\u0627 \u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u0644\u0648\u062c\u0648\u062f \u062a\u062d\u0648\u064a\u0644 \u062f\u0627\u0626\u0645 \u0644\u0647"))
        group["listPayees"].remove(payee)
        # A group lives as long as one payee is in it.
        if not group["listPayees"]:
            _groups[user].remove(group)
    return ok()


@route("GET", digx("switch/customerTransfer"), auth=SIGNED_IN)
def customer_transfer(request):
    number = request.query.get("customerNo") or ""
    customer = OTHER_CUSTOMERS.get(number)
    if customer is None:
        return problem(404, "DIGX_CUST_404", _say(request, "No customer with this number",
                                                  "\u0644\u0627 \u064a\u0648\u062c\u062f \u0639\u0645\u064a\u0644 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
    accounts = [{"id": {"value": n, "displayValue": n}, "currencyCode": c, "accountNickname": nick,
                 "status": "ACTIVE", "isCashOut": cash_out, "branchCode": n[:3]}
                for n, c, nick, cash_out in customer["accounts"]]
    return ok({"accounts": accounts, "party": {"personalDetails": {"fullName": customer["fullName"]}}})


@route("GET", digx("payments/favorites"), auth=SIGNED_IN)
def favorites(request):
    return ok({"favorites": copy.deepcopy(FAVORITES.get(_user(request), []))})


@pattern_route("GET", r"/digx/v1/payments/transfers/bill/([^/]+)", auth=SIGNED_IN)
def bill_payment(request, bill_id):
    bill = BILLS.get(bill_id)
    if bill is None:
        # A bill payment created in this run reads back with its id.
        from . import bill_routes
        created = bill_routes.created_bill(request, bill_id)
        if created is not None:
            return ok({"paymentId": bill_id, "transferDetails": created})
    if bill is None:
        return problem(404, "DIGX_BILL_404", _say(request, "This bill payment is no longer available",
                                                  "\u0644\u0645 \u062a\u0639\u062f \u0647\u0630\u0647 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 \u0645\u062a\u0627\u062d\u0629"))
    return ok({"transferDetails": dict(bill, amount={"amount": 2000, "currency": "YER"})})


def _control_groups(sandbox, query):
    with _lock:
        return 200, {"groups": copy.deepcopy(_groups.get(query.get("user", "demo"), [])),
                     "pending": sorted(_pending)}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/payees/groups"] = _control_groups
