// What the accounts pages take from the rest of the application: requests,
// the accounts cache, the home's settings, popups, navigation and the
// document plug-ins. The application fills it once; tests give fakes.
#pragma once

#include "account.h"
#include "customer_config.h"
#include "receipt.h"
#include "request_operations.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zivra::accounts {

// How the desktop answered a request to open a file.
struct FileOpenResult
{
    enum Outcome { Opened, NoApplication, Failed };
    Outcome outcome = Failed;
    QString message; // the opener's own text for Failed
};

// The file plug-ins: opening with the desktop's program, printing and
// "Save as…" (the desktop's form of sharing).
class DocumentActions
{
public:
    virtual ~DocumentActions() = default;
    virtual QCoro::Task<FileOpenResult> openFile(QString path) = 0;
    // What became of a print or a copy; a failure carries its text.
    enum class Outcome { Done, Cancelled, Unavailable, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Cancelled;
        QString message;
    };
    // Shows the print dialog for a PDF file.
    virtual QCoro::Task<Result> printPdf(QString path, QString jobName) = 0;
    // Asks where to save a copy under the suggested name, then shows its folder.
    virtual QCoro::Task<Result> saveAs(QString path, QString suggestedName) = 0;
};

// The local path a file dialog chose: a file URL, or a bare path (Qt
// Quick's own dialog gives its save choice without the scheme); "" for
// anything else.
inline QString chosenLocalPath(const QUrl &file)
{
    if (file.isLocalFile())
        return file.toLocalFile();
    if (file.scheme().isEmpty() && file.path(QUrl::FullyDecoded).startsWith(QLatin1Char('/')))
        return file.path(QUrl::FullyDecoded);
    return QString();
}

// An extra view shown in a popup: its component and initial properties.
struct PopupView
{
    QUrl component;
    QVariantMap properties;
};

struct AccountsServices
{
    // One request to the bank's server (apiRequest).
    std::function<QCoro::Task<http::Response>(QString path, ApiRequestOptions options)> request;
    // The session's accounts; none when the fetch failed (its alert shown).
    std::function<QCoro::Task<std::optional<QList<Account>>>()> fetchAccounts;
    std::function<bool()> isOnline;
    // The customer settings of the last home reply, when there is one.
    std::function<std::optional<CustomerConfig>()> customerConfig;
    std::function<QCoro::Task<>(bool force, bool showLoading)> loadHome;
    std::function<QString(const QString &key)> translate;
    std::function<QString()> languageCode;

    // Popups. Each completes when its popup closes.
    std::function<QCoro::Task<>(QString message)> showErrorAlert;
    std::function<QCoro::Task<>(QString message, QString buttonText)> showSuccessDialog;
    std::function<QCoro::Task<>(QString message, PopupView content)> showInfoDialog;
    std::function<QCoro::Task<>(PopupView content)> showCustomAlert;
    std::function<void()> showPleaseWait;
    std::function<void(QVariant result)> closePopups;
    std::function<bool()> isPopupOpen;
    // The statement's filter sheet: "Filter" runs onConfirm and leaves the
    // sheet open (the filter closes it once its fields are valid).
    std::function<void(PopupView content, std::function<void()> onConfirm)> showFilterSheet;
    // The dormant-account prompt shown under the activation message; onDone
    // runs once the account is active. Its objects live as long as owner.
    std::function<PopupView(QString accountNumber, DormantActivateType channel, bool allowWeb,
                            std::function<void()> onDone, QObject *owner)>
        activationPanel;
    // The receipt door.
    std::function<bool(Receipt receipt, QString downloadUrl, QVariantMap query)> showReceipt;

    // Pages.
    std::function<QCoro::Task<QVariant>(QString location)> pushForResult;
    std::function<void(QVariant result)> closePage;

    std::function<QCoro::Task<>(std::chrono::milliseconds)> wait;
    std::function<QDate()> today;
    // Absolute address of a server path.
    std::function<QString(QString path)> apiUrl;
    // The application's own documents folder (created owner-only).
    std::function<QString()> documentsFolder;
    std::shared_ptr<DocumentActions> documents;
};

using ServicesPtr = std::shared_ptr<const AccountsServices>;

} // namespace zivra::accounts
