#pragma once

#include "amount_rules.h"
#include "currency.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra {

struct Account;

// One side of the transaction as the amount field needs it.
struct ExchangeSide {
    QString currency;
    QString accountNumber; // for the full currency name
    bool gold = false;
    static ExchangeSide of(const Account &account);
};

// A currency in which the amount may be typed: index 0 debit, 1 credit.
struct AmountChoice {
    int index = 0;
    QString code;
    QString label;
    bool operator==(const AmountChoice &) const = default;
};

// A preset amount chip; value 0 means none picked.
struct PresetAmount {
    QString label; // shown instead of the value when set
    double value = 0;
    QString unit;  // a text key
};

struct ExchangeLimits {
    std::optional<CurrencyAmount> minAmount;
    std::optional<CurrencyAmount> maxAmount;
    QList<LimitPeriod> limits;
};

// What the amount and quantity field reads and drives of the app-wide
// exchange controller. The controller derives from it, keeps the values
// current through the setters and implements the conversions; the field
// keeps no state of its own and calls the invokable actions below.
class AmountExchange : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("implemented by the exchange controller")

    Q_PROPERTY(QString amountText READ amountText NOTIFY amountTextChanged FINAL)
    Q_PROPERTY(double amountValue READ amountValue NOTIFY amountValueChanged FINAL)
    Q_PROPERTY(bool amountEnabled READ amountEnabled NOTIFY stateChanged FINAL)
    // [{ index, code, label }]
    Q_PROPERTY(QVariantList choices READ choicesForView NOTIFY stateChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY stateChanged FINAL)
    Q_PROPERTY(int expandedIndex READ expandedIndex NOTIFY expandedIndexChanged FINAL)
    Q_PROPERTY(bool sideIsGold READ sideIsGold NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString fieldHint READ fieldHint NOTIFY stateChanged FINAL)
    // The hint of a field that takes whole grams only.
    Q_PROPERTY(QString wholeUnitsHint READ wholeUnitsHint NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString suffix READ suffix NOTIFY stateChanged FINAL)
    // What the field takes while typing: the typed currency's decimals at most.
    Q_PROPERTY(QRegularExpression typingExpression READ typingExpression NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString wordsText READ wordsText NOTIFY amountValueChanged FINAL)
    // Empty when the line is not shown.
    Q_PROPERTY(QString rateText READ rateText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool approxShown READ approxShown NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString approxValueText READ approxValueText NOTIFY stateChanged FINAL)
    // [{ label, value, selected }] for the selected currency
    Q_PROPERTY(QVariantList presets READ presetsForView NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool limitsExpanded READ limitsExpanded WRITE setLimitsExpanded NOTIFY limitsExpandedChanged FINAL)
    // The limits panel: periods as TransactionLimitsPanel reads them.
    Q_PROPERTY(QVariantList limitPeriods READ limitPeriodsForView NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString minimumText READ minimumText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString maximumText READ maximumText NOTIFY stateChanged FINAL)
    // The last check's message under the field; empty while valid.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)

public:
    explicit AmountExchange(QObject *parent = nullptr);
    ~AmountExchange() override;

    // --- what the controller implements ---
    // Parses the amount text into the amount value and the approximate amount.
    virtual void updateExchangeAmount() = 0;
    // Recomputes the unit rate for the selected side.
    virtual void updateUnitRate() = 0;
    // An amount of the limits' currency seen from the "debit" or "credit" side;
    // nothing while no quote is known.
    virtual std::optional<double> convertedAmount(const QString &sideWord, double amount) const = 0;
    virtual QList<PresetAmount> quickAmountsFor(const QString &currency) const = 0;
    // The form was saved; the controller hands its quote to the form.
    virtual void amountSaved() {}

    // --- state the controller writes ---
    void setAmountText(const QString &text);
    void setAmountValue(double value);
    void setSides(const ExchangeSide &debit, const ExchangeSide &credit);
    void setChoices(const QList<AmountChoice> &choices, int selectedIndex);
    void setAmountEnabled(bool enabled);
    void setShowRate(bool show);
    void setLimits(const std::optional<ExchangeLimits> &limits);
    void setUnitRate(const CurrencyAmount &rate);
    void setApproxAmount(const CurrencyAmount &amount);
    void setSelectedQuickAmount(double value);
    void setLimitsExpanded(bool expanded);
    void setErrorText(const QString &text);

    QString amountText() const { return m_amountText; }
    double amountValue() const { return m_amountValue; }
    bool amountEnabled() const { return m_amountEnabled; }
    const QList<AmountChoice> &choices() const { return m_choices; }
    int selectedIndex() const { return m_selected; }
    std::optional<AmountChoice> selectedChoice() const;
    int expandedIndex() const { return m_expandedIndex; }
    double selectedQuickAmount() const { return m_quickAmount; }
    bool limitsExpanded() const { return m_limitsExpanded; }
    QString errorText() const { return m_errorText; }
    const ExchangeSide &sideAccount() const;
    bool sideIsGold() const { return sideAccount().gold; }

    QString fieldLabel() const;
    QString fieldHint() const;
    QString wholeUnitsHint() const;
    QString suffix() const;
    QRegularExpression typingExpression() const;
    QString wordsText() const;
    QString rateText() const;
    bool approxShown() const;
    QString approxValueText() const;
    QList<PresetAmount> presets() const;
    QString minimumText() const;
    QString maximumText() const;

    // --- the field's actions ---
    Q_INVOKABLE void editAmount(const QString &text);
    // An edit of a field that takes whole grams only: a typed point is
    // refused with a message under the field, never dropped (0.5 must not
    // become 05). False when refused.
    Q_INVOKABLE bool editWholeAmount(const QString &text);
    // The radio of a currency panel: selects it, clears the amount, then as a header tap.
    Q_INVOKABLE void chooseSide(int index);
    Q_INVOKABLE void panelTapped(int index);
    Q_INVOKABLE void pickPreset(int index);
    // The translated message, or empty when the text is valid.
    Q_INVOKABLE QString validate(const QString &text) const;
    // Checks the amount text and shows the message (errorText); true when valid.
    Q_INVOKABLE bool checkAmount();
    Q_INVOKABLE void saveAmount();
    Q_INVOKABLE void toggleLimits();

Q_SIGNALS:
    void amountTextChanged();
    void amountValueChanged();
    void stateChanged();
    void expandedIndexChanged();
    void limitsExpandedChanged();
    void errorTextChanged();
    // The field drops the keyboard focus.
    void dismissKeyboard();

private:
    QVariantList choicesForView() const;
    QVariantList presetsForView() const;
    QVariantList limitPeriodsForView() const;

    QString m_amountText;
    double m_amountValue = 0;
    ExchangeSide m_debit;
    ExchangeSide m_credit;
    QList<AmountChoice> m_choices;
    int m_selected = 0;
    int m_expandedIndex = 0;
    double m_quickAmount = 0;
    bool m_amountEnabled = true;
    bool m_showRate = true;
    std::optional<ExchangeLimits> m_limits;
    bool m_limitsExpanded = false;
    CurrencyAmount m_unitRate;
    CurrencyAmount m_approx;
    QString m_errorText;
};

} // namespace zivra
