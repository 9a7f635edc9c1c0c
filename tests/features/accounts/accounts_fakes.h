// Fake ports of the accounts controllers: scripted server replies by path,
// recorded requests, popups and pages, a documents folder in a temporary
// directory and recorded file actions.
#pragma once

#include "accounts_services.h"
#include "fakes/core_fakes.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>

namespace zivra::accounts::test {

// One call as FakeAccountsApi::request received it. The handler is given the same record that is
// appended to `requests`, so a reply can be chosen by path, method or body.
struct SentRequest
{
    QString path;
    QString method;
    // An empty object when the caller set no body; a missing body and an empty one look the same
    // here.
    QJsonObject data;
    std::optional<http::ReplyType> replyType;
};

// The body is stored as compact JSON text in a QString, not as a parsed object, so the code under
// test still has to parse it. bytesReply stores a QByteArray instead.
inline http::Response jsonReply(const QJsonObject &body, int status = 200)
{
    http::Response r;
    r.statusCode = status;
    r.data = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    return r;
}

inline QJsonObject okStatus(const QString &title = {})
{
    return QJsonObject{{QStringLiteral("result"), QStringLiteral("SUCCESSFUL")},
                       {QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), QStringLiteral("0")},
                                                               {QStringLiteral("title"), title}}}};
}

// Takes the payload by value and adds the status to that copy. A "status" key already in the
// payload is replaced.
inline QJsonObject okBody(QJsonObject payload = {}, const QString &title = {})
{
    payload.insert(QStringLiteral("status"), okStatus(title));
    return payload;
}

// The message sits at the top level here, not under "status" as in okBody, and there is no
// "result". The HTTP status is chosen separately: jsonReply(failedBody(code, title)) still answers
// 200 unless another status is passed.
inline QJsonObject failedBody(const QString &code, const QString &title)
{
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("title"), title}}}};
}

inline http::Response bytesReply(const QByteArray &bytes, const QString &disposition = {}, int status = 200)
{
    http::Response r;
    r.statusCode = status;
    r.data = bytes;
    // With no disposition the header is left out altogether rather than sent empty.
    if (!disposition.isEmpty())
        r.headers.add(QStringLiteral("content-disposition"), disposition);
    return r;
}

class FakeDocuments final : public DocumentActions
{
public:
    QCoro::Task<FileOpenResult> openFile(QString path) override
    {
        opened << path;
        // The text is filled in whatever `openOutcome` says, Opened included, so only the outcome
        // tells success from failure.
        co_return FileOpenResult{openOutcome, QStringLiteral("the opener failed")};
    }
    QCoro::Task<Result> printPdf(QString path, QString jobName) override
    {
        // Path and name are joined in one entry, such as "/tmp/a.pdf|Statement"; saveAs records
        // its calls in the same form.
        printed << path + QLatin1Char('|') + jobName;
        Result result{actionOutcome, actionMessage};
        co_return result;
    }
    QCoro::Task<Result> saveAs(QString path, QString suggestedName) override
    {
        saved << path + QLatin1Char('|') + suggestedName;
        Result result{actionOutcome, actionMessage};
        co_return result;
    }
    QString documentsFolder() const override { return folder; }
    // Shared by printPdf and saveAs; openFile answers with `openOutcome`.
    Outcome actionOutcome = Outcome::Done;
    QString actionMessage;
    QStringList opened, printed, saved;
    FileOpenResult::Outcome openOutcome = FileOpenResult::Opened;
    QString folder;
};

// The ports below keep a reference to Fake, and Fake holds them by value. Port methods that read
// or write its state are therefore only declared here and defined inline after Fake is complete.
struct Fake;

// Scripted replies by the fake's handler (after its delays), recorded requests.
class FakeAccountsApi final : public AccountsApi
{
public:
    explicit FakeAccountsApi(Fake &f) : f(f) {}
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override;
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override;
    bool isOnline() const override;
    QString apiUrl(const QString &path) const override { return QStringLiteral("https://bank.test/digx/v1/") + path; }

private:
    Fake &f;
};

class FakeAccountsHome final : public AccountsHome
{
public:
    explicit FakeAccountsHome(Fake &f) : f(f) {}
    std::optional<CustomerConfig> customerConfig() const override;
    QCoro::Task<> loadHome(bool force, bool showLoading) override;
    // Does not run `onDone`; it is kept in `activationDone` for the test to call when the
    // activation should finish.
    PopupView activationPanel(QString number, DormantActivateType, bool, std::function<void()> onDone, QObject *) override;

private:
    Fake &f;
};

// The keys themselves, or the fake's translator when it has one; a fixed day.
class FakeAccountsLocale final : public AccountsLocale
{
public:
    explicit FakeAccountsLocale(Fake &f) : f(f) {}
    QString translate(const QString &key) const override;
    QString languageCode() const override;
    // Fixed, so dates reckoned from today come out the same on every run.
    QDate today() const override { return QDate(2024, 3, 15); }

private:
    Fake &f;
};

class FakeAccountsSheets final : public AccountsSheets
{
public:
    explicit FakeAccountsSheets(Fake &f) : f(f) {}
    void showFilterSheet(PopupView content, std::function<void()> onConfirm) override;
    bool showReceipt(Receipt receipt, QString downloadUrl, QVariantMap query) override;

private:
    Fake &f;
};

// The popups, pages and waits in the fake's events, in order: "error:<text>",
// "success:<text>", "info:<text>", "custom", "wait", "close:<result>",
// "push:<location>", "closePage:<result>", "sleep:<ms>".
class FakeAccountsPopups final : public Popups
{
public:
    explicit FakeAccountsPopups(Fake &f) : f(f) {}
    using Popups::showErrorAlert;
    void showPleaseWait() override;
    void closePopups(const QVariant &result) override;
    // Stays false even after showPleaseWait; a test of the popups' order reads the events instead.
    bool isPopupOpen() const override { return false; }
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions) override;
    QCoro::Task<QVariant> showCustomAlert(AlertOptions options, QUrl) override;
    QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions options) override;
    QCoro::Task<QVariant> showInfoDialog(QString message, InfoDialogOptions options) override;
    // Leaves no event and answers an invalid QVariant.
    QCoro::Task<QVariant> showBottomSheet(QUrl, BottomSheetOptions) override { co_return QVariant(); }

private:
    Fake &f;
};

class FakeAccountsNavigator final : public Navigator
{
public:
    explicit FakeAccountsNavigator(Fake &f) : f(f) {}
    using Navigator::back;
    using Navigator::open;
    void open(const QString &path, const QVariantMap &) override;
    bool back(const QVariant &result) override;
    QCoro::Task<QVariant> pushForResult(QString location) override;
    // Recorded as "open:<path>" like a plain open, so the events do not tell the two apart.
    void replaceAll(const QString &path) override { open(path, {}); }

private:
    Fake &f;
};

// Records the wait and returns at once. The entries in `delays` are different: those hold a reply
// back with a real timer.
class FakeAccountsClock final : public Clock
{
public:
    explicit FakeAccountsClock(Fake &f) : f(f) {}
    QCoro::Task<> sleep(int ms) override;

private:
    Fake &f;
};

// Holds the scripted answers, the recordings and the ports that use them. The popups, navigator,
// clock, home and filter sheet write to one `events` list, so a test can check the order across
// ports. Keep the object in place: its ports refer back to this very instance.
struct Fake
{
    using Handler = std::function<http::Response(const SentRequest &)>;

    // A live API (the sandbox's) replaces the scripted one.
    explicit Fake(AccountsApi *liveApi = nullptr)
        : api(*this), home(*this), locale(*this), sheets(*this), popups(*this), navigator(*this), clock(*this),
          services{liveApi ? *liveApi : api, home, locale, sheets, *documents, popups, navigator, clock, refresh}
    {
        // The temporary directory is removed when the Fake is destroyed, so files saved there last
        // no longer than the test's Fake.
        documents->folder = folder.path();
    }

    struct ShownReceipt
    {
        Receipt receipt;
        QString url;
        QVariantMap query;
    };

    // Called once per request, after its delay. Without a handler each request gets okBody() with
    // status 200.
    Handler handler;
    // Milliseconds, one entry used up per request from the front; once the list is empty replies
    // come at once. With {50, 0} and two requests started together, the second reply arrives
    // before the first.
    QList<int> delays;
    QList<SentRequest> requests;
    // An empty list means a fetch that found no accounts; nullopt makes fetchAccounts answer with
    // no list at all.
    std::optional<QList<Account>> accounts = QList<Account>();
    int accountFetches = 0;
    bool online = true;
    std::optional<CustomerConfig> config;
    QStringList events;
    // Content of the latest custom alert, info dialog or filter sheet; each one overwrites the
    // last.
    PopupView lastPopup;
    // Empty until a filter sheet has been shown, and calling an empty std::function throws, so
    // show the sheet first.
    std::function<void()> sheetConfirm;
    std::function<void()> activationDone;
    QList<ShownReceipt> shownReceipts;
    QVariant pageResult;
    // The texts of a language; none gives the keys.
    std::function<QString(const QString &)> translator;
    QString language = QStringLiteral("en");
    QTemporaryDir folder;
    std::shared_ptr<FakeDocuments> documents = std::make_shared<FakeDocuments>();

    FakeAccountsApi api;
    FakeAccountsHome home;
    FakeAccountsLocale locale;
    FakeAccountsSheets sheets;
    FakeAccountsPopups popups;
    FakeAccountsNavigator navigator;
    FakeAccountsClock clock;
    zivra::fakes::FakeRefreshEvents refresh;
    // Must stay the last member: members are built in declaration order, and this one is made from
    // the ports above.
    AccountsPorts services;
};

inline QString FakeAccountsLocale::languageCode() const
{
    return f.language;
}

inline QCoro::Task<http::Response> FakeAccountsApi::request(QString path, ApiRequestOptions options)
{
    SentRequest sent{path, options.method, options.data.value_or(QJsonObject()), options.responseType};
    // Recorded before the delay, so a test can see the request while its reply is still pending.
    f.requests.append(sent);
    const int delay = f.delays.isEmpty() ? 0 : f.delays.takeFirst();
    if (delay > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    // The handler is looked up after the wait, so one set in the meantime gives the answer. The
    // Fake must outlive a delayed request for the same reason.
    co_return f.handler ? f.handler(sent) : jsonReply(okBody());
}

inline QCoro::Task<std::optional<QList<Account>>> FakeAccountsApi::fetchAccounts()
{
    ++f.accountFetches;
    // A copy: GCC 12 moves from a member named in co_return.
    std::optional<QList<Account>> copy = f.accounts;
    co_return copy;
}

inline bool FakeAccountsApi::isOnline() const { return f.online; }

inline std::optional<CustomerConfig> FakeAccountsHome::customerConfig() const { return f.config; }

inline QCoro::Task<> FakeAccountsHome::loadHome(bool force, bool showLoading)
{
    // The flags are written as numbers: force without loading gives "loadHome(1,0)".
    f.events << QStringLiteral("loadHome(%1,%2)").arg(force).arg(showLoading);
    co_return;
}

inline PopupView FakeAccountsHome::activationPanel(QString number, DormantActivateType, bool, std::function<void()> onDone,
                                                   QObject *)
{
    f.activationDone = std::move(onDone);
    return PopupView{QUrl(QStringLiteral("qrc:/panel.qml")), {{QStringLiteral("accountNumber"), number}}};
}

inline QString FakeAccountsLocale::translate(const QString &key) const { return f.translator ? f.translator(key) : key; }

inline void FakeAccountsSheets::showFilterSheet(PopupView content, std::function<void()> onConfirm)
{
    f.events << QStringLiteral("sheet");
    f.lastPopup = content;
    f.sheetConfirm = std::move(onConfirm);
}

inline bool FakeAccountsSheets::showReceipt(Receipt receipt, QString url, QVariantMap query)
{
    f.shownReceipts.append({receipt, url, query});
    return true;
}

inline void FakeAccountsPopups::showPleaseWait() { f.events << QStringLiteral("wait"); }

inline void FakeAccountsPopups::closePopups(const QVariant &result) { f.events << QStringLiteral("close:") + result.toString(); }

inline QCoro::Task<QVariant> FakeAccountsPopups::showErrorAlert(QString message, AlertOptions)
{
    f.events << QStringLiteral("error:") + message;
    co_return QVariant();
}

inline QCoro::Task<QVariant> FakeAccountsPopups::showCustomAlert(AlertOptions options, QUrl)
{
    f.events << QStringLiteral("custom");
    f.lastPopup = PopupView{options.content, options.contentProperties};
    co_return QVariant();
}

inline QCoro::Task<QVariant> FakeAccountsPopups::showSuccessDialog(SuccessDialogOptions options)
{
    f.events << QStringLiteral("success:") + options.message;
    co_return QVariant();
}

inline QCoro::Task<QVariant> FakeAccountsPopups::showInfoDialog(QString message, InfoDialogOptions options)
{
    f.events << QStringLiteral("info:") + message;
    f.lastPopup = PopupView{options.content, options.contentProperties};
    co_return QVariant();
}

inline void FakeAccountsNavigator::open(const QString &path, const QVariantMap &) { f.events << QStringLiteral("open:") + path; }

inline bool FakeAccountsNavigator::back(const QVariant &result)
{
    f.events << QStringLiteral("closePage:") + result.toString();
    return true;
}

inline QCoro::Task<QVariant> FakeAccountsNavigator::pushForResult(QString location)
{
    f.events << QStringLiteral("push:") + location;
    // Copied for the same reason as in fetchAccounts: `pageResult` must keep its value for the
    // next push.
    QVariant result = f.pageResult;
    co_return result;
}

inline QCoro::Task<> FakeAccountsClock::sleep(int ms)
{
    f.events << QStringLiteral("sleep:%1").arg(ms);
    co_return;
}

// Builds the JSON and lets Account::fromJson read it, so test accounts go through the real
// parsing. The number serves as both the id's value and its display value, and the balance is
// always 1000 in the account's own currency.
inline Account account(const QString &number, const QString &currency, const QString &status = QStringLiteral("ACTIVE"),
                       QStringList open = {}, QStringList excluded = {}, std::optional<bool> cash = true)
{
    QJsonObject obj{{QStringLiteral("id"), QJsonObject{{QStringLiteral("value"), number}, {QStringLiteral("displayValue"), number}}},
                    {QStringLiteral("status"), status},
                    {QStringLiteral("currencyCode"), currency},
                    {QStringLiteral("partyId"), QJsonObject{{QStringLiteral("value"), QStringLiteral("P100")}}},
                    {QStringLiteral("type"), QStringLiteral("CSA")},
                    {QStringLiteral("availableBalance"),
                     QJsonObject{{QStringLiteral("amount"), 1000.0}, {QStringLiteral("currency"), currency}}}};
    // An empty list leaves the key out instead of writing an empty array; `excluded` works the
    // same way.
    if (!open.isEmpty())
        obj.insert(QStringLiteral("openCurrencies"), QJsonArray::fromStringList(open));
    if (!excluded.isEmpty())
        obj.insert(QStringLiteral("excludeCurrencies"), QJsonArray::fromStringList(excluded));
    // Tests whether a value is present, not whether it is true: false writes "isCash": false,
    // while nullopt leaves the key out.
    if (cash)
        obj.insert(QStringLiteral("isCash"), *cash);
    return Account::fromJson(obj);
}

} // namespace zivra::accounts::test
