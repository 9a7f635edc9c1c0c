// The receipt of one finished transaction, shown as a popup: what it shows,
// the "Receipt Settings" choices and the three actions on the server's
// receipt document (download and open, save a copy, print).
#pragma once

#include "accounts_services.h"
#include "receipt.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// What the opener runs when the receipt goes away; its result is passed on
// to whoever waits for the popups.
using ReceiptOnClose = std::function<QCoro::Task<QVariant>()>;

// Amount plus fee, a missing one counting as 0, in the amount's currency;
// without an amount the fee alone, without either none.
std::optional<CurrencyAmount> receiptTotal(const Receipt &receipt);

class ReceiptViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through the receipt door")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString remarks READ remarks CONSTANT FINAL)
    Q_PROPERTY(QString dateText READ dateText CONSTANT FINAL)
    Q_PROPERTY(QString receiptId READ receiptId CONSTANT FINAL)
    Q_PROPERTY(QString referenceText READ referenceText CONSTANT FINAL)
    Q_PROPERTY(QString beneficiary READ beneficiary CONSTANT FINAL)
    Q_PROPERTY(QString fromLabel READ fromLabel CONSTANT FINAL)
    Q_PROPERTY(QString fromNumber READ fromNumber CONSTANT FINAL)
    Q_PROPERTY(QString amountText READ amountText CONSTANT FINAL)
    Q_PROPERTY(QString feeText READ feeText CONSTANT FINAL)
    Q_PROPERTY(QString payoutText READ payoutText CONSTANT FINAL)
    Q_PROPERTY(QString totalText READ totalText CONSTANT FINAL)
    Q_PROPERTY(QString footerLabel READ footerLabel CONSTANT FINAL)
    Q_PROPERTY(QString footerNumber READ footerNumber CONSTANT FINAL)
    Q_PROPERTY(QString footerQr READ footerQr CONSTANT FINAL)
    Q_PROPERTY(bool actionsEnabled READ actionsEnabled CONSTANT FINAL)
    Q_PROPERTY(bool showAccountInfo READ showAccountInfo WRITE setShowAccountInfo NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool showAccountNumber READ showAccountNumber WRITE setShowAccountNumber NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool showMyAddress READ showMyAddress WRITE setShowMyAddress NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString pendingAction READ pendingAction WRITE setPendingAction NOTIFY pendingActionChanged FINAL)
public:
    // No download URL: the receipt shows without its document actions.
    ReceiptViewController(AccountsPorts ports, Receipt receipt, QString downloadUrl, QVariantMap query,
                          ReceiptOnClose onClose, QObject *parent = nullptr);

    QString title() const;
    QString remarks() const { return m_receipt.remarks.value_or(QString()); }
    QString dateText() const;
    QString receiptId() const { return m_receipt.id.value_or(QString()); }
    QString referenceText() const;
    QString beneficiary() const { return m_receipt.beneficiary.value_or(QString()); }
    QString fromLabel() const;
    QString fromNumber() const;
    QString amountText() const;
    QString feeText() const;
    // What the receiver gets, where the receipt names it; "" otherwise.
    QString payoutText() const;
    QString totalText() const;
    QString footerLabel() const;
    QString footerNumber() const;
    // The footer number as a blue QR picture (a data URL); "" without a number.
    QString footerQr() const;
    bool actionsEnabled() const { return !m_downloadUrl.isEmpty(); }

    bool showAccountInfo() const { return m_showAccountInfo; }
    void setShowAccountInfo(bool on);
    bool showAccountNumber() const { return m_showAccountNumber; }
    void setShowAccountNumber(bool on);
    bool showMyAddress() const { return m_showMyAddress; }
    void setShowMyAddress(bool on);
    QString pendingAction() const { return m_pendingAction; }
    void setPendingAction(const QString &action);

    // The query of the document request: the opener's plus "reportType"
    // and the chosen settings.
    QVariantMap documentQuery(const std::optional<CustomerConfig> &config) const;

    Q_INVOKABLE void close();
    Q_INVOKABLE void runReceiptAction();

    // Downloads the document into the documents folder; the path, or none
    // (its error already shown). The view is gone afterwards.
    QCoro::Task<std::optional<QString>> downloadReceipt();
    QCoro::Task<> openReceiptFile();
    QCoro::Task<> shareReceiptFile();
    QCoro::Task<> printReceiptFile();

    // The popup holding the view went away: the opener's action runs once.
    void viewClosed();

Q_SIGNALS:
    void settingsChanged();
    void pendingActionChanged();

private:
    QCoro::Task<QVariant> runOnClose();
    QCoro::Task<> runClose();
    QString formatted(const std::optional<CurrencyAmount> &amount) const;

    AccountsPorts m_ports;
    Receipt m_receipt;
    QString m_downloadUrl;
    QVariantMap m_query;
    std::shared_ptr<ReceiptOnClose> m_onClose;
    std::shared_ptr<bool> m_closedOnce = std::make_shared<bool>(false);
    bool m_showAccountInfo = false;
    bool m_showAccountNumber = false;
    bool m_showMyAddress = false;
    QString m_pendingAction;
};

} // namespace zivra::accounts
