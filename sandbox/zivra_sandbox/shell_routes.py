"""The inbox, mail, profile and device services of the signed-in customer:
the three boxes (alerts, notifications, mails) with their read state, the
read-marking batch parts and the notifications' own read report, new mails
and replies, the unread counts (also put into the home reply), the party
record, the registered devices and this device's push setting.

Every service here is behind the signed-in session and takes a fresh nonce.
What changes (read marks, sent mails, deleted devices, push setting) is kept
per customer until the sandbox is reset."""

import copy
import datetime
import json
import threading

from . import routes, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

_lock = threading.RLock()
_store = {}          # customer name -> {"read": set of ids, "mails": [...], "devices": [...], "push": bool}
_sent = []           # every mail or reply received: {"customer", "path", "body"}

# The alert whose read mark the server always refuses (one failing part of a batch).
FAILING_ALERT = "ALR-0013"

_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    with _lock:
        _store.clear()
        del _sent[:]


state_module.State.reset = _reset


def _today():
    return datetime.date.today()


def _stamp(days_ago, hour, minute, iso=True):
    day = _today() - datetime.timedelta(days=days_ago)
    moment = datetime.datetime(day.year, day.month, day.day, hour, minute, 0)
    if days_ago == 0:
        # Today's messages lie between midnight and now, in their order,
        # whatever the hour of the run: one the customer sends now is then
        # the newest, as on the real server.
        midnight = datetime.datetime(day.year, day.month, day.day)
        share = (hour * 60 + minute) / (24 * 60)
        moment = (midnight + (datetime.datetime.now() - midnight) * share).replace(microsecond=0)
    return moment.strftime("%Y-%m-%dT%H:%M:%S" if iso else "%Y-%m-%d %H:%M:%S")


def _id(value):
    return {"displayValue": value, "value": value}


def _user_key(customer):
    # The server keeps the tail of the party id in its user mappings.
    return customer["partyId"][-4:]


# --- the boxes ------------------------------------------------------------
def _alerts(customer):
    """27 alerts over five days, newest first; two carry no date."""
    out = []
    days = [0] * 6 + [1] * 6 + [2] * 6 + [4] * 5 + [7] * 2 + [None] * 2
    for n in range(1, 28):
        ident = "ALR-%04d" % n
        day = days[n - 1]
        if n % 2:
            subject = "Debit on account &amp; card %d" % n
            body = ("Your account was debited with %d,000 YER.<br>Reference &#35;%d"
                    "<br>Available balance 120,000 YER" % (n, n))
        else:
            subject = "إشعار خصم رقم %d" % n
            body = "تم خصم مبلغ %d٬000 ريال من حسابك.<br>شكراً &quot;لكم&quot;" % n
        alert = {"messageId": _id(ident), "subject": subject, "messageBody": body, "messageType": "A",
                 "messageUserMappings": [{"userId": _user_key(customer), "status": "U" if n % 3 == 1 else "R"}]}
        if day is not None:
            alert["creationDate"] = _stamp(day, 18 - (n % 9), (n * 7) % 60)
        out.append(alert)
    return out


def _notifications(customer):
    key = _user_key(customer)

    def note(ident, title, body, days_ago, status, **extra):
        item = {"messageId": _id(ident), "title": title, "body": body, "created_at": _stamp(days_ago, 9, 30, iso=False),
                "message_user_mappings": [{"customer_id": key, "status": status}]}
        item.update(extra)
        return item
    return [
        note("NTF-1", "New gold prices", "Gold prices changed today.<br>See the bank&#39;s site.", 0, "U",
             url="https://127.0.0.1/site/gold"),
        note("NTF-2", "Send a gift", "Gifts to your family are one tap away.", 0, "U", service_id="207"),
        note("NTF-3", "Old offer", "This offer has ended.", 1, "U", service_id="9902"),
        note("NTF-4", "تحديث التطبيق", "نسخة جديدة متاحة &amp; مجانية", 2, "R", action="update",
             url="https://127.0.0.1/site/update"),
        note("NTF-5", "Welcome", "Welcome to the bank's wallet.", 3, "R"),
    ]


def _base_mails(customer):
    """Mails to the customer ("T") and sent by the customer ("F"), some
    answering others (linkedParent), nearest parent first."""
    party = customer["partyId"]
    key = _user_key(customer)

    def mail(ident, subject, body, days_ago, hour, sender, status="R", parent=None, own=False):
        item = {"messageId": _id(ident), "subject": subject, "messageBody": body, "messageType": "M",
                "creationDate": _stamp(days_ago, hour, 5), "senderName": sender,
                "messageUserMappings": [{"userId": key, "status": status}]}
        if own:
            item["party"] = {"displayValue": party, "value": party}
            item["messageUserMappings"] = []
        if parent is not None:
            item["linkedParent"] = copy.deepcopy(parent)
        return item
    question = mail("MAIL-1", "Card limit", "What is my card's daily limit?", 3, 10, customer["firstName"], own=True)
    answer = mail("MAIL-2", "Re : Card limit", "Your daily limit is 500,000 YER.<br>Customer care", 2, 11,
                  "Customer Care &amp; Support", status="U", parent=question)
    follow = mail("MAIL-3", "Re : Card limit", "Can it be raised?", 2, 15, customer["firstName"], parent=answer, own=True)
    reply = mail("MAIL-4", "Re : Card limit", "Yes, from any branch.", 1, 9, "Customer Care &amp; Support",
                 status="U", parent=follow)
    notice = mail("MAIL-5", "كشف الحساب", "كشف حسابك الشهري جاهز &amp; متاح", 0, 8, "خدمة العملاء", status="U")
    return {"T": [reply, notice, answer], "F": [follow, question]}


def _customer_store(customer):
    with _lock:
        entry = _store.get(customer["username"])
        if entry is None:
            entry = {"read": set(), "mails": {"F": [], "T": []}, "devices": None, "push": True, "counter": 100}
            _store[customer["username"]] = entry
        return entry


def _with_read_state(customer, messages, mapping_key="messageUserMappings"):
    read = _customer_store(customer)["read"]
    out = copy.deepcopy(messages)
    for message in out:
        if message["messageId"]["value"] in read:
            for mapping in message.get(mapping_key) or []:
                mapping["status"] = "R"
    return out


def _mails(customer, flag):
    base = _base_mails(customer)[flag]
    with _lock:
        own = list(_customer_store(customer)["mails"][flag])
    return _with_read_state(customer, own + base)


def _page(items, query):
    try:
        start = max(0, int(query.get("from", "0")))
        limit = max(0, int(query.get("limit", "20")))
    except ValueError:
        return None
    return items[start:start + limit]


def _is_unread(message, customer):
    mappings = message.get("messageUserMappings") or message.get("message_user_mappings") or []
    key = _user_key(customer)
    for mapping in mappings:
        if str(mapping.get("userId") or mapping.get("customer_id") or "") == key:
            return mapping.get("status") == "U"
    return False


def unread_counts(customer):
    """The unread messages of each box for this customer, as the client's summary."""
    alerts = _with_read_state(customer, _alerts(customer))
    notes = _with_read_state(customer, _notifications(customer), "message_user_mappings")
    mails = _mails(customer, "T") + _mails(customer, "F")
    counts = {"A": sum(1 for m in alerts if _is_unread(m, customer)),
              "B": sum(1 for m in notes if _is_unread(m, customer)),
              "M": sum(1 for m in mails if _is_unread(m, customer))}
    # The client keeps the items in reverse: Alerts, Notifications, Mails.
    items = [{"messageType": code, "unReadCount": counts[code]} for code in ("M", "B", "A")]
    return {"total": sum(counts.values()), "items": items}


@route("GET", digx("mailbox/alerts"), auth=SIGNED_IN)
def alerts(request):
    page = _page(_with_read_state(request.customer, _alerts(request.customer)), request.query)
    if page is None:
        return problem(400, "DIGX_MAILBOX_QUERY", "Invalid paging")
    return ok({"alertDTOs": page})


@route("GET", digx("switch/notification"), auth=SIGNED_IN)
def notifications(request):
    notes = _with_read_state(request.customer, _notifications(request.customer), "message_user_mappings")
    page = _page(notes, request.query)
    if page is None:
        return problem(400, "DIGX_MAILBOX_QUERY", "Invalid paging")
    return ok({"notifications": page})


@route("POST", digx("switch/notification"), auth=SIGNED_IN)
def notifications_read(request):
    body = request.json()
    ids = body.get("ids") if isinstance(body, dict) else None
    if not isinstance(ids, list) or not all(isinstance(i, str) for i in ids):
        return problem(400, "DIGX_NOTIFICATION_IDS", "Invalid notification ids")
    known = {n["messageId"]["value"] for n in _notifications(request.customer)}
    if any(i not in known for i in ids):
        return problem(400, "DIGX_NOTIFICATION_UNKNOWN", "Unknown notification")
    with _lock:
        _customer_store(request.customer)["read"].update(ids)
    return ok({})


@route("GET", digx("switch/notification/count"), auth=SIGNED_IN)
def notification_count(request):
    return ok({"notification": unread_counts(request.customer)})


@route("GET", digx("mailbox/mails"), auth=SIGNED_IN)
def mails(request):
    flag = request.query.get("msgFlag", "T")
    if flag not in ("T", "F"):
        return problem(400, "DIGX_MAILBOX_QUERY", "Invalid mail flag")
    page = _page(_mails(request.customer, flag), request.query)
    if page is None:
        return problem(400, "DIGX_MAILBOX_QUERY", "Invalid paging")
    return ok({"mails": page})


def _mark_read(request, box, ident):
    body = request.json()
    if not isinstance(body, dict) or not isinstance(body.get("messageUserMappings"), list):
        return problem(400, "DIGX_MAILBOX_BODY", "Invalid read mark")
    mapping = body["messageUserMappings"][0] if body["messageUserMappings"] else {}
    if not isinstance(mapping, dict) or mapping.get("status") != "R":
        return problem(400, "DIGX_MAILBOX_BODY", "Invalid read mark")
    if ident == FAILING_ALERT:
        return problem(500, "DIGX_MAILBOX_UPDATE", "The message could not be updated")
    if box == "alerts":
        known = {a["messageId"]["value"] for a in _alerts(request.customer)}
    else:
        known = {m["messageId"]["value"] for m in _mails(request.customer, "T") + _mails(request.customer, "F")}
    if ident not in known:
        return problem(404, "DIGX_MAILBOX_UNKNOWN", "Unknown message")
    with _lock:
        _customer_store(request.customer)["read"].add(ident)
    return ok({})


pattern_route("PUT", r"/digx/v1/mailbox/alerts/([^/]+)", auth=SIGNED_IN)(
    lambda request, ident: _mark_read(request, "alerts", ident))
pattern_route("PUT", r"/digx/v1/mailbox/mails/([^/]+)", auth=SIGNED_IN)(
    lambda request, ident: _mark_read(request, "mails", ident))


def _new_mail(request, parent_id=None):
    body = request.json()
    if not isinstance(body, dict):
        return problem(400, "DIGX_MAIL_BODY", "Invalid mail")
    text = body.get("messageBody")
    if not isinstance(text, str) or not text.strip():
        return problem(400, "DIGX_MAIL_EMPTY", "The message is empty")
    subject = body.get("subject")
    if not isinstance(subject, str):
        return problem(400, "DIGX_MAIL_BODY", "Invalid mail")
    customer = request.customer
    parent = None
    if parent_id is not None:
        everything = _mails(customer, "T") + _mails(customer, "F")
        parent = next((m for m in everything if m["messageId"]["value"] == parent_id), None)
        if parent is None:
            return problem(404, "DIGX_MAILBOX_UNKNOWN", "Unknown message")
    with _lock:
        entry = _customer_store(customer)
        entry["counter"] += 1
        ident = "MAIL-%d" % entry["counter"]
        party = customer["partyId"]
        mail = {"messageId": _id(ident), "subject": subject, "messageBody": text, "messageType": "M",
                "creationDate": datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S"),
                "senderName": customer["firstName"], "party": {"displayValue": party, "value": party},
                "messageUserMappings": []}
        if parent is not None:
            mail["linkedParent"] = copy.deepcopy(parent)
        entry["mails"]["F"].insert(0, mail)
        _sent.append({"customer": customer["username"], "path": request.path, "body": body})
    return ok({})


route("POST", digx("mailbox/mails"), auth=SIGNED_IN)(_new_mail)
pattern_route("POST", r"/digx/v1/mailbox/mails/([^/]+)/replyMail", auth=SIGNED_IN)(
    lambda request, ident: _new_mail(request, ident))


# --- party ----------------------------------------------------------------
@route("GET", digx("me/party"), auth=SIGNED_IN)
def my_party(request):
    c = request.customer
    party = {
        "id": _id(c["partyId"]),
        "personalDetails": {"firstName": c["firstName"], "lastName": c["lastName"],
                            "fullName": "%s &amp; %s %s" % (c["firstName"], "Sons", c["lastName"])
                            if c["username"] == "demo" else "%s %s" % (c["firstName"], c["lastName"]),
                            "email": c["username"] + "@example.com", "birthDate": "1988-03-14"},
        "contacts": [{"contactType": "PHONE", "phone": {"number": "+967 777 123 456"}},
                     {"contactType": "MOBILE", "phone": {"number": "+967 733 000 111"}},
                     {"contactType": "EMAIL", "email": c["username"] + "@example.com", "phone": {"number": ""}}],
        "addresses": [{"type": "WRK", "postalAddress": {"line1": "Bank street 1", "city": "Aden"}},
                      {"type": "RES", "postalAddress": {"line1": "Hadda street &amp; 12", "line2": "Building 4",
                                                        "city": "Sana'a", "country": "YE"}}],
    }
    return ok({"party": party})


# --- devices ----------------------------------------------------------------
def _devices(request):
    entry = _customer_store(request.customer)
    with _lock:
        if entry["devices"] is None:
            # This installation (the device key it signs in with) and two older ones.
            own = request.header("deviceKey") or "unknown-device"
            entry["devices"] = [
                {"id": 3, "device_key": own, "date": _stamp(0, 8, 0, iso=False),
                 "terminal": {"model": "Desktop", "manufacturer": "Zivra", "os": "Linux", "osVersion": "12"}},
                {"id": 2, "device_key": "older-phone-2", "date": _stamp(40, 17, 45, iso=False),
                 "terminal": {"model": "Galaxy A52", "manufacturer": "samsung", "os": "android",
                              "osVersion": "13"}},
                {"id": 1, "device_key": "older-phone-1", "date": _stamp(400, 9, 15, iso=False),
                 "terminal": {"model": "iPhone 8", "manufacturer": "Apple", "os": "ios"}},
            ]
        return entry["devices"]


@route("GET", digx("switch/device"), auth=SIGNED_IN)
def devices(request):
    return ok({"devices": copy.deepcopy(_devices(request))})


@pattern_route("DELETE", r"/digx/v1/switch/device/([^/]+)", auth=SIGNED_IN)
def delete_device(request, key):
    listed = _devices(request)
    arabic = (request.header("lang") or "en").startswith("ar")
    with _lock:
        found = next((d for d in listed if d["device_key"] == key), None)
        if found is None:
            return problem(404, "DIGX_DEVICE_UNKNOWN", "الجهاز غير مسجل" if arabic else "The device is not registered")
        listed.remove(found)
    status = routes.success_status()
    status["message"]["title"] = "تم حذف الجهاز بنجاح" if arabic else "The device was removed"
    return Reply(200, {"status": status})


@pattern_route("GET", r"/digx/v1/mobileClient/([^/]+)", auth=SIGNED_IN)
def mobile_client(request, key):
    if key == "pushRegistration":
        return problem(405, "DIGX_METHOD", "Use POST")
    entry = _customer_store(request.customer)
    with _lock:
        allowed = entry["push"]
    return ok({"data": {"model": "Desktop", "manufacturer": "Zivra", "os": "Linux", "osVersion": "12",
                        "pushAllowed": allowed}})


@route("POST", digx("mobileClient/pushRegistration"), auth=SIGNED_IN)
def push_registration(request):
    body = request.json()
    if not isinstance(body, dict) or not isinstance(body.get("pushAllowed"), bool):
        return problem(400, "DIGX_PUSH_BODY", "Invalid push setting")
    entry = _customer_store(request.customer)
    with _lock:
        entry["push"] = body["pushAllowed"]
    return ok({"data": {"pushAllowed": body["pushAllowed"]}})


# --- what the home reply and the current user carry --------------------------
def _roles(customer):
    return ["Guest"] if customer["username"] == "guest" else ["Customer", "Retail"]


def _patch_reply(reply, change):
    try:
        body = json.loads(reply.body.decode("utf-8"))
    except ValueError:
        return reply
    if not isinstance(body, dict):
        return reply
    change(body)
    headers = [h for h in reply.headers if h[0].lower() != "content-type"]
    return Reply(reply.status, body, headers)


def _wrap(method, path, change):
    handler, auth, nonce = routes._ROUTES[(method, path)]

    def wrapped(request):
        reply = handler(request)
        customer = request.customer
        if customer is None and request.header("token"):
            name = request.state.token_customer(request.header("token"))
            customer = request.state.customers.get(name) if name else None
        if reply.status != 200 or customer is None:
            return reply
        return _patch_reply(reply, lambda body: change(body, customer))
    routes._ROUTES[(method, path)] = (wrapped, auth, nonce)


def _home_extras(body, customer):
    body["notification"] = unread_counts(customer)
    profile = body.setdefault("userProfile", {})
    profile["roles"] = _roles(customer)
    profile.setdefault("userSignature", "sig-" + customer["username"])
    profile.setdefault("partyId", {"displayValue": customer["partyId"], "value": customer["partyId"]})


def _me_extras(body, customer):
    profile = body.get("userProfile")
    if isinstance(profile, dict):
        profile["roles"] = _roles(customer)


def install():
    """Adds the counts, roles and signature to the home and current-user
    replies (called once, after the routes that serve them are in)."""
    _wrap("GET", digx("switch/home"), _home_extras)
    _wrap("GET", digx("switch/me"), _me_extras)


def sent_mails(sandbox, query):
    with _lock:
        return 200, {"sent": list(_sent)}


def device_list(sandbox, query):
    with _lock:
        entry = _store.get(query.get("customer", "demo"))
        listed = entry["devices"] if entry and entry["devices"] is not None else []
        return 200, {"devices": [d["device_key"] for d in listed], "push": entry["push"] if entry else None}


# The home and current-user services are in before these replies are changed.
from . import home_routes, server, session_routes  # noqa: E402,F401

install()
server.CONTROL_HOOKS["/control/shell/mails"] = sent_mails
server.CONTROL_HOOKS["/control/shell/devices"] = device_list
