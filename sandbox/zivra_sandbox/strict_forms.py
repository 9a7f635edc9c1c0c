"""The forms the services accept, checked before their handlers run. A
request whose query or body lacks what the client always sends, or carries
what it never sends, gets a 400 in the bank's error shape; the request log
says why (its entry's "refused"), and so does stderr.

    require("GET", digx("switch/transfer"), query=(("from", "limit", "type"), ("bankCode", "service", "text")))
    require("PATCH", r"/digx/v1/switch/gold/([^/]+)", body=NO_BODY)

A path that is a pattern route is given as that route's regular expression."""

import json
import sys

from . import routes
from .routes import digx, problem

NO_BODY = "none"
# The query or body of a service sent without data of its own.
DEFAULT_DATA = (("web",), ())


def _refuse(request, reason):
    entry = getattr(request, "log_entry", None)
    if entry is not None:
        entry["refused"] = reason
    sys.stderr.write("sandbox: refused %s %s: %s\n" % (request.method, request.path, reason))
    sys.stderr.flush()
    return problem(400, "DIGX_FORM_INVALID", "The request is not valid")


def _keys_problem(what, keys, form):
    required, optional = form
    missing = [k for k in required if k not in keys]
    extra = sorted(k for k in keys if k not in required and k not in optional)
    if missing:
        return "%s lacks %s" % (what, ", ".join(missing))
    if extra:
        return "%s carries %s" % (what, ", ".join(extra))
    return None


def check(request, query=None, body=None):
    """The reason the request is not of the form, None when it is."""
    if query is not None:
        reason = _keys_problem("the query", set(request.query), query)
        if reason:
            return reason
    if body == NO_BODY:
        if request.body:
            return "a body where the service takes none"
    elif body is not None:
        try:
            value = json.loads(request.body) if request.body else None
        except ValueError:
            return "a body that is not JSON"
        if not isinstance(value, dict):
            return "a body that is not a JSON object"
        reason = _keys_problem("the body", set(value), body)
        if reason:
            return reason
    return None


def require(method, path, query=None, body=None):
    method = method.upper()
    found = routes._ROUTES.get((method, path))
    if found is not None:
        handler, auth, nonce = found

        def strict(request):
            reason = check(request, query, body)
            return _refuse(request, reason) if reason else handler(request)

        routes._ROUTES[(method, path)] = (strict, auth, nonce)
        return
    for index, (m, compiled, handler, auth, nonce) in enumerate(routes._PATTERNS):
        if m == method and compiled.pattern == "^" + path + "$":
            def strict_pattern(request, *groups, h=handler):
                reason = check(request, query, body)
                return _refuse(request, reason) if reason else h(request, *groups)

            routes._PATTERNS[index] = (m, compiled, strict_pattern, auth, nonce)
            return
    raise KeyError("no route %s %s" % (method, path))


# The fund-transfer history, its confirmations and the reads of what was
# prepared (the reads of a prepared payment carry the default data).
require("GET", digx("switch/transfer"), query=(("from", "limit", "type"), ("bankCode", "service", "text")))
require("PATCH", r"/digx/v1/switch/transfer/([^/]+)", body=(("paymentType",), ("remarks",)))
require("GET", r"/digx/v1/payments/transfers/self/([^/]+)", query=DEFAULT_DATA)
require("GET", r"/digx/v1/payments/generic/([^/]+)", query=DEFAULT_DATA)
require("GET", r"/digx/v1/payments/transfers/bill/([^/]+)", query=DEFAULT_DATA)
require("PATCH", r"/digx/v1/payments/transfers/bill/([^/]+)", body=DEFAULT_DATA)
require("PATCH", r"/digx/v1/utilitypay/([^/]+)/(PREPAID|POSTPAID)", body=DEFAULT_DATA)
require("PATCH", r"/digx/v1/switch/gold/(GT[0-9]{6})", body=NO_BODY)
require("GET", r"/digx/v1/switch/gold/(GT[0-9]{6})", query=((), ()))
require("PATCH", r"/digx/v1/switch/business/oilPayment/(OP[0-9]{6})", body=NO_BODY)
require("GET", r"/digx/v1/switch/business/oilPayment/(OP[0-9]{6})", query=((), ()))
require("GET", digx("switch/business/oilPayment"), query=(("from", "limit"), ("text",)))
require("PATCH", r"/digx/v1/switch/pass/send/([^/]+)", body=NO_BODY)
require("GET", digx("switch/pass/send"), query=(("from", "limit"), ()))
require("GET", digx("switch/orvomoney"), query=(("from", "limit"), ("text",)))
# The confirmations of a gift, a wallet transaction and a loan repayment.
require("PUT", r"/digx/v1/switch/gift/send/([0-9]+)", body=DEFAULT_DATA)
require("PATCH", r"/digx/v1/walletTransaction/([A-Za-z0-9]+)", body=DEFAULT_DATA)
require("POST", r"/digx/v1/accounts/loan/([^/]+)/repayments", body=(("key", "module"), ("settlementAccountId", "amount")))
