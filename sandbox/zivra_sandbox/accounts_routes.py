"""Accounts, statements and receipts: one account's details, nicknames,
opening an account in another currency, the statement with its filters
over three months of rows (and its CSV and PDF files), and the receipt
document of a statement row (PDF, or HTML for customers whose receipts the
app renders itself). The accounts themselves are the home's (home_routes)."""

import copy
import datetime
import threading
import urllib.parse

from . import home_routes, server, state as state_module
from .routes import SIGNED_IN, Reply, _PATTERNS, digx, ok, pattern_route, problem, route, success_status

_lock = threading.Lock()
_log = []            # one entry per statement, export or receipt request
_drops = [0]         # statement lists still to answer with a dropped connection
_nicknames = {}      # (customer, account) -> nickname
_original_accounts = {name: copy.deepcopy(home["reply"].get("accounts", []))
                      for name, home in home_routes.DATA["homes"].items()}

# What the home's account records lack for the details page and the
# currency opening; merged into them at start and after each reset.
_EXTRAS = {
    "1010012345YERSA01001": {"openCurrencies": ["USD", "SAR", "EUR"], "excludeCurrencies": ["EUR"]},
    "1010012345USDSA01001": {"openCurrencies": ["YER", "SAR"]},
    "2010012345SARSA01001": {"openCurrencies": ["USD"]},
    # Without a pay-later account, but a rial account may open one.
    "4020234567YERCUCI001": {"openCurrencies": ["YER", "USD"]},
    # A customer without gold: his rial account trades gold and may open a
    # 21-karat account.
    "1010054321YERSA01001": {"openCurrencies": ["21G"], "availableServices": ["gl"]},
}
_CONFIG_EXTRAS = {"otpuser": {"reportType": "local"}}
_REFUSED_NICKNAME = "refused"
_REFUSED_CURRENCY = "GBP"


def _apply_extras():
    for name, home in home_routes.DATA["homes"].items():
        accounts = copy.deepcopy(_original_accounts.get(name, []))
        for account in accounts:
            account.update(copy.deepcopy(_EXTRAS.get(account["id"]["value"], {})))
        home["reply"]["accounts"] = accounts
        home["reply"].setdefault("config", {}).update(_CONFIG_EXTRAS.get(name, {}))


_apply_extras()
_plain_reset = state_module.State.reset


def _reset(self):
    _plain_reset(self)
    with _lock:
        _log.clear()
        _nicknames.clear()
        _drops[0] = 0
        _apply_extras()


state_module.State.reset = _reset


def _accounts_of(request):
    home = home_routes.DATA["homes"].get(request.customer["username"]) or {}
    return home.get("reply", {}).get("accounts", [])


def _find(request, number):
    return next((a for a in _accounts_of(request) if a["id"]["value"] == number), None)


# --- details and nickname ----------------------------------------------------
@pattern_route("GET", r"/digx/v1/accounts/demandDeposit/([^/]+)", auth=SIGNED_IN)
def account_details(request, number):
    account = _find(request, number)
    if account is None:
        return problem(404, "DIGX_ACCOUNT_UNKNOWN", "The account is not known")
    dto = copy.deepcopy(account)
    balance = dto.get("availableBalance", {"amount": 0, "currency": dto.get("currencyCode", "YER")})
    currency = balance.get("currency", "YER")
    dto.setdefault("partyId", {"value": "P%s" % number[3:10], "displayValue": "P%s" % number[3:10]})
    dto.setdefault("type", "CSA")
    dto.setdefault("displayName", "Salem Ali Al-Yemeni")
    dto.setdefault("partyName", "Salem Ali")
    dto.setdefault("holdingPattern", "SINGLE")
    dto.setdefault("openingDate", "2019-04-21")
    dto.setdefault("currentBalance", dict(balance))
    dto.setdefault("holdAmount", {"amount": 1500, "currency": currency})
    dto.setdefault("unclearFund", {"amount": 0, "currency": currency})
    dto.setdefault("overDraftLimit", {"sanctionedLimitAmount": {"amount": 0, "currency": currency}})
    dto.setdefault("branchAddressDTO", {"branchName": "Sana&#39;a Main Branch",
                                        "branchAddress": {"postalAddress": {"line1": "Al-Zubairi Street",
                                                                            "city": "Sana'a", "country": "YE"}}})
    if number == "1010012345YERSA01001":
        dto["accountNickname"] = "Salary &amp; savings"
    with _lock:
        nickname = _nicknames.get((request.customer["username"], number))
    if nickname is not None:
        dto["accountNickname"] = nickname
    return ok({"demandDepositAccountDTO": dto})


@route("POST", digx("accountNickname"), auth=SIGNED_IN)
def account_nickname(request):
    body = request.json() or {}
    entries = body.get("accountNicknameDTOs") or []
    if len(entries) != 1 or not isinstance(entries[0], dict):
        return problem(400, "DIGX_BAD_REQUEST", "One account is named at a time")
    entry = entries[0]
    if _find(request, entry.get("accountNumber")) is None:
        return problem(404, "DIGX_ACCOUNT_UNKNOWN", "The account is not known")
    nickname = entry.get("accountNickname") or ""
    if nickname.strip().lower() == _REFUSED_NICKNAME:
        return problem(400, "DIGX_NICKNAME_REFUSED", "This nickname is not allowed")
    with _lock:
        _nicknames[(request.customer["username"], entry["accountNumber"])] = nickname
    return ok()


# --- currency opening --------------------------------------------------------
# What a new pay-later account may spend, in its currency.
PAY_LATER_CREDIT_LINE = 50000.0

@pattern_route("PATCH", r"/digx/v1/switch/activateCurrency/([^/]+)", auth=SIGNED_IN)
def activate_currency(request, number):
    source = _find(request, number)
    if source is None:
        return problem(404, "DIGX_ACCOUNT_UNKNOWN", "The account is not known")
    currency = (request.json() or {}).get("currency")
    if currency == _REFUSED_CURRENCY:
        return problem(400, "DIGX_CURRENCY_CLOSED", "Accounts in this currency cannot be opened now")
    if not currency:
        return problem(400, "DIGX_BAD_REQUEST", "A currency is required")
    accounts = _accounts_of(request)
    gold = currency in ("21G", "24G")
    pay_later = (request.json() or {}).get("product") == "PNPL"
    base = number[:10] + currency + ("GI" + currency[:2] if gold else "CA01" if pay_later else "SA01")
    serial = 1 + sum(1 for a in accounts if a["id"]["value"].startswith(base))
    new_number = base + "%03d" % serial
    # A pay-later account spends the credit line the bank grants it; any
    # other account opens empty.
    balance = PAY_LATER_CREDIT_LINE if pay_later else 0
    opened = {"id": {"value": new_number, "displayValue": new_number}, "status": "ACTIVE",
              "currencyCode": currency, "isCash": not gold, "isGold": gold,
              "availableBalance": {"amount": balance, "currency": currency},
              "currentBalance": {"amount": balance, "currency": currency}}
    # A pay-later account is opened for that service.
    if pay_later:
        opened["availableServices"] = ["pnpl"]
    # The new account lives where its source does: the same branch and
    # region (a gold account finds its linked account by the region).
    for key in ("branchCode", "isNorth"):
        if key in source:
            opened[key] = source[key]
    accounts.append(opened)
    body = {"status": success_status()}
    body["status"]["message"]["title"] = "Your new %s account %s is open" % (currency, new_number)
    return Reply(200, body)


# --- statement ---------------------------------------------------------------
_DESCRIPTIONS = [("Salary March", "C"), ("تحويل إلى أحمد", "D"), ("Electricity bill", "D"),
                 ("إيداع نقدي", "C"), ("Mobile recharge 777", "D"), ("حوالة واردة", "C"),
                 ("ATM withdrawal", "D"), ("رسوم خدمة", "D")]


def _rows(number, today):
    currency = number[10:13] if len(number) >= 13 else "YER"
    rows, balance = [], 500000.0
    for day in range(0, 92, 3):
        date = today - datetime.timedelta(days=day)
        text, kind = _DESCRIPTIONS[(day // 3) % len(_DESCRIPTIONS)]
        amount = float(1000 + (day * 137) % 9000) if currency == "YER" else round(10 + (day * 7.25) % 90, 3)
        balance += amount if kind == "C" else -amount
        reference = "FT%s%04d" % (date.strftime("%y%m%d"), day)
        row = {"key": {"transactionReferenceNumber": reference, "subSequenceNumber": 1000 - day},
               "transactionDate": date.strftime("%Y-%m-%dT10:%M:00").replace("%M", "%02d" % (day % 60)),
               "amount": {"amount": amount, "currency": currency},
               "runningBalance": {"amount": round(balance, 3), "currency": currency},
               "transactionType": kind, "description": text}
        if day % 2 == 0:
            row["counterPartyAccountId"] = "2010012345YERCA01002"
        rows.append(row)
    # One row without a reference: its receipt has no document.
    rows.append({"transactionDate": today.strftime("%Y-%m-%d"), "transactionType": "D",
                 "amount": {"amount": 50.0, "currency": currency}, "description": "Card fee"})
    return rows


def _period(query, today):
    search = query.get("searchBy", "CPR")
    first_this = today.replace(day=1)
    if search == "PMT":
        end = first_this - datetime.timedelta(days=1)
        return end.replace(day=1), end
    if search == "PQT":
        return today - datetime.timedelta(days=92), today
    if search == "SPD":
        try:
            return (datetime.date.fromisoformat(query.get("fromDate", "")),
                    datetime.date.fromisoformat(query.get("toDate", "")))
        except ValueError:
            return None
    return first_this, today


def _number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def _filtered(rows, query, today):
    period = _period(query, today)
    if period is None:
        return None
    start, end = period
    kind = query.get("transactionType", "A")
    low, high = _number(query.get("fromAmount")), _number(query.get("toAmount"))
    out = []
    for row in rows:
        day = datetime.date.fromisoformat(row["transactionDate"][:10])
        if not start <= day <= end:
            continue
        if kind in ("C", "D") and row["transactionType"] != kind:
            continue
        amount = abs(row["amount"]["amount"])
        if low is not None and high is not None:
            if high == 0 and amount < low:
                continue
            if low == 0 and high != 0 and amount > high:
                continue
            if low != 0 and high != 0 and not low <= amount <= high:
                continue
        out.append(row)
    return out


def pdf_bytes(lines):
    """A small, valid one-page PDF showing the given lines."""
    text = "BT /F1 11 Tf 56 780 Td 14 TL " + " ".join(
        "(%s) '" % line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") for line in lines) + " ET"
    stream = text.encode("latin-1", "replace")
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
               b"/Resources << /Font << /F1 5 0 R >> >> >>",
               b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for index, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % index + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def _statement(request, number):
    home = home_routes.DATA["homes"].get(request.customer["username"]) or {}
    if _find(request, number) is None:
        return problem(404, "DIGX_ACCOUNT_UNKNOWN", "The account is not known")
    query = dict(request.query)
    with _lock:
        _log.append({"kind": "statement", "account": number, "query": query})
        dropped = not query.get("media") and query.get("searchBy") != "LNT" and _drops[0] > 0
        if dropped:
            _drops[0] -= 1
    if dropped:
        reply = Reply(200)
        reply.drop = True
        return reply
    if query.get("searchBy") == "LNT":
        return ok({"items": home_routes._transactions(home, number, int(_number(query.get("noOfTransactions")) or 0))})
    rows = _filtered(_rows(number, datetime.date.today()), query, datetime.date.today())
    if rows is None:
        return problem(400, "DIGX_BAD_PERIOD", "The period is not valid")
    media = query.get("media")
    if not media:
        return ok({"items": rows})
    if number.startswith("2010012345SAR"):
        return problem(503, "DIGX_STATEMENT_DOWN", "Statements of this account cannot be produced now")
    name = "statement_%s.%s" % (number, query.get("mediaFormat", "pdf"))
    disposition = [("Content-Disposition", 'attachment; filename="%s"' % name)]
    if media == "application/pdf":
        lines = ["Statement of account %s" % number] + [
            "%s  %s  %s %s" % (r["transactionDate"][:10], r.get("key", {}).get("transactionReferenceNumber", ""),
                               r["transactionType"], r["amount"]["amount"]) for r in rows]
        return Reply(200, pdf_bytes(lines), disposition, "application/pdf")
    if media == "text/csv":
        csv = "date,reference,type,amount,currency,description\n" + "".join(
            '%s,%s,%s,%s,%s,"%s"\n' % (r["transactionDate"][:10], r.get("key", {}).get("transactionReferenceNumber", ""),
                                      r["transactionType"], r["amount"]["amount"], r["amount"]["currency"],
                                      r["description"].replace('"', '""')) for r in rows)
        return Reply(200, csv.encode("utf-8"), disposition, "text/csv")
    return problem(400, "DIGX_MEDIA_UNKNOWN", "This format is not offered")


# The statement with its filters takes over the home's latest-rows route
# (it still answers "LNT" from the home's rows): it goes first.
_PATTERNS.insert(0, (
    "GET", __import__("re").compile(r"^/digx/v1/accounts/demandDeposit/([^/]+)/transactions$"),
    _statement, SIGNED_IN, True))


# --- receipts ----------------------------------------------------------------
@pattern_route("GET", r"/digx/v1/switch/transaction/([^/]+)", auth=SIGNED_IN)
def transaction_receipt(request, reference):
    query = dict(request.query)
    with _lock:
        _log.append({"kind": "receipt", "reference": reference, "query": query})
    if reference.startswith("FAIL"):
        return Reply(200, {"status": {"result": "FAILED", "message": {"code": "DIGX_RECEIPT",
                                                                      "title": "No receipt for this transaction"}}})
    lines = ["Receipt %s" % reference, "Account %s" % query.get("account", "")]
    if query.get("showAccountInfo") == "1":
        lines.append("Account holder: Salem Ali")
    if query.get("showAccountNumber") == "1":
        lines.append("Account number: %s" % query.get("account", ""))
    if query.get("reportType") == "local":
        html = "<html><body><h2>Receipt</h2>%s</body></html>" % "".join("<p>%s</p>" % line for line in lines)
        return Reply(200, html, [("Content-Disposition", 'attachment; filename="receipt_%s.html"' % reference)],
                     "text/html; charset=utf-8")
    if reference.startswith("EVIL"):
        disposition = 'attachment; filename="../../receipt_%s.sh"' % reference
    elif int(sum(map(ord, reference))) % 2:
        disposition = "attachment; filename*=UTF-8''%s" % urllib.parse.quote("receipt-%s.pdf" % reference)
    else:
        disposition = 'attachment; filename="receipt_%s.pdf"' % reference
    return Reply(200, pdf_bytes(lines), [("Content-Disposition", disposition)], "application/pdf")


# --- control -----------------------------------------------------------------
def _control_log(sandbox, query):
    with _lock:
        return 200, {"requests": list(_log)}


def _control_drop_statements(sandbox, query):
    """The next statement lists (not files) end the connection without a reply."""
    with _lock:
        _drops[0] = int(query.get("times", "1"))
    return 200, {"times": _drops[0]}


server.CONTROL_HOOKS["/control/accounts/log"] = _control_log
server.CONTROL_HOOKS["/control/accounts/drop-statements"] = _control_drop_statements
