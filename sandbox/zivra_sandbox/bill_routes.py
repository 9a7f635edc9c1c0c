"""Bill payments and top-ups: the top-up switch ("switch/up": the catalogue
of every enabled biller, and the inquiry of one subscriber), the server's
current date, the billers and the customer's registered billers (saved
subscribers), bill payments (created, read, confirmed with
"payments/transfers/bill/{id}" or "utilitypay/{id}/{type}") and the saving
of a favourite payment.

The switch speaks its own dialect: short capital keys whose case varies
from reply to reply, details sent as JSON text, bill entries under
"extdata". Fixed subscriber numbers give the special answers:
779999999 fails with an Arabic message, 778888888 answers something that is
not JSON. The demo customer's registered billers are kept per sandbox run."""

import copy
import datetime
import json
import threading

from . import payment_routes, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

FAILING_NUMBER = "779999999"
UNREADABLE_NUMBER = "778888888"
SWITCH_USERS = ("zivlaconv", "zuzivivaruvure")


def _offer(oid, name, amount, filters, desc=None, exp="202701311200"):
    offer = {"offer_id": oid, "offer_name": name, "denAmount": str(amount), "Cost": str(amount),
             "denFilter": json.dumps(filters), "exp_date": exp, "eff_date": "202612010000"}
    if desc is not None:
        offer["denDesc"] = json.dumps(desc, ensure_ascii=False)
    return offer


def _product(ac, mt, item, name, open_amount, bundles=None, low=None, high=None, extra=None, currency="YER"):
    product = {"ac": ac, "mt": mt, "item": item, "itemName": name, "allowOpenAmount": open_amount,
               "costCurrency": currency}
    if bundles is not None:
        product["bundles"] = bundles
    if low is not None:
        product["minAmount"] = str(low)
        product["maxAmount"] = str(high)
    if extra is not None:
        product["extraFieLd"] = json.dumps(extra, ensure_ascii=False)
    return product


# Yemen Mobile's offers carry the main group ("1" SIM, "2" programmed), a
# tag and the package filter of the subscriber's main package.
_YM_OFFERS = [
    _offer("Y100", "\u0628\u0627\u0642\u0629 \u0641\u0648\u0644\u062a\u064a \u064a\u0648\u0645\u064a\u0629", 500,
           ["1", "volte", "1-1"], {"per": "1 day", "data": "1 GB", "new": "1"}),
    _offer("Y200", "\u0641\u0648\u0631\u062c\u064a \u0623\u0633\u0628\u0648\u0639\u064a\u0629", 1500,
           ["1", "4G", "1-1"], {"per": "7 days", "data": "5 GB"}),
    _offer("Y300", "\u0645\u0632\u0627\u064a\u0627 \u0634\u0647\u0631\u064a\u0629", 3000,
           ["1", "ms", "1-3"], {"per": "30 days", "min": "300", "sms": "100"}),
    _offer("Y400", "\u0646\u062a \u0628\u0631\u0645\u062c\u0629", 2400, ["2", "NET", "1-2"], {"per": "30 days", "data": "10 GB"}),
]

CATALOGUE = [
    {"sc": 42101, "scName": "Sabafone", "scItems": [
        _product(7100, 0, "11", "Sabafone balance", True, [], 100, 50000),
        _product(7100, 0, "62", "Sabafone south", True, [], 100, 50000)]},
    {"sc": 42102, "scName": "You", "scItems": [_product(7100, 0, "21", "You balance", True, [], 100, 50000)]},
    {"sc": 42103, "scName": "Yemen Mobile", "scItems": [
        _product(7200, 1, "31", "\u0639\u0631\u0648\u0636 \u0627\u0644\u062f\u0641\u0639 \u0627\u0644\u0645\u0633\u0628\u0642", False, _YM_OFFERS),
        _product(7200, 2, "32", "\u0639\u0631\u0648\u0636 \u0627\u0644\u0641\u0648\u062a\u0631\u0629", False, _YM_OFFERS),
        _product(7100, 1, "33", "\u0631\u0635\u064a\u062f", True, [], 100, 100000)]},
    {"sc": 42105, "scName": "ADSL", "scItems": [
        _product(7100, 0, "51", "ADSL bill", True, [], 500, 200000)]},
    {"sc": 42106, "scName": "Landline", "scItems": [
        _product(7100, 0, "61", "Landline bill", True, [], 100, 100000)]},
    {"sc": 42107, "scName": "Water", "scItems": [
        _product(7100, 0, "71", "Water bill", True, [{"denId": "W1", "denName": "Bill", "denAmount": "3200"}], 100, 500000)]},
    # Electricity stations: the product chosen is the station of the inquiry.
    {"sc": 42108, "scName": "Electricity", "scItems": [
        _product(7100, 0, "801", "\u0645\u062d\u0637\u0629 \u0635\u0646\u0639\u0627\u0621", True, [], 100, 900000,
                 [{"key": "sac", "fty": "RTY", "fdt": "NUM", "hin": "Station"}]),
        _product(7100, 0, "802", "\u0645\u062d\u0637\u0629 \u0627\u0644\u062d\u062f\u064a\u062f\u0629", True, [], 100, 900000,
                 [{"key": "sac", "fty": "RTY", "fdt": "NUM", "hin": "Station"}])]},
    {"sc": 42112, "scName": "AdenNet", "scItems": [
        _product(7200, 0, "121", "AdenNet bundles", False,
                 [_offer("AN1", "AdenNet 20 GB", 4000, []), _offer("AN2", "AdenNet 60 GB", 9000, [])])]},
    # Games: one product a game, each with its picture under "storage/games".
    {"sc": 50001, "scName": "Games", "scItems": [
        _product(7700, 3, "54", "PUBG UC", False, [_offer("G1", "60 UC", 1200, []), _offer("G2", "325 UC", 5500, [])]),
        _product(7700, 5, "56", "Free Fire", False, [_offer("G3", "100 Diamonds", 1500, [])])]},
    {"sc": 80001, "scName": "Internet Cards", "scItems": [
        _product(7100, 0, "1195", "Muasalat card", True, [], 100, 100000)]},
    {"sc": 80002, "scName": "Mastercard", "scItems": [
        _product(7100, 0, "802", "Mastercard", True, [], 5, 1000, currency="USD")]},
    {"sc": 50000, "scName": "Floosak", "scItems": [
        _product(7700, 0, "1227", "Floosak wallet", True, [], 100, 300000)]},
]


def _arabic(request):
    return payment_routes._lang_title(request, False, True)


def _switch_user_ok(request):
    return (request.query.get("usr") or request.query.get("USR") or "") in SWITCH_USERS


@route("GET", digx("switch/up"), auth=SIGNED_IN)
def switch_catalogue(request):
    if not _switch_user_ok(request):
        return Reply(200, {"RC": 9, "MSG": "\u0645\u0633\u062a\u062e\u062f\u0645 \u063a\u064a\u0631 \u0645\u0639\u0631\u0648\u0641"})
    return Reply(200, {"RC": 0, "MSG": "OK", "ElpTime": "35", "ExtData": copy.deepcopy(CATALOGUE)})


def _yemen_mobile(number):
    # Post-paid when the seventh digit is odd; the main package decides
    # which offers the subscriber may take.
    post = int(number[6]) % 2 == 1
    main = "A300009" if post else "A300068"
    details = {"Name": "\u0633\u0627\u0644\u0645 \u0646\u0627\u0635\u0631", "CREDIT": "1750.5",
               "ExpireDate": "202701151030", "MT": "2" if post else "1", "loanStatus": 0,
               "Offers": json.dumps([{"offer_id": main, "offer_name": "\u0627\u0644\u0628\u0627\u0642\u0629 \u0627\u0644\u0623\u0633\u0627\u0633\u064a\u0629"},
                                     {"offer_id": "Y200", "offer_name": "\u0641\u0648\u0631\u062c\u064a \u0623\u0633\u0628\u0648\u0639\u064a\u0629",
                                      "Cost": "1500", "exp_date": "202701011200"}], ensure_ascii=False)}
    # Mixed case on purpose: the switch spells its keys as it likes.
    return {"Rc": 0, "Msg": "", "BAL": "1750.5", "mt": details["MT"], "Sd": json.dumps(details, ensure_ascii=False)}


def _inquiry(biller, number, query):
    if biller == 42103:
        return _yemen_mobile(number)
    if biller == 42107:
        # A water bill with what remains of the monthly subscription.
        return {"RC": 0, "MSG": "", "SD": {"subscribename": "Salem Nasser", "dueAmount": "3200", "remain": "2",
                                           "LessAmt": "500"}}
    if biller == 42108:
        station = query.get("sac") or ""
        return {"rc": 0, "msg": "", "sd": {"AGENT_NAME": "Salem Nasser", "dueAmount": "15400",
                                           "message": "Station " + station + " &amp; grid"},
                "extdata": [{"METER_ID": number, "BILL_AMOUNT1": "15400", "billType": "1",
                             "expiryDate": "2027-01-10T09:00:00", "issueDate": "20261201T0800", "Area": "Sanaa"}]}
    if biller == 1:
        return {"rc": 0, "msg": "", "sd": {"Name": "Commercial owner"},
                "extdata": json.dumps([{"METER_ID": "5501", "dueAmount": "8000", "dueDate": "2026-12-30"},
                                       {"METER_ID": "5502", "dueAmount": "2500"}])}
    if biller in (42105, 42106, 42113):
        return {"RC": 0, "MSG": "", "BAL": "4200", "SD": {"Name": "Salem Nasser", "dueAmount": "4200",
                                                          "ExpDate": "2027-02-01T00:00:00"}}
    return {"RC": 1, "MSG": "\u0627\u0644\u062e\u062f\u0645\u0629 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d\u0629"}


@pattern_route("GET", r"/digx/v1/switch/up/([0-9]{1,20})", auth=SIGNED_IN)
def switch_inquiry(request, number):
    try:
        biller = int(request.query.get("sc") or "")
        action = int(request.query.get("ac") or "")
    except ValueError:
        return Reply(200, {"RC": 2, "MSG": "\u0637\u0644\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"})
    if action not in (4001, 4006):
        return Reply(200, {"RC": 2, "MSG": "\u0637\u0644\u0628 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"})
    if number == FAILING_NUMBER:
        return Reply(200, {"RC": 3, "MSG": "\u0631\u0642\u0645 \u0627\u0644\u0645\u0634\u062a\u0631\u0643 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"})
    if number == UNREADABLE_NUMBER:
        return Reply(200, "<html><body>switch busy</body></html>", content_type="text/html")
    return Reply(200, _inquiry(biller, number, request.query))


@route("GET", digx("payments/currentDate"), auth=SIGNED_IN)
def current_date(request):
    today = datetime.date.today().isoformat()
    return ok({"currentDate": {"valueDate": today + "T00:00:00"}})


# The server's billers; "payments/billers" lists them for every category.
BILLERS = [
    {"id": "YEMENMOBILE", "categoryType": "MOBILE", "description": "Yemen Mobile"},
    {"id": "SABAFON", "categoryType": "MOBILE", "description": "Sabafon"},
    {"id": "POST ADSL", "categoryType": "ADSL&#x2f;LANDLINE&#x2f;WATER", "description": "ADSL"},
    {"id": "POST LANDLINE", "categoryType": "ADSL&#x2f;LANDLINE&#x2f;WATER", "description": "Landline"},
    {"id": "WATER", "categoryType": "ADSL&#x2f;LANDLINE&#x2f;WATER", "description": "Water"},
    {"id": "ADENNET", "categoryType": "ADENNET", "description": "AdenNet"},
    {"id": "INTERNET_CARD", "categoryType": "Internet Cards", "description": "Internet cards"},
    {"id": "MASTERCARD", "categoryType": "VIRTUALCARDS", "description": "Mastercard"},
    {"id": "VISA", "categoryType": "VIRTUALCARDS", "description": "Visa"},
    {"id": "QC_Wallet", "categoryType": "WALLET", "description": "Floosak"},
]

INITIAL_REGISTRATIONS = {
    "demo": [
        {"nickName": "\u0647\u0627\u062a\u0641 \u0627\u0644\u0645\u0646\u0632\u0644", "billerStatus": None,
         "relationshipNumber": "771112223", "billerId": "YEMENMOBILE", "categoryType": "MOBILE",
         "registrationDate": "2026-10-01"},
        {"nickName": "Home water", "billerStatus": None, "relationshipNumber": "123456", "billerId": "WATER",
         "categoryType": "ADSL&#x2f;LANDLINE&#x2f;WATER", "registrationDate": "2026-11-05"},
    ],
}

_lock = threading.Lock()
_registrations = {}
_linked = set()        # (user, biller id, number): a registration whose relation is linked
_bills = {}            # payment id -> {"user", "record", "confirmed"}
_favourites = []       # what "payments/favorites" received
_counter = [0]


def _reset_data():
    with _lock:
        _registrations.clear()
        _registrations.update(copy.deepcopy(INITIAL_REGISTRATIONS))
        _linked.clear()
        for user, rows in INITIAL_REGISTRATIONS.items():
            for r in rows:
                _linked.add((user, r["billerId"], r["relationshipNumber"]))
        _bills.clear()
        del _favourites[:]
        _counter[0] = 0


_reset_data()
_plain_reset = state_module.State.reset


def _reset_bills(self):
    _plain_reset(self)
    _reset_data()


state_module.State.reset = _reset_bills


def _user(request):
    return request.customer["username"]


def _say(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


@route("GET", digx("payments/billers"), auth=SIGNED_IN)
def billers(request):
    if (request.query.get("categoryType") or "") != "ALL":
        return ok({"billers": []})
    return ok({"billers": copy.deepcopy(BILLERS)})


@route("GET", digx("payments/registeredBillers"), auth=SIGNED_IN)
def registered_billers(request):
    user = _user(request)
    with _lock:
        rows = [r for r in _registrations.get(user, []) if (user, r["billerId"], r["relationshipNumber"]) in _linked]
        # The server nests the registrations in lists.
        return ok({"partyBillerDetails": [copy.deepcopy(rows)]})


def _text(body, key):
    value = body.get(key)
    return value if isinstance(value, str) else ""


@route("POST", digx("payments/registeredBillers"), auth=SIGNED_IN)
def register_biller(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    biller, number = _text(body, "billerId"), _text(body, "relationshipNumber")
    if not biller or not number.isdigit():
        return problem(400, "DIGX_PY_BILLER", _say(request, "The subscriber is not valid",
                                                   "\u0628\u064a\u0627\u0646\u0627\u062a \u0627\u0644\u0645\u0634\u062a\u0631\u0643 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    user = _user(request)
    with _lock:
        rows = _registrations.setdefault(user, [])
        if any(r["billerId"] == biller and r["relationshipNumber"] == number for r in rows):
            # Already saved: the server says so with its own code.
            return problem(400, "DIGX_PY_0175", _say(request, "This subscriber is already registered",
                                                     "\u0647\u0630\u0627 \u0627\u0644\u0645\u0634\u062a\u0631\u0643 \u0645\u0633\u062c\u0644 \u0645\u0633\u0628\u0642\u0627"))
        rows.append({"nickName": _text(body, "nickName") or None, "billerStatus": None, "relationshipNumber": number,
                     "billerId": biller, "categoryType": _text(body, "categoryType") or None,
                     "registrationDate": _text(body, "registrationDate") or datetime.date.today().isoformat()})
    return ok({"registrationId": "RB-" + biller + "-" + number})


def _registration(user, biller, number):
    for r in _registrations.get(user, []):
        if r["billerId"] == biller and r["relationshipNumber"] == number:
            return r
    return None


_RELATION = r"/digx/v1/payments/registeredBillers/([^/]+)/relations/([^/]+)"


def _no_registration(request):
    return problem(404, "DIGX_PY_NO_BILLER", _say(request, "This subscriber is not registered",
                                                  "\u0647\u0630\u0627 \u0627\u0644\u0645\u0634\u062a\u0631\u0643 \u063a\u064a\u0631 \u0645\u0633\u062c\u0644"))


@pattern_route("PATCH", _RELATION, auth=SIGNED_IN)
def link_relation(request, biller, number):
    user = _user(request)
    with _lock:
        if _registration(user, biller, number) is None:
            return _no_registration(request)
        _linked.add((user, biller, number))
    return ok()


@pattern_route("PUT", _RELATION, auth=SIGNED_IN)
def update_relation(request, biller, number):
    body = request.json() if isinstance(request.json(), dict) else {}
    user = _user(request)
    with _lock:
        row = _registration(user, biller, number)
        if row is None or (user, biller, number) not in _linked:
            return _no_registration(request)
        new_number = _text(body, "relationshipNumber") or number
        if not new_number.isdigit():
            return problem(400, "DIGX_PY_BILLER", "The subscriber is not valid")
        _linked.discard((user, biller, number))
        row["relationshipNumber"] = new_number
        if _text(body, "nickName"):
            row["nickName"] = _text(body, "nickName")
        _linked.add((user, biller, new_number))
    return ok()


@pattern_route("DELETE", _RELATION, auth=SIGNED_IN)
def delete_relation(request, biller, number):
    user = _user(request)
    with _lock:
        row = _registration(user, biller, number)
        if row is None:
            return _no_registration(request)
        _registrations[user].remove(row)
        _linked.discard((user, biller, number))
    return ok()


def _next(prefix):
    with _lock:
        _counter[0] += 1
        return "%s%06d" % (prefix, _counter[0])


@route("POST", digx("payments/transfers/bill"), auth=SIGNED_IN)
def bill_create(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    debit = payment_routes._value(body.get("debitAccountId"))
    amount, currency = payment_routes._amount(body.get("amount"))
    refused = payment_routes._check_debit(request, debit, amount, currency)
    if refused is not None:
        return refused
    if not _text(body, "billerId") or not (_text(body, "relationshipNumber") or _text(body, "billNumber")):
        return problem(400, "DIGX_PY_BILL", _say(request, "The bill is not complete",
                                                 "\u0628\u064a\u0627\u0646\u0627\u062a \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 \u063a\u064a\u0631 \u0645\u0643\u062a\u0645\u0644\u0629"))
    payment_id = _next("BL")
    record = {key: body.get(key) for key in ("billerId", "billNumber", "relationshipNumber", "billDate", "remarks",
                                             "dictionaryArray", "region")}
    record.update({"amount": {"amount": amount, "currency": currency},
                   "debitAccountId": {"value": debit, "displayValue": debit}})
    with _lock:
        _bills[payment_id] = {"user": _user(request), "record": record, "confirmed": False}
    return ok({"paymentId": payment_id})


def created_bill(request, payment_id):
    """The bill payment the customer created here, for the read of
    "payments/transfers/bill/{id}"; None when there is none."""
    with _lock:
        bill = _bills.get(payment_id)
        if bill is None or bill["user"] != _user(request):
            return None
        return copy.deepcopy(bill["record"])


def _confirm(request, payment_id, subscriber_type=None):
    with _lock:
        bill = _bills.get(payment_id)
        if bill is None or bill["user"] != _user(request):
            bill = None
        elif bill["confirmed"]:
            return problem(400, "DIGX_PY_CONFIRMED", _say(request, "This payment is already confirmed",
                                                          "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u0639\u0645\u0644\u064a\u0629 \u0645\u0633\u0628\u0642\u0627"))
        else:
            bill["confirmed"] = True
    if bill is None:
        return payment_routes._unknown(request)
    record = bill["record"]
    if not payment_routes.debit_account(bill["user"], record["debitAccountId"]["value"], record["amount"]["amount"]):
        with _lock:
            bill["confirmed"] = False
        return problem(400, "DIGX_PY_0131", _say(request, "Insufficient balance", "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    if subscriber_type is not None:
        record["subscriberType"] = subscriber_type
    reply = ok({"externalReferenceId": "UP-" + payment_id})
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = "REF" + payment_id[2:]
    return Reply(200, body)


@pattern_route("PATCH", r"/digx/v1/payments/transfers/bill/([^/]+)", auth=SIGNED_IN)
def bill_confirm(request, payment_id):
    return _confirm(request, payment_id)


@pattern_route("PATCH", r"/digx/v1/utilitypay/([^/]+)/(PREPAID|POSTPAID)", auth=SIGNED_IN)
def utility_confirm(request, payment_id, subscriber_type):
    return _confirm(request, payment_id, subscriber_type)


@route("POST", digx("payments/favorites"), auth=SIGNED_IN)
def save_favourite(request):
    body = request.json() if isinstance(request.json(), dict) else {}
    if not _text(body, "transctionType"):
        return problem(400, "DIGX_PY_FAVOURITE", _say(request, "The favourite needs its payment kind",
                                                      "\u0627\u0644\u0645\u0641\u0636\u0644\u0629 \u062a\u062d\u062a\u0627\u062c \u0646\u0648\u0639 \u0627\u0644\u0639\u0645\u0644\u064a\u0629"))
    with _lock:
        _favourites.append(copy.deepcopy(body))
    return ok({"favoriteId": _next("FV")})


def _control_registrations(sandbox, query):
    with _lock:
        return 200, {"registrations": copy.deepcopy(_registrations.get(query.get("user", "demo"), [])),
                     "favourites": copy.deepcopy(_favourites),
                     "bills": {k: dict(v["record"], confirmed=v["confirmed"]) for k, v in _bills.items()}}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/bills"] = _control_registrations
