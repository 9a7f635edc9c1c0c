// The "Withdraw" view's form: an order of whole grams of 21-karat gold to
// be collected at a branch, in two steps ("Standard", "Quantity"), posted
// to "switch/gold"; "Duplicate" refills it from an earlier order.
#pragma once

#include "gold_services.h"

#include "gold_records.h"
#include "page_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::gold {

class GoldWithdrawalController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the withdrawal page")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    // The branches as the dropdown's rows ({text, value}).
    Q_PROPERTY(QVariantList branches READ branches NOTIFY branchesChanged FINAL)
    Q_PROPERTY(QString selectedBranch READ selectedBranch WRITE setSelectedBranch NOTIFY branchesChanged FINAL)
    Q_PROPERTY(QString standardSubtitle READ standardSubtitle NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY quantityChanged FINAL)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY quantityChanged FINAL)
    // The quantity spelt out; empty below 1.
    Q_PROPERTY(QString quantityWords READ quantityWords NOTIFY quantityChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)

public:
    using Done = std::function<void()>;
    // onDone after the success dialog of an order closes.
    GoldWithdrawalController(GoldPorts ports, QString routeAccount, Done onDone, QObject *parent = nullptr);
    ~GoldWithdrawalController() override;

    int status() const { return m_status; }
    int step() const { return m_step; }
    QVariantList branches() const;
    QString selectedBranch() const { return m_selectedBranch; }
    void setSelectedBranch(const QString &branch);
    QString standardSubtitle() const;
    QString quantityText() const { return m_quantityText; }
    void setQuantityText(const QString &text);
    QString quantityError() const { return m_quantityError; }
    QString quantityWords() const;
    QString note() const { return m_request.remarks.value_or(QString()); }
    void setNote(const QString &note);
    const GoldWithdrawalRequest &request() const { return m_request; }
    const AccountId &selectedAccount() const { return m_selectedAccount; }

    // "Try again": only while no account is held.
    Q_INVOKABLE void retry();
    // "Continue".
    Q_INVOKABLE void submit();
    // "Duplicate" of an order of the History view.
    void duplicate(const GoldWithdrawalRequest &order);

    QCoro::Task<> loadWithdrawalForm();
    QCoro::Task<> submitGoldWithdrawal();

Q_SIGNALS:
    void statusChanged();
    void stepChanged();
    void branchesChanged();
    void quantityChanged();
    void noteChanged();

private:
    void setStatus(PageState::Value status);
    QString tr(const QString &key) const { return m_ports.text.translate(key); }

    GoldPorts m_ports;
    QString m_routeAccount;
    Done m_onDone;
    GoldWithdrawalRequest m_request;
    QList<AccountId> m_accounts;
    AccountId m_selectedAccount;
    QString m_selectedBranch;
    QString m_quantityText;
    QString m_quantityError;
    int m_step = 1;
    PageState::Value m_status = PageState::Loading;
    bool m_sending = false;
};

} // namespace zivra::gold
