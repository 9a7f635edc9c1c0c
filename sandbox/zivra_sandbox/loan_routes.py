"""Loans and financing: the financing catalogue with the customer's
defaults ("switch/loan/create"), financing orders sent and listed
("switch/loan"), the customer's loan accounts with their details
("accounts/loan") and repayments into them (one refusal: more than the
paying account holds).

    /control/loans/reset   forgets the orders and repayments made"""

import copy
import datetime
import threading

from . import payment_routes, server
from .routes import SIGNED_IN, digx, ok, pattern_route, problem, route

_lock = threading.Lock()
_orders = {}      # customer name -> orders sent in this run, newest last
_paid = {}        # loan account number -> amount repaid in this run
_counter = [9000]


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _currency(code, minimum, maximum, period):
    return {"currency_code": code, "minimum_amount": minimum, "maximum_amount": maximum,
            "acceptable_amount_for_new_loan": minimum // 2, "payment_method": "MONTHLY",
            "payment_period_value": period, "payment_period_name": "Monthly"}


CATALOG = {
    "sectors": [{"sector_code": "TRD", "sector_name": "Trade / \u062a\u062c\u0627\u0631\u0629"},
                {"sector_code": "AGR", "sector_name": "Agriculture / \u0632\u0631\u0627\u0639\u0629"}],
    "activities": [{"activity_id": 11, "activity_name": "Grocery / \u0628\u0642\u0627\u0644\u0629"},
                   {"activity_id": 12, "activity_name": "Workshop / \u0648\u0631\u0634\u0629"}],
    "products": [
        {"product_code": "MICRO", "product_name": "Micro finance / \u062a\u0645\u0648\u064a\u0644 \u0623\u0635\u063a\u0631",
         "currencies": [_currency("YER", 100000, 5000000, 360), _currency("USD", 500, 10000, 180)]},
        {"product_code": "SME", "product_name": "Small business / \u0645\u0634\u0627\u0631\u064a\u0639 \u0635\u063a\u064a\u0631\u0629",
         "currencies": [_currency("USD", 5000, 50000, 720)]},
    ],
}

# The customer's defaults: a saved branch of the short list, one outside it, none.
CUSTOMERS = {
    "demo": {"activity_name": "Salem grocery", "activity_phone": "777123456",
             "activity_address": "Hadda street, Sana'a", "closest_branch_id": "402"},
    "otpuser": {"activity_name": "Workshop", "activity_phone": "733000111",
                "activity_address": "Aden", "closest_branch_id": "301"},
    "expired": {"activity_name": None, "activity_phone": None, "activity_address": None},
}

# Orders the bank already holds for the demo customer: every status, one
# undated, and the server's "secotr_name" spelling.
ORDERS = [
    {"order_no": 8001, "product_code": "MICRO", "product_name": "Micro finance", "sector_name": "Trade",
     "payment_reason": "Stock for the shop", "create_date": "2026-03-02T10:15:00", "status": "A",
     "order_amount": 1500000, "approved_amount": 1200000, "currency_code": "YER"},
    {"order_no": 8002, "product_code": "SME", "product_name": "Small business", "secotr_name": "Agriculture",
     "payment_reason": "Irrigation pump", "create_date": "2025-11-20", "status": "R",
     "order_amount": 20000, "approved_amount": 0, "currency_code": "USD"},
    {"order_no": 8003, "product_code": "MICRO", "product_name": "Micro finance", "sector_name": "Trade",
     "payment_reason": "Second shop", "create_date": "2026-06-15T08:00:00", "status": "D",
     "order_amount": 800000, "approved_amount": 800000},
    {"order_no": 8004, "product_code": "MICRO", "product_name": "Micro finance", "sector_name": "Trade",
     "payment_reason": "Refrigerator", "status": "N", "order_amount": 300000, "currency_code": "YER"},
    {"order_no": 8005, "product_code": "SME", "product_name": "Small business", "sector_name": "Trade",
     "payment_reason": "Delivery van", "create_date": "2026-09-01T12:30:00", "status": "X",
     "order_amount": -15000, "approved_amount": 0, "currency_code": "USD"},
]


def _loan(number, branch, approved, outstanding, rate, opened, matures):
    return {"id": {"displayValue": number, "value": number}, "status": "ACTIVE", "type": "LOAN",
            "branchCode": branch, "currencyCode": "YER", "accountNickname": None,
            "approvedAmount": {"amount": approved, "currency": "YER"},
            "outstandingAmount": {"amount": outstanding, "currency": "YER"},
            "interestRate": rate, "openingDate": opened, "maturityDate": matures,
            "branchAddressDTO": {"branchName": "Hadda &amp; Zubairy" if branch == "402" else "Aden main"},
            "isCash": False, "isNorth": branch == "402"}


# A northern and a southern loan of the demo customer.
LOANS = {
    "demo": [_loan("4020012345YERLN01001", "402", 2000000, 15000, 12, "2025-01-10", "2027-01-10"),
             _loan("3010012345YERLN01002", "301", 500000, 120500.5, 9, "2024-05-01", "2026-12-31")],
}


def _loans_of(name):
    out = copy.deepcopy(LOANS.get(name, []))
    with _lock:
        for loan in out:
            paid = _paid.get(loan["id"]["value"], 0)
            loan["outstandingAmount"]["amount"] = round(loan["outstandingAmount"]["amount"] - paid, 2)
    return out


def _loan_of(name, number):
    for loan in _loans_of(name):
        if loan["id"]["value"] == number:
            return loan
    return None


@route("GET", digx("switch/loan/create"), auth=SIGNED_IN)
def loan_catalog(request):
    reply = copy.deepcopy(CATALOG)
    customer = CUSTOMERS.get(request.customer["username"])
    if customer is not None:
        reply["customer"] = dict(customer)
    return ok(reply)


@route("POST", digx("switch/loan"), auth=SIGNED_IN)
def loan_order(request):
    body = request.json() or {}
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    products = {p["product_code"]: p for p in CATALOG["products"]}
    product = products.get(body.get("product_code"))
    bounds = None
    if product is not None:
        bounds = next((c for c in product["currencies"] if c["currency_code"] == amount.get("currency")), None)
    value = amount.get("amount")
    if bounds is None or not isinstance(value, (int, float)) or not (
            bounds["minimum_amount"] <= value <= bounds["maximum_amount"]):
        return problem(400, "DIGX_LOAN_AMOUNT", _title(request, "The amount is outside the product's limits",
                                                       "\u0627\u0644\u0645\u0628\u0644\u063a \u062e\u0627\u0631\u062c \u062d\u062f\u0648\u062f \u0627\u0644\u0645\u0646\u062a\u062c"))
    for key in ("sector_code", "activity_id", "activity_name", "activity_phone", "activity_address",
                "closest_branch_id"):
        if not body.get(key):
            return problem(400, "DIGX_LOAN_FIELDS", _title(request, "The order is incomplete",
                                                           "\u0627\u0644\u0637\u0644\u0628 \u063a\u064a\u0631 \u0645\u0643\u062a\u0645\u0644"))
    with _lock:
        _counter[0] += 1
        order = {"order_no": _counter[0], "product_code": product["product_code"],
                 "product_name": product["product_name"], "sector_code": body["sector_code"],
                 "payment_reason": body.get("payment_reason") or "", "status": "N",
                 "create_date": datetime.datetime.now().strftime("%Y-%m-%dT%H:%M:%S"),
                 "order_amount": value, "approved_amount": 0, "currency_code": amount.get("currency")}
        _orders.setdefault(request.customer["username"], []).append(order)
    status = {"result": "SUCCESSFUL", "message": {"code": "0", "type": "INFO",
                                                    "detail": _title(request, "Your financing order was received",
                                                                     "\u062a\u0645 \u0627\u0633\u062a\u0644\u0627\u0645 \u0637\u0644\u0628 \u0627\u0644\u062a\u0645\u0648\u064a\u0644")}}
    return ok({"status": status, "order_no": order["order_no"]})


@route("GET", digx("switch/loan"), auth=SIGNED_IN)
def loan_orders(request):
    name = request.customer["username"]
    orders = copy.deepcopy(ORDERS) if name == "demo" else []
    with _lock:
        orders.extend(copy.deepcopy(_orders.get(name, [])))
    return ok({"orders": orders})


@route("GET", digx("accounts/loan"), auth=SIGNED_IN)
def loan_accounts(request):
    return ok({"accounts": _loans_of(request.customer["username"])})


@pattern_route("GET", r"/digx/v1/accounts/loan/([^/]+)", auth=SIGNED_IN)
def loan_details(request, number):
    loan = _loan_of(request.customer["username"], number)
    if loan is None:
        return problem(404, "DIGX_LOAN_NOT_FOUND", _title(request, "No such loan account",
                                                          "\u062d\u0633\u0627\u0628 \u0627\u0644\u0642\u0631\u0636 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f"))
    details = dict(loan)
    details["partyName"] = request.customer["firstName"] + " " + request.customer["lastName"]
    details["numberOfInstallment"] = 24
    details["tenure"] = {"days": 0, "months": 24}
    return ok({"loanAccountDetails": details})


@pattern_route("POST", r"/digx/v1/accounts/loan/([^/]+)/repayments", auth=SIGNED_IN)
def loan_repayment(request, number):
    name = request.customer["username"]
    body = request.json() or {}
    loan = _loan_of(name, number)
    debit = payment_routes._find(name, payment_routes._value(body.get("settlementAccountId")))
    amount, currency = payment_routes._amount(body.get("amount"))
    if loan is None or debit is None or amount is None or amount <= 0 or currency != debit["currencyCode"]:
        return problem(400, "DIGX_LOAN_REPAYMENT", _title(request, "The repayment is not valid",
                                                          "\u0639\u0645\u0644\u064a\u0629 \u0627\u0644\u0633\u062f\u0627\u062f \u063a\u064a\u0631 \u0635\u062d\u064a\u062d\u0629"))
    # The bank books no more than is owed, so it takes no more either.
    if amount > loan["outstandingAmount"]["amount"] + 0.005:
        return problem(400, "DIGX_LOAN_ABOVE_OUTSTANDING",
                       _title(request, "The amount is more than the outstanding amount of the loan",
                              "\u0627\u0644\u0645\u0628\u0644\u063a \u0623\u0643\u0628\u0631 \u0645\u0646 "
                              "\u0627\u0644\u0645\u0628\u0644\u063a \u0627\u0644\u0645\u062a\u0628\u0642\u064a "
                              "\u0639\u0644\u0649 \u0627\u0644\u0642\u0631\u0636"))
    if not payment_routes.debit_account(name, debit["id"]["value"], amount):
        return problem(400, "DIGX_PY_0131", _title(request, "Insufficient balance",
                                                   "\u0627\u0644\u0631\u0635\u064a\u062f \u063a\u064a\u0631 \u0643\u0627\u0641"))
    with _lock:
        _paid[number] = _paid.get(number, 0) + amount
    return ok({})


def _control_reset(sandbox, query):
    with _lock:
        _orders.clear()
        _paid.clear()
    return 200, {}


server.CONTROL_HOOKS["/control/loans/reset"] = _control_reset
