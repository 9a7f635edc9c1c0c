/*
 * Holds the fixed lookups between the bank's biller codes, the server's biller identifiers and the
 * bill categories. A code plus suffix is resolved to an identifier in the table of the banking
 * unit, and that identifier can then be passed to billerCategoryOf, which uses one table for both
 * units. The tables are built on first use and not changed afterwards. Identifiers differ between
 * units, such as "SABAFON" and "Sabafon", so the category table carries both spellings.
 */
#include "biller_tables.h"

#include <QHash>

namespace zivra {

namespace {

// Copies the literals into owned strings and keeps their order; a list, unlike a hash, also allows
// the same identifier under several codes.
QList<QPair<QString, QString>> rows(std::initializer_list<std::pair<const char *, const char *>> list)
{
    QList<QPair<QString, QString>> out;
    for (const auto &[code, id] : list)
        out.append({QString::fromLatin1(code), QString::fromLatin1(id)});
    return out;
}

} // namespace

const QList<QPair<QString, QString>> &billerCodeTable(const QString &targetEntity)
{
    // Static locals are built once and live until the program ends, which is why a reference to
    // them can be returned. ADENNET stands under two codes here, so an identifier does not lead
    // back to a single code.
    static const QList<QPair<QString, QString>> conventional = rows({
        {"42101", "SABAFON"},
        {"42101south", "SABAFON2"},
        {"42102", "MTN"},
        {"42103", "YEMENMOBILE"},
        {"42103south", "YEMENMOBILE2"},
        {"42105", "POST ADSL"},
        {"42112", "ADENNET"},
        {"42112south", "ADENNET"},
        {"42106", "POST LANDLINE"},
        {"42107", "WATER"},
        {"42113", "POST_YEMEN_4G"},
        {"42108", "ELECTRIYBOARD"},
        {"1", "COMMERCIALELE"},
        {"80001", "INTERNET_CARD"},
        {"800011195", "MUASALATCARD"},
        {"80002", "MASTERCARD"},
        {"80003", "VISA"},
        {"50000", "QC_Wallet"},
        {"500001227", "MUASALAT"},
        {"50001", "ENTERTAINMENT"},
        {"50006", "POSTUNIVERSITY"},
    });
    static const QList<QPair<QString, QString>> islamic = rows({
        {"42101", "Sabafon"},
        {"42102", "MTN"},
        {"42103", "Yemen-Mobile"},
        {"42105", "ADSL"},
        {"42106", "LAND-Line"},
        {"42113", "POST_YEMEN_4G"},
        {"80001", "INTERNET_CARD"},
        {"80002", "MASTERCARD"},
        {"80003", "VISA"},
        {"50000", "Floosak"},
        {"50001", "ENTERTAINMENT"},
    });
    return targetEntity == QLatin1String(kIslamicUnit) ? islamic : conventional;
}

// Joins code and suffix without a separator and takes the first row whose code equals the whole
// key. "42101" with "south" becomes "42101south" and gives SABAFON2 in the conventional table. The
// Islamic table has no such row, so the result there is none; it does not fall back to plain
// "42101".
std::optional<QString> billerIdentifier(const QString &targetEntity, const QString &code, const QString &suffix)
{
    const QString key = code + suffix;
    for (const auto &row : billerCodeTable(targetEntity)) {
        if (row.first == key)
            return row.second;
    }
    return std::nullopt;
}

std::optional<QString> billerCategoryOf(const std::optional<QString> &billerCode)
{
    static const QHash<QString, QString> table = [] {
        const QString mobile = QStringLiteral("MOBILE");
        // The escape sequences are part of the category text. applySubscriberRules compares
        // against the same spelling, so changing it in one place would stop the subscriber rules
        // from applying.
        const QString post = QStringLiteral("ADSL&#x2f;LANDLINE&#x2f;WATER");
        const QString electricity = QStringLiteral("ELECTRIYBOARD");
        const QString cards = QStringLiteral("Internet Cards");
        const QString wallet = QStringLiteral("WALLET");
        const QString university = QStringLiteral("UNIVERSITY");
        return QHash<QString, QString>{
            {QStringLiteral("SABAFON"), mobile},
            {QStringLiteral("SABAFON2"), mobile},
            {QStringLiteral("MTN"), mobile},
            {QStringLiteral("YEMENMOBILE"), mobile},
            {QStringLiteral("YEMENMOBILE2"), mobile},
            {QStringLiteral("YGSM"), mobile},
            {QStringLiteral("POST ADSL"), post},
            {QStringLiteral("POST LANDLINE"), post},
            {QStringLiteral("WATER"), post},
            {QStringLiteral("POST_YEMEN_4G"), post},
            {QStringLiteral("ELECTRICYBOARD"), electricity},
            {QStringLiteral("ELECTRIYBOARD"), electricity},
            {QStringLiteral("COMMERCIALELE"), QStringLiteral("COMMERCIALELE")},
            {QStringLiteral("INTERNET_CARD"), cards},
            {QStringLiteral("MUASALATCARD"), cards},
            {QStringLiteral("QC_Wallet"), wallet},
            {QStringLiteral("MUASALAT"), wallet},
            {QStringLiteral("Floosak"), wallet},
            {QStringLiteral("ENTERTAINMENT"), QStringLiteral("VARIOUS")},
            {QStringLiteral("Sabafon"), mobile},
            {QStringLiteral("Yemen-Mobile"), mobile},
            {QStringLiteral("Y-GSM"), mobile},
            {QStringLiteral("Water"), QStringLiteral("POST")},
            {QStringLiteral("LAND-Line"), QStringLiteral("POST")},
            {QStringLiteral("ADSL"), QStringLiteral("POST")},
            {QStringLiteral("ADENNET"), QStringLiteral("ADENNET")},
            {QStringLiteral("POSTUNIVERSITYFEE"), university},
            {QStringLiteral("POSTUNIVERSITY"), university},
        };
    }();
    if (!billerCode)
        return std::nullopt;
    // Case decides the result: "WATER" falls in the post category above, while "Water" gives
    // "POST". An identifier the table lacks gives none, not a default category.
    const auto it = table.constFind(*billerCode);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace zivra
