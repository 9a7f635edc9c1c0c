// The amount step of a form that moves money between two accounts: each
// form owns one, prepares it for its two accounts, and takes the checked
// amount from it; the kit's amount field shows and edits its state.
#pragma once

#include "account.h"
#include "amount_exchange.h"
#include "api_response.h"
#include "exchange_rate.h"
#include "transfer_lookups.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace zivra {
class Popups;
}

namespace zivra::flow {

// The bank's lookups an amount step asks; the application's adapter goes
// to the server, tests give a fake.
class ExchangeApi
{
public:
    virtual ~ExchangeApi() = default;
    // The limits of a kind of movement; none when the server gave none.
    virtual QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString> area,
                                                                      std::optional<QString> currency) = 0;
    // Fills the quote in place; the whole reply (its error text when it has no rates).
    virtual QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) = 0;
};

// What a valid amount step hands its form: the amount as the request
// carries it and a copy of the quote for the review. Values: later typing
// changes neither.
struct AmountSnapshot
{
    std::optional<CurrencyAmount> amount;
    std::optional<ExchangeRate> quote;
};

struct ExchangeOptions
{
    std::optional<CurrencyAmount> initialAmount;
    std::optional<QString> limitsArea;
    std::optional<QString> limitsCurrency;
    bool showLoading = true;
    bool showRateLine = true;
    bool editableAmount = true;
    bool debitChoice = true;
    bool creditChoice = true;
    // The buying side of a purchase: the last choice is selected.
    bool selectLastChoice = false;
};

class ExchangeController : public zivra::AmountExchange
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the form whose amount step it is")
public:
    // The api and the popups outlive the controller.
    ExchangeController(ExchangeApi &api, Popups &popups, QObject *parent = nullptr);
    ~ExchangeController() override;

    // The rate of one unit of the selected side's currency, or none (its
    // loading overlay closed and the error shown) when no rate could be had
    // or the options leave no amount choice. A later call supersedes an
    // earlier one still waiting: that one gives none and changes nothing.
    QCoro::Task<std::optional<double>> prepareExchange(Account from, Account to, std::optional<QString> limitsType,
                                                       ExchangeOptions options = {});

    // The form's continue on the amount step: checks the typed amount,
    // shows the message under the field, and gives the amount and quote as
    // values; none (the message shown) when the amount is not valid.
    std::optional<AmountSnapshot> takeAmount();

    // Writes the number as the amount text (empty for none) and recomputes.
    void setAmount(std::optional<double> amount);

    void updateExchangeAmount() override;
    void updateUnitRate() override;
    std::optional<double> convertedAmount(const QString &sideWord, double amount) const override;
    QList<PresetAmount> quickAmountsFor(const QString &currency) const override;

    std::shared_ptr<ExchangeRate> quote() const { return m_quote; }
    const std::optional<TransactionLimits> &limits() const { return m_limits; }
    const CurrencyAmount &unitRate() const { return m_unitRate; }
    const CurrencyAmount &converted() const { return m_converted; }
    const ChoiceItem &quickAmount() const { return m_quickAmount; }
    const Account &fromAccount() const { return m_from; }
    const Account &toAccount() const { return m_to; }

private:
    void publishUnitRate(const CurrencyAmount &rate);
    void publishConverted(const CurrencyAmount &amount);
    QString accountCurrencyOf(const Account &account) const;
    QString translated(const QString &key) const;

    void showError(const QString &message);

    ExchangeApi &m_api;
    Popups &m_popups;
    quint64 m_generation = 0;
    Account m_from;
    Account m_to;
    std::shared_ptr<ExchangeRate> m_quote;
    std::optional<TransactionLimits> m_limits;
    CurrencyAmount m_unitRate;
    CurrencyAmount m_converted;
    ChoiceItem m_quickAmount;
    QString m_quoteError;
};

// The number's plain text as the forms write it: "5000.0", "12.5".
QString decimalText(double value);

} // namespace zivra::flow
