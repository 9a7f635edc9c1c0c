"""The session protocol: anonymous session, sign-in with its one-time-code
challenge and password expiry, JWT, nonces, the user, health and logout."""

import hmac
import json
import secrets

from .routes import NONE, SESSION, SIGNED_IN, Reply, digx, ok, problem, route


def session_cookie(sid):
    return ("Set-Cookie", "JSESSIONID=%s; Path=/; Secure; HttpOnly" % sid)


def profile(customer):
    reply = {"userProfile": {"userName": customer["username"], "firstName": customer["firstName"],
                             "lastName": customer["lastName"], "partyId": {"value": customer["partyId"]}},
             "firstLoginFlowDone": customer.get("firstLoginFlowDone", True)}
    # The card applicant's data the card forms start from, and the phone
    # number the favourites offer as "My number".
    if customer.get("cardInfo"):
        reply["userProfile"]["cardInfo"] = dict(customer["cardInfo"])
    if customer.get("phoneNumber"):
        reply["userProfile"]["phoneNumber"] = {"value": customer["phoneNumber"], "displayValue": customer["phoneNumber"]}
    if not reply["firstLoginFlowDone"]:
        reply["userLoginFlowDTOList"] = [{"configPackageId": step, "loginConfigId": step}
                                         for step in customer.get("loginFlowSteps") or []]
    return reply


@route("GET", "/healthCheck")
def health(request):
    return Reply(200, "success", content_type="text/plain")


@route("POST", digx("session"))
def open_session(request):
    sid = request.state.new_session()
    return Reply(201, {}, [session_cookie(sid)])


@route("DELETE", digx("session"), auth=SESSION, nonce=False)
def end_session(request):
    request.state.end_session(request.session_id)
    return ok()


# What the bank's form login shows for a user name or password it does not know.
ERROR_PAGE = ("<!DOCTYPE html><html><head><title>Error Page</title></head>"
              "<body><h1>Error Page</h1><p>Login failed.</p></body></html>")
LOGIN_CODE_ATTEMPTS = 3
LOGIN_CODE_RESENDS = 3


def _code_challenge(pending, code="DIGX_PROD_OTP", title="Enter the one-time code"):
    challenge = {"authType": "OTP", "referenceNo": pending["referenceNo"], "attemptsLeft": pending["attempts"],
                 "resendsLeft": pending["resends"]}
    body = {"status": {"result": "EXPECTATION_FAILED", "contextID": "", "referenceNumber": "",
                       "message": {"code": code, "title": title, "type": "INFO"}}}
    return Reply(417, body, [("X-CHALLENGE", json.dumps(challenge))])


# Where the server asks a customer with one-time codes for the code, and
# how it takes the answer (set by /control/code-challenge?form=...):
#   "me"               the sign-in redirects; the code is asked on "switch/me"
#                      and its answer gets the profile
#   "sign-in-profile"  the sign-in itself answers with the challenge; the
#                      answer on "switch/me" gets the profile
#   "sign-in-redirect" the same, but the answer gets a redirect that opens
#                      the signed-in session
CODE_FORMS = ("me", "sign-in-profile", "sign-in-redirect")


def answers_code_without_nonces(request, path):
    """A session whose sign-in was answered with the challenge has had no
    nonce yet: its answer on "switch/me" goes without one."""
    if path != digx("switch/me"):
        return False
    with request.state.lock:
        pending = request.state.challenges.get(request.session_id)
        return bool(pending and pending.get("beforeNonces"))


def pending_code_challenge(request):
    """The 417 of a signed-in session whose one-time code is still due, else None."""
    with request.state.lock:
        pending = request.state.challenges.get(request.session_id)
        pending = dict(pending) if pending else None
    return _code_challenge(pending) if pending else None


@route("POST", digx("switch/login"), auth=SESSION)
def login(request):
    body = request.form_or_json()
    customer = request.state.check_password(body.get("j_username"), body.get("j_password"))
    if customer is None:
        return Reply(200, ERROR_PAGE, content_type="text/html; charset=utf-8")
    if customer.get("passwordExpired"):
        return problem(400, "DIGX_UM_042", "Your password has expired, please change it",
                       headers=[("referenceNo", "PWD-" + secrets.token_hex(4))])
    # A signed-in session always gets a new id. A customer with one-time
    # codes is signed in, but nothing is served before the code is answered
    # on "switch/me".
    request.state.end_session(request.session_id)
    sid = request.state.new_session(customer["username"])
    if customer.get("otp"):
        with request.state.lock:
            form = request.state.code_form
            pending = {"referenceNo": secrets.token_hex(6), "user": customer["username"],
                       "attempts": LOGIN_CODE_ATTEMPTS, "resends": LOGIN_CODE_RESENDS,
                       "beforeNonces": form != "me"}
            request.state.challenges[sid] = pending
            pending = dict(pending)
        if form != "me":
            # No redirect: no credential and no nonce before the code.
            reply = _code_challenge(pending)
            reply.headers.append(session_cookie(sid))
            return reply
    return Reply(302, b"", [session_cookie(sid), ("Location", digx("me"))])


@route("POST", digx("jwt"), auth=SESSION)
def jwt(request):
    if request.customer is None:
        return problem(401, "DIGX_SESSION", "No signed-in session", kind="ERROR")
    body = request.json() or {}
    if body.get("channelType") != "MOBILEJWT":
        return problem(400, "DIGX_JWT_CHANNEL", "Unknown channel type")
    if request.state.check_password(request.customer["username"], body.get("password")) is None:
        return problem(400, "DIGX_AUTH_0001", "The user name or password is not valid")
    token = request.state.issue_token(request.customer["username"])
    if request.session_id in request.state.challenges:
        request.state.hold_token(token, request.session_id)
    return Reply(200, {"jwtoken": token})


def _nonces(request):
    if request.customer is None:
        return problem(401, "DIGX_SESSION", "No signed-in session")
    try:
        count = int(request.header("x-noncecount") or "1")
    except ValueError:
        count = 0
    if not 1 <= count <= 50:
        return problem(400, "DIGX_NONCE_COUNT", "Invalid nonce count")
    fresh = request.state.issue_nonces(request.customer["username"], count)
    return Reply(200, {}, [("x-nonce", json.dumps({"nonce": fresh}))])


route("POST", digx("session/nonce"), auth=SESSION)(_nonces)
route("POST", digx("switch/session/nonce"), auth=SESSION)(_nonces)


@route("GET", digx("me"))
def me_by_token(request):
    username = request.state.token_customer(request.header("jwt"))
    if username is None:
        return problem(401, "DIGX_TOKEN", "The credential is not valid")
    sid = request.state.new_session(username)
    return Reply(200, profile(request.state.customers[username]), [session_cookie(sid)])


def _answer(request):
    raw = request.header("X-CHALLENGE_RESPONSE") or request.header("X-CHALLENGE-RESPONSE")
    if not raw:
        return None
    try:
        answer = json.loads(raw)
    except ValueError:
        return {}
    return answer if isinstance(answer, dict) else {}


@route("GET", digx("switch/me"), auth=SIGNED_IN)
def me(request):
    state = request.state
    with state.lock:
        pending = state.challenges.get(request.session_id)
        pending = dict(pending) if pending else None
    if pending is not None:
        answer = _answer(request)
        if answer is None:
            return _code_challenge(pending)
        right = (hmac.compare_digest(str(answer.get("referenceNo") or ""), pending["referenceNo"])
                 and hmac.compare_digest(str(answer.get("otp") or ""), str(request.customer["otp"])))
        with state.lock:
            current = state.challenges.get(request.session_id)
            if current is None:
                return problem(401, "DIGX_SESSION_EXPIRED", "The session has expired")
            if right:
                state.challenges.pop(request.session_id, None)
            else:
                current["attempts"] -= 1
                current["referenceNo"] = secrets.token_hex(6)
                pending = dict(current)
        if right:
            state.release_tokens(request.session_id)
            with state.lock:
                form = state.code_form
            if form == "sign-in-redirect":
                # The answer opens the signed-in session under a new id.
                state.end_session(request.session_id)
                sid = state.new_session(request.customer["username"])
                return Reply(302, b"", [session_cookie(sid), ("Location", digx("me"))])
        elif pending["attempts"] <= 0:
            state.end_session(request.session_id)
            return problem(400, "DIGX_TFA_0005", "Too many wrong codes. Please start again")
        else:
            # An empty title: the client shows its own "another code was sent" text.
            return _code_challenge(pending, code="DIGX_AUTH_0003", title="")
    return ok(profile(request.customer))


@route("POST", digx("switch/home"))
def home(request):
    username = request.state.token_customer(request.header("token"))
    if username is None:
        return problem(401, "DIGX_TOKEN", "The credential is not valid")
    sid = request.state.new_session(username)
    customer = request.state.customers[username]
    return ok({"data": {"accounts": customer["accounts"]}}, [session_cookie(sid)])


# Answers with what it was sent, so tests can look at a signed-in request.
@route("GET", digx("switch/echo"), auth=SIGNED_IN)
@route("POST", digx("switch/echo"), auth=SIGNED_IN)
@route("PUT", digx("switch/echo"), auth=SIGNED_IN)
@route("POST", digx("echo"), auth=SIGNED_IN)
def echo(request):
    return ok({"data": {"method": request.method, "query": request.query, "body": request.text()}})

