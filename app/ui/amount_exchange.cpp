/*
 * Keeps the state behind an amount field and derives from it the labels, texts, chips and limit
 * rows a view shows. Setters store a value and emit the signal its dependent properties listen to;
 * derived texts are computed on read, not cached. An edit goes through setAmountText and then the
 * virtual updateExchangeAmount, in that order, because the implementation parses the stored text.
 * Getters that depend on the side ask sideAccount, which maps the selected choice to debit or
 * credit. Validation hands the text, bounds and a converter to validateAmountText and treats an
 * empty message as valid.
 */
#include "amount_exchange.h"

#include "account.h"
#include "account_filters.h"
#include "amount_in_words.h"
#include "digit_formatters.h"
#include "formatting.h"
#include "kit_text.h"

#include <cmath>

namespace zivra {

namespace {
QString kitTr(const QString &key)
{
    return KitText::instance()->tr(key);
}

// Wraps kitTr as a callable for the formatting and validation helpers, which take their translator
// as an argument. The lookup runs when the callable is used, so it follows the language of that
// moment.
Translate kitTranslate()
{
    return [](const QString &key) { return kitTr(key); };
}
} // namespace

ExchangeSide ExchangeSide::of(const Account &account)
{
    ExchangeSide side;
    side.currency = accountCurrencyCode(account);
    // Both the id and its value are optional; if either is absent the number is empty.
    side.accountNumber = account.id && account.id->value ? *account.id->value : QString();
    side.gold = account.isGoldAccount();
    return side;
}

AmountExchange::AmountExchange(QObject *parent)
    : QObject(parent)
{
    // A rate of exactly 1.0 counts as nothing to show: rateText stays empty and approxShown stays
    // false until setUnitRate brings another value.
    m_unitRate.amount = 1.0;
    m_approx.amount = 0.0;
    // Texts follow the language; the view re-reads them.
    connect(KitText::instance(), &KitText::revisionChanged, this, &AmountExchange::stateChanged);
}

AmountExchange::~AmountExchange() = default;

// Stores the text without parsing it. Callers that change the amount follow up with
// updateExchangeAmount, otherwise amountValue and the words still describe the previous text.
void AmountExchange::setAmountText(const QString &text)
{
    if (text == m_amountText)
        return;
    m_amountText = text;
    Q_EMIT amountTextChanged();
}

void AmountExchange::setAmountValue(double value)
{
    // The words are read again on amountValueChanged but are built from m_amountText, so the text
    // has to be stored before the value. NaN is unequal to itself, so setting it notifies again on
    // each call.
    if (value == m_amountValue)
        return;
    m_amountValue = value;
    Q_EMIT amountValueChanged();
}

void AmountExchange::setSides(const ExchangeSide &debit, const ExchangeSide &credit)
{
    m_debit = debit;
    m_credit = credit;
    Q_EMIT stateChanged();
    Q_EMIT amountValueChanged(); // the words' unit follows the side
}

void AmountExchange::setChoices(const QList<AmountChoice> &choices, int selectedIndex)
{
    m_choices = choices;
    // An index outside the list falls back to 0. That also covers an empty list, where
    // selectedChoice finds no entry and returns nothing.
    m_selected = selectedIndex >= 0 && selectedIndex < choices.size() ? selectedIndex : 0;
    Q_EMIT stateChanged();
    // The selection decides which side's currency the words name, so they must be read again
    // though the number is the same.
    Q_EMIT amountValueChanged();
}

void AmountExchange::setAmountEnabled(bool enabled)
{
    m_amountEnabled = enabled;
    Q_EMIT stateChanged();
}

void AmountExchange::setShowRate(bool show)
{
    m_showRate = show;
    Q_EMIT stateChanged();
}

void AmountExchange::setLimits(const std::optional<ExchangeLimits> &limits)
{
    m_limits = limits;
    Q_EMIT stateChanged();
}

void AmountExchange::setUnitRate(const CurrencyAmount &rate)
{
    m_unitRate = rate;
    Q_EMIT stateChanged();
}

void AmountExchange::setApproxAmount(const CurrencyAmount &amount)
{
    m_approx = amount;
    Q_EMIT stateChanged();
}

void AmountExchange::setSelectedQuickAmount(double value)
{
    m_quickAmount = value;
    Q_EMIT stateChanged();
}

void AmountExchange::setLimitsExpanded(bool expanded)
{
    if (expanded == m_limitsExpanded)
        return;
    m_limitsExpanded = expanded;
    Q_EMIT limitsExpandedChanged();
}

std::optional<AmountChoice> AmountExchange::selectedChoice() const
{
    if (m_selected < 0 || m_selected >= m_choices.size())
        return std::nullopt;
    return m_choices.at(m_selected);
}

// The side comes from the choice's own index field, not from its position in the list: a list
// holding one choice with index 1 selects position 0 and still means credit. Without a choice the
// debit side is used. The reference points at a member whose content setSides replaces.
const ExchangeSide &AmountExchange::sideAccount() const
{
    const std::optional<AmountChoice> choice = selectedChoice();
    return choice && choice->index == 1 ? m_credit : m_debit;
}

QString AmountExchange::fieldLabel() const
{
    return kitTr(sideIsGold() ? QStringLiteral("Quantity") : QStringLiteral("Amount"));
}

QString AmountExchange::fieldHint() const
{
    return kitTr(sideIsGold() ? QStringLiteral("Enter your quantity here") : QStringLiteral("Enter your amount"));
}

QString AmountExchange::suffix() const
{
    const QString currency = sideAccount().currency;
    return currency.isEmpty() ? QString() : kitTr(currency);
}

QString AmountExchange::wordsText() const
{
    // Written as a negation so that NaN, which fails every comparison, gives no words, just as
    // zero and negative amounts do.
    if (!(m_amountValue > 0))
        return {};
    const ExchangeSide &side = sideAccount();
    const QString fullName = kitTr(currencyFullNameKey(side.accountNumber));
    // For gold the unit is the translated currency code followed by the full name; other sides use
    // the full name alone.
    const QString unit = side.gold ? kitTr(side.currency) + QLatin1Char(' ') + fullName : fullName;
    // The typed text is passed instead of the double, so the words name the digits as entered and
    // not a rounded binary value.
    return amountInWords(side.currency, unit, m_amountText, KitText::instance()->languageCode());
}

QString AmountExchange::rateText() const
{
    if (!m_showRate || m_debit.currency == m_credit.currency || m_unitRate.amountValue() == 1.0)
        return {};
    return kitTr(QStringLiteral("Ex")) + QStringLiteral(" : ") + m_unitRate.formatted() + QLatin1Char(' ')
        + kitTr(m_unitRate.currency);
}

bool AmountExchange::approxShown() const
{
    // Two different currencies and a rate other than 1.0 are not enough: with fewer than two
    // choices the line appears only for a gold side.
    return m_debit.currency != m_credit.currency && m_unitRate.amountValue() != 1.0
        && (m_choices.size() >= 2 || sideIsGold());
}

QString AmountExchange::approxValueText() const
{
    return trimmedAmountText(m_approx) + QLatin1Char(' ') + kitTr(m_approx.currency);
}

QList<PresetAmount> AmountExchange::presets() const
{
    const std::optional<AmountChoice> choice = selectedChoice();
    return choice ? quickAmountsFor(choice->code) : QList<PresetAmount>();
}

QString AmountExchange::minimumText() const
{
    return m_limits && m_limits->minAmount ? formatAmountWithCurrency(*m_limits->minAmount, kitTranslate()) : QString();
}

QString AmountExchange::maximumText() const
{
    return m_limits && m_limits->maxAmount ? formatAmountWithCurrency(*m_limits->maxAmount, kitTranslate()) : QString();
}

// Built anew on each read because the pattern depends on the selected side's currency. A side
// change reaches the field through stateChanged.
QRegularExpression AmountExchange::typingExpression() const
{
    return QRegularExpression(amountTypingPattern(sideAccount().currency));
}

void AmountExchange::editAmount(const QString &text)
{
    // keptAmountText decides from the stored text and the new one what may stay. Comparing its
    // result with the Latin-digit form of the input tells acceptance from refusal, so typing in
    // other digits is not mistaken for a refusal.
    const QString typed = keptAmountText(m_amountText, text, sideAccount().currency);
    if (typed != latinDigits(text)) {
        // Refused whole (more decimals than the currency carries, a second
        // point, a letter): the field goes back to the kept text.
        Q_EMIT amountTextChanged();
        return;
    }
    setAmountText(typed);
    updateExchangeAmount();
}

bool AmountExchange::editWholeAmount(const QString &text)
{
    const QString typed = latinDigits(text);
    // Both the plain point and U+066B, the Arabic decimal separator, are looked for, so a fraction
    // is caught in either notation. The test comes before the general one because this refusal has
    // its own message.
    if (typed.contains(QLatin1Char('.')) || typed.contains(QChar(0x066B))) {
        setErrorText(kitTr(QStringLiteral("Whole grams only")));
        Q_EMIT amountTextChanged(); // the field goes back to the kept text
        return false;
    }
    // Other unacceptable input is refused without a message; the signal makes the field read the
    // stored text again.
    if (!acceptsAmountTyping(typed, QString(), true)) {
        Q_EMIT amountTextChanged();
        return false;
    }
    editAmount(typed);
    return true;
}

QString AmountExchange::wholeUnitsHint() const
{
    return kitTr(QStringLiteral("Enter the quantity in whole grams"));
}

// The selection changes first, because the recalculations that follow depend on the selected side.
// Choosing the side that is already selected skips stateChanged but still clears the amount and
// runs the tap.
void AmountExchange::chooseSide(int index)
{
    if (index >= 0 && index < m_choices.size() && index != m_selected) {
        m_selected = index;
        Q_EMIT stateChanged();
    }
    setAmountText(QString());
    // The cleared text must not leave the old amount (and its words) behind.
    updateExchangeAmount();
    panelTapped(index);
}

// Tapping the open panel again does not close it: the index stays and the signal is repeated. The
// rate is recomputed on both paths.
void AmountExchange::panelTapped(int index)
{
    if (index == m_expandedIndex) {
        Q_EMIT expandedIndexChanged(); // listeners hear it again
    } else {
        m_expandedIndex = index;
        Q_EMIT expandedIndexChanged();
    }
    updateUnitRate();
    Q_EMIT dismissKeyboard();
}

void AmountExchange::pickPreset(int index)
{
    const QList<PresetAmount> chips = presets();
    if (index < 0 || index >= chips.size())
        return;
    // The chip is copied from one snapshot of presets, so text and highlight come from the same
    // entry even if the signals below lead to a new selection. A value of 2500.0 becomes the text
    // "2500".
    const PresetAmount chip = chips.at(index);
    setAmountText(amountTextOf(chip.value));
    setSelectedQuickAmount(chip.value);
    updateExchangeAmount();
    // The message under the field spoke of the amount the chip replaced.
    if (!m_errorText.isEmpty())
        checkAmount();
}

QString AmountExchange::validate(const QString &text) const
{
    const std::optional<AmountChoice> choice = selectedChoice();
    // Limits that are not set leave bounds empty, which is different from limits whose minimum or
    // maximum is missing.
    std::optional<AmountLimits> bounds;
    if (m_limits)
        bounds = AmountLimits{m_limits->minAmount, m_limits->maxAmount};
    const int side = choice ? choice->index : 0;
    const QString currency = choice ? choice->code : sideAccount().currency;
    // Stays an empty function unless both bounds convert to finite numbers; an empty std::function
    // is how validateAmountText learns that no conversion is available.
    SideConversion convert;
    if (bounds && bounds->minimum && bounds->maximum) {
        // Without a quote for both bounds there is nothing to compare with;
        // the text passes and the server checks it.
        const QString word = side != 0 ? QStringLiteral("credit") : QStringLiteral("debit");
        const std::optional<double> low = convertedAmount(word, bounds->minimum->amountValue());
        const std::optional<double> high = convertedAmount(word, bounds->maximum->amountValue());
        if (low && high && std::isfinite(*low) && std::isfinite(*high))
            convert = [this](const QString &sideWord, double amount) { return *convertedAmount(sideWord, amount); };
    }
    return validateAmountText(text, bounds, currency, side, convert, kitTranslate());
}

// Sets the message even when it is empty, so a passing check also clears the message of an earlier
// failure.
bool AmountExchange::checkAmount()
{
    setErrorText(validate(m_amountText));
    return m_errorText.isEmpty();
}

void AmountExchange::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void AmountExchange::saveAmount()
{
    amountSaved();
}

void AmountExchange::toggleLimits()
{
    setLimitsExpanded(!m_limitsExpanded);
}

QVariantList AmountExchange::choicesForView() const
{
    QVariantList list;
    for (const AmountChoice &choice : m_choices)
        list.append(QVariantMap{{QStringLiteral("index"), choice.index},
                                {QStringLiteral("code"), choice.code},
                                {QStringLiteral("label"), choice.label}});
    return list;
}

QVariantList AmountExchange::presetsForView() const
{
    QVariantList list;
    for (const PresetAmount &chip : presets())
        list.append(QVariantMap{{QStringLiteral("label"), presetChipLabel(chip.label, chip.value, chip.unit, kitTranslate())},
                                {QStringLiteral("value"), chip.value},
                                {QStringLiteral("selected"), m_quickAmount != 0 && chip.value == m_quickAmount}});
    return list;
}

QVariantList AmountExchange::limitPeriodsForView() const
{
    QVariantList list;
    if (!m_limits)
        return list;
    // A missing number becomes an invalid QVariant, which QML sees as undefined, so the panel can
    // tell "no limit" from a limit of 0.
    auto number = [](const std::optional<CurrencyAmount> &a) { return a && a->amount ? QVariant(*a->amount) : QVariant(); };
    auto count = [](const std::optional<double> &c) { return c ? QVariant(*c) : QVariant(); };
    for (const LimitPeriod &period : m_limits->limits)
        list.append(QVariantMap{{QStringLiteral("period"), period.period},
                                {QStringLiteral("maxAmount"), number(period.maxAmount)},
                                {QStringLiteral("maxCount"), count(period.maxCount)},
                                {QStringLiteral("amount"), number(period.amount)},
                                {QStringLiteral("count"), count(period.count)},
                                {QStringLiteral("currency"), period.maxAmount ? period.maxAmount->currency : QString()}});
    return list;
}

} // namespace zivra
