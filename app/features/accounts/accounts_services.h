// What the accounts pages take from the rest of the application, as small
// ports: requests and the accounts cache, the home's settings, texts,
// popups, navigation and the document plug-ins. Compose installs the
// adapters (app/compose/app_accounts_services.cpp), tests install fakes
// (tests/features/accounts/accounts_fakes.h).
#pragma once

#include "account.h"
#include "customer_config.h"
#include "receipt.h"
#include "request_operations.h"

#include "clock.h"
#include "ports.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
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
    // The same under the file dialog's own title (a picture's caption).
    virtual QCoro::Task<Result> saveAsTitled(QString path, QString suggestedName, QString title)
    {
        Q_UNUSED(title);
        return saveAs(std::move(path), std::move(suggestedName));
    }
    // The application's own documents folder (created owner-only).
    virtual QString documentsFolder() const = 0;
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

// The bank's server as the accounts pages reach it.
class AccountsApi
{
public:
    virtual ~AccountsApi() = default;
    // One request (a transport failure is a reply too).
    virtual QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) = 0;
    // The session's accounts; none when the fetch failed (its alert shown).
    virtual QCoro::Task<std::optional<QList<Account>>> fetchAccounts() = 0;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // Absolute address of a server path.
    virtual QString apiUrl(const QString &path) const = 0;
};

// The home dashboard's data and the dormant account's activation.
class AccountsHome
{
public:
    virtual ~AccountsHome() = default;
    // The customer settings of the last home reply; none before the first.
    virtual std::optional<CustomerConfig> customerConfig() const = 0;
    virtual QCoro::Task<> loadHome(bool force, bool showLoading) = 0;
    // The dormant-account prompt shown under the activation message; onDone
    // runs once the account is active. Its objects live as long as owner.
    virtual PopupView activationPanel(QString accountNumber, DormantActivateType channel, bool allowWeb,
                                      std::function<void()> onDone, QObject *owner) = 0;
};

// The customer's language, its texts and the day.
class AccountsLocale
{
public:
    virtual ~AccountsLocale() = default;
    // The key itself when no text exists.
    virtual QString translate(const QString &key) const = 0;
    // "ar" or "en".
    virtual QString languageCode() const = 0;
    virtual QDate today() const = 0;
};

// The accounts pages' own popups.
class AccountsSheets
{
public:
    virtual ~AccountsSheets() = default;
    // The statement's filter sheet: "Filter" runs onConfirm and leaves the
    // sheet open (the filter closes it once its fields are valid).
    virtual void showFilterSheet(PopupView content, std::function<void()> onConfirm) = 0;
    // The receipt view; false when there is no window to show it in.
    virtual bool showReceipt(Receipt receipt, QString downloadUrl, QVariantMap query) = 0;
};

// The popups of the accounts pages in the shared port's terms.
inline QCoro::Task<QVariant> showInfoView(Popups &popups, QString message, PopupView content)
{
    InfoDialogOptions options;
    options.content = content.component;
    options.contentProperties = content.properties;
    return popups.showInfoDialog(std::move(message), std::move(options));
}

inline QCoro::Task<QVariant> showCustomView(Popups &popups, PopupView content)
{
    AlertOptions options;
    options.content = content.component;
    options.contentProperties = content.properties;
    return popups.showCustomAlert(std::move(options), QUrl());
}

inline QCoro::Task<QVariant> showSuccessMessage(Popups &popups, QString message, QString buttonText)
{
    SuccessDialogOptions options;
    options.message = std::move(message);
    options.closeText = std::move(buttonText);
    return popups.showSuccessDialog(std::move(options));
}

// Every port an accounts controller takes; compose owns them and they
// outlive the controllers.
struct AccountsPorts
{
    AccountsApi &api;
    AccountsHome &home;
    AccountsLocale &locale;
    AccountsSheets &sheets;
    DocumentActions &documents;
    Popups &popups;
    Navigator &navigator;
    Clock &clock;
    RefreshEvents &events;
};

} // namespace zivra::accounts
