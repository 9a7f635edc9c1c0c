// Fakes of the remittance pages' ports: the server answers from a table of
// replies by "METHOD path" and keeps what it was sent.
#pragma once

#include "core_fakes.h"
#include "remittance_services.h"

#include "history_list_controller.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::remittances::test {

// Lets a controller run with no network or user interface, and lets a test read afterwards what it
// asked for. A test fills the public fields (replies, accounts, pages, texts), hands ports() to a
// controller, waits for its coroutine and then looks at what was recorded. The coroutines here
// never await anything, so they finish within the call. The fakes check none of their input;
// judging it is left to the tests.
struct SentRequest
{
    QString method;
    QString path;
    // Empty for a request sent without a body, which differs from a body that is an empty object.
    // Tests dereference it, so they rely on the body being there.
    std::optional<QJsonObject> data;
};

class FakeApi final : public RemittanceApi
{
public:
    QList<SentRequest> sent;
    // Each key has its own queue, so the order of replies matters only within one method and path.
    QHash<QString, QList<QByteArray>> replies;

    // Appends and never replaces. If A has already been served as the only reply and B is then
    // added, the next request still gets A and the one after it gets B; call replies.clear() first
    // to switch at once.
    void reply(const QString &method, const QString &path, const QJsonObject &body)
    {
        replies[method + QLatin1Char(' ') + path].append(QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // For bodies that are not a JSON object, such as the bare array of claim services.
    void replyText(const QString &method, const QString &path, const QByteArray &body)
    {
        replies[method + QLatin1Char(' ') + path].append(body);
    }
    // A missing reply answers the transport failure's body.
    QCoro::Task<QByteArray> request(QString method, QString path, std::optional<QJsonObject> data) override
    {
        // Recorded before the reply is looked up, so an unanswered request is listed too.
        sent.append({method, path, data});
        auto &queue = replies[method + QLatin1Char(' ') + path];
        if (queue.isEmpty())
            co_return QByteArray(R"({"status": 500, "messages": ["No internet connection"]})");
        // The last reply stays in the queue and repeats: A and B queued answer A, B, B and so on.
        co_return queue.size() == 1 ? queue.first() : queue.takeFirst();
    }
    QString address(const QString &path) const override { return QStringLiteral("https://bank.test/digx/v1/") + path; }
    // Uses the same "METHOD path" form as the keys of replies, so a test can compare the whole
    // traffic or count one call.
    QStringList calls() const
    {
        QStringList out;
        for (const SentRequest &r : sent)
            out.append(r.method + QLatin1Char(' ') + r.path);
        return out;
    }
};

class FakeAccounts final : public RemittanceAccounts
{
public:
    QList<Account> accounts;
    int fetches = 0;
    QCoro::Task<AccountsResult> fetchAccounts() override
    {
        ++fetches;
        co_return AccountsResult{accounts, std::nullopt};
    }
};

class FakeFlow final : public RemittanceFlow
{
public:
    // Only stores both arguments and reports success; nothing runs the process or calls back until
    // a test does. A second start replaces the first.
    bool start(flow::FlowCallback done, flow::ProcessPtr started) override
    {
        onDone = std::move(done);
        process = std::move(started);
        return true;
    }
    void reloadHome() override { ++homeReloads; }

    flow::ProcessPtr process;
    flow::FlowCallback onDone;
    int homeReloads = 0;
};

// Limits of 1 to 300000 for every kind; no rates asked between one currency.
class FakeExchangeApi final : public flow::ExchangeApi
{
public:
    QStringList limitTypes;
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString>,
                                                              std::optional<QString> currency) override
    {
        limitTypes.append(type);
        TransactionLimits limits;
        CurrencyAmount low;
        low.amount = 1;
        low.currency = currency.value_or(QStringLiteral("YER"));
        // Copied once the currency is set, so both ends of the range share it and only the amount
        // differs.
        CurrencyAmount high = low;
        high.amount = 300000;
        limits.minAmount = low;
        limits.maxAmount = high;
        co_return limits;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate>) override { co_return ApiResponse(); }
};

class FakeReceipts final : public RemittanceReceipts
{
public:
    // The receipt stays open until the test calls close(), which plays the user closing it.
    // Receipts and addresses are added together, so equal indexes belong together.
    void show(Receipt receipt, QString documentUrl, std::function<void()> onClosed) override
    {
        shown.append(receipt);
        urls.append(documentUrl);
        close = std::move(onClosed);
    }
    QList<Receipt> shown;
    QStringList urls;
    std::function<void()> close;
};

class FakeContacts final : public RemittanceContacts
{
public:
    std::optional<QString> number;
    QCoro::Task<std::optional<QString>> pickPhone() override { co_return number; }
};

class FakeHistory final : public RemittanceHistory
{
public:
    QList<HistoryQuery> queries;
    QList<QByteArray> pages;
    // Each page is served once, in order, and then an empty list. Unlike FakeApi, the last page
    // does not repeat, so a list can reach its end.
    QCoro::Task<HistoryReply> request(QString, HistoryQuery query) override
    {
        queries.append(query);
        const QByteArray body = pages.isEmpty() ? QByteArray("[]") : pages.takeFirst();
        co_return HistoryReply{200, body};
    }
    void start(HistoryListController *list) override { list->start({}); }
};

// Translates nothing: a key is its own text.
class FakeWindow final : public RemittanceWindow
{
public:
    void dismissKeyboard() override { ++dismissals; }
    bool isOnline() const override { return online; }
    // The key itself unless the test gave a text for it.
    QString translate(const QString &key) const override { return texts.value(key, key); }
    // Fixed, so option texts are expected from the "en" names.
    QString languageCode() const override { return QStringLiteral("en"); }
    QHash<QString, QString> texts;
    int dismissals = 0;
    bool online = true;
};

// The sub-home of "homeId" "30" holds the section given.
class FakeSections final : public RemittanceSections
{
public:
    std::optional<ServiceItem> section;
    QList<QVariantMap> asked;
    QCoro::Task<std::optional<ServiceItem>> homeSection(QVariantMap parameters) override
    {
        asked.append(parameters);
        if (parameters.value(QStringLiteral("homeId")).toString() != QLatin1String("30"))
            co_return std::nullopt;
        co_return section;
    }
};

// The ports refer to these members, so replies added after a controller is built still reach it.
// This struct must therefore outlive every controller built from ports().
struct RemittanceFakes
{
    FakeApi api;
    FakeAccounts accounts;
    FakeFlow flow;
    FakeExchangeApi exchange;
    FakeReceipts receipts;
    FakeContacts contacts;
    FakeHistory history;
    FakeWindow window;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeRefreshEvents events;
    zivra::fakes::FakeNavigator navigator;
    FakeSections sections;

    RemittancePorts ports()
    {
        return RemittancePorts{api, accounts, flow, exchange, receipts, contacts, history, window, popups, events, navigator, sections};
    }
};

// An account as the accounts cache holds it.
inline Account account(const QString &number, const QString &currency, const QStringList &services = {},
                       const QString &status = QStringLiteral("ACTIVE"), std::optional<bool> north = std::nullopt,
                       const QStringList &openCurrencies = {})
{
    // Built as JSON and parsed by Account itself, so the tests also depend on these key names.
    QJsonObject obj{{"id", QJsonObject{{"value", number}, {"displayValue", number}}},
                    {"currencyCode", currency},
                    {"status", status},
                    {"availableBalance", QJsonObject{{"amount", 1000}, {"currency", currency}}},
                    {"availableServices", QJsonArray::fromStringList(services)},
                    {"openCurrencies", QJsonArray::fromStringList(openCurrencies)}};
    // Left out altogether when not given, so an unknown side is not the same as false.
    if (north)
        obj.insert("isNorth", *north);
    return Account::fromJson(obj);
}

// The payload's keys land beside "status" at the top level. They go in last, so a payload with its
// own "status" would replace the success.
inline QJsonObject okBody(QJsonObject payload = {}, const QString &title = QString())
{
    QJsonObject body{{"status", QJsonObject{{"result", "SUCCESSFUL"},
                                            {"message", QJsonObject{{"code", "0"}, {"title", title}}}}}};
    for (auto it = payload.begin(); it != payload.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// Title and detail are the same text, so a test expects one message whichever of them is shown.
inline QJsonObject problemBody(const QString &code, const QString &title)
{
    return QJsonObject{{"message", QJsonObject{{"code", code}, {"title", title}, {"detail", title}}}};
}

} // namespace zivra::remittances::test
