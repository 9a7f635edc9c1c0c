"""The session protocol: anonymous session, sign-in with its one-time-code
challenge and password expiry, JWT, nonces, the user, health and logout."""

import json
import secrets

from .routes import NONE, SESSION, SIGNED_IN, Reply, digx, ok, problem, route


def session_cookie(sid):
    return ("Set-Cookie", "JSESSIONID=%s; Path=/; Secure; HttpOnly" % sid)


def profile(customer):
    reply = {"userProfile": {"userName": customer["username"], "firstName": customer["firstName"],
                             "lastName": customer["lastName"], "partyId": {"value": customer["partyId"]}},
             "firstLoginFlowDone": customer.get("firstLoginFlowDone", True)}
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


@route("POST", digx("switch/login"), auth=SESSION)
def login(request):
    body = request.form_or_json()
    customer = request.state.check_password(body.get("j_username"), body.get("j_password"))
    if customer is None:
        return problem(400, "DIGX_AUTH_0001", "The user name or password is not valid")
    if customer.get("passwordExpired"):
        return problem(400, "DIGX_UM_042", "Your password has expired, please change it",
                       headers=[("referenceNo", "PWD-" + secrets.token_hex(4))])
    if customer.get("otp"):
        pending = request.state.challenges.get(request.session_id)
        answer = request.header("X-CHALLENGE_RESPONSE") or request.header("X-CHALLENGE-RESPONSE")
        if not answer or pending is None:
            reference = secrets.token_hex(6)
            request.state.challenges[request.session_id] = {"referenceNo": reference, "user": customer["username"]}
            challenge = {"authType": "OTP", "referenceNo": reference, "attemptsLeft": 3, "resendsLeft": 3}
            body = {"status": {"result": "EXPECTATION_FAILED", "contextID": "", "referenceNumber": "",
                               "message": {"code": "DIGX_PROD_OTP", "title": "Enter the one-time code", "type": "INFO"}}}
            return Reply(417, body, [("X-CHALLENGE", json.dumps(challenge))])
        try:
            answer = json.loads(answer)
        except ValueError:
            answer = {}
        if (not isinstance(answer, dict) or answer.get("referenceNo") != pending["referenceNo"]
                or str(answer.get("otp")) != customer["otp"]):
            return problem(400, "DIGX_OTP_INVALID", "The one-time code is not valid")
        request.state.challenges.pop(request.session_id, None)
    # A signed-in session always gets a new id.
    request.state.end_session(request.session_id)
    sid = request.state.new_session(customer["username"])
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
    return Reply(200, {"jwtoken": request.state.issue_token(request.customer["username"])})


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


@route("GET", digx("switch/me"), auth=SIGNED_IN)
def me(request):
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
