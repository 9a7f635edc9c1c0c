#include "invoice_controller.h"

#include "card_detached.h"

#include "amount_in_words.h"
#include "formatting.h"

#include <QPointer>

namespace zivra::cards {

QString latinDigitsOf(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() >= 0)
            out += QChar(u'0' + c.digitValue());
    }
    return out;
}

InvoiceController::InvoiceController(SharingPorts ports, QObject *parent)
    : SharingFormController(ports, SharingAccounts::invoicing, parent)
{
}

QCoro::Task<> InvoiceController::loadMore()
{
    QPointer<InvoiceController> self(this);
    const QList<Purpose> purposes = co_await m_ports.bank.fetchPurposes(QStringLiteral("INTERNALFT"));
    if (!self)
        co_return;
    m_purposes = purposes;
    m_purposeIndex = m_purposes.isEmpty() ? -1 : 0;
    Q_EMIT changed();
}

void InvoiceController::setAmountText(const QString &text)
{
    const QString digits = latinDigitsOf(text);
    if (digits != m_amount) {
        m_amount = digits;
        m_amountError.clear();
    }
    // Also when unchanged: the field drops what was not a digit.
    Q_EMIT changed();
}

QString InvoiceController::amountWords() const
{
    bool whole = false;
    const qint64 value = m_amount.toLongLong(&whole);
    const std::optional<AccountId> account = selectedAccount();
    if (!whole || value < 1 || !account)
        return {};
    const QString currency = m_ports.cards.locale.translate(currencyFullNameKey(account->value.value_or(QString())));
    return amountInWords(currency, double(value), m_ports.cards.locale.languageCode());
}

QString InvoiceController::amountSummary() const
{
    const std::optional<AccountId> account = selectedAccount();
    if (m_amount.isEmpty() || !account)
        return {};
    const QString currency = accountCurrency(*account);
    const CardLocale &locale = m_ports.cards.locale;
    return formatAmountWithCurrency(CurrencyAmount{m_amount.toDouble(), currency.isEmpty() ? QStringLiteral("YER") : currency},
                                    [&locale](const QString &key) { return locale.translate(key); });
}

QStringList InvoiceController::purposeTexts() const
{
    QStringList texts;
    for (const Purpose &purpose : m_purposes)
        texts << m_ports.cards.locale.translate(purpose.description.value_or(purpose.code.value_or(QString())));
    return texts;
}

void InvoiceController::setPurposeIndex(int index)
{
    if (index == m_purposeIndex || index < 0 || index >= m_purposes.size())
        return;
    m_purposeIndex = index;
    Q_EMIT changed();
}

void InvoiceController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT changed();
}

void InvoiceController::onContinue()
{
    if (m_busy || pageState() != PageState::Success)
        return;
    switch (step()) {
    case 1: {
        m_amountError = m_amount.isEmpty() ? QStringLiteral("This field is required") : QString();
        Q_EMIT changed();
        const std::optional<AccountId> account = selectedAccount();
        if (!m_amountError.isEmpty() || !account)
            return;
        const std::optional<QString> purpose =
            m_purposeIndex >= 0 ? m_purposes.at(m_purposeIndex).code : std::optional<QString>();
        runDetached(requestToken(QStringLiteral("switch/invoice"),
                                 invoiceBody(*account, m_amount.toDouble(), m_note.trimmed(), purpose)));
        return;
    }
    case 2:
        share();
        return;
    default:
        setStep(step() + 1);
    }
}

} // namespace zivra::cards
