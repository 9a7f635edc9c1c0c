/*
 * Keeps two lists of payees, the full one and the part that matches the query, and serves the
 * shown part as rows. Indexes passed in and out are positions in the shown list, while the current
 * choice is held as a payee value and its index is looked up on demand. A new query refilters and
 * moves the choice to the first match. A removal waits for the server, then drops the payee from
 * both lists and moves the choice if it was the one removed.
 */
#include "favourite_payee_sheet_controller.h"

#include "html_entities.h"

#include <QPointer>

namespace zivra::transfers {

namespace {

// Compares what the user sees in a row and leaves the id out, so two entries with the same name
// and number count as one row when a payee is removed.
bool samePayeeRow(const Payee &a, const Payee &b)
{
    return a.accountName == b.accountName && a.accountNumber == b.accountNumber;
}

// Stricter than samePayeeRow: the id must match too, so of two look-alike rows only the chosen one
// is marked. Gives -1 without a choice or when the query hides it.
int indexIn(const QList<Payee> &list, const std::optional<Payee> &payee)
{
    if (!payee)
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (samePayeeRow(list.at(i), *payee) && list.at(i).id == payee->id)
            return i;
    }
    return -1;
}

} // namespace

// The shown list is copied from m_all because the argument has already been moved from; this needs
// m_all to be declared before m_shown.
FavouritePayeeSheetController::FavouritePayeeSheetController(QList<Payee> payees, bool bankChips,
                                                             TransferPayees &payeesPort, const TransferLocale &locale,
                                                             QObject *parent)
    : QObject(parent)
    , m_all(std::move(payees))
    , m_shown(m_all)
    , m_bankChips(bankChips)
    , m_payeesPort(payeesPort)
    , m_locale(locale)
{
    if (!m_all.isEmpty())
        m_current = m_all.first();
}

FavouritePayeeSheetController::~FavouritePayeeSheetController() = default;

QList<Payee> FavouritePayeeSheetController::payeesOf(const QList<PayeeGroup> &groups, const std::optional<QString> &bankCode)
{
    QList<Payee> payees;
    for (const PayeeGroup &group : groups) {
        // Iterates by copy, since the group id may be filled in below without touching the
        // caller's groups.
        for (Payee payee : group.listPayees.value_or(QList<Payee>())) {
            if (bankCode && payee.bankCode.value_or(QString()) != *bankCode)
                continue;
            // Deleting a payee names its group.
            if (!payee.groupId)
                payee.groupId = group.groupId;
            payees.append(payee);
        }
    }
    return payees;
}

QVariantList FavouritePayeeSheetController::rows() const
{
    QVariantList rows;
    for (const Payee &payee : m_shown) {
        const QString code = payee.bankCode.value_or(QString());
        const bool network = payee.payeeType.value_or(QString()) == QLatin1String("DOMESTIC")
            || payee.payeeType.value_or(QString()) == QLatin1String("INDIADOMESTIC");
        QString chip;
        if (m_bankChips || network) {
            // Only the part before the first dash names the bank, so a code like "X-1" is looked
            // up as "X". A payee without a code gets an empty chip.
            const QString bank = code.section(QLatin1Char('-'), 0, 0);
            chip = bank.isEmpty() ? QString() : m_locale.translate(bank);
        }
        AccountId id;
        id.value = payee.accountNumber;
        rows.append(QVariantMap{{QStringLiteral("title"), decodeHtmlEntities(payee.accountName.value_or(QString()))},
                                {QStringLiteral("chip"), chip},
                                {QStringLiteral("showChip"), m_bankChips || network},
                                {QStringLiteral("subtitle"), id.displayText()}});
    }
    return rows;
}

int FavouritePayeeSheetController::currentIndex() const
{
    return indexIn(m_shown, m_current);
}

void FavouritePayeeSheetController::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    applyQuery();
    // With no match the choice falls back to the first of the full list: currentIndex() is then -1
    // while chosen() still returns a payee.
    if (!m_shown.isEmpty())
        m_current = m_shown.first();
    else if (!m_all.isEmpty())
        m_current = m_all.first();
    Q_EMIT rowsChanged();
}

void FavouritePayeeSheetController::applyQuery()
{
    if (m_query.isEmpty()) {
        m_shown = m_all;
        return;
    }
    m_shown.clear();
    for (const Payee &payee : std::as_const(m_all)) {
        if (payee.accountName.value_or(QString()).contains(m_query, Qt::CaseInsensitive))
            m_shown.append(payee);
    }
}

void FavouritePayeeSheetController::choose(int shownIndex)
{
    if (shownIndex < 0 || shownIndex >= m_shown.size())
        return;
    m_current = m_shown.at(shownIndex);
    Q_EMIT rowsChanged();
}

void FavouritePayeeSheetController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void FavouritePayeeSheetController::remove(int shownIndex)
{
    QCoro::connect(removePayee(shownIndex), this, [] {});
}

QCoro::Task<> FavouritePayeeSheetController::removePayee(int shownIndex)
{
    QPointer<FavouritePayeeSheetController> self(this);
    if (m_busy || shownIndex < 0 || shownIndex >= m_shown.size())
        co_return;
    // Copied before the wait, because a query typed meanwhile can rebuild m_shown and make the
    // index point at another row.
    const Payee payee = m_shown.at(shownIndex);
    setBusy(true);
    m_errorText.clear();
    Q_EMIT errorTextChanged();
    const ApiResponse reply = co_await m_payeesPort.deletePayee(payee);
    // The sheet can be closed while the server answers; no member may be touched after that.
    if (!self)
        co_return;
    setBusy(false);
    if (!reply.isSuccess()) {
        m_errorText = reply.errorMessage();
        Q_EMIT errorTextChanged();
        co_return;
    }
    // Checked only now, since the choice can change during the wait.
    const bool wasCurrent = m_current && samePayeeRow(*m_current, payee);
    m_all.removeIf([&payee](const Payee &p) { return samePayeeRow(p, payee); });
    m_shown.removeIf([&payee](const Payee &p) { return samePayeeRow(p, payee); });
    // Prefers a row the user can see; the full list's first serves only when the query leaves
    // nothing shown.
    if (wasCurrent && !m_all.isEmpty())
        m_current = m_shown.isEmpty() ? m_all.first() : m_shown.first();
    else if (m_all.isEmpty())
        m_current.reset();
    Q_EMIT rowsChanged();
}

std::optional<Payee> FavouritePayeeSheetController::chosen() const
{
    return m_current;
}

} // namespace zivra::transfers
