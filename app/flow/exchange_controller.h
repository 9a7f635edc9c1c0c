// The application's one currency-conversion service: the amount step of
// every form that moves money between two accounts prepares it, and the
// kit's amount field shows and edits its state.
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

namespace state {
class Router;
}

namespace zivra::flow {

// What the controller reaches outside itself; tests give fakes.
struct ExchangeServices
{
    std::function<QCoro::Task<std::optional<TransactionLimits>>(QString type, std::optional<QString> area,
                                                                std::optional<QString> currency)>
        fetchLimits;
    // Fills the quote in place; the whole reply (its error text when it has no rates).
    std::function<QCoro::Task<ApiResponse>(std::shared_ptr<ExchangeRate> quote)> fetchRate;
    std::function<void()> showLoading;
    std::function<void()> closePopups;
    std::function<bool()> popupOpen;
    std::function<void(QString message)> showError;
    // The current route's "process" parameter ("buy" selects the last choice).
    std::function<QString()> routeProcess;

    // The lookups of the bank's server, the popup service and the router.
    static ExchangeServices real(state::Router *router);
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
};

class ExchangeController : public zivra::AmountExchange
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application, registered at start-up")
public:
    using QuoteCallback = std::function<void(std::shared_ptr<ExchangeRate> quote)>;

    explicit ExchangeController(ExchangeServices services, QObject *parent = nullptr);
    ~ExchangeController() override;

    // The rate of one unit of the selected side's currency, or none (its
    // loading overlay closed and the error shown) when no rate could be had
    // or the options leave no amount choice. A later call supersedes an
    // earlier one still waiting: that one gives none and changes nothing.
    QCoro::Task<std::optional<double>> prepareExchange(QuoteCallback onChange, Account from, Account to,
                                                       std::optional<QString> limitsType, ExchangeOptions options = {});

    // Writes the number as the amount text (empty for none) and recomputes.
    void setAmount(std::optional<double> amount);

    void updateExchangeAmount() override;
    void updateUnitRate() override;
    std::optional<double> convertedAmount(const QString &sideWord, double amount) const override;
    QList<PresetAmount> quickAmountsFor(const QString &currency) const override;
    void amountSaved() override;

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

    ExchangeServices m_services;
    quint64 m_generation = 0;
    QuoteCallback m_onChange;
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
