"""Goal wallets ("switch/virtualWallet"): named savings pots with a picture,
the quantity saved and a goal in one currency. GET of one wallet answers it
under "wallet"; POST creates, PUT replaces and DELETE removes one.

The demo customer holds a gold wallet (7, "Hajj savings" in 24 karats, whose
picture "wallet" is none of the app's pictures) and a dollar wallet (8, a
car). A save without a name, or with a goal below the quantity, is refused;
wallet 8 cannot be deleted while it holds money.

    /control/wallets/reset   brings back the demo wallets
    /control/wallets/state   the demo customer's wallets by id"""

import copy
import threading

from . import home_routes, payment_routes, server, state as state_module
from .routes import SIGNED_IN, Reply, digx, ok, pattern_route, problem, route


def _seed():
    return {
        7: {"id": 7, "name": "Hajj savings", "type": "gold", "image": "wallet",
            "amount": {"amount": 3.0, "currency": "24G"}, "goal": {"amount": 20.0, "currency": "24G"}, "status": "1"},
        8: {"id": 8, "name": "New car", "type": "goal", "image": "car.png",
            "amount": {"amount": 1200.0, "currency": "USD"}, "goal": {"amount": 9000.0, "currency": "USD"}, "status": 2},
    }


_lock = threading.Lock()
_wallets = {"demo": _seed()}
_counter = [8]
_plain_reset = state_module.State.reset


def _fresh():
    _wallets.clear()
    _wallets["demo"] = _seed()
    _counter[0] = 8


def _reset(self):
    _plain_reset(self)
    with _lock:
        _fresh()


state_module.State.reset = _reset


def _title(request, english, arabic):
    return payment_routes._lang_title(request, english, arabic)


def _refusal(request, body):
    if not isinstance(body, dict) or not str(body.get("name") or "").strip():
        return problem(400, "VW_NAME", _title(request, "The wallet needs a name", "\u0627\u0644\u0645\u062d\u0641\u0638\u0629 \u062a\u062d\u062a\u0627\u062c \u0627\u0633\u0645\u0627\u064b"))
    goal = body.get("goal") if isinstance(body.get("goal"), dict) else {}
    amount = body.get("amount") if isinstance(body.get("amount"), dict) else {}
    if not isinstance(goal.get("amount"), (int, float)) or not isinstance(amount.get("amount"), (int, float)) \
            or goal["amount"] < amount["amount"]:
        return problem(400, "VW_GOAL", _title(request, "The goal must be at least the quantity saved",
                                              "\u064a\u062c\u0628 \u0623\u0646 \u064a\u0643\u0648\u0646 \u0627\u0644\u0647\u062f\u0641 \u0623\u0643\u0628\u0631 \u0645\u0646 \u0627\u0644\u0645\u0628\u0644\u063a \u0627\u0644\u0645\u062f\u062e\u0631"))
    return None


def _stored(body, wallet_id):
    kept = {k: copy.deepcopy(body[k]) for k in ("name", "type", "image", "amount", "goal", "status") if k in body}
    kept["id"] = wallet_id
    return kept


@pattern_route("GET", r"/digx/v1/switch/virtualWallet/([0-9]+)", auth=SIGNED_IN)
def get_wallet(request, wallet_id):
    with _lock:
        wallet = _wallets.get(request.customer["username"], {}).get(int(wallet_id))
        if wallet is None:
            return ok({})
        return ok({"wallet": copy.deepcopy(wallet)})


@route("POST", digx("switch/virtualWallet"), auth=SIGNED_IN)
def create_wallet(request):
    body = request.json()
    refused = _refusal(request, body)
    if refused:
        return refused
    if "id" in body:
        return problem(400, "VW_ID", "A new wallet has no id")
    with _lock:
        _counter[0] += 1
        _wallets.setdefault(request.customer["username"], {})[_counter[0]] = _stored(body, _counter[0])
        return ok({"id": _counter[0]})


@pattern_route("PUT", r"/digx/v1/switch/virtualWallet/([0-9]+)", auth=SIGNED_IN)
def update_wallet(request, wallet_id):
    body = request.json()
    refused = _refusal(request, body)
    if refused:
        return refused
    wallet_id = int(wallet_id)
    with _lock:
        wallets = _wallets.get(request.customer["username"], {})
        if wallet_id not in wallets or body.get("id") != wallet_id:
            return problem(404, "VW_UNKNOWN", _title(request, "Wallet not found", "\u0627\u0644\u0645\u062d\u0641\u0638\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
        wallets[wallet_id] = _stored(body, wallet_id)
    return ok({})


@pattern_route("DELETE", r"/digx/v1/switch/virtualWallet/([0-9]+)", auth=SIGNED_IN)
def delete_wallet(request, wallet_id):
    wallet_id = int(wallet_id)
    with _lock:
        wallets = _wallets.get(request.customer["username"], {})
        wallet = wallets.get(wallet_id)
        if wallet is None:
            return problem(404, "VW_UNKNOWN", _title(request, "Wallet not found", "\u0627\u0644\u0645\u062d\u0641\u0638\u0629 \u063a\u064a\u0631 \u0645\u0648\u062c\u0648\u062f\u0629"))
        if wallet_id == 8 and (wallet.get("amount") or {}).get("amount", 0) > 0:
            return problem(400, "VW_HOLDS", _title(request, "Empty the wallet before deleting it",
                                                   "\u0623\u0641\u0631\u063a \u0627\u0644\u0645\u062d\u0641\u0638\u0629 \u0642\u0628\u0644 \u062d\u0630\u0641\u0647\u0627"))
        del wallets[wallet_id]
    return ok({})


def _add_tiles():
    """A new goal wallet from the demo home's "My cards" section."""
    for section in home_routes.DATA["homes"]["demo"]["reply"].get("services", []):
        items = section.get("items", [])
        if not any(item.get("tag") == "my_cards" for item in items) \
                or any(item.get("tag") == "goal_wallet" for item in items):
            continue
        items.insert(len(items), {"id": 604, "tag": "goal_wallet", "type": "offer",
                          "title": {"en": "Goal wallet", "ar": "\u0645\u062d\u0641\u0638\u0629 \u0627\u0644\u0647\u062f\u0641"},
                          "description": {"en": "Save", "ar": "\u0627\u062f\u062e\u0627\u0631"},
                          "icon": "e850", "url": "/app/wallet/virtual/0/goal", "quick_access": 0})


_add_tiles()


def _control_reset(sandbox, query):
    with _lock:
        _fresh()
    return 200, {}


def _control_state(sandbox, query):
    with _lock:
        return 200, {"wallets": {str(k): copy.deepcopy(v) for k, v in _wallets.get("demo", {}).items()}}


server.CONTROL_HOOKS["/control/wallets/reset"] = _control_reset
server.CONTROL_HOOKS["/control/wallets/state"] = _control_state
