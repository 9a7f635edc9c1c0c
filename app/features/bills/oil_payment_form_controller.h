// The "Pay" tab of the oil payment page: three steps (operation type, the
// account to pay from, then the company branch with amount and note) and
// "Duplicate" of a past payment. A completed payment broadcasts the
// history's name and asks the page for the "History" tab.
#pragma once

#include "oil_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class OilPaymentFormController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the oil payment page")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QStringList typeNames READ typeNames NOTIFY catalogueChanged FINAL)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QStringList branchNames READ branchNames NOTIFY catalogueChanged FINAL)
    Q_PROPERTY(int branchIndex READ branchIndex WRITE setBranchIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)

public:
    // `language` names the branches ("en" or "ar").
    OilPaymentFormController(OilPaymentPorts ports, QString language, QObject *parent = nullptr);

    int status() const { return m_status; }
    int step() const { return m_step; }
    QStringList typeNames() const;
    int typeIndex() const { return m_type; }
    void setTypeIndex(int index);
    QStringList branchNames() const;
    int branchIndex() const { return m_branch; }
    void setBranchIndex(int index);
    int accountIndex() const { return m_account; }
    const QList<Account> &accounts() const { return m_accounts; }
    QString note() const { return m_note; }
    void setNote(const QString &text);
    // The order the last "Continue" at the last step handed to the flow.
    const OilPaymentOrder &order() const { return m_order; }

    QCoro::Task<> load();
    // An account card's tap: it is chosen and the form moves on (never past
    // the last step).
    Q_INVOKABLE void chooseAccount(int index);
    Q_INVOKABLE void previous();
    QCoro::Task<> continueStep();
    Q_INVOKABLE void next();
    // A past payment copied back into the form; false when its type or
    // branch is no longer offered.
    QCoro::Task<bool> duplicate(OilPaymentOrder past);

Q_SIGNALS:
    void statusChanged();
    void stepChanged();
    void catalogueChanged();
    void selectionChanged();
    void noteChanged();
    // The payment went through: the page shows its "History" tab.
    void paid();

private:
    void setStep(int step);
    void setStatus(int status);
    void reset();

    OilPaymentPorts m_ports;
    QString m_language;
    int m_status;
    int m_step = 0;
    OilPaymentCatalog m_catalogue;
    QList<Account> m_accounts;
    int m_type = -1;
    int m_branch = -1;
    int m_account = -1;
    QString m_note;
    // A duplicated payment's amount, handed over with the next account chosen.
    std::optional<CurrencyAmount> m_pendingAmount;
    OilPaymentOrder m_order;
};

// "DIESEL" shows as "Diesel".
QString oilTypeTitle(const QString &name);

} // namespace zivra::bills
