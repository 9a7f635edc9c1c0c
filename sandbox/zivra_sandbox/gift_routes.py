"""Gifts: gift requests ("switch/gift/request": create, list by "currencyId",
read, reject), gift sends ("switch/gift/send": create answering
"externalReferenceId", read with "payees", confirm, list by "processType",
claim, claim back, receipt PDF) and the shared links ("switch/sharing") of
the kinds gift and giftRequest that these requests make.

A gift is paid at its confirmation from the sender's account and credited at
its claim. A confirmation is refused when the gift's remarks carry the marker
"#refuse"; a group gift's confirmation answers a receipt, a person gift's
only its detail text. Lists page by transactions: "from" is the number of
transactions the client holds. Rial gifts are claimed only within the
sender's currency area (by the account's branch)."""

import copy
import datetime
import json
import secrets
import threading

from . import accounts_routes, home_routes, payee_routes, payment_routes, routes as routes_module, sharing_routes, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

REFUSE_MARKER = "#refuse"

# The demo customer's accounts that take part in gifts: north and south
# rials and the 21G gold account.
GIFT_ACCOUNTS = {"4020012345YERCUCI001", "3010012345YERCUCI002", "402001234521GGI21006"}

NORTH_BRANCHES = {"402", "404", "407", "408", "409", "410", "411", "413", "415", "416", "417", "418", "419",
                  "420", "421", "422", "412", "502", "504", "505"}

for _account in payment_routes.FLOW_ACCOUNTS:
    if _account["id"]["value"] in GIFT_ACCOUNTS and "gt" not in _account["availableServices"]:
        _account["availableServices"].append("gt")
# The second customer's north rial and gold accounts take part too.
GIFT_ACCOUNTS |= {"4020234567YERCUCI001", "402023456721GGI21002"}
for _name in ("demo", "amal"):
    # The home's accounts and the copies a reset restores them from.
    for _accounts in ((home_routes.DATA["homes"].get(_name) or {}).get("reply", {}).get("accounts", []),
                      accounts_routes._original_accounts.get(_name, [])):
        for _account in _accounts:
            if _account["id"]["value"] in GIFT_ACCOUNTS and "gt" not in (_account.get("availableServices") or []):
                _account["availableServices"] = list(_account.get("availableServices") or []) + ["gt"]

# A sub-home of gift partners: the gift code card shows its section.
home_routes.DATA["subHomes"].setdefault("70", {"services": [{
    "id": 70, "type": "section", "title": {"en": "Gift partners", "ar": "\u0634\u0631\u0643\u0627\u0621 \u0627\u0644\u0647\u062f\u0627\u064a\u0627"},
    "icon": "e8f6", "items": [
        {"id": 701, "tag": "partner_market", "title": {"en": "Qvz Market", "ar": "\u0633\u0648\u0642 \u0642\u0641\u0632"},
         "icon": "e8cc", "url": "/app/gift"},
        {"id": 702, "tag": "partner_books", "title": {"en": "Aden Books", "ar": "\u0645\u0643\u062a\u0628\u0629 \u0639\u062f\u0646"},
         "icon": "e865", "url": "/app/gift"},
    ]}]})

_lock = threading.Lock()
_requests = {}   # request id -> {"owner", "record"}
_gifts = {}      # gift id -> {"owner", "record", "confirmed"}
_counter = [0]


def _next_id():
    _counter[0] += 1
    return 100 + _counter[0]


def _token(prefix):
    return prefix + secrets.token_hex(4).upper()


def _say(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _user(request):
    return request.customer["username"]


def _name_of(customer):
    return " ".join(p for p in (customer.get("firstName"), customer.get("lastName")) if p) or customer["username"]


def _accounts_of(username):
    home = home_routes.DATA["homes"].get(username) or {}
    return home.get("reply", {}).get("accounts", [])


def _account(username, number):
    return next((a for a in _accounts_of(username) if a["id"]["value"] == number), None)


def _move(username, number, amount):
    """Adds the amount (negative: takes it) to one of the customer's active
    accounts; False when it is not theirs, not active, or cannot pay."""
    account = _account(username, number)
    if account is None or account.get("status") != "ACTIVE":
        return False
    balance = account["availableBalance"]["amount"] + amount
    if balance < 0:
        return False
    account["availableBalance"]["amount"] = round(balance, 2)
    if "currentBalance" in account:
        account["currentBalance"]["amount"] = account["availableBalance"]["amount"]
    return True


def _area(number):
    return "N" if (number or "")[:3] in NORTH_BRANCHES else "S"


def _now():
    return datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S")


def _id_value(value):
    return value.get("value") if isinstance(value, dict) else None


def _share(token, kind, key, record):
    sharing_routes.SHARES[token] = {"sharingType": kind, key: record}


# --- seed data ---------------------------------------------------------------

def _seed_gift(owner, gid, processType, status, date, remarks, kind, debit, transactions, at_date=None, group=None):
    record = {"id": str(gid), "date": date, "status": status, "remarks": remarks, "type": kind,
              "debit_account_id": {"displayValue": debit, "value": debit},
              "amount": {"amount": sum(t["amount"]["amount"] for t in transactions), "currency": debit[10:13]},
              "processType": processType, "transactions": transactions}
    if at_date:
        record["atDate"] = at_date
    if group:
        record["group"] = group
        record["groupId"] = group["groupId"]
    _gifts[str(gid)] = {"owner": owner, "record": record, "confirmed": True}
    for t in transactions:
        _share(t["sharing"]["txn_token"], "gift", "giftDetails", _details(record, t))


def _seed_transaction(tid, nick, phone, amount, status, token):
    return {"id": tid, "amount": {"amount": amount, "currency": "YER"}, "status": status,
            "payee": {"id": "P-S%d" % tid, "nickName": nick, "transferValue": phone, "accountNumber": phone,
                      "payeeType": "PEERTOPEER"},
            "sharing": {"txn_token": token}, "external_reference_id": "HX%06d" % tid}


def _details(gift, transaction):
    """The link's view of one transaction: what the claim page shows."""
    return {"id": transaction["id"], "amount": copy.deepcopy(transaction["amount"]), "type": gift.get("type"),
            "party_name": gift.get("party_name", "Salem Ali"), "remarks": gift.get("remarks"),
            "debit_account_id": copy.deepcopy(gift["debit_account_id"]), "status": transaction["status"],
            "sharing": copy.deepcopy(transaction["sharing"])}


def _seed_request(owner, rid, party, party_phone, nick, phone, status, amount, kind, remarks, token):
    record = {"id": rid, "partyName": party, "partyPhone": party_phone, "remarks": remarks, "type": kind,
              "status": status, "sender": {"displayValue": nick, "value": phone},
              "date": "2026-12-1%dT12:00:00" % (rid % 7), "sharing": {"txn_token": token}}
    if amount:
        record["amount"] = amount
    _requests[rid] = {"owner": owner, "record": record}
    _share(token, "giftRequest", "giftRequest", record)
    _counter[0] = max(_counter[0], rid - 100)
    return record


def _seed():
    _requests.clear()
    _gifts.clear()
    _counter[0] = 0
    debit = "4020012345YERCUCI001"
    _seed_gift("demo", 11, "payee", 1, "2026-12-14T10:00:00", "\u0639\u064a\u062f \u0645\u0628\u0627\u0631\u0643", "eidAlfitr", debit,
               [_seed_transaction(1101, "Mona", "771234567", 2000, "1", "GTSEED1101")])
    _seed_gift("demo", 12, "payee", 1, "2026-12-15T09:00:00", "Tom &amp; Jerry night", "other", debit,
               [_seed_transaction(1201, "Khaled", "772222222", 1500, "2", "GTSEED1201")])
    _seed_gift("demo", 13, "payee", 1, "2026-12-14T18:30:00", "Well done", "success", debit,
               [_seed_transaction(1301, "Salma", "773333333", 3000, "3", "GTSEED1301")])
    _seed_gift("demo", 14, "group", 5, "2026-12-16T08:00:00", "\u0645\u0628\u0627\u0631\u0643 \u0627\u0644\u0639\u064a\u062f", "eidAladha", debit,
               [_seed_transaction(1401, "Ali", "774444444", 1000, "1", "GTSEED1401"),
                _seed_transaction(1402, "Huda", "775555555", 1000, "1", "GTSEED1402")],
               at_date="2027-01-05 09:30:00", group={"groupId": "G-100", "name": "Friends"})
    # Requests: one the demo customer received (its link "GRSEED201"), and
    # the demo customer's own in each state.
    _seed_request("otpuser", 201, "Khaled Mohammed", "771234567", "Salem", "773456789", 1,
                  {"amount": 1000, "currency": "YER"}, "other", "Graduation &amp; party", "GRSEED201")
    _seed_request("demo", 202, "Salem Ali", "773456789", "Mona", "771234567", 1, None, "friday", None, "GRSEED202")
    _seed_request("demo", 203, "Salem Ali", "773456789", "Ali", "774444444", -1,
                  {"amount": 3, "currency": "SAR"}, "success", None, "GRSEED203")
    answered = _seed_request("demo", 204, "Salem Ali", "773456789", "Khaled", "772222222", 2,
                             {"amount": 1500, "currency": "YER"}, "eidAlfitr", "\u0639\u064a\u062f \u0633\u0639\u064a\u062f", "GRSEED204")
    answered["gift"] = {"id": "12", "transactions": copy.deepcopy(_gifts["12"]["record"]["transactions"])}


with _lock:
    _seed()
_plain_reset = state_module.State.reset


def _reset_gifts(self):
    _plain_reset(self)
    with _lock:
        for token in [t for t, s in sharing_routes.SHARES.items() if s.get("sharingType") in ("gift", "giftRequest")
                      and t != "GIFT4U"]:
            del sharing_routes.SHARES[token]
        _seed()


state_module.State.reset = _reset_gifts


# --- gift requests -----------------------------------------------------------

def _valid_amount(amount):
    if amount is None:
        return True
    return isinstance(amount, dict) and isinstance(amount.get("amount"), (int, float)) and amount["amount"] > 0 \
        and isinstance(amount.get("currency"), str)


@route("POST", digx("switch/gift/request"), auth=SIGNED_IN)
def create_request(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    sender = body.get("sender") if isinstance(body.get("sender"), dict) else {}
    phone = sender.get("value") or ""
    if not isinstance(phone, str) or not phone.isdigit() or len(phone) != 9:
        return problem(400, "DIGX_GIFT_PHONE", _say(request, "The phone number is not valid",
                                                    "\u0631\u0642\u0645 \u0627\u0644\u0647\u0627\u062a\u0641 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    if not _valid_amount(body.get("amount")):
        return problem(400, "DIGX_GIFT_AMOUNT", _say(request, "The amount is not valid",
                                                     "\u0627\u0644\u0645\u0628\u0644\u063a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    with _lock:
        rid = _next_id()
        token = _token("GR")
        record = {"id": rid, "partyName": _name_of(request.customer), "partyPhone": request.customer.get("phoneNumber") or "",
                  "remarks": body.get("remarks"), "type": body.get("type") or "other", "status": 1,
                  "sender": {"displayValue": sender.get("displayValue") or "", "value": phone},
                  "date": _now(), "sharing": {"txn_token": token}}
        if body.get("amount"):
            record["amount"] = {"amount": body["amount"]["amount"], "currency": body["amount"]["currency"]}
        _requests[rid] = {"owner": _user(request), "record": record}
        _share(token, "giftRequest", "giftRequest", record)
    # The token reaches the person asked by a text message, not this reply.
    return ok({"externalReferenceId": str(rid)})


def _page(items, request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return None
    return items[start:start + limit]


@route("GET", digx("switch/gift/request"), auth=SIGNED_IN)
def list_requests(request):
    currency = request.query.get("currencyId") or ""
    with _lock:
        mine = [copy.deepcopy(r["record"]) for r in _requests.values() if r["owner"] == _user(request)]
    mine = [r for r in mine if not currency or (r.get("amount") or {}).get("currency", "YER") == currency]
    mine.reverse()
    page = _page(mine, request)
    if page is None:
        return problem(400, "DIGX_BAD_PAGE", "from and limit are numbers")
    return Reply(200, page)


def _find_request(rid):
    try:
        return _requests.get(int(rid))
    except ValueError:
        return None


@pattern_route("GET", r"/digx/v1/switch/gift/request/([^/]+)", auth=SIGNED_IN)
def read_request(request, rid):
    with _lock:
        entry = _find_request(rid)
        record = copy.deepcopy(entry["record"]) if entry else None
    if record is None:
        return problem(404, "DIGX_GIFT_REQUEST_UNKNOWN", _say(request, "This gift request is not known",
                                                              "\u0637\u0644\u0628 \u0627\u0644\u0647\u062f\u064a\u0629 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641"))
    return ok({"giftRequest": record})


@pattern_route("DELETE", r"/digx/v1/switch/gift/request/([^/]+)", auth=SIGNED_IN)
def reject_request(request, rid):
    with _lock:
        entry = _find_request(rid)
        if entry is None:
            return problem(404, "DIGX_GIFT_REQUEST_UNKNOWN", _say(request, "This gift request is not known",
                                                                  "\u0637\u0644\u0628 \u0627\u0644\u0647\u062f\u064a\u0629 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641"))
        if entry["owner"] == _user(request) or entry["record"]["status"] != 1:
            return problem(400, "DIGX_GIFT_REQUEST_CLOSED", _say(request, "This gift request can no longer be answered",
                                                                 "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0644\u0631\u062f \u0639\u0644\u0649 \u0647\u0630\u0627 \u0627\u0644\u0637\u0644\u0628"))
        entry["record"]["status"] = -1
    return ok()


# --- gift sends --------------------------------------------------------------

def _payee_of(user, pid):
    for group in payee_routes._groups.get(user, []):
        for payee in group.get("listPayees", []):
            if payee.get("id") == pid:
                return payee, group
    # A payee the client saved a moment ago and has not confirmed.
    pending = payee_routes._pending.get(pid)
    if pending is not None and pending[0] == user:
        return pending[2], None
    return None, None


@route("POST", digx("switch/gift/send"), auth=SIGNED_IN)
def create_gift(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    user = _user(request)
    debit = _id_value(body.get("debitAccountId"))
    account = _account(user, debit) if debit else None
    if account is None or "gt" not in (account.get("availableServices") or []):
        return problem(400, "DIGX_GIFT_ACCOUNT", _say(request, "This account cannot send gifts",
                                                      "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0625\u0631\u0633\u0627\u0644 \u0647\u062f\u0627\u064a\u0627 \u0645\u0646 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
    payees = body.get("payees") if isinstance(body.get("payees"), list) else []
    if not payees or body.get("processType") not in ("payee", "group"):
        return problem(400, "DIGX_GIFT_PAYEES", _say(request, "Choose who receives the gift",
                                                     "\u0627\u062e\u062a\u0631 \u0645\u0633\u062a\u0644\u0645 \u0627\u0644\u0647\u062f\u064a\u0629"))
    currency = account["currencyCode"]
    with _lock:
        transactions = []
        for entry in payees:
            if not isinstance(entry, dict):
                return problem(400, "DIGX_GIFT_PAYEES", "A payee entry is not an object")
            payee, _group = _payee_of(user, entry.get("payeeId"))
            amount = entry.get("amount") if isinstance(entry.get("amount"), dict) else {}
            value = amount.get("amount")
            if payee is None or not isinstance(value, (int, float)) or value <= 0:
                return problem(400, "DIGX_GIFT_PAYEES", _say(request, "Each receiver needs a saved payee and an amount",
                                                             "\u0644\u0643\u0644 \u0645\u0633\u062a\u0644\u0645 \u0645\u0633\u062a\u0641\u064a\u062f \u0648\u0645\u0628\u0644\u063a"))
            tid = _next_id() * 10
            transactions.append({"id": tid, "amount": {"amount": value, "currency": currency}, "status": "1",
                                 "payee": copy.deepcopy(payee), "sharing": {"txn_token": _token("GT")},
                                 "external_reference_id": "HX%06d" % tid})
        gid = str(_next_id())
        record = {"id": gid, "date": _now(), "status": 1, "remarks": body.get("remarks"), "type": body.get("type") or "other",
                  "debit_account_id": {"displayValue": debit, "value": debit},
                  "amount": {"amount": sum(t["amount"]["amount"] for t in transactions), "currency": currency},
                  "processType": body["processType"], "transactions": transactions,
                  "party_name": _name_of(request.customer)}
        if body.get("groupId"):
            group = next((g for g in payee_routes._groups.get(user, []) if g["groupId"] == body["groupId"]), None)
            record["groupId"] = body["groupId"]
            if group:
                record["group"] = {"groupId": group["groupId"], "name": group["name"]}
        if isinstance(body.get("atDate"), str) and body["atDate"]:
            # Kept in the server's own form, with seconds.
            record["atDate"] = body["atDate"] + (":00" if len(body["atDate"]) == 16 else "")
        if body.get("giftRequestId"):
            record["giftRequestId"] = str(body["giftRequestId"])
        _gifts[gid] = {"owner": user, "record": record, "confirmed": False}
    return ok({"externalReferenceId": gid})


def _own_gift(request, gid):
    entry = _gifts.get(gid)
    if entry is None or entry["owner"] != _user(request):
        return None
    return entry


def _unknown_gift(request):
    return problem(404, "DIGX_GIFT_UNKNOWN", _say(request, "This gift is not known",
                                                  "\u0647\u0630\u0647 \u0627\u0644\u0647\u062f\u064a\u0629 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641\u0629"))


@pattern_route("GET", r"/digx/v1/switch/gift/send/([0-9]+)", auth=SIGNED_IN)
def read_gift(request, gid):
    with _lock:
        entry = _own_gift(request, gid)
        record = copy.deepcopy(entry["record"]) if entry else None
    if record is None:
        return _unknown_gift(request)
    # The created gift names its receivers under "payees"; transactions come
    # with the confirmation.
    record["payees"] = [{"id": t["id"], "amount": t["amount"], "payee": t["payee"]} for t in record["transactions"]]
    del record["transactions"]
    return ok({"gift": record})


@pattern_route("PUT", r"/digx/v1/switch/gift/send/([0-9]+)", auth=SIGNED_IN)
def confirm_gift(request, gid):
    user = _user(request)
    with _lock:
        entry = _own_gift(request, gid)
        if entry is None:
            return _unknown_gift(request)
        record = entry["record"]
        if entry["confirmed"]:
            return problem(400, "DIGX_GIFT_CONFIRMED", _say(request, "This gift was already sent",
                                                            "\u062a\u0645 \u0625\u0631\u0633\u0627\u0644 \u0647\u0630\u0647 \u0627\u0644\u0647\u062f\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        if REFUSE_MARKER in (record.get("remarks") or ""):
            return problem(400, "DIGX_GIFT_REFUSED", _say(request, "The gift could not be sent now",
                                                          "\u062a\u0639\u0630\u0631 \u0625\u0631\u0633\u0627\u0644 \u0627\u0644\u0647\u062f\u064a\u0629 \u0627\u0644\u0622\u0646"))
        debit = record["debit_account_id"]["value"]
        if not _move(user, debit, -record["amount"]["amount"]):
            return problem(400, "DIGX_GIFT_BALANCE", _say(request, "The account cannot pay this gift",
                                                          "\u0644\u0627 \u064a\u0645\u0643\u0646 \u062f\u0641\u0639 \u0627\u0644\u0647\u062f\u064a\u0629 \u0645\u0646 \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
        entry["confirmed"] = True
        if record.get("atDate"):
            record["status"] = 5
        for t in record["transactions"]:
            _share(t["sharing"]["txn_token"], "gift", "giftDetails", _details(record, t))
        answered = _find_request(record.get("giftRequestId") or "x")
        if answered is not None:
            answered["record"]["status"] = 2
            answered["record"]["gift"] = {"id": record["id"], "transactions": copy.deepcopy(record["transactions"])}
        reference = "GF%s" % gid
        receipt = None
        if record["processType"] == "group":
            # A receipt's numbers travel in its "details", as every receipt's do.
            receipt = {"id": "GRC-" + gid, "date": record["date"].replace("T", " "), "title": "Gift",
                       "details": {"referenceId": reference, "amount": copy.deepcopy(record["amount"])}}
    body = {"externalReferenceId": reference}
    if receipt:
        body["receipt"] = receipt
    reply = ok(body)
    payload = json.loads(reply.body)
    payload["status"]["referenceNumber"] = reference
    payload["status"]["message"]["detail"] = _say(request, "Your gift is on its way", "\u0647\u062f\u064a\u062a\u0643 \u0641\u064a \u0627\u0644\u0637\u0631\u064a\u0642")
    return Reply(200, payload)


@route("GET", digx("switch/gift/send"), auth=SIGNED_IN)
def list_gifts(request):
    kind = request.query.get("processType") or ""
    currency = request.query.get("currencyId") or ""
    with _lock:
        mine = [copy.deepcopy(g["record"]) for g in _gifts.values() if g["owner"] == _user(request) and g["confirmed"]]
    mine = [g for g in mine if (not kind or g["processType"] == kind) and (not currency or g["amount"]["currency"] == currency)]
    mine.sort(key=lambda g: g["date"], reverse=True)
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "DIGX_BAD_PAGE", "from and limit are numbers")
    # "from" counts transactions: skip the gifts whose transactions the
    # client already holds.
    held = 0
    first = len(mine)
    for index, gift in enumerate(mine):
        if held >= start:
            first = index
            break
        held += len(gift["transactions"])
    return Reply(200, mine[first:first + limit])


def _transaction(tid):
    for entry in _gifts.values():
        for t in entry["record"]["transactions"]:
            if str(t["id"]) == tid:
                return entry, t
    return None, None


def _reference_reply(request, tid):
    reply = ok({"externalReferenceId": "HX%s" % tid})
    payload = json.loads(reply.body)
    payload["status"]["referenceNumber"] = "RF%s" % tid
    return Reply(200, payload)


@pattern_route("PATCH", r"/digx/v1/switch/gift/send/claim/([^/]+)", auth=SIGNED_IN)
def claim_gift(request, tid):
    body = request.json() if isinstance(request.json(), dict) else {}
    credit = _id_value(body.get("creditAccountId"))
    user = _user(request)
    with _lock:
        entry, transaction = _transaction(tid)
        if transaction is None or not entry["confirmed"]:
            return _unknown_gift(request)
        if transaction["status"] not in ("0", "1") or entry["record"].get("status") == 5:
            return problem(400, "DIGX_GIFT_CLAIMED", _say(request, "This gift can no longer be claimed",
                                                          "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0633\u062a\u0644\u0627\u0645 \u0647\u0630\u0647 \u0627\u0644\u0647\u062f\u064a\u0629"))
        account = _account(user, credit) if credit else None
        currency = transaction["amount"]["currency"]
        debit = entry["record"]["debit_account_id"]["value"]
        if account is None or account.get("currencyCode") != currency or \
                (currency == "YER" and _area(credit) != _area(debit)):
            return problem(400, "DIGX_GIFT_ACCOUNT", _say(request, "This account cannot receive the gift",
                                                          "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0633\u062a\u0644\u0627\u0645 \u0627\u0644\u0647\u062f\u064a\u0629 \u0641\u064a \u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628"))
        if not _move(user, credit, transaction["amount"]["amount"]):
            return problem(400, "DIGX_GIFT_ACCOUNT", "The account is not active")
        transaction["status"] = "2"
        _share(transaction["sharing"]["txn_token"], "gift", "giftDetails", _details(entry["record"], transaction))
        _sync_request(entry["record"])
    return _reference_reply(request, tid)


def _sync_request(gift):
    answered = _find_request(gift.get("giftRequestId") or "x")
    if answered is not None and answered["record"].get("gift"):
        answered["record"]["gift"]["transactions"] = copy.deepcopy(gift["transactions"])


@pattern_route("PATCH", r"/digx/v1/switch/gift/send/claimback/([^/]+)", auth=SIGNED_IN)
def claim_back(request, tid):
    user = _user(request)
    with _lock:
        entry, transaction = _transaction(tid)
        if transaction is None or entry["owner"] != user:
            return _unknown_gift(request)
        if transaction["status"] not in ("0", "1"):
            return problem(400, "DIGX_GIFT_CLAIMED", _say(request, "This gift can no longer be claimed back",
                                                          "\u0644\u0627 \u064a\u0645\u0643\u0646 \u0627\u0633\u062a\u0631\u062f\u0627\u062f \u0647\u0630\u0647 \u0627\u0644\u0647\u062f\u064a\u0629"))
        _move(user, entry["record"]["debit_account_id"]["value"], transaction["amount"]["amount"])
        transaction["status"] = "3"
        _share(transaction["sharing"]["txn_token"], "gift", "giftDetails", _details(entry["record"], transaction))
        _sync_request(entry["record"])
    return _reference_reply(request, tid)


@pattern_route("GET", r"/digx/v1/switch/gift/send/receipt/([^/]+)", auth=SIGNED_IN)
def gift_receipt(request, gid):
    with _lock:
        entry = _own_gift(request, gid)
    if entry is None:
        return _unknown_gift(request)
    part = request.query.get("transactionId") or "all"
    return Reply(200, b"%PDF-1.4\n% sandbox gift receipt " + gid.encode() + b" " + part.encode()[:20] + b"\n%%EOF\n",
                 content_type="application/pdf")


# The landed gift link's id as a number, as the claim page reads it.
sharing_routes.SHARES["GIFT4U"]["giftDetails"]["id"] = 4


def _control_balance(sandbox, query):
    """A home account's balance, which gifts pay from and claims credit to."""
    with _lock:
        account = _account(query.get("user", ""), query.get("account", ""))
        if account is None:
            return 404, {"error": "unknown account"}
        return 200, {"balance": account["availableBalance"]["amount"]}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/gifts/balance"] = _control_balance
