/*
 * Answers questions about billers from two fixed tables, both keyed by id: builtInBillers holds
 * what is shown, rules holds the action code and category names. Lookups in the first fall back to
 * undefinedBiller, lookups in the second to an empty result, so an unknown id is not an error. The
 * yes-or-no questions compare ids against short lists of their own. A new biller therefore needs a
 * row in both tables and a look at each id list.
 */
#include "biller_catalog.h"

#include "biller_tables.h"

#include <QHash>

namespace zivra::bills {

namespace {

// The texts are read as Latin-1, so table rows must keep to that character set; the Arabic title
// of undefinedBiller is built with QStringLiteral instead.
Biller row(qint64 id, const char *key, const char *title, const char *icon, const char *kind)
{
    return {id, QString::fromLatin1(key), QString::fromLatin1(title), QString::fromLatin1(icon), QString::fromLatin1(kind)};
}

// Per-id rules: enabled at start-up is a separate list (its order matters).
struct Rules {
    std::optional<int> length;
    // The number actionCodeOf turns into a TopUpActionCode.
    int action;
    // Category names for the two banking units; unset where the biller has none in that unit.
    std::optional<QString> conventional;
    std::optional<QString> islamic;
};

// Built on the first call and shared afterwards, so iterators from separate calls belong to the
// same table and can be compared.
const QHash<qint64, Rules> &rules()
{
    static const QHash<qint64, Rules> table = [] {
        const QString mobile = QStringLiteral("MOBILE");
        const QString post = QStringLiteral("ADSL&#x2f;LANDLINE&#x2f;WATER");
        const QString islamicPost = QStringLiteral("POST");
        const QString cards = QStringLiteral("Internet Cards");
        const QString virtualCards = QStringLiteral("VIRTUALCARDS");
        return QHash<qint64, Rules>{
            {42101, {9, 7100, mobile, mobile}},
            {42102, {9, 7100, mobile, mobile}},
            {42103, {9, 7100, mobile, mobile}},
            {42104, {9, 7100, mobile, mobile}},
            {42105, {std::nullopt, 7100, post, islamicPost}},
            {42106, {8, 7100, post, islamicPost}},
            {42107, {std::nullopt, 7100, QStringLiteral("WATER"), islamicPost}},
            {42108, {std::nullopt, 7100, QStringLiteral("ELECTRIYBOARD"), QStringLiteral("Electricity")}},
            {1, {std::nullopt, 7100, QStringLiteral("COMMERCIALELE"), std::nullopt}},
            {42109, {std::nullopt, 7100, std::nullopt, std::nullopt}},
            {42112, {std::nullopt, 7200, QStringLiteral("ADENNET"), std::nullopt}},
            {42113, {9, 7100, post, islamicPost}},
            {50001, {9, 7200, QStringLiteral("VARIOUS"), QStringLiteral("VARIOUS")}},
            {50002, {9, 7200, std::nullopt, std::nullopt}},
            {80001, {std::nullopt, 7100, cards, cards}},
            {80002, {std::nullopt, 7100, virtualCards, virtualCards}},
            {80003, {std::nullopt, 7100, virtualCards, virtualCards}},
            {50000, {9, 7700, QStringLiteral("WALLET"), QStringLiteral("WALLET")}},
            {50006, {std::nullopt, 7100, QStringLiteral("UNIVERSITY"), std::nullopt}},
            {50005, {std::nullopt, 7100, std::nullopt, std::nullopt}},
        };
    }();
    return table;
}

bool oneOf(const Biller &biller, std::initializer_list<qint64> ids)
{
    for (qint64 id : ids) {
        if (biller.id == id)
            return true;
    }
    return false;
}

} // namespace

// The id identifies a biller, not the key: 50002 and 80001 both use "internetCards". Row order is
// the order billersOfKind returns.
const QList<Biller> &builtInBillers()
{
    static const QList<Biller> table = {
        row(42101, "sabafone", "Sabafone", "sabafon.jpg", "phone"),
        row(42102, "you", "You", "mobile_icon.png", "phone"),
        row(42103, "yemenMobile", "Yemen Mobile", "yemen_mobile.jpg", "phone"),
        row(42104, "y", "Y", "mobile_icon.png", "phone"),
        row(42105, "adsl", "Internet ADSL", "internet_icon.png", "internet"),
        row(42106, "landPhone", "Landline", "landline_icon.png", ""),
        row(42107, "waterUtility", "Water", "water_icon.png", ""),
        row(42108, "electricity", "Electricity", "electricity_icon.png", ""),
        row(1, "electricityCommercial", "Commercial Electricity", "electricity_icon.png", ""),
        row(42109, "teleyemen", "Teleyemen", "internet_icon.png", "phone"),
        row(42112, "adenNet", "AdenNet", "internet_icon.png", "internet"),
        row(42113, "yemen4G", "Yemen 4G", "internet_icon.png", ""),
        row(50001, "games", "Games", "credit_card.png", ""),
        row(50002, "internetCards", "Internet Cards", "credit_cards.png", ""),
        row(80001, "internetCards", "Internet Cards", "credit_cards.png", ""),
        row(80002, "mastercard", "Mastercard", "credit_cards.png", "virtual"),
        row(80003, "visa", "Visa", "credit_cards.png", "virtual"),
        row(50000, "floosak", "Floosak", "credit_cards.png", "wallet"),
        row(50006, "education", "Education", "credit_cards.png", ""),
        row(50005, "government", "Government services", "credit_cards.png", ""),
    };
    return table;
}

// The id -1 is what isUndefined tests, so no table row may use it.
Biller undefinedBiller()
{
    return {-1, QStringLiteral("undefined"), QStringLiteral("غير معرف"), QString(), QString()};
}

QList<Biller> startUpBillers()
{
    QList<Biller> out;
    // An id missing from builtInBillers would put the undefined biller in the list, so each one
    // here needs a row there.
    for (qint64 id : {42101, 42102, 42103, 42105, 42108, 42106, 42107, 80001, 50000, 42112})
        out.append(billerById(id));
    return out;
}

QList<Biller> enabledOrAll(const QList<Biller> &billers)
{
    return billers.isEmpty() ? builtInBillers() : billers;
}

Biller billerById(qint64 id)
{
    for (const Biller &biller : builtInBillers()) {
        if (biller.id == id)
            return biller;
    }
    return undefinedBiller();
}

Biller billerById(const QJsonValue &id)
{
    if (!id.isDouble())
        return undefinedBiller();
    const double value = id.toDouble();
    // The round trip through qint64 rejects fractions: 42103.0 finds Yemen Mobile, 42103.5 gives
    // the undefined biller.
    if (value != double(qint64(value)))
        return undefinedBiller();
    return billerById(qint64(value));
}

// Blanks around the number are dropped. Text that is no number and a number without a row both end
// as the undefined biller.
Biller billerFromRouteText(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? billerById(id) : undefinedBiller();
}

QString billerIconPath(const Biller &biller)
{
    if (biller.icon.isEmpty())
        return QString();
    return QStringLiteral("assets/images/sections/bill_payments/") + biller.icon;
}

// Gives 9 for a mobile operator such as 42101, 8 for the landline 42106, and none for 42105, which
// has no fixed length here.
std::optional<int> subscriberNumberLength(const Biller &biller)
{
    if (isMobileOperator(biller) || oneOf(biller, {42113, 50000, 50001, 50002}))
        return 9;
    if (isLandline(biller))
        return 8;
    return std::nullopt;
}

bool isMobileOperator(const Biller &biller)
{
    return oneOf(biller, {42101, 42102, 42103, 42104});
}

bool isLandline(const Biller &biller)
{
    return biller.id == 42106;
}

QList<TopUpActionCode> actionCodesForBiller(const Biller &biller)
{
    const auto it = rules().constFind(biller.id);
    if (it == rules().constEnd())
        return {};
    // The optional is dereferenced unchecked, so each action in the rules table must be one
    // actionCodeOf knows. Biller 42112, for example, yields the code for 7200.
    return {*actionCodeOf(it->action)};
}

// Independent of supportsInquiry: 42108 and 1 are in both lists, so neither answer can be derived
// from the other.
bool isFormDriven(const Biller &biller)
{
    return oneOf(biller, {80001, 50000, 80003, 80002, 42108, 1, 50001, 50006, 50005});
}

bool supportsInquiry(const Biller &biller)
{
    return oneOf(biller, {42103, 42105, 42106, 42113, 42107, 42108, 1});
}

bool isCardService(const Biller &biller)
{
    return oneOf(biller, {80001, 80002, 80003});
}

std::optional<QString> billerCategory(const QString &idText, const QString &unit)
{
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto it = rules().constFind(id);
    if (it == rules().constEnd())
        return std::nullopt;
    // Only kIslamicUnit selects the Islamic name; any other unit text gets the conventional one.
    // For id 1 the Islamic unit gives none, the conventional unit COMMERCIALELE.
    return unit == QLatin1String(kIslamicUnit) ? it->islamic : it->conventional;
}

// The unit comes first in billerIdentifier but second here; all three arguments are strings, so
// the compiler would not notice a swap.
std::optional<QString> billerCode(const QString &idText, const QString &unit, const QString &suffix)
{
    return billerIdentifier(unit, idText, suffix);
}

QList<Biller> billersOfKind(const QString &kind)
{
    // An empty kind means no filter, so billers whose own kind is empty cannot be asked for alone.
    // "virtual" gives 80002 and 80003.
    if (kind.isEmpty())
        return builtInBillers();
    QList<Biller> out;
    for (const Biller &biller : builtInBillers()) {
        if (biller.kind == kind)
            out.append(biller);
    }
    return out;
}

} // namespace zivra::bills
