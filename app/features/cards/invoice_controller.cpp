/*
 * Gathers an invoice's amount, purpose and note on top of the shared form's account choice and
 * steps, and requests a token for it. The setters store an entry and emit changed, so that the
 * page rereads the words, summary and error. onContinue acts by step: step 1 checks the amount and
 * sends the request, step 2 shares, and other steps move one on. The purposes arrive later through
 * loadMore, so the code also works with an empty list.
 */
#include "invoice_controller.h"

#include "card_detached.h"

#include "formatting.h"

#include <QPointer>

namespace zivra::cards {

InvoiceController::InvoiceController(SharingPorts ports, QObject *parent)
    : SharingFormController(ports, SharingAccounts::invoicing, parent)
{
}

QCoro::Task<> InvoiceController::loadMore()
{
    // The page may be destroyed while the fetch is suspended; after it, members are touched only
    // if the page still lives.
    QPointer<InvoiceController> self(this);
    const QList<Purpose> purposes = co_await m_ports.bank.fetchPurposes(QStringLiteral("INTERNALFT"));
    if (!self)
        co_return;
    m_purposes = purposes;
    // The first purpose is preselected; -1 means there is none, and onContinue then passes no
    // purpose code.
    m_purposeIndex = m_purposes.isEmpty() ? -1 : 0;
    Q_EMIT changed();
}

void InvoiceController::setAmountText(const QString &text)
{
    m_amount.setText(text);
    // Also when unchanged: the field drops what was not a digit.
    Q_EMIT changed();
}

QString InvoiceController::amountWords() const
{
    return m_amount.words(selectedAccount(), m_ports.cards.locale);
}

QString InvoiceController::amountSummary() const
{
    const std::optional<AccountId> account = selectedAccount();
    if (m_amount.text().isEmpty() || !account)
        return {};
    const QString currency = accountCurrency(*account);
    const CardLocale &locale = m_ports.cards.locale;
    return formatAmountWithCurrency(CurrencyAmount{m_amount.text().toDouble(), currency.isEmpty() ? QStringLiteral("YER") : currency},
                                    [&locale](const QString &key) { return locale.translate(key); });
}

QStringList InvoiceController::purposeTexts() const
{
    QStringList texts;
    // One text per purpose in list order, so a text's position is its purposeIndex. The
    // description comes first, then the code, then an empty text.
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
        m_amount.setError(m_amount.text().isEmpty() ? QStringLiteral("This field is required") : QString());
        Q_EMIT changed();
        const std::optional<AccountId> account = selectedAccount();
        if (!m_amount.error().isEmpty() || !account)
            return;
        // The index test keeps at() off an empty list; a purpose without a code also gives none.
        const std::optional<QString> purpose =
            m_purposeIndex >= 0 ? m_purposes.at(m_purposeIndex).code : std::optional<QString>();
        runDetached(requestToken(QStringLiteral("switch/invoice"),
                                 invoiceBody(*account, m_amount.text().toDouble(), m_note.trimmed(), purpose)));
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
