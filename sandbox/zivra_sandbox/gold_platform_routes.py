"""The gold platform's own services: its configuration ("switch/gold/config"),
the gold home ("switch/gold/home"), the charts with quotes
("switch/gold/charts"), the price series alone ("switch/gold/chart") and the
changes of the buy and sell screens ("switch/gold/changesChart"), and the
gold news feed ("switch/news", paged). The home and the charts carry their
payload beside "status"; the two chart services under "charts". Prices come
from the one table, by karat and by the linked account's half of the
country; the yearly series alone has no prices."""

import datetime
import re

from . import payment_routes
from .gold_prices import BUY_FACTOR, SELL_FACTOR, price_of
from .picture_routes import _png
from .routes import NONE, SIGNED_IN, Reply, digx, ok, pattern_route, problem, route

PERIODS = ("hourly", "daily", "weekly", "monthly", "yearly")
# The gold account whose home the server refuses.
REFUSED_HOME = "101001234524GGI24001"
TODAY = datetime.date(2026, 12, 16)


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _service(sid, url, en, ar, icon, enabled=1, message=None, message_south=None):
    service = {"id": sid, "url": url, "name": {"en": en, "ar": ar}, "icon": icon, "enabled": enabled}
    if message:
        service["message"] = message
    if message_south:
        service["messageSouth"] = message_south
    return service


SERVICES = [
    _service("buy", "/app/transfer/gold/buy", "Buy gold", "\u0634\u0631\u0627\u0621 \u0630\u0647\u0628", "e8cc"),
    _service("sell", "/app/transfer/gold/sell", "Sell gold", "\u0628\u064a\u0639 \u0630\u0647\u0628", "e227"),
    _service("internal", "/app/transfer/gold/internal", "Transfer gold", "\u062a\u062d\u0648\u064a\u0644 \u0630\u0647\u0628", "e8d4"),
    _service("withdraw", "/app/gold/withdraw", "Gold withdraw", "\u0633\u062d\u0628 \u0630\u0647\u0628", "e850"),
    _service("levels", "/app/gold/level", "Grow your wealth", "\u0646\u0645\u0651 \u062b\u0631\u0648\u062a\u0643", "e6e1"),
    _service("gift", "/app/gift", "Gold gift", "\u0647\u062f\u064a\u0629 \u0630\u0647\u0628", "e8f6", enabled=0,
             message={"en": "Gold gifts open soon", "ar": "\u0647\u062f\u0627\u064a\u0627 \u0627\u0644\u0630\u0647\u0628 \u0642\u0631\u064a\u0628\u0627\u064b"},
             message_south={"en": "Gold gifts are not offered in the south yet",
                            "ar": "\u0647\u062f\u0627\u064a\u0627 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d\u0629 \u0641\u064a \u0627\u0644\u062c\u0646\u0648\u0628 \u0628\u0639\u062f"}),
]


@route("GET", digx("switch/gold/config"), auth=SIGNED_IN)
def gold_config(request):
    return ok({
        "term": "Gold is held for you at the bank&#39;s vaults &amp; priced at the day&#39;s rate.",
        "services": SERVICES,
        "goldTypes": [
            {"id": "21G", "name": {"en": "Gold 21 karat", "ar": "\u0630\u0647\u0628 \u0639\u064a\u0627\u0631 21"}},
            # 24 karats are not withdrawn at a branch.
            {"id": "24G", "name": {"en": "Gold 24 karat", "ar": "\u0630\u0647\u0628 \u0639\u064a\u0627\u0631 24"},
             "services": [s for s in SERVICES if s["id"] != "withdraw"]},
        ],
        "featuresTitle": {"en": "Why gold with us", "ar": "\u0644\u0645\u0627\u0630\u0627 \u0627\u0644\u0630\u0647\u0628 \u0645\u0639\u0646\u0627"},
        "features": [
            {"id": "1", "name": {"en": "Buy from one gram", "ar": "\u0627\u0634\u062a\u0631\u0650 \u0645\u0646 \u062c\u0631\u0627\u0645 \u0648\u0627\u062d\u062f"}},
            {"id": "2", "name": {"en": "Collect it at a branch", "ar": "\u0627\u0633\u062a\u0644\u0645\u0647 \u0645\u0646 \u0627\u0644\u0641\u0631\u0639"}},
        ],
    })


# The showcase prices a karat nobody holds yet against placeholder
# accounts: a gold account of the karat and, for a guest, a rial account.
_PLACEHOLDER_GOLD = re.compile(r"^4020000000(21G|24G)CUCI018$")
_PLACEHOLDER_LINKED = "4020000000YERCUCI018"


def _placeholder(number):
    if not isinstance(number, str):
        return None
    match = _PLACEHOLDER_GOLD.match(number)
    if match:
        return {"id": {"value": number, "displayValue": number}, "currencyCode": match.group(1)}
    if number == _PLACEHOLDER_LINKED:
        return {"id": {"value": number, "displayValue": number}, "currencyCode": "YER", "isNorth": True}
    return None


def _accounts_of(body, request):
    user = request.customer["username"]
    debit = payment_routes._value(body.get("debitAccountId"))
    credit = payment_routes._value(body.get("creditAccountId"))
    gold = payment_routes._find(user, debit) or _placeholder(debit)
    linked = payment_routes._find(user, credit) or _placeholder(credit)
    return gold, linked


def _rates(gold, linked):
    karat = gold["currencyCode"]
    money = linked["currencyCode"] if linked else "YER"
    price = price_of(karat, bool(linked.get("isNorth", True)) if linked else True)
    sell, buy = price * SELL_FACTOR, price * BUY_FACTOR
    gold_id = gold["id"]
    linked_id = linked["id"] if linked else None
    # A quote's rate: units of the debit currency per unit of the credit one.
    return [
        {"name": "sell", "debitAccountId": gold_id, "creditAccountId": linked_id,
         "rate": {"amount": 1.0 / sell, "currency": karat}, "total": {"amount": sell, "currency": money}},
        {"name": "buy", "debitAccountId": linked_id, "creditAccountId": gold_id,
         "rate": {"amount": buy, "currency": money}, "total": {"amount": buy, "currency": money}},
    ]


def _date_of(period, step):
    if period == "hourly":
        return (datetime.datetime(2026, 12, 16, 9) + datetime.timedelta(hours=step)).strftime("%Y-%m-%d %H")
    if period == "daily":
        return (TODAY - datetime.timedelta(days=6 - step)).strftime("%Y-%m-%d")
    if period == "weekly":
        start = TODAY - datetime.timedelta(weeks=6 - step)
        return start.strftime("%Y-%m-%d") + " " + (start + datetime.timedelta(days=6)).strftime("%Y-%m-%d")
    if period == "monthly":
        month = (TODAY.month - 7 + step) % 12 + 1
        year = TODAY.year - (1 if month > TODAY.month else 0)
        return "%04d-%02d" % (year, month)
    return "%04d" % (TODAY.year - 6 + step)


def _points(price, period):
    points = []
    for step in range(7):
        wobble = 1 + ((step * 37) % 9 - 4) / 200.0
        point = {"identifier": str(step), "buy": str(round(price * BUY_FACTOR * wobble, 2)),
                 "sell": str(round(price * SELL_FACTOR * wobble, 2))}
        if period:
            point["date"] = _date_of(period, step)
        points.append(point)
    return points


def _charts(price, period):
    return {
        "prices": _points(price, period or "weekly"),
        # What the customer's own purchases and sales earned, by side.
        # One point without a type.
        # Each gain or loss per gram against today's price, with the grams.
        "scores": [{"identifier": "0", "date": "2026-11-02", "amount": "4200", "type": "buy", "buy": "2100", "sell": "2300"},
                   {"identifier": "1", "date": "2026-11-20", "amount": "1800", "type": "sell", "buy": "900", "sell": "1100"},
                   {"identifier": "2", "date": "2026-12-01", "amount": "900", "buy": "400", "sell": "500"},
                   {"identifier": "3", "date": "2026-12-10", "amount": "2600", "type": "buy", "buy": "1500", "sell": "1700"}],
        "changes": {p: _points(price, p) for p in PERIODS},
    }


def _items(gold):
    karat = gold["currencyCode"]
    return [
        {"date": "2026-12-15", "description": "Gold purchase", "amount": {"amount": 2.5, "currency": karat},
         "transactionType": "C"},
        {"date": "2026-12-10", "description": "Gold sale", "amount": {"amount": -1.0, "currency": karat},
         "transactionType": "DR"},
    ]


NEWS = [
    {"id": "GN1", "name": {"en": "Gold steady this week", "ar": "\u0627\u0633\u062a\u0642\u0631\u0627\u0631 \u0627\u0644\u0630\u0647\u0628 \u0647\u0630\u0627 \u0627\u0644\u0623\u0633\u0628\u0648\u0639"},
     "description": {"en": "Prices held within one percent.", "ar": "\u0628\u0642\u064a\u062a \u0627\u0644\u0623\u0633\u0639\u0627\u0631 \u0641\u064a \u062d\u062f\u0648\u062f \u0648\u0627\u062d\u062f \u0628\u0627\u0644\u0645\u0626\u0629."},
     "date": "2026-12-15"},
]


def _refused(request):
    return problem(400, "DIGX_GOLD_HOME", _title(request, "Gold prices are not available for this account now",
                                                 "\u0623\u0633\u0639\u0627\u0631 \u0627\u0644\u0630\u0647\u0628 \u063a\u064a\u0631 \u0645\u062a\u0627\u062d\u0629 \u0644\u0647\u0630\u0627 \u0627\u0644\u062d\u0633\u0627\u0628 \u0627\u0644\u0622\u0646"))


def _dashboard(request, with_home):
    body = request.json() or {}
    gold, linked = _accounts_of(body, request)
    if gold is None or gold.get("currencyCode") not in ("21G", "24G") or gold["id"]["value"] == REFUSED_HOME:
        return _refused(request)
    period = body.get("chartFilter") if body.get("chartFilter") in PERIODS else None
    price = price_of(gold["currencyCode"], bool(linked.get("isNorth", True)) if linked else True)
    payload = {"exchangeRates": _rates(gold, linked), "charts": _charts(price, period)}
    if with_home:
        payload.update({
            "items": _items(gold),
            "news": NEWS,
            "virtualWallets": [{"id": 7, "name": "Hajj savings", "type": "goal", "image": "wallet",
                                "amount": {"amount": 3.0, "currency": gold["currencyCode"]},
                                "goal": {"amount": 20.0, "currency": gold["currencyCode"]}, "status": "1"}],
        })
    return ok(payload)


@route("POST", digx("switch/gold/home"), auth=SIGNED_IN)
def gold_home(request):
    return _dashboard(request, True)


@route("POST", digx("switch/gold/charts"), auth=SIGNED_IN)
def gold_charts(request):
    return _dashboard(request, False)


@route("POST", digx("switch/gold/chart"), auth=SIGNED_IN)
def gold_chart(request):
    body = request.json() or {}
    gold, linked = _accounts_of(body, request)
    if gold is None or gold.get("currencyCode") not in ("21G", "24G"):
        return _refused(request)
    period = body.get("chartFilter") if body.get("chartFilter") in PERIODS else None
    price = price_of(gold["currencyCode"], bool(linked.get("isNorth", True)) if linked else True)
    prices = [] if period == "yearly" else _points(price, period or "weekly")
    return ok({"charts": {"prices": prices}})


@route("POST", digx("switch/gold/changesChart"), auth=SIGNED_IN)
def gold_changes_chart(request):
    body = request.json() or {}
    gold, linked = _accounts_of(body, request)
    if gold is None or gold.get("currencyCode") not in ("21G", "24G"):
        return _refused(request)
    price = price_of(gold["currencyCode"], bool(linked.get("isNorth", True)) if linked else True)
    return ok({"charts": {"changes": {p: _points(price, p) for p in PERIODS}}})


# --- the gold news feed ("switch/news") ----------------------------------------
# Two days of news, their items interleaved (the feed groups them by day);
# each with a picture served without a session.
_NEWS_FEED = [
    {"id": "GF%02d" % i,
     "name": {"en": "Gold market note %d" % (i + 1), "ar": "\u0646\u0634\u0631\u0629 \u0633\u0648\u0642 \u0627\u0644\u0630\u0647\u0628 %d" % (i + 1)},
     "description": {"en": "Prices moved within a narrow band in session %d." % (i + 1),
                     "ar": "\u062a\u062d\u0631\u0643\u062a \u0627\u0644\u0623\u0633\u0639\u0627\u0631 \u0641\u064a \u0646\u0637\u0627\u0642 \u0636\u064a\u0642 \u0641\u064a \u0627\u0644\u062c\u0644\u0633\u0629 %d." % (i + 1)},
     "date": ("2026-12-16" if i % 2 == 0 else "2026-12-15") + " %02d:%02d:00" % (9 + i // 2, (i * 7) % 60),
     "icon": "images/news/gold_%d.png" % (i % 3)}
    for i in range(25)
]
_NEWS_COLOURS = [(0xDA, 0xA5, 0x20), (0xB8, 0x86, 0x0B), (0xFF, 0xD7, 0x00)]


def _whole(value, default):
    try:
        number = int(value)
    except (TypeError, ValueError):
        return default
    return number if number >= 0 else default


@route("GET", digx("switch/news"), auth=SIGNED_IN)
def gold_news(request):
    if (request.query.get("type") or "gold") != "gold":
        return ok({"news": []})
    start = _whole(request.query.get("from"), 0)
    limit = min(_whole(request.query.get("limit"), 20), 50)
    return ok({"news": _NEWS_FEED[start:start + limit]})


@pattern_route("GET", r"/images/news/gold_([0-2])\.png", auth=NONE, nonce=False)
def gold_news_picture(request, index):
    return Reply(200, _png(64, 40, _NEWS_COLOURS[int(index)]), content_type="image/png")
