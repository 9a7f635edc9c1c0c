"""Authentication and onboarding: one-time-code resend, password change and
recovery, the first-login steps, guest registration, account registration
and activation, the privacy notice and the partner platform's stand-in
consent page with its redirect."""

import hashlib
import hmac
import html
import json
import os
import re
import secrets
import threading
import urllib.parse

from . import state as state_module
from .routes import NONE, SESSION, SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "data", "auth.json"), encoding="utf-8") as _f:
    DATA = json.load(_f)

PASSWORD_RULE = re.compile(r"^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)(?=.*[#*&])[A-Za-z\d#*&]{8,}$")
CLIENT_ID = "qvz_ruza_app"
LOGIN_FLOW_STEPS = ("ACCEPT_TERMS_CONDS", "FORCE_CHANGE_PASSWORD", "SETUP_SECURITY_QUESTIONS")

_lock = threading.Lock()
_secret = secrets.token_bytes(32)
_challenges = {}      # reference -> {"kind", "subject", "attempts", "resends"}
_registrations = {}   # registration id -> {"user", "kind"}
_auth_codes = {}      # partner auth code -> {"mode"}
_consents = {}        # consent ticket -> {"redirect", "state", "mode"}


# --- first-time customers ----------------------------------------------------
# Customers who have not been through the first-login steps yet. The state
# starts with fresh copies of them, and a reset brings them back, so every
# test sees them as new.
_plain_reset = state_module.State.reset


def _reset_with_first_time_customers(self):
    _plain_reset(self)
    with self.lock:
        for customer in DATA.get("firstTimeCustomers", []):
            self.customers[customer["username"]] = json.loads(json.dumps(customer))


state_module.State.reset = _reset_with_first_time_customers


# --- helpers -----------------------------------------------------------------
def _status(code, title, result="SUCCESSFUL", kind="INFO"):
    return {"result": result, "contextID": "", "referenceNumber": "",
            "message": {"code": code, "title": title, "type": kind}}


def _customer(request, name):
    return request.state.customers.get(name or "")


def _signature(subject, reference):
    return hmac.new(_secret, ("%s|%s" % (subject, reference)).encode(), hashlib.sha256).hexdigest()[:32]


def _new_challenge(kind, subject, attempts=None, extra=None, resends=None):
    reference = secrets.token_hex(6)
    entry = {"kind": kind, "subject": subject, "resends": DATA["resends"] if resends is None else resends,
             "attempts": DATA["attempts"] if attempts is None else attempts}
    entry.update(extra or {})
    with _lock:
        _challenges[reference] = entry
    challenge = {"authType": "OTP", "referenceNo": reference, "attemptsLeft": entry["attempts"],
                 "resendsLeft": entry["resends"]}
    if kind == "register":
        challenge["signature"] = _signature(subject, reference)
    return reference, challenge


def _challenge_reply(challenge, code="DIGX_PROD_OTP", title="Enter the one-time code"):
    body = {"status": _status(code, title, result="EXPECTATION_FAILED")}
    return Reply(417, body, [("X-CHALLENGE", json.dumps(challenge))])


def _answer(request):
    raw = request.header("X-CHALLENGE_RESPONSE") or request.header("X-CHALLENGE-RESPONSE")
    if not raw:
        return None
    try:
        answer = json.loads(raw)
    except ValueError:
        return {}
    return answer if isinstance(answer, dict) else {}


def _check_answer(answer, kind):
    """(entry, None) when the code is right; (None, reply) otherwise."""
    reference = str(answer.get("referenceNo") or "")
    with _lock:
        entry = _challenges.get(reference)
        if entry is None or entry["kind"] != kind:
            return None, problem(400, "DIGX_TFA_0001", "The verification has expired, please start again")
        if kind == "register" and not hmac.compare_digest(str(answer.get("signature") or ""),
                                                        _signature(entry["subject"], reference)):
            return None, problem(400, "DIGX_TFA_0001", "The verification has expired, please start again")
        if hmac.compare_digest(str(answer.get("otp") or ""), DATA["oneTimeCode"]):
            _challenges.pop(reference, None)
            return entry, None
        entry["attempts"] -= 1
        if entry["attempts"] <= 0:
            _challenges.pop(reference, None)
            return None, problem(400, "DIGX_TFA_0005", "Too many wrong codes. Please start again")
        left, resends = entry["attempts"], entry["resends"]
        subject, extra = entry["subject"], {k: v for k, v in entry.items() if k not in ("kind", "subject", "attempts", "resends")}
        _challenges.pop(reference, None)
    _, challenge = _new_challenge(kind, subject, attempts=left, extra=extra, resends=resends)
    # An empty title: the client shows its own "another code was sent" text.
    return None, _challenge_reply(challenge, code="DIGX_AUTH_0003", title="")


def _new_registration(user, kind):
    registration = "REG-" + secrets.token_hex(5)
    with _lock:
        _registrations[registration] = {"user": user, "kind": kind}
    return registration


# --- one-time codes ------------------------------------------------------------
def _resend(request, reference):
    with _lock:
        entry = _challenges.get(reference)
        if entry is None:
            # The sign-in's own challenge, kept with its session.
            with request.state.lock:
                entry = request.state.challenges.get(request.session_id)
                if entry is None or entry.get("referenceNo") != reference:
                    return problem(400, "DIGX_TFA_0001", "The verification has expired, please start again")
                if entry["resends"] <= 0:
                    return problem(400, "DIGX_TFA_0002", "No more codes can be sent")
                entry["resends"] -= 1
            return ok()
        if entry["resends"] <= 0:
            return problem(400, "DIGX_TFA_0002", "No more codes can be sent")
        entry["resends"] -= 1
    return ok()


pattern_route("POST", r"/digx/v1/switch/2fa/([^/]+)/resend", auth=SESSION)(_resend)
pattern_route("POST", r"/digx/v1/2fa/([^/]+)/resend")(_resend)


# --- password change and recovery -------------------------------------------
@route("PUT", digx("me/credentials"), auth=SIGNED_IN)
def change_password(request):
    body = request.json() or {}
    customer = request.customer
    if not hmac.compare_digest(customer["password"].encode(), str(body.get("oldPassword") or "").encode()):
        return problem(400, "DIGX_UM_OLD_PASSWORD", "The current password is not correct")
    new = str(body.get("changedPassword") or "")
    if not PASSWORD_RULE.match(new) or new == customer["password"]:
        return Reply(200, {"passwordValidationRepsonseDTO": {"verificationStatus": False},
                           "status": _status("DIGX_UM_PASSWORD_RULE", "The new password does not meet the rules",
                                             result="FAILURE", kind="ERROR")})
    with request.state.lock:
        customer["password"] = new
    return Reply(200, {"passwordValidationRepsonseDTO": {"verificationStatus": True}})


@route("PUT", digx("switch/me/credentials"))
def change_expired_password(request):
    body = request.json() or {}
    old = str(body.get("oldPassword") or "")
    new = str(body.get("changedPassword") or "")
    customer = next((c for c in request.state.customers.values() if c.get("passwordExpired")
                     and hmac.compare_digest(c["password"].encode(), old.encode())), None)
    if customer is None or not str(body.get("referenceNo") or "").startswith("PWD-"):
        return problem(400, "DIGX_UM_OLD_PASSWORD", "The current password is not correct")
    if not PASSWORD_RULE.match(new) or new == old:
        return problem(400, "DIGX_UM_PASSWORD_RULE", "The new password does not meet the rules")
    with request.state.lock:
        customer["password"] = new
        customer["passwordExpired"] = False
    return ok()


@route("POST", digx("credentials/forgotCredentials"))
def forgot_credentials(request):
    body = request.json() or {}
    user = str(body.get("userId") or "")
    birth = str(body.get("dateOfBirth") or "")
    customer = _customer(request, user)
    if customer is None or DATA["birthDates"].get(user) != birth:
        return problem(400, "DIGX_UM_USER_NOT_FOUND", "The user name or date of birth is not correct")
    answer = _answer(request)
    if answer is None:
        _, challenge = _new_challenge("forget", user)
        return _challenge_reply(challenge)
    entry, refusal = _check_answer(answer, "forget")
    if refusal is not None:
        return refusal
    if entry["subject"] != user:
        return problem(400, "DIGX_TFA_0001", "The verification has expired, please start again")
    return Reply(200, {"registrationId": _new_registration(user, "forget"), "userId": user})


@route("PUT", digx("switch/users/changeCredentials"))
def change_credentials(request):
    body = request.json() or {}
    user = str(body.get("userId") or "")
    new = str(body.get("newPassword") or "")
    with _lock:
        registration = _registrations.get(str(body.get("registrationId") or ""))
    if registration is None or registration["user"] != user or _customer(request, user) is None:
        return problem(400, "DIGX_UM_REGISTRATION", "The recovery has expired, please start again")
    if not PASSWORD_RULE.match(new):
        return problem(400, "DIGX_UM_PASSWORD_RULE", "The new password does not meet the rules")
    with request.state.lock:
        customer = request.state.customers[user]
        customer["password"] = new
        customer["passwordExpired"] = False
    with _lock:
        _registrations.pop(str(body.get("registrationId")), None)
    return Reply(200, {"userId": user})


# --- first-login steps ---------------------------------------------------------
@route("POST", digx("me/loginFlow"), auth=SIGNED_IN)
def login_flow(request):
    step = (request.json() or {}).get("loginConfigId")
    if step not in LOGIN_FLOW_STEPS:
        return problem(400, "DIGX_LOGIN_FLOW", "Unknown first-login step")
    customer = request.customer
    with request.state.lock:
        pending = customer.get("loginFlowSteps") or []
        customer["loginFlowSteps"] = [s for s in pending if s != step]
        # The security questions close the flow, also when the password
        # step reports them on its own.
        if step == "SETUP_SECURITY_QUESTIONS":
            customer["firstLoginFlowDone"] = True
            customer["loginFlowSteps"] = []
    return ok()


# --- guest registration --------------------------------------------------------
@route("POST", digx("switch/register/guest"))
def register_guest(request):
    body = request.json() or {}
    first = str(body.get("firstName") or "").strip()
    last = str(body.get("lastName") or "").strip()
    mobile = str(body.get("mobileNumber") or "")
    if not first or not last or not re.match(r"^\d{9}$", mobile):
        return problem(400, "DIGX-SWITCH-REGISTER-003", "Please complete the basic information")
    if not request.header("terminal"):
        return problem(400, "DIGX-SWITCH-REGISTER-004", "The device is not known")
    if _customer(request, mobile) is not None:
        return problem(400, "DIGX-SWITCH-REGISTER-002", "This mobile number is already registered")
    _, challenge = _new_challenge("register", mobile, extra={"firstName": first, "lastName": last})
    return _challenge_reply(challenge)


@route("POST", digx("switch/register/guestVerify"))
def verify_guest(request):
    answer = _answer(request)
    if answer is None:
        return problem(400, "DIGX_TFA_0001", "The verification has expired, please start again")
    entry, refusal = _check_answer(answer, "register")
    if refusal is not None:
        return refusal
    registration = _new_registration(entry["subject"], "register")
    with _lock:
        _registrations[registration].update({"firstName": entry.get("firstName"), "lastName": entry.get("lastName")})
    return ok({"data": {"registrationId": registration, "userId": entry["subject"]}})


@route("POST", digx("switch/register/guestPassword"))
def guest_password(request):
    body = request.json() or {}
    registration_id = str(body.get("registrationId") or "")
    new = str(body.get("newPassword") or "")
    with _lock:
        registration = _registrations.get(registration_id)
    if registration is None or registration["kind"] != "register" or registration["user"] != str(body.get("phone") or ""):
        return problem(400, "DIGX-SWITCH-REGISTER-005", "The registration has expired, please start again")
    if not PASSWORD_RULE.match(new):
        return problem(400, "DIGX_UM_PASSWORD_RULE", "The new password does not meet the rules")
    user = registration["user"]
    with request.state.lock:
        request.state.customers[user] = {
            "username": user, "password": new, "partyId": "2" + user, "firstName": registration.get("firstName"),
            "lastName": registration.get("lastName"), "otp": None, "passwordExpired": False, "accounts": []}
    return ok({"data": {"registrationId": registration_id}})


# --- account registration and activation ----------------------------------------
@route("GET", digx("switch/register"))
def registration_options(request):
    return ok({"config": DATA["registrationOptions"]})


def _localised(value, lang):
    """Form texts are kept in both languages; the reply carries the asked one."""
    if isinstance(value, dict) and set(value) <= {"en", "ar"}:
        return value.get(lang) or value.get("en") or ""
    if isinstance(value, dict):
        return {k: _localised(v, lang) for k, v in value.items()}
    if isinstance(value, list):
        return [_localised(v, lang) for v in value]
    return value


@route("GET", digx("switch/register/create"))
def registration_form(request):
    form = DATA["registrationForms"].get(str(request.query.get("type") or ""))
    if form is None:
        return problem(400, "DIGX-SWITCH-REGISTER-006", "Unknown registration type")
    lang = "ar" if (request.header("lang") or "").lower().startswith("ar") else "en"
    return Reply(200, _localised(form, lang))


def _take_auth_code(code):
    with _lock:
        return _auth_codes.pop(str(code or ""), None)


def _registration(request, code_on_failure, detail=""):
    body = request.json() or {}
    if _take_auth_code(body.get("authId")) is None:
        return problem(400, code_on_failure, "The identification through Tesa has expired, please sign in by Tesa again")
    status = _status("0", "Your request was received", kind="INFO")
    status["message"]["detail"] = detail
    return Reply(200, {"status": status})


@route("PUT", digx("switch/register"))
def register_activation(request):
    body = request.json() or {}
    if not re.match(r"^\d{13}$", str(body.get("accountNumber") or "")):
        return problem(400, "DIGX-SWITCH-REGISTER-001", "Account number must be 13 digits")
    return _registration(request, "DIGX-SWITCH-REGISTER-007")


@route("POST", digx("switch/register"))
def register_opening(request):
    body = request.json() or {}
    contact = body.get("contact") if isinstance(body.get("contact"), dict) else {}
    if "@" not in str(contact.get("email") or "") or not body.get("branch"):
        return problem(400, "DIGX_SWITCH_REGISTER_100", "Please check the e-mail address and the branch")
    # The new account's number; its characters 4 to 9 become the user name.
    number = "%s%s%s" % (body["branch"], "0" * 4, "".join(secrets.choice("0123456789") for _ in range(6)))
    return _registration(request, "DIGX_SWITCH_REGISTER_101", detail=number[:13])


@pattern_route("POST", r"/digx/v1/switch/activateAccount/([^/]+)", auth=SIGNED_IN)
def activate_account(request, account):
    if not any(a["id"] == account for a in request.customer.get("accounts", [])):
        return problem(400, "DIGX_ACCOUNT_NOT_FOUND", "The account is not yours")
    body = request.json() or {}
    if "authId" in body and _take_auth_code(body.get("authId")) is None:
        return problem(400, "DIGX_ACTIVATION_AUTH", "The identification through Tesa has expired")
    return Reply(200, {"status": _status("0", "The account is active now")})


# --- privacy notice ------------------------------------------------------------
@route("GET", digx("switch/privacy"))
def privacy(request):
    return Reply(200, DATA["privacy"], content_type="text/html; charset=utf-8")


# --- the partner platform's stand-in ------------------------------------------
def _page(title, body):
    return Reply(200, "<!doctype html><html><head><meta charset=utf-8><title>%s</title></head>"
                      "<body style='font-family:sans-serif;margin:2em'>%s</body></html>" % (html.escape(title), body),
                 content_type="text/html; charset=utf-8")


def _own_callback(request):
    return "https://%s/api/v1/auth/callback" % (request.header("Host") or "")


@route("GET", "/conn/auth")
def partner_authorize(request):
    q = request.query
    if q.get("response_type") != "code" or q.get("client_id") != CLIENT_ID or q.get("channel") != "api":
        return _page("Tesa", "<p>Unknown application.</p>")
    if q.get("redirect_uri") != _own_callback(request) or not q.get("state"):
        return _page("Tesa", "<p>The return address is not registered.</p>")
    ticket = secrets.token_urlsafe(12)
    with _lock:
        _consents[ticket] = {"redirect": q["redirect_uri"], "state": q["state"], "mode": q.get("consent_mode", "none")}
    form = ("<form method=post action='/conn/consent'><input type=hidden name=ticket value='%s'>"
            "<button name=answer value=yes id=agree>Agree</button> "
            "<button name=answer value=no id=refuse>Refuse</button></form>") % html.escape(ticket)
    return _page("Tesa", "<h2>Tesa</h2><p>Share your identity with the bank?</p>" + form)


@route("POST", "/conn/consent")
def partner_consent(request):
    answer = request.form_or_json()
    with _lock:
        consent = _consents.pop(str(answer.get("ticket") or ""), None)
    if consent is None:
        return _page("Tesa", "<p>This request has expired.</p>")
    if answer.get("answer") == "yes":
        code = secrets.token_urlsafe(16)
        with _lock:
            _auth_codes[code] = {"mode": consent["mode"]}
        query = {"isconsent": "true", "auth_code": code, "state": consent["state"]}
    else:
        query = {"isconsent": "false", "state": consent["state"]}
    return Reply(302, b"", [("Location", consent["redirect"] + "?" + urllib.parse.urlencode(query))])


@route("GET", "/api/v1/auth/callback")
def partner_callback(request):
    return _page("Tesa", "<p>You can return to the application.</p>")
