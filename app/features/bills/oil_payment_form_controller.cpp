#include "oil_payment_form_controller.h"

#include "page_state.h"
#include "ports.h"

#include <QPointer>

#include <algorithm>

namespace zivra::bills {

namespace {

constexpr int kLastStep = 2;

} // namespace

QString oilTypeTitle(const QString &name)
{
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}

OilPaymentFormController::OilPaymentFormController(OilPaymentPorts ports, QString language, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_language(std::move(language))
    , m_status(PageState::Loading)
{
}

QStringList OilPaymentFormController::typeNames() const
{
    QStringList names;
    for (const FuelType &t : m_catalogue.types)
        names.append(oilTypeTitle(t.name.value_or(QString())));
    return names;
}

QStringList OilPaymentFormController::branchNames() const
{
    QStringList names;
    for (const OilRegion &r : m_catalogue.regions)
        names.append(r.localizedName(m_language));
    return names;
}

void OilPaymentFormController::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void OilPaymentFormController::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void OilPaymentFormController::setTypeIndex(int index)
{
    if (index < 0 || index >= m_catalogue.types.size() || index == m_type)
        return;
    m_type = index;
    Q_EMIT selectionChanged();
}

void OilPaymentFormController::setBranchIndex(int index)
{
    if (index < 0 || index >= m_catalogue.regions.size() || index == m_branch)
        return;
    m_branch = index;
    Q_EMIT selectionChanged();
}

void OilPaymentFormController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT noteChanged();
}

QCoro::Task<> OilPaymentFormController::load()
{
    QPointer<OilPaymentFormController> self(this);
    const std::optional<OilPaymentCatalog> catalogue = co_await m_ports.server.fetchCatalog();
    if (!self)
        co_return;
    // Without a catalogue nothing is offered and nothing is chosen.
    m_catalogue = catalogue.value_or(OilPaymentCatalog());
    m_type = m_catalogue.types.isEmpty() ? -1 : 0;
    Q_EMIT catalogueChanged();
    Q_EMIT selectionChanged();
    const QList<Account> accounts = co_await m_ports.server.eligibleAccounts();
    if (!self)
        co_return;
    m_accounts = accounts;
    if (m_accounts.isEmpty()) {
        setStatus(PageState::Empty);
        co_return;
    }
    setStatus(PageState::Success);
    if (m_accounts.size() == 1) {
        // The one account is chosen at once; the form waits at "From Account".
        m_account = 0;
        m_ports.exchange.prepare(m_accounts.first(), std::nullopt);
        Q_EMIT selectionChanged();
        setStep(1);
    }
}

void OilPaymentFormController::chooseAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_account = index;
    Q_EMIT selectionChanged();
    m_ports.exchange.prepare(m_accounts.at(index), m_pendingAmount ? m_pendingAmount : m_ports.exchange.amount());
    m_pendingAmount.reset();
    setStep(std::min(m_step + 1, kLastStep));
}

void OilPaymentFormController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

QCoro::Task<> OilPaymentFormController::continueStep()
{
    QPointer<OilPaymentFormController> self(this);
    if (m_step == 1 && m_account < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Please select account you want to send money from!"));
        co_return;
    }
    if (m_step < kLastStep) {
        setStep(m_step + 1);
        co_return;
    }
    const std::optional<CurrencyAmount> amount = m_ports.exchange.amount();
    if (m_account < 0 || m_branch < 0 || m_type < 0 || !amount || !amount->amount || *amount->amount <= 0)
        co_return; // the fields show what is missing
    OilPaymentOrder order;
    order.customerAccountId = static_cast<const IdValue &>(m_accounts.at(m_account).id.value_or(AccountId()));
    order.amount = amount;
    order.region = m_catalogue.regions.at(m_branch);
    order.remarks = m_note;
    order.type = m_catalogue.types.at(m_type).id;
    m_order = order;
    const bool done = co_await m_ports.payments.pay(order);
    if (!self || !done)
        co_return; // a failure keeps the form at its last step
    reset();
    m_ports.events.broadcast(RefreshEvent(QStringLiteral("OilPaymentHistoryController")));
    Q_EMIT paid();
}

void OilPaymentFormController::next()
{
    QCoro::connect(continueStep(), this, [] {});
}

void OilPaymentFormController::reset()
{
    m_account = -1;
    m_note.clear();
    m_ports.exchange.clear();
    Q_EMIT noteChanged();
    Q_EMIT selectionChanged();
    setStep(0);
}

QCoro::Task<bool> OilPaymentFormController::duplicate(OilPaymentOrder past)
{
    int type = -1;
    for (int i = 0; i < m_catalogue.types.size() && type < 0; ++i) {
        if (m_catalogue.types.at(i).id == past.type)
            type = i;
    }
    if (type < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Can't duplicate this payment, because the type is not available anymore!"));
        co_return false;
    }
    m_type = type;
    Q_EMIT selectionChanged();
    int branch = -1;
    const std::optional<qint64> branchId = past.region ? past.region->id : std::nullopt;
    for (int i = 0; i < m_catalogue.regions.size() && branch < 0; ++i) {
        if (branchId && m_catalogue.regions.at(i).id == branchId)
            branch = i;
    }
    if (branch < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Can't duplicate this payment, because the region is not available anymore!"));
        co_return false;
    }
    m_branch = branch;
    m_account = -1;
    setNote(past.remarks.value_or(QString()));
    m_ports.exchange.clear();
    // The amount waits for the account the customer chooses again.
    m_pendingAmount = past.amount;
    Q_EMIT selectionChanged();
    setStep(1);
    co_return true;
}

} // namespace zivra::bills
