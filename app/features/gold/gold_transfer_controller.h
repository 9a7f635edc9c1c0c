// "/app/transfer/gold/:process/:from/:to": buying gold from a money
// account, selling it into one, or transferring it to another customer's
// gold account (found in a first step); the quantity step hands the trade
// to the transaction flow.
#pragma once

#include "gold_list_model.h"
#include "gold_services.h"

#include "base_controller.h"
#include "exchange_controller.h"
#include "page_state.h"
#include "payment_responses.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gold {

class GoldTransferController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(bool isInternal READ isInternal CONSTANT FINAL)
    // 0 the receiving account (transfers only), 1 the quantity.
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString accountNumber READ accountNumber WRITE setAccountNumber NOTIFY accountNumberChanged FINAL)
    Q_PROPERTY(QString accountNumberError READ accountNumberError NOTIFY accountNumberChanged FINAL)
    // The found receiver: his name and "number - currency".
    Q_PROPERTY(QString receiverName READ receiverName NOTIFY receiverChanged FINAL)
    Q_PROPERTY(QString receiverLine READ receiverLine NOTIFY receiverChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    Q_PROPERTY(zivra::AmountExchange *exchange READ exchange CONSTANT FINAL)
    // The rate card, hidden while the unit rate is 1.
    Q_PROPERTY(bool rateVisible READ rateVisible NOTIFY rateChanged FINAL)
    Q_PROPERTY(QString rateTitle READ rateTitle NOTIFY rateChanged FINAL)
    Q_PROPERTY(QString rateText READ rateText NOTIFY rateChanged FINAL)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY rateChanged FINAL)
    // The closing prices of a buy or a sale (title, dates, directions, values).
    Q_PROPERTY(zivra::gold::GoldListModel *closingPrices READ closingPrices CONSTANT FINAL)
    Q_PROPERTY(bool closingExpanded READ closingExpanded WRITE setClosingExpanded NOTIFY closingExpandedChanged FINAL)

public:
    GoldTransferController(GoldPorts ports, QString process, QString from, QString to, QObject *parent = nullptr);
    ~GoldTransferController() override;

    void onStart() override;

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    QString title() const;
    bool isInternal() const { return m_process == QLatin1String("internal"); }
    int step() const { return m_step; }
    QString accountNumber() const { return m_accountNumber; }
    void setAccountNumber(const QString &number);
    QString accountNumberError() const { return m_accountNumberError; }
    QString receiverName() const;
    QString receiverLine() const;
    QString note() const { return m_note.value_or(QString()); }
    void setNote(const QString &note);
    zivra::AmountExchange *exchange() const { return m_exchange; }
    bool rateVisible() const { return m_rate && *m_rate != 1.0; }
    QString rateTitle() const;
    QString rateText() const;
    QString balanceText() const;
    GoldListModel *closingPrices() const { return m_closing; }
    bool closingExpanded() const { return m_closingExpanded; }
    void setClosingExpanded(bool expanded);
    QString serviceCode() const { return m_serviceCode; }
    const Account &fromAccount() const { return m_from; }
    const Account &toAccount() const { return m_to; }

    // "Try again" of the loading view: only while nothing could be chosen.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void continueTransfer();
    Q_INVOKABLE void previous();

    QCoro::Task<> prepareGoldTransfer();
    QCoro::Task<> continueStep();
    // The trade the quantity step sends, from the current state.
    ExchangeTransfer buildTransfer(const std::optional<CurrencyAmount> &amount) const;

Q_SIGNALS:
    void statusChanged();
    void stepChanged();
    void accountNumberChanged();
    void receiverChanged();
    void noteChanged();
    void rateChanged();
    void closingExpandedChanged();

protected:
    void reload() override;

private:
    void setStatus(PageState::Value status, const QString &error = {});
    void setStep(int step);
    QString tr(const QString &key) const { return m_ports.text.translate(key); }
    QCoro::Task<bool> quote();
    QCoro::Task<> loadClosingPrices();
    const Account &goldSide() const;
    const Account &moneySide() const;

    GoldPorts m_ports;
    QString m_process;
    QString m_fromNumber;
    QString m_toNumber;
    QString m_serviceCode = QStringLiteral("PC_F_SELF_GOLD");
    flow::ExchangeController *m_exchange;
    GoldListModel *m_closing;
    PageState::Value m_status = PageState::Loading;
    QString m_errorText;
    int m_step = 0;
    QList<Account> m_debitCandidates;
    Account m_from;
    Account m_to;
    std::optional<Account> m_fee;
    std::optional<double> m_rate;
    std::optional<ApiResponse> m_lookup;
    QString m_accountNumber;
    QString m_accountNumberError;
    std::optional<QString> m_note;
    bool m_closingExpanded = false;
    bool m_busy = false;
};

} // namespace zivra::gold
