"""The branch and ATM locator ("switch/location"): services (ATM 4, bank 3,
WU 2, agents 1), their cities and districts with coordinates and zoom as
texts (one district without), and the entries of a city or district with
text coordinates, empty phone numbers and one entry without coordinates."""

from .routes import NONE, digx, ok, route

SERVICES = [{"id": 4, "name": "ATM"}, {"id": 3, "name": "Branches"}, {"id": 2, "name": "WU"},
            {"id": 1, "name": "Agents"}]

CITIES = [{"id": 1, "name": "Sanaa", "latitude": "15.3694", "longitude": "44.1910", "maps_zoom": "12"},
          {"id": 2, "name": "Aden", "latitude": "12.7855", "longitude": "45.0187", "maps_zoom": "13"}]

DISTRICTS = {
    1: [{"id": 11, "name": "Hadda", "latitude": "15.3180", "longitude": "44.1930", "maps_zoom": "15"},
        {"id": 12, "name": "Old city"}],
    2: [{"id": 21, "name": "Crater", "latitude": "12.7797", "longitude": "45.0367", "maps_zoom": "15"}],
}


def _entry(ident, name, lat, lon, address, phone1="", mobile1=""):
    out = {"id": ident, "name": name, "address": address, "phone1": phone1, "phone2": "",
           "mobile1": mobile1, "mobile2": None}
    if lat is not None:
        out["latitude"], out["longitude"] = lat, lon
    return out


# (service, city, district or None) -> entries
ENTRIES = {
    (4, 1, None): [_entry(401, "ATM Tahrir", "15.3530", "44.2060", "Tahrir square", "01-270000"),
                   _entry(402, "ATM Hadda", "15.3190", "44.1940", "Hadda street", "", "777000402"),
                   _entry(403, "ATM airport", None, None, "Sana'a airport")],
    (4, 1, 11): [_entry(402, "ATM Hadda", "15.3190", "44.1940", "Hadda street", "", "777000402")],
    (4, 1, 12): [_entry(404, "ATM Bab al-Yemen", "15.3520", "44.2150", "Bab al-Yemen")],
    (4, 2, None): [_entry(411, "ATM Crater", "12.7800", "45.0370", "Crater market", "02-250000")],
    (3, 1, None): [_entry(301, "Hadda branch", "15.3321", "44.1974", "Hadda street 40", "01-440000", "777000301"),
                   _entry(302, "Zubairy branch", "15.3470", "44.2010", "Zubairy street 2", "01-220000")],
    (3, 1, 11): [_entry(301, "Hadda branch", "15.3321", "44.1974", "Hadda street 40", "01-440000", "777000301")],
    (2, 1, None): [_entry(201, "WU Tahrir", "15.3540", "44.2070", "Tahrir square 3", "01-271111")],
    (1, 1, None): [_entry(101, "Agent Al-Amal", "15.3600", "44.1800", "Al-Amal street", "", "733000101")],
}


def _number(text):
    try:
        return int(text)
    except (TypeError, ValueError):
        return None


@route("GET", digx("switch/location/services"), auth=NONE)
def services(request):
    return ok({"services": SERVICES})


@route("GET", digx("switch/location/cities"), auth=NONE)
def cities(request):
    service = _number(request.query.get("service_id"))
    return ok({"cities": CITIES if any(s["id"] == service for s in SERVICES) else []})


@route("GET", digx("switch/location/districts"), auth=NONE)
def districts(request):
    city = _number(request.query.get("city_id"))
    return ok({"districts": DISTRICTS.get(city, [])})


@route("GET", digx("switch/location"), auth=NONE)
def locations(request):
    key = (_number(request.query.get("service_id")), _number(request.query.get("city_id")),
           _number(request.query.get("district_id")))
    return ok({"entries": ENTRIES.get(key, [])})
