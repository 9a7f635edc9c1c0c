// Fakes of the gift pages' ports: a server that records requests and answers
// from a table, accounts, payee groups with an editor that saves, links that
// record, and the shared fakes of the core's ports.
#pragma once

#include <QSet>

#include "gift_services.h"

#include "core_fakes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace zivra::gifts::fakes {

using zivra::fakes::FakeNavigator;
using zivra::fakes::FakePopups;
using zivra::fakes::FakeRefreshEvents;
using zivra::fakes::InstantClock;

// One call as the server fake received it. It is recorded before a reply is looked up, so a call
// that ends in an unknown error still counts in a test.
struct Request
{
    QString method;
    QString path;
    std::optional<QJsonObject> data;
};

// Puts a success status beside the caller's payload. The insert replaces a "status" already in the
// payload, and RF1 is the number the reference texts are checked against.
inline QJsonObject ok(QJsonObject payload = {})
{
    payload.insert(QStringLiteral("status"),
                   QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                               {QStringLiteral("referenceNumber"), QStringLiteral("RF1")},
                               {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}}});
    return payload;
}

// Unlike ok(), the message sits at the top level and there is no status object. The title is the
// text a test expects to find in the alert.
inline QJsonObject refused(const QString &title)
{
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("DIGX_X")},
                                                               {QStringLiteral("title"), title},
                                                               {QStringLiteral("type"), QStringLiteral("ERROR")}}}};
}

class FakeGiftServer final : public GiftServer
{
public:
    // Replies by "METHOD path"; each answered once when a list is queued.
    QHash<QString, QList<QJsonObject>> replies;
    QList<Request> requests;
    std::optional<ServiceItem> section;

    QCoro::Task<ApiResponse> send(QString method, QString path, std::optional<QJsonObject> data) override
    {
        requests.append({method, path, data});
        const QString key = method + QLatin1Char(' ') + path;
        // An unknown key gets an empty list here and falls into the unknown error below, so a
        // reply queued under a slightly different path fails the call instead of passing as an
        // empty success. The reference into the hash stays good because nothing suspends before
        // its last use.
        QList<QJsonObject> &queued = replies[key];
        if (queued.isEmpty())
            co_return ApiResponse::unknownError();
        // The last reply stays in the list: two queued bodies answer first, second, second, while
        // a single one answers each repeat of the call.
        const QJsonObject body = queued.size() > 1 ? queued.takeFirst() : queued.first();
        co_return ApiResponse::fromJson(body);
    }
    QCoro::Task<std::optional<ServiceItem>> partnerSection(QVariantMap) override { co_return section; }
    // "METHOD path" of requests that move money whose answer is lost.
    QSet<QString> lost;
    // Goes through send(), so a lost call is still recorded and still uses up its queued reply.
    // The loss shows in the answered flag alone; the reply is filled in either way.
    QCoro::Task<MoneyReply> sendMoney(QString method, QString path, std::optional<QJsonObject> data) override
    {
        // Looked up before the call below, which moves method and path away.
        const bool answered = !lost.contains(method + QLatin1Char(' ') + path);
        MoneyReply sent;
        sent.reply = co_await send(std::move(method), std::move(path), std::move(data));
        sent.answered = answered;
        co_return sent;
    }

    // The method must match exactly but the path by its start, so "gift/send/claim/" finds claims
    // of whatever id, in the order they were sent.
    QList<Request> sent(const QString &method, const QString &prefix) const
    {
        QList<Request> found;
        for (const Request &r : requests) {
            if (r.method == method && r.path.startsWith(prefix))
                found.append(r);
        }
        return found;
    }
};

class FakeGiftAccounts final : public GiftAccounts
{
public:
    QList<Account> accounts;
    // Tells a claim that went through, which reloads once, from a refused one, which leaves this
    // at 0.
    int reloads = 0;
    CustomerConfig config;
    QCoro::Task<AccountsResult> fetchAccounts() override { co_return AccountsResult{accounts, std::nullopt}; }
    QCoro::Task<> reloadHome() override
    {
        ++reloads;
        co_return;
    }
    CustomerConfig customerConfig() const override { return config; }
};

class FakeGiftPayees final : public GiftPayees
{
public:
    QList<PayeeGroup> groups;
    // What the editor answers; when it is a payee, it also joins `groups`
    // (the server saved it).
    QVariant editorResult;
    struct Opened
    {
        PayeeGroup group;
        Payee payee;
        bool direct = false;
    };
    QList<Opened> opened;
    std::optional<std::pair<QString, QString>> contact;

    QCoro::Task<QList<PayeeGroup>> fetchPeerGroups() override { co_return groups; }
    // The editor stays open a moment, as a page the customer fills in does;
    // what it was handed is recorded when it closes.
    bool editorTakesTime = false;

    // The arguments are taken by value because the coroutine may outlive the caller's expression
    // while it waits.
    QCoro::Task<QVariant> openAddPayee(PayeeGroup group, Payee payee, bool direct) override
    {
        // With the flag off the editor closes within the call. With it on, the event loop has to
        // run for about 5 ms, and until then `opened` has no entry for this visit.
        if (editorTakesTime)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        opened.append({group, payee, direct});
        co_return editorResult;
    }
    QCoro::Task<std::optional<std::pair<QString, QString>>> pickContactPhone() override { co_return contact; }
};

class FakeGiftLinks final : public GiftLinks
{
public:
    QStringList shared;
    QStringList copied;
    QStringList resolved;
    QList<QPair<QString, QVariant>> openedWith;
    int pins = 0;
    bool verifyPin = true;
    struct Shown
    {
        Receipt receipt;
        QString path;
        QVariantMap query;
    };
    QList<Shown> receipts;
    bool receiptsShown = true;

    // An empty token gives an empty link, not the bare prefix, so a missing token can be told from
    // a usable link.
    QString sharingLink(const QString &token) const override
    {
        return token.isEmpty() ? QString() : QStringLiteral("https://bank.example/sharing/") + token;
    }
    void shareText(const QString &text) override { shared << text; }
    void copyText(const QString &text, const QString &) override { copied << text; }
    void openWithArgument(const QString &location, const QVariant &argument) override { openedWith.append({location, argument}); }
    void resolveLink(const QString &token) override { resolved << token; }
    // Counts the prompt, then runs onVerified before returning, so what the callback starts has
    // already begun when the caller goes on. With verifyPin off the prompt still reports true but
    // the callback never runs, as when the customer leaves it unanswered.
    bool askPin(std::function<void()> onVerified) override
    {
        ++pins;
        if (verifyPin)
            onVerified();
        return true;
    }
    // The attempt is recorded even when receiptsShown is off; then it returns false and onClosed
    // is not run. Otherwise the receipt closes at once, inside the call.
    bool showReceipt(const Receipt &receipt, const QString &path, const QVariantMap &query, std::function<void()> onClosed) override
    {
        receipts.append({receipt, path, query});
        if (receiptsShown && onClosed)
            onClosed();
        return receiptsShown;
    }
    // Returns one fixed page whatever the account, and the dormant test compares its address. The
    // controller object belongs to the given parent and is deleted with it.
    Activation activation(const QString &, const CustomerConfig &, std::function<void()>, QObject *parent) override
    {
        return Activation{QUrl(QStringLiteral("qrc:/activation.qml")), new QObject(parent)};
    }
};

class FakeGiftWindow final : public GiftWindow
{
public:
    bool online = true;
    int dismissed = 0;
    void dismissKeyboard() override { ++dismissed; }
    bool isOnline() const override { return online; }
    QCoro::Task<bool> isViewInsetCleared() override { co_return true; }
    // Returns the key itself, so tests compare texts without loading a translation.
    QString translate(const QString &key) const override { return key; }
};

class FakeGiftHistories final : public GiftHistories
{
public:
    QList<QPair<QString, HistoryQuery>> asked;
    QHash<QString, QByteArray> bodies; // by path
    // A path without a body answers 200 with an empty array: the list loads as empty rather than
    // as failed.
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override
    {
        asked.append({path, query});
        co_return HistoryReply{200, bodies.value(path, QByteArrayLiteral("[]"))};
    }
    // Does nothing, so handing over a list controller adds no entry to `asked`.
    void start(HistoryListController *) override {}
};

class FakeExchangeApi final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString, std::optional<QString>, std::optional<QString>) override
    {
        co_return std::nullopt;
    }
    // The rate always fails and the passed object is left untouched.
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate>) override { co_return ApiResponse::unknownError(); }
};

// Every port at once; `ports()` hands them to a controller.
struct GiftWorld
{
    FakeGiftServer server;
    FakeGiftAccounts accounts;
    FakeGiftPayees payees;
    FakeGiftLinks links;
    FakeGiftWindow window;
    FakeGiftHistories histories;
    FakeExchangeApi exchange;
    FakePopups popups;
    FakeNavigator navigator;
    FakeRefreshEvents events;
    InstantClock clock;

    // The controller works on these very fakes: a test may change one between two calls and read
    // its records afterwards. Declare the world before the controller, so that it is destroyed
    // after it.
    GiftPorts ports()
    {
        return GiftPorts{server, accounts, payees, links, window, histories, exchange, popups, navigator, events, clock};
    }
};

// Takes the currency from the three characters after the first ten of the number:
// "4020012345YERCUCI001" gives YER and "402001234521GGI21006" gives 21G. A number of ten
// characters or fewer yields an empty currency.
inline Account account(const QString &number, double balance = 100000, const QString &status = QStringLiteral("ACTIVE"),
                       QStringList services = {QStringLiteral("gt")})
{
    QJsonArray list;
    for (const QString &s : services)
        list.append(s);
    return Account::fromJson(QJsonObject{
        {QStringLiteral("id"), QJsonObject{{QStringLiteral("value"), number}, {QStringLiteral("displayValue"), number}}},
        {QStringLiteral("status"), status},
        {QStringLiteral("currencyCode"), number.mid(10, 3)},
        {QStringLiteral("availableBalance"), QJsonObject{{QStringLiteral("amount"), balance}, {QStringLiteral("currency"), number.mid(10, 3)}}},
        {QStringLiteral("availableServices"), list}});
}

// The phone serves as both transfer value and account number. An empty groupId leaves the field at
// its default instead of storing an empty string.
inline Payee payee(const QString &id, const QString &nick, const QString &phone, const QString &groupId = QString())
{
    Payee p;
    p.id = id;
    p.nickName = nick;
    p.transferValue = phone;
    p.accountNumber = phone;
    p.payeeType = QStringLiteral("PEERTOPEER");
    if (!groupId.isEmpty())
        p.groupId = groupId;
    return p;
}

// Does not write its id into the payees; a test that needs the two to agree passes the same
// groupId to payee().
inline PayeeGroup group(const QString &id, const QString &name, QList<Payee> payees)
{
    PayeeGroup g;
    g.groupId = id;
    g.name = name;
    g.listPayees = payees;
    return g;
}

} // namespace zivra::gifts::fakes
