"""Agent deposits ("switch/agent/deposit"): the options that narrow each
other (service, country, currencies, parties), the customer accounts found
by their number, the creation priced with fee and agent commission, the
sender step that completes it, the history, and the receipts under
"switch/harvest/". Texts follow "lang"."""

import copy
import datetime
import json
import threading

from . import server, state as state_module
from .accounts_routes import pdf_bytes
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route


def _name(en, ar):
    return {"en": en, "ar": ar}


SERVICES = [{"id": "AGD", "name": _name("Agent deposit", "\u0625\u064a\u062f\u0627\u0639 \u0648\u0643\u064a\u0644")},
            {"id": "CSH", "name": _name("Cash deposit", "\u0625\u064a\u062f\u0627\u0639 \u0646\u0642\u062f\u064a")}]
COUNTRIES = {"AGD": [{"id": "YE", "name": _name("Yemen", "\u0627\u0644\u064a\u0645\u0646")},
                     {"id": "SA", "name": _name("Saudi Arabia", "\u0627\u0644\u0633\u0639\u0648\u062f\u064a\u0629")}],
             "CSH": [{"id": "YE", "name": _name("Yemen", "\u0627\u0644\u064a\u0645\u0646")}]}
CURRENCIES = {"YE": ["YER", "USD"], "SA": ["SAR"]}
PARTIES = {"YE": [{"id": "P01", "name": _name("Al-Amal agents", "\u0648\u0643\u0644\u0627\u0621 \u0627\u0644\u0623\u0645\u0644")},
                  {"id": "P02", "name": _name("Saba agents", "\u0648\u0643\u0644\u0627\u0621 \u0633\u0628\u0623")}],
           "SA": [{"id": "P11", "name": _name("Riyadh agents", "\u0648\u0643\u0644\u0627\u0621 \u0627\u0644\u0631\u064a\u0627\u0636")}]}
# The agents' customer accounts, by number.
CUSTOMER_ACCOUNTS = {"7001002003": [{"id": "7001002003YER", "name": "Fuad Saeed Ali", "branch": "101"},
                                    {"id": "7001002003USD", "name": "Fuad Saeed Ali", "branch": "101"}]}
FEE_RATE = 0.01
COMMISSION_RATE = 0.005

_lock = threading.Lock()
_counter = [0]
_created = {}   # deposit id -> a priced deposit waiting for its sender
_deposits = []  # completed, newest first


def _say(request, english, arabic):
    lang = request.query.get("lang") or request.header("lang") or request.header("Accept-Language") or "en"
    return arabic if lang.lower().startswith("ar") else english


def _user(request):
    return request.customer["username"]


def _now():
    return datetime.datetime.now().replace(microsecond=0).isoformat()


def _money(amount, currency):
    return {"amount": amount, "currency": currency}


def _seed():
    """One earlier deposit of the demo customer, its reference spelled the older way."""
    return [{"id": 901, "user": "demo", "customerAccountId": {"displayValue": "Fuad Saeed Ali", "value": "7001002003YER"},
             "amount": _money(1000.0, "YER"), "fee": _money(10.0, "YER"), "agentCommission": _money(5.0, "YER"),
             "senderName": "Salem Nasser Ali Saleh", "date": "2026-12-10T13:00:00", "reference_id": "AGD000901"}]


def _reset_deposits():
    with _lock:
        _counter[0] = 0
        _created.clear()
        _deposits[:] = _seed()


_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    _reset_deposits()


state_module.State.reset = _reset


def _json_value(text):
    if not text:
        return None
    try:
        return json.loads(text)
    except ValueError:
        return None


def _ids(items):
    return [i["id"] for i in items]


def _currency_items(codes):
    return [{"id": c, "name": _name(c, c)} for c in codes]


@route("GET", digx("switch/agent/deposit/create"), auth=SIGNED_IN)
def options(request):
    q = request.query
    service = q.get("serviceCode") or SERVICES[0]["id"]
    countries = COUNTRIES.get(service, [])
    country = q.get("countryCode") if q.get("countryCode") in _ids(countries) else (countries[0]["id"] if countries else "")
    currencies = CURRENCIES.get(country, [])
    reply = {"services": SERVICES, "countries": countries, "inCurrencies": _currency_items(currencies),
             "outCurrencies": _currency_items(currencies), "parties": PARTIES.get(country, [])}
    account = _json_value(q.get("customerAccountId"))
    if isinstance(account, dict):
        number = str(account.get("value") or "")
        in_currency = q.get("inCurrencyCode") or ""
        reply["accounts"] = [a for a in CUSTOMER_ACCOUNTS.get(number, []) if not in_currency or a["id"].endswith(in_currency)]
    return ok(copy.deepcopy(reply))


@route("POST", digx("switch/agent/deposit"), auth=SIGNED_IN)
def create(request):
    body = request.json() or {}
    amount = body.get("amount") or {}
    account = body.get("customerAccountId") or {}
    known = [a for accounts in CUSTOMER_ACCOUNTS.values() for a in accounts]
    found = next((a for a in known if a["id"] == account.get("value")), None)
    value = amount.get("amount")
    currency = amount.get("currency")
    country = body.get("countryCode")
    if found is None or not isinstance(value, (int, float)) or value <= 0 or currency not in CURRENCIES.get(country, []) \
            or body.get("partyCode") not in _ids(PARTIES.get(country, [])):
        return problem(400, "DIGX_AGENT_DEPOSIT", _say(request, "The deposit is not valid",
                                                       "\u0627\u0644\u0625\u064a\u062f\u0627\u0639 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d"))
    with _lock:
        _counter[0] += 1
        number = 950 + _counter[0]
        deposit = {"id": number, "user": _user(request),
                   "customerAccountId": {"displayValue": found["name"], "value": found["id"]},
                   "amount": _money(float(value), currency), "fee": _money(round(value * FEE_RATE, 2), currency),
                   "agentCommission": _money(round(value * COMMISSION_RATE, 2), currency), "date": _now()}
        _created[number] = deposit
    return ok({"transaction": copy.deepcopy({k: v for k, v in deposit.items() if k != "user"})})


@pattern_route("PUT", r"/digx/v1/switch/agent/deposit/([^/]+)", auth=SIGNED_IN)
def complete(request, deposit_id):
    body = request.json() or {}
    name = body.get("senderName") or {}
    parts = [str(name.get(k) or "").strip() for k in ("first", "second", "third", "last")]
    with _lock:
        deposit = _created.get(int(deposit_id)) if deposit_id.isdigit() else None
        if deposit is None or deposit["user"] != _user(request):
            deposit = None
        elif all(parts):
            _created.pop(deposit["id"], None)
            deposit["senderName"] = " ".join(parts)
            deposit["externalReferenceId"] = "AGD%06d" % deposit["id"]
            _deposits.insert(0, deposit)
    if deposit is None:
        return problem(404, "DIGX_AGENT_DEPOSIT_NOT_FOUND", _say(request, "No such deposit",
                                                                 "\u0644\u0627 \u064a\u0648\u062c\u062f \u0625\u064a\u062f\u0627\u0639 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
    if not all(parts):
        return problem(400, "DIGX_AGENT_DEPOSIT_SENDER", _say(request, "The sender's name is not complete",
                                                              "\u0627\u0633\u0645 \u0627\u0644\u0645\u0631\u0633\u0644 \u063a\u064a\u0631 \u0645\u0643\u062a\u0645\u0644"))
    reply = ok({"externalReferenceId": deposit["externalReferenceId"]})
    body = json.loads(reply.body)
    body["status"]["referenceNumber"] = "REF%06d" % deposit["id"]
    body["status"]["message"]["title"] = _say(request, "The deposit was made", "\u062a\u0645 \u0627\u0644\u0625\u064a\u062f\u0627\u0639")
    return Reply(200, body)


@route("GET", digx("switch/agent/deposit"), auth=SIGNED_IN)
def history(request):
    try:
        start = max(0, int(request.query.get("from") or 0))
        limit = max(1, int(request.query.get("limit") or 20))
    except ValueError:
        return problem(400, "DIGX_PAGE", "The page is not valid")
    with _lock:
        mine = [{k: copy.deepcopy(v) for k, v in d.items() if k != "user"} for d in _deposits if d["user"] == _user(request)]
    return Reply(200, mine[start:start + limit])


@pattern_route("GET", r"/digx/v1/switch/harvest/(AGD[^/]+)", auth=SIGNED_IN)
def receipt_document(request, reference):
    with _lock:
        known = any((d.get("externalReferenceId") or d.get("reference_id")) == reference
                    for d in _deposits if d["user"] == _user(request))
    if not known:
        return problem(404, "DIGX_RECEIPT", _say(request, "No receipt for this deposit",
                                                 "\u0644\u0627 \u064a\u0648\u062c\u062f \u0625\u064a\u0635\u0627\u0644 \u0644\u0647\u0630\u0627 \u0627\u0644\u0625\u064a\u062f\u0627\u0639"))
    return Reply(200, pdf_bytes(["Agent deposit receipt %s" % reference]),
                 [("Content-Disposition", 'attachment; filename="receipt_%s.pdf"' % reference)], "application/pdf")


def _control_deposits(sandbox, query):
    with _lock:
        return 200, {"deposits": copy.deepcopy(_deposits)}


server.CONTROL_HOOKS["/control/remittances/deposits"] = _control_deposits
_reset_deposits()
