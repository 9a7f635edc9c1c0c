// Parses a large, realistic home reply and an account-statement page of a
// few thousand rows, and reports records per second and peak memory.
//
//   bench_model_parsing [rounds] [statement rows]

#include "api_response.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

using namespace zivra;

namespace {

// Builds two synthetic server replies as JSON text, then times how fast ApiResponse::parse turns
// each into records. The small builders derive their objects from an index, so the same arguments
// give the same text on each run; homeReply and statementPage collect them into whole replies.
// main makes both texts before any timing starts. run parses a text over and over and sums
// recordsOf for each result, which gives the records per second. The memory figure comes last and
// covers the whole process.
QString accountNumber(int i, const char *currency, const char *type)
{
    // Index 125 with YER and CUST gives 405, 0000125, YER, CUST and 125, joined as
    // 4050000125YERCUST125. The first part stays within 400 to 519, and zero padding keeps the
    // numeric parts at 3, 7 and 3 digits for indexes below ten million.
    return QStringLiteral("%1%2%3%4%5")
        .arg(400 + i % 120, 3, 10, QLatin1Char('0'))
        .arg(i, 7, 10, QLatin1Char('0'))
        .arg(QLatin1String(currency))
        .arg(QLatin1String(type))
        .arg(i % 1000, 3, 10, QLatin1Char('0'));
}

QJsonObject amount(double value, const char *currency)
{
    return QJsonObject{{QStringLiteral("amount"), value}, {QStringLiteral("currency"), QLatin1String(currency)}};
}

QJsonObject account(int i)
{
    // Both tables are read at the same index, so a currency always comes with the same type:
    // account 6 gives 6 % 4 = 2, hence SAR with SAVI. A new entry has to go into both, and the
    // modulo has to follow.
    static const char *const currencies[] = {"YER", "USD", "SAR", "24G"};
    static const char *const types[] = {"CUST", "SACI", "SAVI", "GI24"};
    const char *currency = currencies[i % 4];
    return QJsonObject{
        {QStringLiteral("id"), QJsonObject{{QStringLiteral("displayValue"), QStringLiteral("xxxxxx%1").arg(i)},
                                           {QStringLiteral("value"), accountNumber(i, currency, types[i % 4])}}},
        {QStringLiteral("partyId"), QJsonObject{{QStringLiteral("value"), QStringLiteral("P%1").arg(i)}}},
        {QStringLiteral("status"), QStringLiteral("ACTIVE")},
        {QStringLiteral("currencyCode"), QLatin1String(currency)},
        {QStringLiteral("partyName"), QStringLiteral("Customer &amp; family %1").arg(i)},
        {QStringLiteral("productDTO"), QJsonObject{{QStringLiteral("name"), QStringLiteral("Current account")},
                                                   {QStringLiteral("productId"), i}}},
        {QStringLiteral("openingDate"), QStringLiteral("2019-04-01T00:00:00")},
        {QStringLiteral("availableBalance"), amount(1000.25 * i, currency)},
        {QStringLiteral("currentBalance"), amount(1100.5 * i, currency)},
        {QStringLiteral("holdAmount"), amount(12, currency)},
        {QStringLiteral("availableServices"), QJsonArray{"up", "cl", "gt", "it", "st", "dt", "gl"}},
        {QStringLiteral("openCurrencies"), QJsonArray{"YER", "USD", "SAR"}},
    };
}

// Builds a service and, while depth is above 0, four children under it with one level less. Depth
// 2 gives 1 + 4 + 16 = 21 services; a leaf has no items key at all.
QJsonObject service(int i, int depth)
{
    QJsonObject s{
        {QStringLiteral("id"), i},
        {QStringLiteral("tag"), QStringLiteral("service_%1").arg(i)},
        {QStringLiteral("icon"), QStringLiteral("e8b6")},
        {QStringLiteral("status"), 1},
        {QStringLiteral("quick_access"), i % 2},
        {QStringLiteral("os_types"), QJsonArray{"android", "ios"}},
        {QStringLiteral("title"), QJsonObject{{QStringLiteral("ar"), QStringLiteral("خدمة %1").arg(i)},
                                              {QStringLiteral("en"), QStringLiteral("Service %1").arg(i)}}},
        {QStringLiteral("banner"), QJsonObject{{QStringLiteral("backgroundColor"), QStringLiteral("#ff112233")},
                                               {QStringLiteral("title"), QStringLiteral("Banner")}}},
    };
    if (depth > 0) {
        QJsonArray items;
        // Child ids are i * 10 + k, so service 3 holds 30 to 33 and service 30 below it holds 300
        // to 303. Ids are not unique over a reply: a list of 60 has a top-level 30 too.
        for (int k = 0; k < 4; ++k)
            items.append(service(i * 10 + k, depth - 1));
        s.insert(QStringLiteral("items"), items);
    }
    return s;
}

// One transaction, used both for the home reply's favorites and for the statement's items. Odd
// indexes are C and even ones D; row 3 has an amount of 4.5 and a running balance of 99997.
QJsonObject row(int i)
{
    return QJsonObject{
        {QStringLiteral("id"), QString::number(900000 + i)},
        {QStringLiteral("description"), QStringLiteral("Transfer to &quot;Ali&quot; #%1").arg(i)},
        {QStringLiteral("date"), QStringLiteral("2024-03-05T14:07:09")},
        {QStringLiteral("postingDate"), QStringLiteral("2024-03-05")},
        {QStringLiteral("valueDate"), QStringLiteral("2024-03-05")},
        {QStringLiteral("transactionType"), i % 2 ? QStringLiteral("C") : QStringLiteral("D")},
        {QStringLiteral("amount"), amount(i * 1.5, "YER")},
        {QStringLiteral("runningBalance"), amount(100000 - i, "YER")},
        {QStringLiteral("debitAccountId"), QJsonObject{{QStringLiteral("value"), accountNumber(i, "YER", "CUST")}}},
        {QStringLiteral("key"), QJsonObject{{QStringLiteral("transactionReferenceNumber"), QStringLiteral("TRN%1").arg(i)},
                                            {QStringLiteral("subSequenceNumber"), 1}}},
        {QStringLiteral("remarks"), QStringLiteral("Monthly &amp; rent")},
    };
}

QByteArray homeReply(int accounts, int services, int favorites)
{
    QJsonArray accountList, serviceList, favoriteList, offers, cards;
    for (int i = 0; i < accounts; ++i)
        accountList.append(account(i));
    for (int i = 0; i < services; ++i)
        serviceList.append(service(i, 2));
    for (int i = 0; i < favorites; ++i)
        favoriteList.append(row(i));
    for (int i = 0; i < 50; ++i) {
        offers.append(QJsonObject{{QStringLiteral("id"), i},
                                  {QStringLiteral("name"), QJsonObject{{QStringLiteral("ar"), QStringLiteral("عرض")},
                                                                       {QStringLiteral("en"), QStringLiteral("Offer")}}},
                                  {QStringLiteral("date"), QStringLiteral("2024-03-05 10:00:00")}});
        cards.append(QJsonObject{{QStringLiteral("cardNumber"), QString::number(5123456789012346LL + i)},
                                 {QStringLiteral("name"), QStringLiteral("Card %1").arg(i)},
                                 {QStringLiteral("balance"), amount(50 + i, "USD")},
                                 {QStringLiteral("functions"), QJsonArray{"reload", "balance", "history"}}});
    }
    const QJsonObject body{
        {QStringLiteral("status"), QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                                               {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}}},
        {QStringLiteral("accounts"), accountList},
        {QStringLiteral("services"), serviceList},
        {QStringLiteral("favorites"), favoriteList},
        {QStringLiteral("offers"), offers},
        {QStringLiteral("virtualCards"), cards},
        {QStringLiteral("currentDate"), QJsonObject{{QStringLiteral("valueDate"), QStringLiteral("2024-03-05T00:00:00")}}},
        {QStringLiteral("userProfile"), QJsonObject{{QStringLiteral("firstName"), QStringLiteral("Ali")},
                                                    {QStringLiteral("roles"), QJsonArray{"Customer"}}}},
    };
    // Compact output has no indentation, which would otherwise add to the size and to the MiB/s
    // figure.
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QByteArray statementPage(int rows)
{
    QJsonArray items;
    for (int i = 0; i < rows; ++i)
        items.append(row(i));
    const QJsonObject body{
        {QStringLiteral("status"), QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}}},
        {QStringLiteral("items"), items},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Counts the list and everything nested below it, by adding each child list's own total. A service
// without items adds only itself, which ends the recursion.
qsizetype countServices(const QList<ServiceItem> &list)
{
    qsizetype n = list.size();
    for (const ServiceItem &s : list)
        n += s.items ? countServices(*s.items) : 0;
    return n;
}

// services and offers may be absent and then count as 0; accounts, items and cards are read
// directly, so parse has to set them for every reply. The 1 is added once per parse, whatever the
// lists hold.
qsizetype recordsOf(const ApiResponse &r)
{
    return r.accounts->size() + (r.services ? countServices(*r.services) : 0) + r.items->size()
        + (r.offers ? r.offers->size() : 0) + r.cards->size() + 1;
}

void run(const char *name, const QByteArray &text, int rounds)
{
    qsizetype records = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        // The result is made and destroyed inside the loop, so the time covers parsing, the
        // counting walk and freeing the records.
        const ApiResponse r = ApiResponse::parse(text);
        records += recordsOf(r);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Records and bytes are totals over the rounds: a text of 512 KiB parsed 20 times is 10 MiB,
    // so 2 seconds give 5.0 MiB/s.
    std::printf("%-16s %8.1f KiB  %6d rounds  %9lld records  %8.3f s  %12.0f records/s  %8.1f MiB/s\n", name,
                text.size() / 1024.0, rounds, static_cast<long long>(records), seconds, records / seconds,
                text.size() * double(rounds) / (1024.0 * 1024.0) / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    // atoi gives 0 for text that is not a number; a row count of 0 or less makes a statement with
    // an empty items list.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 3000;

    const QByteArray home = homeReply(200, 60, 500);
    const QByteArray statement = statementPage(rows);
    run("home reply", home, rounds);
    run("statement page", statement, rounds);

    // ru_maxrss is the highest value the process has reached, so it includes building both JSON
    // documents and cannot be split between the two runs. Linux reports KiB, hence the division.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (ru_maxrss): %.1f MiB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
