"""Standing instructions ("payments/instructions"): three creation paths
(own accounts, internal payee, domestic payee), the read-back of a created
instruction, its confirmation (PATCH), the list of active ones and the
two-request cancellation (POST, then PATCH "cancellation/{reference}").

An instruction joins the active list only when confirmed. Creation refuses
a debit account that is not the customer's, a missing frequency, start date
or end, an end date before the start date, and an amount above 1,000,000;
texts follow the request's language. The demo customer starts with three
active instructions, two sharing a start date and one without a reference."""

import copy
import re
import threading

from . import home_routes, payee_routes, payment_routes, state as state_module
from .routes import SIGNED_IN, digx, ok, pattern_route, problem, route

PATHS = {
    "transfers/self": "SELF",
    "transfers/internal": "INTERNAL",
    "payouts/domestic": "DOMESTIC",
}
LIMIT = 1000000

INITIAL = {
    "demo": [
        {"instructionId": "SI-900", "paymentType": "SELFFT", "type": "REC", "frequency": "Monthly",
         "amount": {"amount": 20000, "currency": "YER"},
         "debitAccountId": {"value": "4020012345YERCUCI001", "displayValue": "4020012345YERCUCI001"},
         "creditAccountId": {"value": "4040012345YERCUCC005", "displayValue": "4040012345YERCUCC005"},
         "startDate": "2026-12-20", "endDate": "2027-06-20", "nextExecutionDate": "2026-12-20",
         "externalReferenceNumber": "SIREF900"},
        {"instructionId": "SI-901", "paymentType": "INTERNALFT", "type": "REC", "frequency": "Weekly",
         "amount": {"amount": 5000, "currency": "YER"}, "payeeId": "P-101",
         "debitAccountId": {"value": "4020012345YERCUCI001", "displayValue": "4020012345YERCUCI001"},
         "creditAccountId": {"value": "4020077777YERCUCI001", "displayValue": "4020077777YERCUCI001"},
         "startDate": "2026-12-20", "instances": "12", "nextExecutionDate": "2026-12-27",
         "externalReferenceNumber": "SIREF901"},
        {"instructionId": "SI-902", "paymentType": "INDIADOMESTICFT", "type": "REC", "frequency": "Monthly",
         "amount": {"amount": 40, "currency": "USD"}, "payeeId": "P-104",
         "debitAccountId": {"value": "4020012345USDCUCI003", "displayValue": "4020012345USDCUCI003"},
         "startDate": "2027-01-05", "endDate": "2027-12-05"},
    ],
}

# The two transfer services of the demo home's "Transfers" section.
SERVICES = [
    {"id": 105, "tag": "standing_instruction",
     "title": {"en": "Repeat Transfer", "ar": "\u062a\u062d\u0648\u064a\u0644 \u0645\u062a\u0643\u0631\u0631"},
     "icon": "e040", "url": "/app/instruction", "quick_access": 1},
    {"id": 106, "tag": "group_transfer",
     "title": {"en": "Group transfer", "ar": "\u062a\u062d\u0648\u064a\u0644 \u062c\u0645\u0627\u0639\u064a"},
     "icon": "e7ef", "url": "/app/transfer/group/group", "quick_access": 1},
]


def _add_services():
    for section in home_routes.DATA["homes"]["demo"]["reply"].get("services", []) or []:
        if section.get("id") == 13 and section.get("type") == "section":
            items = section.setdefault("items", [])
            known = {item.get("id") for item in items}
            items.extend(copy.deepcopy(s) for s in SERVICES if s["id"] not in known)


_add_services()

_lock = threading.Lock()
_created = {}      # instruction id -> {"user", "kind", "details", "confirmed"}
_active = {}       # user -> list of instruction details
_cancelling = set()
_counter = [0]


def _reset_data():
    with _lock:
        _created.clear()
        _active.clear()
        _active.update(copy.deepcopy(INITIAL))
        _cancelling.clear()
        _counter[0] = 0


_reset_data()
_plain_reset = state_module.State.reset


def _reset_instructions(self):
    _plain_reset(self)
    _reset_data()


state_module.State.reset = _reset_instructions


def _say(request, english, arabic):
    return payee_routes._say(request, english, arabic)


def _refuse(request, code, english, arabic):
    return problem(400, code, _say(request, english, arabic))


def _value(identifier):
    return payment_routes._value(identifier)


def _own_account(user, number):
    account = payment_routes._find(user, number)
    return account if account is not None and account.get("status") == "ACTIVE" else None


def _payee(user, payee_id):
    with payee_routes._lock:
        for group in payee_routes._groups.get(user, []):
            for payee in group.get("listPayees") or []:
                if payee.get("id") == payee_id:
                    return payee
    return None


def _check(request, kind, body):
    user = request.customer["username"]
    debit = _value(body.get("debitAccountId"))
    if _own_account(user, debit) is None:
        return _refuse(request, "DIGX_SI_DEBIT", "The debit account is not available",
                       "\u062d\u0633\u0627\u0628 \u0627\u0644\u062e\u0635\u0645 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d")
    credit = _value(body.get("creditAccountId"))
    if kind == "SELF" and (_own_account(user, credit) is None or credit == debit):
        return _refuse(request, "DIGX_SI_CREDIT", "The credit account is not available",
                       "\u062d\u0633\u0627\u0628 \u0627\u0644\u0625\u064a\u062f\u0627\u0639 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d")
    if kind in ("INTERNAL", "DOMESTIC") and _payee(user, body.get("payeeId")) is None:
        return _refuse(request, "DIGX_SI_PAYEE", "The payee does not exist",
                       "\u0627\u0644\u0645\u0633\u062a\u0641\u064a\u062f \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f")
    if kind == "INTERNAL" and not credit:
        return _refuse(request, "DIGX_SI_CREDIT", "The credit account is not available",
                       "\u062d\u0633\u0627\u0628 \u0627\u0644\u0625\u064a\u062f\u0627\u0639 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d")
    amount, _currency = payment_routes._amount(body.get("amount"))
    if amount is None or amount <= 0:
        return _refuse(request, "DIGX_SI_AMOUNT", "The amount is not valid",
                       "\u0627\u0644\u0645\u0628\u0644\u063a \u063a\u064a\u0631 \u0635\u062d\u064a\u062d")
    if amount > LIMIT:
        return _refuse(request, "DIGX_SI_LIMIT", "The amount is above the instruction limit",
                       "\u0627\u0644\u0645\u0628\u0644\u063a \u064a\u062a\u062c\u0627\u0648\u0632 \u062d\u062f \u0627\u0644\u062a\u0639\u0644\u064a\u0645\u0629")
    start, end, instances = body.get("startDate"), body.get("endDate"), body.get("instances")
    if body.get("type") != "REC" or not body.get("frequency") or not start or bool(end) == bool(instances):
        return _refuse(request, "DIGX_SI_SCHEDULE", "The schedule is not complete",
                       "\u0627\u0644\u062c\u062f\u0648\u0644\u0629 \u063a\u064a\u0631 \u0645\u0643\u062a\u0645\u0644\u0629")
    if end and end < start:
        return _refuse(request, "DIGX_SI_DATES", "The end date is before the start date",
                       "\u062a\u0627\u0631\u064a\u062e \u0627\u0644\u0627\u0646\u062a\u0647\u0627\u0621 \u0642\u0628\u0644 \u062a\u0627\u0631\u064a\u062e \u0627\u0644\u0628\u062f\u0627\u064a\u0629")
    return None


_PAYMENT_TYPES = {"SELF": "SELFFT", "INTERNAL": "INTERNALFT", "DOMESTIC": "INDIADOMESTICFT"}
_WRAPPERS = {"SELF": "transferDetails", "INTERNAL": "transferDetails", "DOMESTIC": "payoutDetails"}


def _register(path, kind):
    escaped = re.escape(digx("payments/instructions/" + path))

    @pattern_route("POST", escaped, auth=SIGNED_IN)
    def create(request):
        body = request.json() or {}
        refused = _check(request, kind, body)
        if refused is not None:
            return refused
        with _lock:
            _counter[0] += 1
            instruction_id = "SI-%06d" % _counter[0]
            details = {k: copy.deepcopy(v) for k, v in body.items()
                       if k in ("amount", "payeeId", "debitAccountId", "creditAccountId", "frequency", "instances",
                                "startDate", "endDate", "type", "purpose", "remarks")}
            details["instructionId"] = instruction_id
            details["paymentType"] = _PAYMENT_TYPES[kind]
            _created[instruction_id] = {"user": request.customer["username"], "kind": kind, "details": details,
                                        "confirmed": False}
        return ok({"instructionId": instruction_id})

    def _mine(request, instruction_id):
        with _lock:
            entry = _created.get(instruction_id)
        if entry is None or entry["user"] != request.customer["username"] or entry["kind"] != kind:
            return None
        return entry

    def _unknown(request):
        return problem(404, "DIGX_SI_UNKNOWN", _say(request, "No such instruction",
                                                    "\u0644\u0627 \u062a\u0648\u062c\u062f \u062a\u0639\u0644\u064a\u0645\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))

    @pattern_route("GET", escaped + r"/([^/]+)", auth=SIGNED_IN)
    def read(request, instruction_id):
        entry = _mine(request, instruction_id)
        if entry is None:
            return _unknown(request)
        details = copy.deepcopy(entry["details"])
        payload = {"instructionDetails": details}
        if kind == "DOMESTIC":
            payee = _payee(entry["user"], details.get("payeeId")) or {}
            payload["payeeDetails"] = copy.deepcopy(payee)
        return ok({"instructionId": instruction_id, "paymentType": details["paymentType"], _WRAPPERS[kind]: payload})

    @pattern_route("PATCH", escaped + r"/([^/]+)", auth=SIGNED_IN)
    def confirm(request, instruction_id):
        entry = _mine(request, instruction_id)
        if entry is None:
            return _unknown(request)
        with _lock:
            if entry["confirmed"]:
                return _refuse(request, "DIGX_SI_CONFIRMED", "This instruction is already confirmed",
                               "\u062a\u0645 \u062a\u0623\u0643\u064a\u062f \u0647\u0630\u0647 \u0627\u0644\u062a\u0639\u0644\u064a\u0645\u0629 \u0645\u0633\u0628\u0642\u0627")
            entry["confirmed"] = True
            details = copy.deepcopy(entry["details"])
            details["externalReferenceNumber"] = "SIREF" + instruction_id[3:]
            details["nextExecutionDate"] = details.get("startDate")
            _active.setdefault(entry["user"], []).append(details)
        return ok({"instructionId": instruction_id, "externalReferenceNumber": details["externalReferenceNumber"]})

    return create, read, confirm


for _path, _kind in PATHS.items():
    _register(_path, _kind)


@route("GET", digx("payments/instructions"), auth=SIGNED_IN)
def active_instructions(request):
    if request.query.get("status") != "Active" or request.query.get("type") != "REC":
        return ok({"instructionsList": []})
    with _lock:
        listed = copy.deepcopy(_active.get(request.customer["username"], []))
    return ok({"instructionsList": listed})


def _cancellation(request, reference, second):
    user = request.customer["username"]
    body = request.json() or {}
    party = body.get("partyId")
    party = party.get("value") if isinstance(party, dict) else party
    if body.get("instructionType") != "REC" or party != request.customer.get("partyId"):
        return _refuse(request, "DIGX_SI_PARTY", "The cancellation request is not valid",
                       "\u0637\u0644\u0628 \u0627\u0644\u0625\u0644\u063a\u0627\u0621 \u063a\u064a\u0631 \u0635\u062d\u064a\u062d")
    with _lock:
        listed = _active.get(user, [])
        found = [i for i in listed if i.get("externalReferenceNumber") == reference]
        if not found:
            return problem(404, "DIGX_SI_UNKNOWN", _say(request, "No such instruction",
                                                        "\u0644\u0627 \u062a\u0648\u062c\u062f \u062a\u0639\u0644\u064a\u0645\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645"))
        key = (user, reference)
        if not second:
            _cancelling.add(key)
            return ok({"externalReferenceNumber": reference})
        if key not in _cancelling:
            return _refuse(request, "DIGX_SI_NOT_STARTED", "The cancellation was not started",
                           "\u0644\u0645 \u064a\u0628\u062f\u0623 \u0627\u0644\u0625\u0644\u063a\u0627\u0621")
        _cancelling.discard(key)
        _active[user] = [i for i in listed if i.get("externalReferenceNumber") != reference]
    return ok({"externalReferenceNumber": reference})


@pattern_route("POST", r"/digx/v1/payments/instructions/cancellation/([^/]+)", auth=SIGNED_IN)
def cancel_start(request, reference):
    return _cancellation(request, reference, False)


@pattern_route("PATCH", r"/digx/v1/payments/instructions/cancellation/([^/]+)", auth=SIGNED_IN)
def cancel_finish(request, reference):
    return _cancellation(request, reference, True)


def _control_instructions(sandbox, query):
    user = query.get("user", "demo")
    with _lock:
        return 200, {"active": copy.deepcopy(_active.get(user, [])),
                     "created": {k: copy.deepcopy(v) for k, v in _created.items() if v["user"] == user}}


from . import server  # noqa: E402

server.CONTROL_HOOKS["/control/instructions"] = _control_instructions
