// The "Pay" tab of the oil payment page: three steps (operation type, the
// account to pay from, then the company branch with amount and note) and
// "Duplicate" of a past payment. A completed payment broadcasts the
// history's name and asks the page for the "History" tab.
#pragma once

#include "oil_services.h"

#include "amount_exchange.h"
#include "event_bus.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::flow {
class ExchangeController;
}

namespace zivra::bills {

class OilPaymentFormController : public QObject, public RefreshSubscriber
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the oil payment page")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QStringList typeNames READ typeNames NOTIFY catalogueChanged FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY selectionChanged FINAL)
    // The branches as the dropdown lists them: {text, value (the row), accountId}.
    Q_PROPERTY(QVariantList branches READ branches NOTIFY catalogueChanged FINAL)
    Q_PROPERTY(int branchIndex READ branchIndex WRITE setBranchIndex NOTIFY selectionChanged FINAL)
    // The chosen branch's receiving account.
    Q_PROPERTY(QString branchAccount READ branchAccount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString branchError READ branchError NOTIFY selectionChanged FINAL)
    // The eligible accounts as the account tiles show them.
    Q_PROPERTY(QVariantList accountTiles READ accountTiles NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY selectionChanged FINAL)
    // The three steps' subtitles: the chosen type once past it, the chosen
    // account from its step on.
    Q_PROPERTY(QStringList subtitles READ subtitles NOTIFY subtitlesChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    Q_PROPERTY(zivra::AmountExchange *exchange READ exchange CONSTANT FINAL)

public:
    OilPaymentFormController(OilPaymentPorts ports, QObject *parent = nullptr);
    ~OilPaymentFormController() override;

    int status() const { return m_status; }
    int step() const { return m_step; }
    QStringList typeNames() const;
    int typeIndex() const { return m_type; }
    void setTypeIndex(int index);
    QVariantList branches() const;
    QStringList branchNames() const;
    int branchIndex() const { return m_branch; }
    void setBranchIndex(int index);
    QString branchAccount() const;
    QString branchError() const { return m_branchError; }
    QVariantList accountTiles() const;
    int accountIndex() const { return m_account; }
    const QList<Account> &accounts() const { return m_accounts; }
    QStringList subtitles() const;
    QString note() const { return m_note; }
    void setNote(const QString &text);
    AmountExchange *exchange() const;
    flow::ExchangeController &amountStep() const { return *m_exchange; }
    // The order the last "Continue" at the last step handed to the flow.
    const OilPaymentOrder &order() const { return m_order; }

    // Loads the catalogue and the eligible accounts (the page's start).
    QCoro::Task<> load();
    Q_INVOKABLE void start();
    // An account card's tap: it is chosen and the form moves on (never past
    // the last step).
    Q_INVOKABLE void chooseAccount(int index);
    Q_INVOKABLE void previous();
    QCoro::Task<> continueStep();
    Q_INVOKABLE void next();
    // A past payment copied back into the form; false when its type or
    // branch is no longer offered.
    QCoro::Task<bool> duplicate(OilPaymentOrder past);

    // A connection restored reloads a form that has nothing to offer.
    void onRefreshEvent(const RefreshEvent &event) override;

Q_SIGNALS:
    void statusChanged();
    void stepChanged();
    void catalogueChanged();
    void accountsChanged();
    void selectionChanged();
    void subtitlesChanged();
    void noteChanged();
    // The payment went through and its receipt closed: the page shows its
    // "History" tab.
    void paid();

private:
    QCoro::Task<> prepareFor(Account account, std::optional<CurrencyAmount> amount);
    void setStep(int step);
    void setStatus(int status);
    void setBranchError(const QString &text);
    void completed();
    QString tr(const QString &key) const;

    OilPaymentPorts m_ports;
    flow::ExchangeController *m_exchange;
    bool m_subscribed = false;
    bool m_loading = false;
    int m_status;
    int m_step = 0;
    OilPaymentCatalog m_catalogue;
    QList<Account> m_accounts;
    int m_type = -1;
    int m_branch = -1;
    int m_account = -1;
    QString m_branchError;
    QString m_note;
    // A duplicated payment's amount, handed over with the next account chosen.
    std::optional<CurrencyAmount> m_pendingAmount;
    OilPaymentOrder m_order;
};

// "DIESEL" shows as "Diesel".
QString oilTypeTitle(const QString &name);

// The accounts that pay oil companies: active cash accounts with "oilp".
QList<Account> oilPaymentAccounts(const QList<Account> &accounts);

} // namespace zivra::bills
