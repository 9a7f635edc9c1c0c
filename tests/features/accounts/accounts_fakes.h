// Fake services for the accounts controllers: scripted server replies by
// path, recorded requests and popups, a documents folder in a temporary
// directory and recorded file actions.
#pragma once

#include "accounts_services.h"

#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <chrono>

namespace zivra::accounts::test {

struct SentRequest
{
    QString path;
    QString method;
    QJsonObject data;
    std::optional<http::ReplyType> replyType;
};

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

inline QJsonObject okBody(QJsonObject payload = {}, const QString &title = {})
{
    payload.insert(QStringLiteral("status"), okStatus(title));
    return payload;
}

inline QJsonObject failedBody(const QString &code, const QString &title)
{
    return QJsonObject{{QStringLiteral("message"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("title"), title}}}};
}

inline http::Response bytesReply(const QByteArray &bytes, const QString &disposition = {}, int status = 200)
{
    http::Response r;
    r.statusCode = status;
    r.data = bytes;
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
        co_return FileOpenResult{openOutcome, QStringLiteral("the opener failed")};
    }
    QCoro::Task<Result> printPdf(QString path, QString jobName) override
    {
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
    Outcome actionOutcome = Outcome::Done;
    QString actionMessage;
    QStringList opened, printed, saved;
    FileOpenResult::Outcome openOutcome = FileOpenResult::Opened;
};

struct Fake
{
    using Handler = std::function<http::Response(const SentRequest &)>;

    Fake()
    {
        auto s = std::make_shared<AccountsServices>();
        s->request = [this](QString path, ApiRequestOptions options) -> QCoro::Task<http::Response> {
            SentRequest sent{path, options.method, options.data.value_or(QJsonObject()), options.responseType};
            requests.append(sent);
            const int delay = delays.isEmpty() ? 0 : delays.takeFirst();
            if (delay > 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
            co_return handler ? handler(sent) : jsonReply(okBody());
        };
        s->fetchAccounts = [this]() -> QCoro::Task<std::optional<QList<Account>>> {
            ++accountFetches;
            // A copy: GCC 12 moves from a member named in co_return.
            std::optional<QList<Account>> copy = accounts;
            co_return copy;
        };
        s->isOnline = [this] { return online; };
        s->customerConfig = [this] { return config; };
        s->loadHome = [this](bool force, bool showLoading) -> QCoro::Task<> {
            events << QStringLiteral("loadHome(%1,%2)").arg(force).arg(showLoading);
            co_return;
        };
        s->translate = [](const QString &key) { return key; };
        s->languageCode = [] { return QStringLiteral("en"); };
        s->showErrorAlert = [this](QString message) -> QCoro::Task<> {
            events << QStringLiteral("error:") + message;
            co_return;
        };
        s->showSuccessDialog = [this](QString message, QString) -> QCoro::Task<> {
            events << QStringLiteral("success:") + message;
            co_return;
        };
        s->showInfoDialog = [this](QString message, PopupView content) -> QCoro::Task<> {
            events << QStringLiteral("info:") + message;
            lastPopup = content;
            co_return;
        };
        s->showCustomAlert = [this](PopupView content) -> QCoro::Task<> {
            events << QStringLiteral("custom");
            lastPopup = content;
            co_return;
        };
        s->showPleaseWait = [this] { events << QStringLiteral("wait"); };
        s->closePopups = [this](QVariant result) { events << QStringLiteral("close:") + result.toString(); };
        s->isPopupOpen = [] { return false; };
        s->showFilterSheet = [this](PopupView content, std::function<void()> onConfirm) {
            events << QStringLiteral("sheet");
            lastPopup = content;
            sheetConfirm = std::move(onConfirm);
        };
        s->showReceipt = [this](Receipt receipt, QString url, QVariantMap query) {
            shownReceipts.append({receipt, url, query});
            return true;
        };
        s->activationPanel = [this](QString number, DormantActivateType, bool, std::function<void()> onDone, QObject *) {
            activationDone = std::move(onDone);
            return PopupView{QUrl(QStringLiteral("qrc:/panel.qml")), {{QStringLiteral("accountNumber"), number}}};
        };
        s->pushForResult = [this](QString location) -> QCoro::Task<QVariant> {
            events << QStringLiteral("push:") + location;
            QVariant result = pageResult;
            co_return result;
        };
        s->closePage = [this](QVariant result) { events << QStringLiteral("closePage:") + result.toString(); };
        s->wait = [this](std::chrono::milliseconds ms) -> QCoro::Task<> {
            events << QStringLiteral("sleep:%1").arg(ms.count());
            co_return;
        };
        s->today = [] { return QDate(2024, 3, 15); };
        s->apiUrl = [](QString path) { return QStringLiteral("https://bank.test/digx/v1/") + path; };
        s->documentsFolder = [this] { return folder.path(); };
        s->documents = documents;
        services = s;
    }

    struct ShownReceipt
    {
        Receipt receipt;
        QString url;
        QVariantMap query;
    };

    ServicesPtr services;
    Handler handler;
    QList<int> delays;
    QList<SentRequest> requests;
    std::optional<QList<Account>> accounts = QList<Account>();
    int accountFetches = 0;
    bool online = true;
    std::optional<CustomerConfig> config;
    QStringList events;
    PopupView lastPopup;
    std::function<void()> sheetConfirm;
    std::function<void()> activationDone;
    QList<ShownReceipt> shownReceipts;
    QVariant pageResult;
    QTemporaryDir folder;
    std::shared_ptr<FakeDocuments> documents = std::make_shared<FakeDocuments>();
};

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
    if (!open.isEmpty())
        obj.insert(QStringLiteral("openCurrencies"), QJsonArray::fromStringList(open));
    if (!excluded.isEmpty())
        obj.insert(QStringLiteral("excludeCurrencies"), QJsonArray::fromStringList(excluded));
    if (cash)
        obj.insert(QStringLiteral("isCash"), *cash);
    return Account::fromJson(obj);
}

} // namespace zivra::accounts::test
