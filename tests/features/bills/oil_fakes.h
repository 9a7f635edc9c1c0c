// Fakes of the oil payment page's ports: canned catalogue and accounts, a
// flow that keeps the order it was handed, history pages by offset, and an
// exchange without limits or rates.
#pragma once

#include "oil_services.h"

#include "exchange_controller.h"
#include "history_list_controller.h"

#include "core_fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace zivra::bills::fakes {

// Until a test sets `catalogue`, fetchCatalog() yields an empty optional, which is different from
// a catalogue without types or regions. The accounts start as an empty list.
class FakeOilServer final : public OilServer
{
public:
    QCoro::Task<std::optional<OilPaymentCatalog>> fetchCatalog() override { co_return catalogue; }
    QCoro::Task<QList<Account>> fetchAccounts() override { co_return accounts; }
    std::optional<OilPaymentCatalog> catalogue;
    QList<Account> accounts;
};

class FakeOilPayments final : public OilPayments
{
public:
    // The order is recorded before `starts` is returned, so a refused payment also appears in
    // `orders`. onDone is only stored; the test runs done() to play the end of the payment, and a
    // later start replaces it.
    bool start(OilPaymentOrder order, std::function<void()> onDone) override
    {
        orders.append(order);
        done = std::move(onDone);
        return starts;
    }
    QList<OilPaymentOrder> orders;
    std::function<void()> done;
    bool starts = true;
};

// No limits, no rate: every account is in rials.
class FakeOilExchangeApi final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString>,
                                                              std::optional<QString>) override
    {
        // Only the type is kept; the two optional arguments are ignored. The empty optional
        // returned below is how this fake says that no limits exist.
        limitTypes.append(type);
        co_return std::nullopt;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate>) override
    {
        // The reply carries code "0", but the ExchangeRate passed in is left untouched, so the
        // caller sees a completed request that brought no rate.
        co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
    }
    QStringList limitTypes;
};

// Each request answers the page whose "from" it asks for ({"transactions": []}
// when none is set); the queries are kept as "key=value&...".
class FakeOilHistory final : public OilHistory
{
public:
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override
    {
        // One pass over the query both rebuilds its text for the log and picks out the offset. For
        // path "p" with from=20 and size=10, the log gets "p?from=20&size=10" and the page is the
        // one stored in `pages` under "20". Keys are strings, so a test must store the offset
        // exactly as the query writes it.
        QUrlQuery q;
        QString from;
        for (const auto &[key, value] : query) {
            q.addQueryItem(key, value);
            if (key == QLatin1String("from"))
                from = value;
        }
        requests.append(path + QLatin1Char('?') + q.toString());
        const QJsonArray page = pages.value(from);
        // QHash::value() gives an empty array for an offset that was not set, which ends up as an
        // empty transaction list. The status is fixed at 200, so this fake does not play a failed
        // request.
        co_return HistoryReply{200, QJsonDocument(QJsonObject{{QStringLiteral("transactions"), page}}).toJson()};
    }
    void start(HistoryListController *list) override
    {
        ++starts;
        // The first callback raises the count and the second lowers it, so `subscribed` is a
        // balance: 1 after one subscription and 0 once it is released. Both callbacks capture this
        // object, which must therefore outlive the list's use of the link.
        list->start(HistoryBusLink{[this] { ++subscribed; }, [this] { --subscribed; }});
    }
    void showReceipt(Receipt receipt, QString downloadPath) override
    {
        // Receipts and paths are appended together, so the same index in both lists belongs to one
        // showReceipt() call.
        receipts.append(receipt);
        paths.append(downloadPath);
    }
    QHash<QString, QJsonArray> pages;
    QStringList requests;
    int starts = 0;
    int subscribed = 0;
    QList<Receipt> receipts;
    QStringList paths;
};

// Keys in `texts` read translated; the rest show as themselves.
class FakeOilLocale final : public OilLocale
{
public:
    QString translate(const QString &key) const override { return texts.value(key, key); }
    QString languageCode() const override { return language; }
    QHash<QString, QString> texts;
    QString language = QStringLiteral("en");
};

// Keeps the fakes of one test together. pagePorts() wraps the same ports as ports() and adds the
// history, so payment and history code work against one set of fakes whose records a test can read
// afterwards.
struct OilWorld
{
    FakeOilServer server;
    FakeOilExchangeApi exchange;
    FakeOilPayments payments;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeRefreshEvents events;
    FakeOilLocale locale;
    FakeOilHistory history;
    OilPaymentPorts ports() { return {server, exchange, payments, popups, events, locale}; }
    OilPagePorts pagePorts() { return {ports(), history}; }
};

// Makes a cash account in YER whose id and display value are the same number. The `oil` flag
// decides whether the oilp service is offered: oilAccount("A1") has up and oilp, while
// oilAccount("A1", false) has only up. The status can be varied separately, so a test can change
// one condition at a time.
inline Account oilAccount(const char *number, bool oil = true, const char *status = "ACTIVE")
{
    Account a;
    AccountId id;
    id.value = QString::fromLatin1(number);
    id.displayValue = QString::fromLatin1(number);
    a.id = id;
    a.currencyCode = QStringLiteral("YER");
    a.status = QString::fromLatin1(status);
    a.isCash = true;
    if (oil)
        a.availableServices = QList<AccountService>{AccountService::up, AccountService::oilp};
    else
        a.availableServices = QList<AccountService>{AccountService::up};
    return a;
}

inline OilPaymentCatalog oilCatalogue()
{
    // The text goes through the real fromJson(), so the fake catalogue has the shape the parser
    // reads. A syntax error in the literal would not stop here: QJsonDocument would give an empty
    // object. Region 2 and type GAS are the ones oilOrderJson() uses, so its orders match entries
    // of this catalogue.
    return OilPaymentCatalog::fromJson(QJsonDocument::fromJson(R"({
        "types": [{"id": "DIESEL", "name": "DIESEL"}, {"id": "GAS", "name": "GAS"}],
        "regions": [{"id": 1, "accountId": "4020099001YERCUCI001", "name": {"ar": "صنعاء", "en": "Sanaa"}},
                    {"id": 2, "accountId": "4020099002YERCUCI001", "name": {"ar": "الحديدة", "en": "Hodeidah"}}]})").object());
}

// A past payment as the history lists it.
inline QJsonObject oilOrderJson(const QString &id, const QString &date, double amount = 1000, double fee = 5,
                                const QString &status = QStringLiteral("2"))
{
    // The external reference is derived from the id, so id "7" gives "EXT-7" and the two can be
    // told apart in assertions. Amount and fee are separate objects, each with its own currency;
    // the defaults are 1000 and 5. Objects like this can be put into the arrays of
    // FakeOilHistory::pages.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("externalReferenceId"), QStringLiteral("EXT-") + id},
        {QStringLiteral("customerAccountId"), QJsonObject{{QStringLiteral("displayValue"), QStringLiteral("A1")},
                                                          {QStringLiteral("value"), QStringLiteral("A1")}}},
        {QStringLiteral("amount"), QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("currency"), QStringLiteral("YER")}}},
        {QStringLiteral("fee"), QJsonObject{{QStringLiteral("amount"), fee}, {QStringLiteral("currency"), QStringLiteral("YER")}}},
        {QStringLiteral("region"), QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("accountId"), QStringLiteral("4020099002YERCUCI001")},
                                              {QStringLiteral("name"), QJsonObject{{QStringLiteral("ar"), QStringLiteral("الحديدة")},
                                                                                   {QStringLiteral("en"), QStringLiteral("Hodeidah")}}}}},
        {QStringLiteral("status"), status},
        {QStringLiteral("remarks"), QStringLiteral("Again")},
        {QStringLiteral("type"), QStringLiteral("GAS")},
        {QStringLiteral("date"), date},
    };
}

} // namespace zivra::bills::fakes
