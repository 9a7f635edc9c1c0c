"""Bank service requests: the customer's requests in pages
("servicerequest", newest first), cheque-book and debit-card requests on
an account (the dollar account is refused), the address-type and
debit-card reason enumerations, and the branches' locations
("locations/branches": "402" is found, "404" has no location).

    /control/requests/reset   forgets the requests made"""

import copy
import datetime
import threading

from . import payment_routes, server
from .routes import SIGNED_IN, digx, ok, pattern_route, problem, route

_lock = threading.Lock()
_made = {}  # customer name -> requests made in this run, newest first
REFUSED_ACCOUNTS = {"1010012345USDSA01001"}


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _history():
    """23 earlier requests of the demo customer: pending, completed and
    rejected over several days, one without a creation date."""
    out = []
    start = datetime.datetime(2026, 11, 30, 16, 0, 0)
    statuses = ["PE", "CO", "RE"]
    for i in range(23):
        when = start - datetime.timedelta(hours=9 * i)
        entry = {"id": "SR%04d" % (100 + i), "requestType": "CHEQUE_BOOK" if i % 2 else "DEBIT_CARD",
                 "status": statuses[i % 3], "accountId": {"displayValue": "1010012345YERSA01001",
                                                          "value": "1010012345YERSA01001"},
                 "creationDate": when.strftime("%Y-%m-%dT%H:%M:%S")}
        if i == 7:
            del entry["creationDate"]
        out.append(entry)
    return out


HISTORY = _history()


def _enumeration(entries):
    data = [{"code": code, "value": code, "description": description, "ordinal": i + 1, "name": code}
            for i, (code, description) in enumerate(entries)]
    return {"enumRepresentations": [{"type": "ENUM", "data": data}]}


ADDRESS_TYPES = _enumeration([("RES", "RESIDENTIAL ADDRESS"), ("WRK", "WORK ADDRESS")])
REASONS = _enumeration([("NEW", "NEW CARD"), ("LOST", "LOST CARD"), ("DAMAGED", "DAMAGED CARD")])

BRANCHES = {
    "402": [{"id": "402", "name": "Hadda branch", "type": "BRANCH",
             "geoCoordinate": {"latitude": 15.3321, "longitude": 44.1974},
             "postalAddress": {"line1": "Hadda street 40", "city": "Sana'a", "country": "YE"}}],
    "404": [],
    "502": [{"id": "502", "name": "Zubairy branch", "type": "BRANCH",
             "postalAddress": {"line1": "Zubairy street 2", "city": "Sana'a", "country": "YE"}}],
}


@route("GET", digx("servicerequest"), auth=SIGNED_IN)
def service_requests(request):
    name = request.customer["username"]
    try:
        start = max(0, int(request.query.get("from", "0")))
        limit = max(1, min(100, int(request.query.get("limit", "20"))))
    except ValueError:
        return problem(400, "DIGX_SR_PAGE", "The page is not valid")
    with _lock:
        everything = copy.deepcopy(_made.get(name, []))
    if name == "demo":
        everything.extend(copy.deepcopy(HISTORY))
    return ok({"list": everything[start:start + limit]})


def _make_request(request, account, kind, body):
    name = request.customer["username"]
    number = account
    if payment_routes._find(name, number) is None or number in REFUSED_ACCOUNTS:
        return problem(400, "DIGX_SR_NOT_ALLOWED", _title(request, "This account cannot take the request",
                                                          "\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0644\u0627 \u064a\u0642\u0628\u0644 \u0647\u0630\u0627 \u0627\u0644\u0637\u0644\u0628"))
    entry = {"id": "SR%04d" % (500 + len(_made.get(name, []))), "requestType": kind, "status": "PE",
             "accountId": {"displayValue": number, "value": number},
             "creationDate": datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S"),
             "requestData": str(body)[:200]}
    with _lock:
        _made.setdefault(name, []).insert(0, entry)
    return ok({})


@pattern_route("POST", r"/digx/v1/accounts/demandDeposit/([^/]+)/chequeBooks", auth=SIGNED_IN)
def cheque_books(request, account):
    body = request.json() or {}
    delivery = body.get("chequeDeliveryDetailsDTO") if isinstance(body.get("chequeDeliveryDetailsDTO"), dict) else {}
    try:
        count = int(body.get("noOfChequeBooks"))
    except (TypeError, ValueError):
        count = 0
    if not 1 <= count <= 10 or body.get("noOfChequeLeaves") not in ("25", "50") or \
            delivery.get("deliveryOption") not in ("BRN", "ACC"):
        return problem(400, "DIGX_SR_CHEQUE", _title(request, "The cheque book request is not valid",
                                                     "\u0637\u0644\u0628 \u062f\u0641\u062a\u0631 \u0627\u0644\u0634\u064a\u0643\u0627\u062a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    return _make_request(request, account, "CHEQUE_BOOK", body)


@pattern_route("POST", r"/digx/v1/accounts/demandDeposit/([^/]+)/debitCards", auth=SIGNED_IN)
def debit_cards(request, account):
    body = request.json() or {}
    if not body.get("name") or not body.get("reason") or body.get("deliveryOption") not in ("BRN", "ACC"):
        return problem(400, "DIGX_SR_CARD", _title(request, "The debit card request is not valid",
                                                   "\u0637\u0644\u0628 \u0628\u0637\u0627\u0642\u0629 \u0627\u0644\u062e\u0635\u0645 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    return _make_request(request, account, "DEBIT_CARD", body)


@route("GET", digx("enumerations/addressType"), auth=SIGNED_IN)
def address_types(request):
    return ok(copy.deepcopy(ADDRESS_TYPES))


@route("GET", digx("enumerations/debitCardApplicationReason"), auth=SIGNED_IN)
def card_reasons(request):
    return ok(copy.deepcopy(REASONS))


@route("GET", digx("locations/branches"), auth=SIGNED_IN)
def branch_locations(request):
    return ok({"addressDTO": copy.deepcopy(BRANCHES.get(request.query.get("branchCode", ""), []))})


def _control_reset(sandbox, query):
    with _lock:
        _made.clear()
    return 200, {}


server.CONTROL_HOOKS["/control/requests/reset"] = _control_reset
