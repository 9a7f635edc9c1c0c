/*
 * Turns a receipt into display texts and carries out the chosen action on its server document.
 * Opening, sharing and printing each await downloadReceipt(), which fetches and stores the
 * document, runs the opener's action and closes the popups before it returns the path. The view
 * can be destroyed during these waits, so the coroutines work on copies of the ports. close(),
 * viewClosed() and the download meet in runOnClose(), where a shared flag lets the opener's action
 * run only once.
 */
#include "receipt_view_controller.h"

#include "formatting.h"

#include "accounts_logging.h"
#include "document_files.h"
#include "html_pdf.h"

#include "api_response.h"
#include "popup_service.h"
#include "qr_export.h"

#include <QBuffer>
#include <QImage>

#include <QLocale>

namespace zivra::accounts {

std::optional<CurrencyAmount> receiptTotal(const Receipt &receipt)
{
    if (!receipt.amount)
        return receipt.fee;
    // The copy keeps the amount's currency; only the number changes. An amount of 100 with a fee
    // of 2.5 gives 102.5.
    CurrencyAmount total = *receipt.amount;
    total.amount = receipt.amount->amount.value_or(0.0) + (receipt.fee ? receipt.fee->amount.value_or(0.0) : 0.0);
    return total;
}

namespace {

// A print or copy that did not happen says why; a cancel stays silent.
QCoro::Task<> reportAction(AccountsPorts services, DocumentActions::Result result)
{
    // Services and result are taken by value, so the coroutine holds its own copies while the
    // alert is awaited.
    if (result.outcome == DocumentActions::Outcome::Unavailable)
        co_await services.popups.showErrorAlert(services.locale.translate(QStringLiteral("This action is not available on this computer")));
    else if (result.outcome == DocumentActions::Outcome::Failed)
        co_await services.popups.showErrorAlert(result.message);
}

} // namespace

ReceiptViewController::ReceiptViewController(AccountsPorts ports, Receipt receipt, QString downloadUrl,
                                             QVariantMap query, ReceiptOnClose onClose, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_receipt(std::move(receipt))
    , m_downloadUrl(std::move(downloadUrl))
    , m_query(std::move(query))
    , m_onClose(std::make_shared<ReceiptOnClose>(std::move(onClose)))
{
}

QString ReceiptViewController::title() const
{
    if (!m_receipt.title || m_receipt.title->isEmpty())
        return QString();
    return m_ports.locale.translate(*m_receipt.title);
}

QString ReceiptViewController::dateText() const
{
    if (!m_receipt.date || !m_receipt.date->isValid())
        return QString();
    // In the customer's language, like every other date of the screen; the
    // view keeps it left to right so the day stays after the month.
    return formatDateTimeText(*m_receipt.date, QStringLiteral("yyyy-MM-dd h:mm AP"), m_ports.locale.languageCode());
}

QString ReceiptViewController::referenceText() const
{
    // A remittance number takes precedence over the reference; an empty one counts as missing.
    if (m_receipt.remittanceId && !m_receipt.remittanceId->isEmpty())
        return *m_receipt.remittanceId;
    return m_receipt.referenceId.value_or(QString());
}

QString ReceiptViewController::fromLabel() const
{
    // A name of blanks only counts as missing, and the debit account's display text takes its
    // place.
    if (m_receipt.senderName && !m_receipt.senderName->trimmed().isEmpty())
        return m_receipt.senderName->trimmed();
    if (!m_receipt.debitAccountId)
        return QString();
    AccountId id;
    id.value = m_receipt.debitAccountId->value;
    id.displayValue = m_receipt.debitAccountId->displayValue;
    return id.displayText();
}

QString ReceiptViewController::fromNumber() const
{
    return m_receipt.debitAccountId ? m_receipt.debitAccountId->value.value_or(QString()) : QString();
}

QString ReceiptViewController::formatted(const std::optional<CurrencyAmount> &amount) const
{
    if (!amount)
        return QString();
    return amount->formatted() + QLatin1Char(' ') + m_ports.locale.translate(amount->currency);
}

QString ReceiptViewController::amountText() const { return formatted(m_receipt.amount); }
QString ReceiptViewController::feeText() const { return formatted(m_receipt.fee); }
QString ReceiptViewController::payoutText() const { return formatted(m_receipt.payout); }
QString ReceiptViewController::totalText() const { return formatted(receiptTotal(m_receipt)); }

QString ReceiptViewController::footerLabel() const
{
    // footerNumber() makes the same test; the two must change together, or the label would name
    // the wrong number.
    const bool remittance = m_receipt.remittanceId && !m_receipt.remittanceId->isEmpty();
    return m_ports.locale.translate(remittance ? QStringLiteral("Remittance #") : QStringLiteral("Receipt #"));
}

QString ReceiptViewController::footerNumber() const
{
    if (m_receipt.remittanceId && !m_receipt.remittanceId->isEmpty())
        return *m_receipt.remittanceId;
    // Falls back to the receipt's own id, where referenceText() falls back to the reference id.
    return m_receipt.id.value_or(QString());
}

QString ReceiptViewController::footerQr() const
{
    const QString number = footerNumber();
    if (number.isEmpty())
        return QString();
    // The 32-bit format is what allows the loop below to treat each scan line as an array of QRgb.
    QImage image = renderQrImage(number, 240).convertToFormat(QImage::Format_ARGB32);
    const QRgb blue = qRgb(33, 150, 243);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Dark pixels turn blue and light ones stay: black has grey value 0 and is recoloured,
            // white has 255 and is kept.
            if (qGray(line[x]) < 128)
                line[x] = blue;
        }
    }
    QByteArray png;
    // The picture is encoded in memory and returned inside the URL, so no temporary file is
    // needed.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

void ReceiptViewController::setShowAccountInfo(bool on)
{
    if (m_showAccountInfo == on)
        return;
    m_showAccountInfo = on;
    // The setting takes effect with the next download, when documentQuery() reads it.
    Q_EMIT settingsChanged();
}

void ReceiptViewController::setShowAccountNumber(bool on)
{
    if (m_showAccountNumber == on)
        return;
    m_showAccountNumber = on;
    Q_EMIT settingsChanged();
}

void ReceiptViewController::setShowMyAddress(bool on)
{
    if (m_showMyAddress == on)
        return;
    m_showMyAddress = on;
    Q_EMIT settingsChanged();
}

void ReceiptViewController::setPendingAction(const QString &action)
{
    // The empty string counts as known, because it clears the choice.
    static const QStringList known = {QString(), QStringLiteral("share"), QStringLiteral("download"),
                                      QStringLiteral("print")};
    if (!known.contains(action) || m_pendingAction == action)
        return;
    // Choosing an action needs a download URL; clearing the choice works without one.
    if (!action.isEmpty() && !actionsEnabled())
        return;
    m_pendingAction = action;
    Q_EMIT pendingActionChanged();
}

QVariantMap ReceiptViewController::documentQuery(const std::optional<CustomerConfig> &config) const
{
    QVariantMap query = m_query;
    // Without a configuration, or without a report type in it, the remote type is sent.
    const ReportType type = config && config->reportType ? *config->reportType : ReportType::remote;
    // insert() replaces an entry of the same key, so this value wins over one from the opener. A
    // setting that is off adds nothing and leaves the opener's entry in place.
    query.insert(QStringLiteral("reportType"), reportTypeName(type));
    if (m_showAccountInfo)
        query.insert(QStringLiteral("showAccountInfo"), QStringLiteral("1"));
    if (m_showAccountNumber)
        query.insert(QStringLiteral("showAccountNumber"), QStringLiteral("1"));
    if (m_showMyAddress)
        query.insert(QStringLiteral("showMyAddress"), QStringLiteral("1"));
    return query;
}

QCoro::Task<QVariant> ReceiptViewController::runOnClose()
{
    // Whatever ends the view, the opener hears of it once.
    auto once = m_closedOnce;
    // Flag and callback are shared pointers copied into the coroutine, so both outlive the
    // controller if it is destroyed while the action runs.
    auto onClose = m_onClose;
    // The flag is set before the action is awaited. A second caller arriving during that wait gets
    // an empty result at once instead of starting the action again.
    if (*once)
        co_return QVariant();
    *once = true;
    if (*onClose)
        co_return co_await (*onClose)();
    co_return QVariant();
}

void ReceiptViewController::close() { QCoro::connect(runClose(), this, [] {}); }

QCoro::Task<> ReceiptViewController::runClose()
{
    // The popups close with the opener's result even when the view has
    // gone meanwhile: nothing of the view is read after the wait.
    AccountsPorts services = m_ports;
    const QVariant result = co_await runOnClose();
    // If this ends the view's popup, viewClosed() follows and finds the flag already set.
    services.popups.closePopups(result);
}

void ReceiptViewController::viewClosed()
{
    // The opener's action runs on after the view; nothing follows it here.
    QCoro::connect(runOnClose(), this, [](QVariant) {});
}

void ReceiptViewController::runReceiptAction()
{
    // An empty choice starts nothing.
    const QString action = m_pendingAction;
    if (action == QLatin1String("share"))
        QCoro::connect(shareReceiptFile(), this, [] {});
    else if (action == QLatin1String("download"))
        QCoro::connect(openReceiptFile(), this, [] {});
    else if (action == QLatin1String("print"))
        QCoro::connect(printReceiptFile(), this, [] {});
}

QCoro::Task<std::optional<QString>> ReceiptViewController::downloadReceipt()
{
    // The view goes away while this runs: keep what is needed by value.
    QPointer<ReceiptViewController> self(this);
    AccountsPorts services = m_ports;
    services.popups.showPleaseWait();
    const std::optional<CustomerConfig> config = services.home.customerConfig();
    // For the local report type the reply is read as text and converted from HTML to PDF below;
    // otherwise it is taken as PDF bytes. The response type and the document kind must agree on
    // this.
    const bool local = config && config->reportType == ReportType::local;
    const QVariantMap query = documentQuery(config);
    const QString url = m_downloadUrl;

    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.data = QJsonObject::fromVariantMap(query);
    options.responseType = http::ReplyType::Bytes;
    if (local)
        options.responseType = http::ReplyType::Plain;
    const http::Response response = co_await services.api.request(url, options);

    const DocumentReply document = documentOf(response, local ? DocumentKind::Text : DocumentKind::Pdf);
    std::optional<QString> path;
    if (document.bytes) {
        QByteArray pdf = *document.bytes;
        if (local)
            pdf = htmlToPdf(QString::fromUtf8(*document.bytes));
        // The name comes from the reply's headers and goes through safeReceiptFileName() before
        // the document is stored under it.
        const QString name = safeReceiptFileName(dispositionFileName(response.headers));
        path = saveDocument(services.documents.documentsFolder(), name, pdf);
    }
    QVariant result;
    // The guard is read after the request, during which the view may have gone; the popups then
    // close with an empty result.
    if (self)
        result = co_await self->runOnClose();
    // Comes before the alert below, which would otherwise be among the popups being closed.
    services.popups.closePopups(result);
    if (!path) {
        // Stands for a document that arrived but could not be stored. When none arrived, the
        // message is taken from the failure body instead.
        QString message = services.locale.translate(QStringLiteral("Unknown error"));
        if (!document.bytes)
            message = apiErrorMessage(ApiResponse::fromJson(document.failureBody));
        co_await services.popups.showErrorAlert(message);
    }
    co_return path;
}

QCoro::Task<> ReceiptViewController::openReceiptFile()
{
    // Copied before the wait, because the download closes the popups and the controller may go
    // with them.
    AccountsPorts services = m_ports;
    const std::optional<QString> path = co_await downloadReceipt();
    // downloadReceipt() has already shown the error.
    if (!path)
        co_return;
    const FileOpenResult opened = co_await services.documents.openFile(*path);
    if (opened.outcome == FileOpenResult::NoApplication)
        co_await services.popups.showErrorAlert(
            services.locale.translate(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link")));
    else if (opened.outcome == FileOpenResult::Failed)
        co_await services.popups.showErrorAlert(opened.message);
}

QCoro::Task<> ReceiptViewController::shareReceiptFile()
{
    AccountsPorts services = m_ports;
    const std::optional<QString> path = co_await downloadReceipt();
    if (!path)
        co_return;
    // The suggested name is fixed and does not depend on the name the document was stored under.
    const DocumentActions::Result saved = co_await services.documents.saveAs(*path, QStringLiteral("receipt.pdf"));
    co_await reportAction(services, saved);
}

QCoro::Task<> ReceiptViewController::printReceiptFile()
{
    AccountsPorts services = m_ports;
    const std::optional<QString> path = co_await downloadReceipt();
    if (!path)
        co_return;
    const DocumentActions::Result printed = co_await services.documents.printPdf(*path, QStringLiteral("Document"));
    // Only an unavailable or failed print leads to an alert; a finished one ends here silently.
    co_await reportAction(services, printed);
}

} // namespace zivra::accounts
