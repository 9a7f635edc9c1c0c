// Fakes of the gold controllers' ports beside the server's: the lookups,
// the flow, the report, the route table, the order history and the texts,
// and one set of every port for a test.
#pragma once

#include "gold_fakes.h"

#include "fakes/core_fakes.h"

#include <QJsonDocument>

namespace zivra::gold::test {

// Plays the collaborators a gold controller calls, so that a test can drive one without a backend
// or screens. The fakes answer with fixed values or from public fields the test fills in
// beforehand, and several append what they were asked to lists the test reads afterwards. The
// coroutines here finish without suspending, while a started flow completes when the test calls
// the stored callback. GoldFakes owns one set of the fakes and hands it on through ports().
class FakeGoldLookups final : public GoldLookups
{
public:
    QCoro::Task<AreasResponse> fetchCurrencyAreas() override { co_return areas; }
    QCoro::Task<ApiResponse> lookupCustomerAccounts(QString customerNumber) override
    {
        looked.append(customerNumber);
        co_return lookup;
    }

    AreasResponse areas;
    ApiResponse lookup;
    QStringList looked;
};

class FakeGoldFlow final : public GoldFlow
{
public:
    // Accepts the process without running it. The test ends the flow by calling done, which holds
    // the callback of the latest start; an earlier one is overwritten.
    bool start(flow::ProcessPtr process, std::function<void()> onDone) override
    {
        started.append(process);
        done = std::move(onDone);
        return true;
    }

    QList<flow::ProcessPtr> started;
    std::function<void()> done;
};

class FakeGoldReports final : public GoldReports
{
public:
    QObject *openReport(const QString &accountValue, QObject *owner) override
    {
        opened.append(accountValue);
        // Parented to the given owner, which deletes it; with a null owner that falls to the
        // caller.
        return new QObject(owner);
    }
    QObject *routeReport() override { return nullptr; }
    void showAccount(QObject *, const QString &accountValue) override { shown.append(accountValue); }
    QUrl reportView() const override { return QUrl(QStringLiteral("qrc:/report.qml")); }

    QStringList opened;
    QStringList shown;
};

class FakeGoldRoutes final : public GoldRoutes
{
public:
    bool resolves(const QString &location) const override { return location.startsWith(QLatin1String("/app/")); }
};

class FakeGoldHistory final : public GoldHistory
{
public:
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override
    {
        // Logs the value of the first query pair without its name: path "p" with first value "x"
        // gives "p?x", and an empty query gives "p?".
        requests.append(path + QLatin1Char('?') + (query.isEmpty() ? QString() : query.first().second));
        co_return HistoryReply{200, QJsonDocument(reply).toJson()};
    }
    void start(HistoryListController *) override { ++starts; }

    QJsonObject reply;
    QStringList requests;
    int starts = 0;
};

class FakeGoldText final : public GoldText
{
public:
    QString translate(const QString &key) const override { return key; }
    QString languageCode() const override { return QStringLiteral("en"); }
};

class FakeGoldPreferences final : public GoldPreferences
{
public:
    bool newsDisclaimerAccepted() const override { return accepted; }
    void acceptNewsDisclaimer() override
    {
        accepted = true;
        // Counts calls, not changes, so accepting twice shows as 2.
        ++writes;
    }

    bool accepted = false;
    int writes = 0;
};

class FakeGoldUser final : public GoldUser
{
public:
    bool isNonCustomer() const override { return guest; }

    bool guest = false;
};

class FakeGoldPages final : public GoldPages
{
public:
    void openWithArgument(const QString &location, const QVariant &argument) override
    {
        opened.append(location);
        arguments.append(argument);
    }

    QStringList opened;
    QVariantList arguments;
};

class NoLimitsExchange final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString> area,
                                                              std::optional<QString> currency) override
    {
        // An absent area or currency becomes an empty part, so a type "T" alone is logged as
        // "T||".
        limits.append(type + QLatin1Char('|') + area.value_or(QString()) + QLatin1Char('|') + currency.value_or(QString()));
        co_return std::nullopt;
    }
    // One unit of gold costs `price` rials.
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        // The eleventh character of the number tells gold from rial: "402001234521GGI21001" has
        // "2" there, "4020012345YERCUCI001" has "Y". A missing debit account or value counts as
        // not gold.
        const bool goldDebit = quote->debitAccountId && quote->debitAccountId->value.value_or(QString()).mid(10, 1) == QLatin1String("2");
        // The rate is the debited amount per credited unit: 1/41000 of gold for one rial when gold
        // is debited, 41000 rials for one unit of gold otherwise.
        const double rate = goldDebit ? 1.0 / price : price;
        // The rate reaches the caller through the shared quote; the response returned below
        // carries just a success status.
        quote->readReply(QJsonObject{{QStringLiteral("rate"), QJsonObject{{QStringLiteral("amount"), rate}}}});
        co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
    }

    double price = 41000;
    QStringList limits;
};

// Every port of the gold controllers, as fakes.
struct GoldFakes
{
    FakeGoldServer server;
    fakes::FakeSecureSettings storage;
    fakes::FakePopups popups;
    fakes::FakeNavigator navigator;
    fakes::FakeRefreshEvents events;
    FakeGoldLookups lookups;
    FakeGoldFlow flow;
    NoLimitsExchange exchange;
    FakeGoldReports reports;
    FakeGoldRoutes routes;
    FakeGoldHistory history;
    FakeGoldText text;
    FakeGoldPreferences preferences;
    FakeGoldUser user;
    FakeGoldPages pages;

    GoldPorts ports()
    {
        // The arguments are positional, so their order has to match the one GoldPorts takes them
        // in.
        return GoldPorts{server, storage, popups, navigator, events, lookups, flow, exchange, reports, routes, history, text,
                         preferences, user, pages};
    }
};

} // namespace zivra::gold::test
