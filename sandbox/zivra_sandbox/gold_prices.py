"""The one price table of the sandbox's gold: Yemeni rials per gram by
karat, in the north and in the south of the country. Trades, quotes and
the gold home all read it."""

PRICES = {"21G": 42000.0, "24G": 48000.0}
SOUTH_PRICES = {"21G": 105000.0, "24G": 120000.0}
# What the bank pays for a gram and asks for one, around the price.
SELL_FACTOR = 0.99
BUY_FACTOR = 1.01


def price_of(karat, north=True):
    table = PRICES if north else SOUTH_PRICES
    return table.get(karat)
