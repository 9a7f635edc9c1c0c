/*
 * Prices the amount step of a transfer between two accounts. prepareExchange resets the form's
 * state, awaits the limits and the rate, then offers the currencies to type in; from then on
 * typing only recomputes from the stored quote, without another request. The quote is the shared
 * state: its amount is rewritten for each question (one unit for the rate, the typed number for
 * the conversion), so whoever sets it last decides what takeAmount hands out. Until
 * prepareExchange has made a quote, the other calls have no conversion to give.
 */
#include "exchange_controller.h"

#include "flow_logging.h"
#include "locale_strings.h"
#include "lookup_requests.h"
#include "ports.h"

#include <QPointer>

#include <cmath>

namespace zivra::flow {

namespace {

CurrencyAmount amountOf(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

// The amount text read as a number; 0 when it is none.
double readAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The same account number with "YER" in place of its currency part.
QString withYerCurrency(const std::optional<QString> &number)
{
    if (!number)
        return QStringLiteral("YER");
    // Characters 10 to 12, counted from 0, are replaced: "0123456789USD456" becomes
    // "0123456789YER456".
    return number->left(10) + QStringLiteral("YER") + number->mid(13);
}

// The limits as the amount field shows and checks them.
std::optional<ExchangeLimits> fieldLimits(const std::optional<TransactionLimits> &limits)
{
    if (!limits)
        return std::nullopt;
    ExchangeLimits field;
    field.minAmount = limits->minAmount;
    field.maxAmount = limits->maxAmount;
    for (const TransactionLimit &limit : limits->limits) {
        LimitPeriod period;
        period.period = limit.period.value_or(QString());
        period.maxAmount = limit.maxAmount;
        if (limit.maxCount)
            period.maxCount = double(*limit.maxCount);
        period.amount = limit.amount;
        if (limit.count)
            period.count = double(*limit.count);
        field.limits.append(period);
    }
    return field;
}

} // namespace

QString decimalText(double value)
{
    // Plain digits at every size: 'g' would write a round million as "1e+06".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // A whole number gets one decimal: 5000 gives "5000" and then "5000.0", while 12.5 stays
    // "12.5". The letter tests keep "inf" and "nan" from getting the suffix.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n'))
        && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

ExchangeController::ExchangeController(ExchangeApi &api, Popups &popups, QObject *parent)
    : AmountExchange(parent)
    , m_api(api)
    , m_popups(popups)
{
    m_unitRate = amountOf(1.0, QStringLiteral("YER"));
    m_converted = amountOf(0.0, QStringLiteral("YER"));
}

ExchangeController::~ExchangeController() = default;

QString ExchangeController::accountCurrencyOf(const Account &account) const
{
    return account.id ? account.id->accountCurrency() : QString();
}

QString ExchangeController::translated(const QString &key) const
{
    return translate(key);
}

void ExchangeController::publishUnitRate(const CurrencyAmount &rate)
{
    m_unitRate = rate;
    setUnitRate(rate);
}

void ExchangeController::publishConverted(const CurrencyAmount &amount)
{
    m_converted = amount;
    setApproxAmount(amount);
}

void ExchangeController::showError(const QString &message)
{
    // Nothing waits for the alert: the step has ended.
    QCoro::connect(m_popups.showErrorAlert(message), this, [](const QVariant &) {});
}

QCoro::Task<std::optional<double>> ExchangeController::prepareExchange(Account from, Account to,
                                                                       std::optional<QString> limitsType,
                                                                       ExchangeOptions options)
{
    // Each call takes the next number, so after a wait an older call sees a different one and
    // leaves: with call 1 waiting, call 2 raises the counter to 2, and 1 != 2. The self test comes
    // first because the controller may be destroyed during a wait, and reading its counter would
    // then touch freed memory.
    const quint64 generation = ++m_generation;
    QPointer<ExchangeController> self(this);
    const auto superseded = [self, generation] { return !self || self->m_generation != generation; };

    // 1. The accounts, the amount text and the callback of the new form.
    setShowRate(options.showRateLine);
    const QString initialText =
        options.initialAmount && options.initialAmount->amount ? decimalText(*options.initialAmount->amount) : QString();
    setAmountText(initialText);
    setErrorText(QString());
    m_from = from;
    m_to = to;
    setSides(ExchangeSide::of(from), ExchangeSide::of(to));
    setAmountValue(readAmount(initialText));
    // Lets the final check pass when no unit rate is asked for, as between two accounts of the
    // same currency.
    m_unitRate.amount = 1.0;
    m_quoteError.clear();

    // 2. The limits of the kind of movement; the amount field checks the
    // typed amount against them before the form moves on.
    m_limits.reset();
    setLimits(std::nullopt);
    if (limitsType) {
        if (options.showLoading)
            m_popups.showPleaseWait();
        std::optional<TransactionLimits> limits =
            co_await m_api.fetchLimits(*limitsType, options.limitsArea, options.limitsCurrency);
        if (superseded())
            co_return std::nullopt;
        m_limits = std::move(limits);
        setLimits(fieldLimits(m_limits));
    }

    // 3. A quote between the two accounts.
    const QString fromCurrency = accountCurrencyOf(from);
    const QString toCurrency = accountCurrencyOf(to);
    const bool fromKnown = from.id.has_value();
    const bool toKnown = to.id.has_value();
    // A new quote per call: a late reply fills the object its own call made and cannot overwrite
    // the quote of a newer call.
    auto quote = std::make_shared<ExchangeRate>();
    quote->amount = amountOf(1.0, options.debitChoice ? fromCurrency : toCurrency);
    if (from.id)
        quote->debitAccountId = *from.id;
    if (to.id)
        quote->creditAccountId = *to.id;
    m_quote = quote;

    if (fromKnown && toKnown && fromCurrency != toCurrency) {
        // 4. Different currencies: the rate of one unit, then the typed amount.
        if (options.showLoading && !m_popups.isPopupOpen())
            m_popups.showPleaseWait();
        const ApiResponse reply = co_await m_api.fetchRate(quote);
        if (superseded())
            co_return std::nullopt;
        m_quoteError = apiErrorMessage(reply);
        // The order matters: the quote still holds one unit here, so its conversion is the unit
        // rate; only then does the typed amount replace it, in the same currency, for the second
        // conversion.
        publishUnitRate(quote->convertedAmount());
        quote->amount = amountOf(amountValue(), quote->amount ? quote->amount->currency : fromCurrency);
        publishConverted(quote->convertedAmount());
    } else if (fromKnown && toKnown && fromCurrency != QLatin1String("YER") && m_limits) {
        // 5. One currency other than YER: a quote against YER expresses the limits.
        if (options.showLoading && !m_popups.isPopupOpen())
            m_popups.showPleaseWait();
        // A copy of the id is changed, so the form's own account keeps its number. The reply is
        // not read and the unit rate stays as it was, so a failed quote here does not end the
        // step.
        AccountId yerDebit = *from.id;
        yerDebit.value = withYerCurrency(from.id->value);
        quote->debitAccountId = yerDebit;
        co_await m_api.fetchRate(quote);
        if (superseded())
            co_return std::nullopt;
    } else if (quote->amount && amountValue() > 0) {
        // 6.
        quote->amount->amount = amountValue();
    }

    // 7. The currencies the amount may be typed in.
    QList<AmountChoice> choices;
    // Index 0 stands for the debit side and 1 for the credit side, which updateUnitRate relies on.
    // With both options on, USD to YER offers two choices, USD to USD only the first.
    if (options.debitChoice)
        choices.append({0, fromCurrency, translated(QStringLiteral("In")) + QLatin1Char(' ') + translated(fromCurrency)});
    if (options.creditChoice && fromCurrency != toCurrency)
        choices.append({1, toCurrency, translated(QStringLiteral("In")) + QLatin1Char(' ') + translated(toCurrency)});
    if (choices.isEmpty()) {
        // Nothing to type the amount in: the form cannot go on.
        setChoices({}, 0);
        if (options.showLoading)
            m_popups.closePopups(QVariant());
        showError(QStringLiteral("Unknown error"));
        co_return std::nullopt;
    }

    // 8. The selected choice.
    int selected = 0;
    if (options.selectLastChoice) {
        selected = int(choices.size()) - 1;
    } else if (options.initialAmount) {
        for (int i = 0; i < choices.size(); ++i) {
            if (choices.at(i).code == options.initialAmount->currency) {
                selected = i;
                break;
            }
        }
    }
    setChoices(choices, selected);
    if (options.initialAmount && !options.initialAmount->currency.isEmpty() && fromKnown && toKnown
        && fromCurrency != toCurrency) {
        // updateUnitRate leaves the quote at amount 0, so updateExchangeAmount must follow to put
        // the typed amount back.
        updateUnitRate();
        updateExchangeAmount();
    }

    // 9.-10. Quick amount and whether the amount may be typed.
    bool editable = options.editableAmount;
    if (editable) {
        m_quickAmount = ChoiceItem{};
        setSelectedQuickAmount(0);
    } else {
        // A fixed amount is the first chip of the selected currency; setAmount also recomputes the
        // conversion, so the quote must be in place by now.
        const auto chips = zivra::quickAmountsFor(choices.at(selected).code);
        if (chips && !chips->isEmpty()) {
            m_quickAmount = chips->first();
            setSelectedQuickAmount(double(m_quickAmount.value));
            setAmount(double(m_quickAmount.value));
        } else {
            // Without a chip there is no amount to fix: the customer types one.
            editable = true;
        }
    }
    setAmountEnabled(editable);

    // 11. The loading overlay goes.
    if (options.showLoading)
        m_popups.closePopups(QVariant());

    // 12. The unit rate, or why there is none.
    if (!m_unitRate.amount) {
        showError(m_quoteError.isEmpty() ? QStringLiteral("Unknown error") : m_quoteError);
        co_return std::nullopt;
    }
    co_return m_unitRate.amount;
}

void ExchangeController::setAmount(std::optional<double> amount)
{
    // The number goes through the text, which updateExchangeAmount reads back, so the text must be
    // written first. None writes an empty text, which counts as 0.
    setAmountText(amount ? decimalText(*amount) : QString());
    updateExchangeAmount();
}

void ExchangeController::updateExchangeAmount()
{
    setAmountValue(readAmount(amountText()));
    if (m_quote && m_quote->amount)
        m_quote->amount->amount = amountValue();
    if (m_quote)
        publishConverted(m_quote->convertedAmount());
}

void ExchangeController::updateUnitRate()
{
    const std::optional<AmountChoice> choice = selectedChoice();
    const Account &side = choice && choice->index != 0 ? m_to : m_from;
    const QString currency = accountCurrencyOf(side);
    if (!m_quote)
        return;
    // One unit yields the rate, then 0 clears the converted amount. The quote stays at 0 in the
    // new currency until updateExchangeAmount writes the typed number again.
    m_quote->amount = amountOf(1.0, currency);
    publishUnitRate(m_quote->convertedAmount());
    m_quote->amount = amountOf(0.0, currency);
    publishConverted(m_quote->convertedAmount());
}

std::optional<double> ExchangeController::convertedAmount(const QString &sideWord, double amount) const
{
    if (!m_quote)
        return std::nullopt;
    // The amount is taken to be in the currency of the limits: the minimum's if there is one, else
    // the maximum's, else an empty currency.
    QString limitsCurrency;
    if (m_limits && m_limits->minAmount)
        limitsCurrency = m_limits->minAmount->currency;
    else if (m_limits && m_limits->maxAmount)
        limitsCurrency = m_limits->maxAmount->currency;
    const CurrencyAmount converted = m_quote->convert(amountOf(amount, limitsCurrency), sideWord);
    return converted.amount;
}

QList<PresetAmount> ExchangeController::quickAmountsFor(const QString &currency) const
{
    QList<PresetAmount> presets;
    // The qualified name is needed: inside the class, the plain one finds this method itself.
    const auto chips = zivra::quickAmountsFor(currency);
    if (!chips)
        return presets;
    for (const ChoiceItem &chip : *chips)
        presets.append(PresetAmount{chip.operand.value_or(QString()), double(chip.value), chip.name});
    return presets;
}

std::optional<AmountSnapshot> ExchangeController::takeAmount()
{
    if (!checkAmount())
        return std::nullopt;
    // Without a quote both members stay empty, but the caller still gets a snapshot, not none.
    AmountSnapshot taken;
    if (m_quote) {
        // The amount as it reaches the receiver, else as it leaves.
        std::optional<CurrencyAmount> amount = m_quote->creditSideAmount();
        if (!amount)
            amount = m_quote->debitSideAmount();
        taken.amount = amount;
        taken.quote = *m_quote;
    }
    return taken;
}

} // namespace zivra::flow
