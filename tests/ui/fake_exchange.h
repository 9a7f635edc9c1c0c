/*
 * Gives tests an exchange controller with a rate they can set, and a record of the hooks the base
 * class calls. A test sets the public fields first and then calls prepare(), which sets the sides,
 * choices and first unit rate from them; a rate changed later shows up only when a hook next runs.
 * The counters and sideWords are not reset, so a test needs a fresh object or an earlier reading
 * to compare with.
 */
#pragma once

#include "amount_exchange.h"

#include <QtCore/QHash>

namespace zivra {

// An exchange controller with a fixed rate between the two sides: one unit
// of the debit currency is `rate` units of the credit currency.
class FakeExchange : public AmountExchange
{
    Q_OBJECT
public:
    using AmountExchange::AmountExchange;

    double rate = 1;
    bool quoted = true;
    QHash<QString, QList<PresetAmount>> quickAmounts;
    int exchangeUpdates = 0;
    int unitRateUpdates = 0;
    int saves = 0;
    QStringList sideWords;

    void prepare(const ExchangeSide &debit, const ExchangeSide &credit, bool bothSides)
    {
        setSides(debit, credit);
        QList<AmountChoice> choices{{0, debit.currency, QStringLiteral("In ") + debit.currency}};
        if (bothSides)
            choices.append({1, credit.currency, QStringLiteral("In ") + credit.currency});
        setChoices(choices, 0);
        setUnitRate(unit(rate, credit.currency));
    }

    void updateExchangeAmount() override
    {
        ++exchangeUpdates;
        bool ok = false;
        const double value = amountText().toDouble(&ok);
        setAmountValue(ok ? value : 0);
        const bool credit = selectedChoice() && selectedChoice()->index == 1;
        // At a rate of 0.004, 2500 typed on the debit side gives 10, and 10 typed on the credit
        // side divides back to 2500.
        setApproxAmount(unit(credit ? amountValue() / rate : amountValue() * rate, otherCurrency()));
    }

    void updateUnitRate() override
    {
        ++unitRateUpdates;
        const bool credit = selectedChoice() && selectedChoice()->index == 1;
        setUnitRate(unit(credit ? 1 / rate : rate, otherCurrency()));
        setApproxAmount(unit(0, otherCurrency()));
    }

    // The limits are in the debit currency.
    std::optional<double> convertedAmount(const QString &sideWord, double amount) const override
    {
        // The hook is const in the base class, but the test needs to see which side word each
        // conversion was asked for.
        const_cast<FakeExchange *>(this)->sideWords.append(sideWord);
        if (!quoted)
            return std::nullopt;
        return sideWord == QLatin1String("credit") ? amount * rate : amount;
    }

    QList<PresetAmount> quickAmountsFor(const QString &currency) const override
    {
        return quickAmounts.value(currency);
    }

    void amountSaved() override { ++saves; }

    static CurrencyAmount unit(double value, const QString &currency)
    {
        CurrencyAmount a;
        a.amount = value;
        a.currency = currency;
        return a;
    }

private:
    QString otherCurrency() const
    {
        const bool credit = selectedChoice() && selectedChoice()->index == 1;
        // With a single choice there is no entry 1, so the first choice's own code is used.
        return choices().value(credit ? 0 : 1, choices().value(0)).code;
    }
};

} // namespace zivra
