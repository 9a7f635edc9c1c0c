/*
 * Builds the gold configuration, the wallets and the dashboard from reply objects, and writes a
 * wallet back to JSON. Each reader fetches members with json::at and passes them to a typed
 * reader, so the fields stay optional. The configuration is the one reader that reshapes its input
 * first: services are merged into the gold types before OptionItem parses them, once for the
 * ordinary list and once for the southern one.
 */
#include "gold_config.h"

#include "html_entities.h"
#include "json_fields.h"

#include <QJsonArray>

namespace zivra {

namespace {

using json::at;

// Each type as sent, with the top-level services where it has none; for
// the south, each service's "messageSouth" stands in for its "message".
QJsonArray typesWithServices(const QJsonArray &types, const QJsonValue &topServices, bool south)
{
    // Works on raw JSON, so the OptionItem parsing that follows sees every type as if it had been
    // sent with its own services.
    QJsonArray out;
    for (const QJsonValue &v : types) {
        // An entry that is not an object is dropped, so the result can be shorter than the input.
        if (!v.isObject())
            continue;
        QJsonObject type = v.toObject();
        QJsonValue services = type.value(QLatin1String("services"));
        // Missing, null or otherwise non-list services fall back to the top-level ones; an empty
        // list counts as the type's own and stays empty.
        if (!services.isArray())
            services = topServices;
        if (south && services.isArray()) {
            QJsonArray copied;
            for (const QJsonValue &s : services.toArray()) {
                QJsonObject service = s.toObject();
                const QJsonValue southMessage = service.value(QLatin1String("messageSouth"));
                // A service without a southern message, or with a null one, keeps its ordinary
                // "message".
                if (!southMessage.isUndefined() && !southMessage.isNull())
                    service.insert(QStringLiteral("message"), southMessage);
                copied.append(service);
            }
            services = copied;
        }
        // When neither the type nor the top level has a list, the type is passed on just as it was
        // sent.
        if (services.isArray())
            type.insert(QStringLiteral("services"), services);
        out.append(type);
    }
    return out;
}

} // namespace

GoldConfig GoldConfig::fromJson(const QJsonObject &obj)
{
    GoldConfig c;
    if (const auto term = json::text(at(obj, "term")))
        c.term = decodeHtmlEntities(*term);
    const QJsonValue types = at(obj, "goldTypes");
    if (types.isArray()) {
        const QJsonValue top = at(obj, "services");
        // Both lists come from the same source array and keep its order; they differ only in the
        // service messages.
        c.goldTypes = OptionItem::listFromJson(typesWithServices(types.toArray(), top, false));
        c.southGoldTypes = OptionItem::listFromJson(typesWithServices(types.toArray(), top, true));
    }
    c.featuresTitle = readLocalizedObject(at(obj, "featuresTitle"));
    c.features = OptionItem::listFromJson(at(obj, "features"));
    return c;
}

QString GoldConfig::featuresTitleIn(const QString &language) const
{
    if (!featuresTitle)
        return QString();
    // The match is exact: "ar" reads the Arabic title, while "AR" or an empty language reads the
    // English one.
    const QString key = language == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    return featuresTitle->value(key);
}

VirtualWallet VirtualWallet::fromJson(const QJsonObject &obj)
{
    VirtualWallet w;
    w.id = json::integer(at(obj, "id"));
    w.name = json::text(at(obj, "name"));
    w.type = json::text(at(obj, "type"));
    w.image = json::text(at(obj, "image"));
    if (const auto amount = json::object(at(obj, "amount")))
        w.amount = CurrencyAmount::fromJson(*amount);
    if (const auto goal = json::object(at(obj, "goal")))
        w.goal = CurrencyAmount::fromJson(*goal);
    // Accepts the status as a number or as text, so 2 and "2" both read as 2.
    w.status = json::integerFromText(at(obj, "status"));
    return w;
}

QJsonObject VirtualWallet::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "name", name);
    json::putIfSet(obj, "type", type);
    json::putIfSet(obj, "image", image);
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    if (goal)
        obj.insert(QStringLiteral("goal"), goal->toJson());
    json::putIfSet(obj, "status", status);
    return obj;
}

GoldDashboard GoldDashboard::fromJson(const QJsonObject &obj, const QString &goldCurrency,
                                      std::optional<GoldChartPeriod> period)
{
    GoldDashboard d;
    // A missing or empty rate list leaves both quotes unset. With a single entry, first() and
    // last() copy the same rate.
    if (const auto rates = ExchangeRate::listFromJson(at(obj, "exchangeRates")); rates && !rates->isEmpty()) {
        CurrencyAmount unit;
        unit.amount = 1.0;
        unit.currency = goldCurrency;
        d.sellQuote = rates->first();
        // Replaces whatever amount the rate carried with 1.0 of goldCurrency, so both quotes are
        // stated for one unit.
        d.sellQuote->amount = unit;
        d.buyQuote = rates->last();
        d.buyQuote->amount = unit;
    }
    d.items = TransactionItem::listFromJson(at(obj, "items"));
    // The period decides how the chart dates are read, so it must be the one the charts were asked
    // for.
    if (const auto charts = json::object(at(obj, "charts")))
        d.charts = GoldChartData::fromJson(*charts, period);
    d.news = OptionItem::listFromJson(at(obj, "news"));
    d.wallets = json::objectList<VirtualWallet>(at(obj, "virtualWallets"), &VirtualWallet::fromJson);
    return d;
}

} // namespace zivra
