// One gold account with its trading context: the linked money account, the
// quotes, charts, latest transactions, bars, news and wallets of the gold
// home, and its loading flags. Every gold view reads it; the controller
// that made it owns it, and a reload makes a new one.
#pragma once

#include "gold_bars.h"
#include "gold_services.h"

#include "account.h"
#include "exchange_rate.h"
#include "gold_charts.h"
#include "gold_config.h"
#include "option_item.h"
#include "transaction_item.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gold {

class GoldAccountState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gold controllers")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(bool isChartLoading READ isChartLoading NOTIFY isChartLoadingChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    Q_PROPERTY(QString linkedAccountValue READ linkedAccountValue NOTIFY linkedAccountChanged FINAL)

public:
    // With candidates (an empty list too) the linked account is restored at
    // once, without waiting.
    GoldAccountState(GoldStatePorts ports, Account account,
                     std::optional<QList<AccountId>> linkedCandidates = std::nullopt,
                     std::optional<QList<OptionItem>> typeServices = std::nullopt, Translate translate = {},
                     QObject *parent = nullptr);
    ~GoldAccountState() override;

    // A new state of the same account, candidates and services; its linked
    // account is restored again from storage.
    GoldAccountState *copy(QObject *parent = nullptr) const;

    const Account &account() const { return m_account; }
    std::optional<AccountId> goldAccountId() const { return m_account.id; }
    QString goldAccountValue() const;
    QString goldCurrency() const;
    const std::optional<QList<AccountId>> &linkedCandidates() const { return m_linkedCandidates; }
    const AccountId &linkedAccount() const { return m_linkedAccount; }
    QString linkedAccountValue() const { return m_linkedAccount.value.value_or(QString()); }
    const std::optional<QList<OptionItem>> &typeServices() const { return m_typeServices; }
    const std::optional<GoldChartData> &charts() const { return m_charts; }
    const std::optional<QList<TransactionItem>> &items() const { return m_items; }
    const std::optional<ExchangeRate> &buyQuote() const { return m_buyQuote; }
    const std::optional<ExchangeRate> &sellQuote() const { return m_sellQuote; }
    const QList<GoldBar> &bars() const { return m_bars; }
    const std::optional<QList<OptionItem>> &news() const { return m_news; }
    const QList<VirtualWallet> &wallets() const { return m_wallets; }
    std::optional<GoldChartPeriod> period() const { return m_period; }
    bool isLoading() const { return m_isLoading; }
    bool isChartLoading() const { return m_isChartLoading; }
    // The last home load's failure text; empty after a success.
    QString errorText() const { return m_errorText; }

    void setChartFilter(std::optional<GoldChartPeriod> period) { m_period = period; }

    // The stored choice when it is still a candidate, else the first
    // candidate; nothing once a linked account is set.
    QCoro::Task<> restoreLinkedAccount();
    // Stores the choice under the gold account's key, then reloads the home
    // data.
    QCoro::Task<> chooseLinkedAccount(AccountId chosen);
    // POSTs "switch/gold/home" and applies the reply when it is the answer
    // to the latest request (an older one is dropped): quotes, items and
    // charts, and the loaded payload as its result. A refusal keeps what is
    // held, clears both flags and sets the error text. The bars are built at
    // once from the balance.
    QCoro::Task<std::optional<GoldDashboard>> loadGoldHome(bool firstLoad);
    // POSTs "switch/gold/charts": quotes and charts (items, news and
    // wallets stay). Only the reply to the latest charts or price request
    // is applied; a refusal keeps what is held, clears both flags and sets
    // the error text.
    QCoro::Task<> refreshGoldCharts();
    // POSTs "switch/gold/chart" for the period and replaces the held
    // charts' prices (nothing is sent while no charts are held). The same
    // latest-request and refusal rules as refreshGoldCharts.
    QCoro::Task<> reloadPriceChart();
    // The customer's home for a linked account the platform gives (a
    // non-customer's placeholder), when none is chosen.
    void usePlaceholderLinkedAccount(const AccountId &id);

Q_SIGNALS:
    void isLoadingChanged();
    void isChartLoadingChanged();
    void errorTextChanged();
    void linkedAccountChanged();
    // Quotes, items, charts or bars changed.
    void dataChanged();

private:
    void setLoading(bool loading, bool chartLoading);
    void setErrorText(const QString &text);
    void setLinkedAccount(const AccountId &id);
    void applyQuotes(GoldDashboard &loaded);
    bool refused(const QJsonObject &reply);

    GoldStatePorts m_ports;
    Account m_account;
    std::optional<QList<AccountId>> m_linkedCandidates;
    AccountId m_linkedAccount;
    std::optional<QList<OptionItem>> m_typeServices;
    Translate m_translate;
    std::optional<GoldChartData> m_charts;
    std::optional<QList<TransactionItem>> m_items;
    std::optional<ExchangeRate> m_buyQuote;
    std::optional<ExchangeRate> m_sellQuote;
    QList<GoldBar> m_bars;
    std::optional<QList<OptionItem>> m_news;
    QList<VirtualWallet> m_wallets;
    std::optional<GoldChartPeriod> m_period;
    bool m_isLoading = false;
    bool m_isChartLoading = true;
    QString m_errorText;
    quint64 m_homeRequest = 0;
    quint64 m_chartRequest = 0;
};

// The state of the account numbered `selected`, else the first one; null
// when there is none.
GoldAccountState *pickGoldState(const QList<GoldAccountState *> &states, const QString &selected);

} // namespace zivra::gold
