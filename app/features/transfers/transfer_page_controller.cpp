/*
 * Builds one transfer page from its route parameters: they select a form, or the purchase sections
 * for the external kind, and set the filters of the history list beside it. The form starts with
 * the page; the list starts when its tab or a search first needs it. A successful transfer
 * refreshes the list and shows it, and a record from the list can go back into the form as a
 * duplicate. The remaining methods turn a record into card texts or a receipt.
 */
#include "transfer_page_controller.h"

#include "transfer_rules.h"

#include "currency.h"
#include "exchange_controller.h"
#include "formatting.h"
#include "ports.h"

#include <QJsonObject>

namespace zivra::transfers {

namespace {

// Gives nullopt for a value of another type, so callers can stop early instead of working on a
// default record.
std::optional<TransferRecord> recordOf(const QVariant &value)
{
    if (value.canConvert<TransferRecord>())
        return value.value<TransferRecord>();
    return std::nullopt;
}

} // namespace

// The kind is derived in steps: m_parameters takes over the map, m_kindWord reads it, m_kind reads
// m_kindWord. Members are initialised in the order they are declared, so the declarations must
// keep this sequence. The parameters argument is moved from and must not be read in the body.
TransferPageController::TransferPageController(TransferPagePorts ports, QVariantMap parameters, QVariant argument,
                                               QObject *parent)
    : BaseController(ports.forms.events, parent)
    , m_ports(ports)
    , m_parameters(std::move(parameters))
    , m_kindWord(transferPageKind(m_parameters.value(QStringLiteral("type")).toString(),
                                  m_parameters.value(QStringLiteral("code")).toString()))
    , m_kind(transferFormKind(m_kindWord))
{
    QPointer<TransferPageController> self(this);
    const auto onSuccess = [self] {
        if (self)
            self->showHistoryAfterSuccess();
    };
    // Internal, Self and Domestic set m_form; External leaves it unset and opens m_purchases
    // instead. Code using either one has to test it first.
    switch (m_kind) {
    case TransferKind::Internal: {
        m_internal = new InternalTransferController(m_ports.forms, onSuccess, this);
        m_form = m_internal;
        // The favourites page hands a saved internal transfer over; the
        // form refills itself once its accounts are loaded.
        const QVariantMap favourite = argument.toMap();
        // An argument that is not a map turns into an empty one and fails both tests, so the form
        // starts blank. One of the two keys is enough to treat it as a saved transfer.
        if (favourite.contains(QStringLiteral("transctionType")) || favourite.contains(QStringLiteral("debitAccountId"))) {
            const BillPaymentSubscription saved = BillPaymentSubscription::fromJson(QJsonObject::fromVariantMap(favourite));
            // The purpose travels as a second argument because recordOfFavourite() does not put it
            // in the record.
            m_internal->repeatInternalTransfer(recordOfFavourite(saved), saved.purpose);
        }
        break;
    }
    case TransferKind::Self:
        m_self = new SelfTransferController(m_ports.forms, onSuccess, this);
        m_form = m_self;
        break;
    case TransferKind::Domestic:
        m_domestic = new DomesticTransferController(m_ports.forms, onSuccess,
                                                    m_parameters.value(QStringLiteral("code")).toString(),
                                                    m_parameters.value(QStringLiteral("service")).toString(), this);
        m_form = m_domestic;
        break;
    case TransferKind::External:
        // The purchase services are the home's, opened as the home opens them.
        m_purchases = m_ports.purchases.openSections(this);
        break;
    }

    m_history = new HistoryListController(HistoryKind::FundTransfer,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this);
    QString code = m_parameters.value(QStringLiteral("code")).toString();
    // The code "domestic" is cleared so it does not reach the list as a bank code; another code is
    // passed on unchanged and narrows the history to it.
    if (code == QLatin1String("domestic"))
        code.clear();
    m_history->setBankCode(code);
    m_history->setService(m_parameters.value(QStringLiteral("service")).toString());
    m_history->setTransferType(historyTransferType(m_kindWord));
}

TransferPageController::~TransferPageController() = default;

void TransferPageController::onStart()
{
    BaseController::onStart();
    if (m_form)
        m_form->onStart();
    if (m_purchases)
        m_purchases->onStart();
}

// The list and the purchase sections close while the base class is still open; the base goes last.
void TransferPageController::onClose()
{
    m_history->close();
    if (m_purchases)
        m_purchases->onClose();
    BaseController::onClose();
}

QObject *TransferPageController::purchases() const
{
    return m_purchases.data();
}

QUrl TransferPageController::purchasesView() const
{
    return m_purchases ? m_ports.purchases.sectionsView() : QUrl();
}

// Both the History tab and search() come through here, in either order, and the flag makes sure
// the list is started once.
void TransferPageController::startHistory()
{
    if (m_historyStarted)
        return;
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

QString TransferPageController::tr(const QString &key) const
{
    return m_ports.forms.locale.translate(key);
}

QString TransferPageController::title() const
{
    return tr(transferPageTitle(m_kindWord));
}

void TransferPageController::setTabIndex(int index)
{
    if (m_tabIndex == index)
        return;
    m_tabIndex = index;
    if (m_tabIndex == 1)
        startHistory();
    Q_EMIT tabIndexChanged();
}

// Opening and closing both empty the text, so a search begins blank each time. The early return
// matters: without it, repeating the current state would wipe what the user has typed.
void TransferPageController::setSearchVisible(bool visible)
{
    if (m_searchVisible == visible)
        return;
    m_searchVisible = visible;
    m_searchText.clear();
    Q_EMIT searchChanged();
    // Closing the search starts the list over without the text.
    m_history->setSearchText(QString());
    if (!visible)
        m_history->setSearchOpen(false);
}

// Keeps the typed text for the field alone; the list does not see it until search() runs, so
// typing does not set off a request per letter.
void TransferPageController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchChanged();
}

// The list is started first, as a search may come before its tab was opened. The text is set
// before loadPage() so that the load uses it, and page 0 makes the results begin at the top.
void TransferPageController::search()
{
    startHistory();
    m_history->setSearchText(m_searchText);
    m_history->loadPage(0, PagedListController::DefaultPageSize, true);
}

void TransferPageController::showHistoryAfterSuccess()
{
    // Sent before the tab switch, so a list that is already showing is asked to refresh even
    // though setTabIndex(1) then returns at once.
    m_ports.forms.events.broadcast(RefreshEvent(QStringLiteral("FundTransferHistoryController")));
    setTabIndex(1);
}

QVariantMap TransferPageController::historyCard(const QVariant &value) const
{
    QVariantMap card;
    const std::optional<TransferRecord> record = recordOf(value);
    if (!record)
        return card;
    const CurrencyAmount total = transferTotal(*record);
    const QString service = record->service.value_or(QString());
    const QString shownService = tr(service);
    // The translated name gets one capital and the rest in lower case: "BILL PAYMENT" becomes
    // "Bill payment". An empty name stays empty.
    card.insert(QStringLiteral("service"), shownService.left(1).toUpper() + shownService.mid(1).toLower());
    // The untranslated service, so the view can tell services apart whatever the language.
    card.insert(QStringLiteral("serviceKind"), service);
    // A missing total counts as 0.0 and an empty currency as YER, so the card has an amount line
    // even for an incomplete record. The currency is translated after that fallback.
    card.insert(QStringLiteral("amount"), flow::decimalText(total.amount.value_or(0.0)) + QLatin1Char(' ')
                                              + tr(total.currency.isEmpty() ? QStringLiteral("YER") : total.currency));
    card.insert(QStringLiteral("time"), record->date ? formatTime12h(*record->date, m_ports.forms.locale.languageCode()) : QString());
    // A remark the app wrote itself ("Groups internal fund transfer") is a key.
    card.insert(QStringLiteral("remarks"), tr(record->remarks.value_or(QString())));
    card.insert(QStringLiteral("from"), record->debitAccountId ? record->debitAccountId->value.value_or(QString()) : QString());
    const QString name = record->receiverName.value_or(QString());
    const QString number = record->receiverNumber.value_or(QString());
    // Two lines when the name is known, such as "Shop" above "12345"; with no name the number
    // stands alone, without an empty first line.
    card.insert(QStringLiteral("to"), name.isEmpty() ? number : name + QLatin1Char('\n') + number);
    // Purchases paid from the external form cannot be sent again.
    card.insert(QStringLiteral("canDuplicate"), m_kind != TransferKind::External);
    return card;
}

void TransferPageController::duplicateTransfer(const QVariant &value)
{
    const std::optional<TransferRecord> record = recordOf(value);
    if (!record)
        return;
    // The form's tab comes forward before the refill. On an external page there is no form to
    // fill, which is why its cards say canDuplicate is false.
    setTabIndex(0);
    if (m_form)
        m_form->repeat(*record);
}

// Maps a saved favourite onto the record shape that the form's refill takes: the debit account
// keeps its value and display value, and the credit account becomes the receiver's number. Fields
// the favourite lacks stay unset.
TransferRecord TransferPageController::recordOfFavourite(const BillPaymentSubscription &favourite)
{
    TransferRecord record;
    if (favourite.debitAccountId) {
        IdValue debit;
        debit.value = favourite.debitAccountId->value;
        debit.displayValue = favourite.debitAccountId->displayValue;
        record.debitAccountId = debit;
    }
    if (favourite.creditAccountId)
        record.receiverNumber = favourite.creditAccountId->value;
    const QString name = favourite.payeeAccountName.value_or(QString());
    // An empty account name falls back to the nickname: "" with nickname "Shop" gives "Shop". If
    // neither is there, the result stays without a value, not an empty string.
    record.receiverName = name.isEmpty() ? favourite.payeeNickName : std::optional<QString>(name);
    record.amount = favourite.amount;
    record.remarks = favourite.remarks;
    return record;
}

Receipt TransferPageController::receiptOf(const TransferRecord &record) const
{
    Receipt fields;
    fields.id = record.id;
    fields.amount = record.amount;
    fields.date = record.date;
    fields.receiverNumber = record.receiverNumber;
    fields.title = transferReceiptTitle(record, [this](const QString &key) { return tr(key); });
    // Translated only when present, so a record without remarks leaves the receipt's field unset.
    if (record.remarks)
        fields.remarks = tr(*record.remarks);
    fields.receiverName = record.receiverName;
    fields.referenceId = record.referenceId;
    fields.fee = record.fee;
    return Receipt::init(fields);
}

void TransferPageController::showTransferReceipt(const QVariant &value)
{
    const std::optional<TransferRecord> record = recordOf(value);
    if (!record)
        return;
    // The receipt is built from the record already in the list, and the path with the record's id
    // goes along with it. The id passes through pathSegment() because it becomes part of that
    // path.
    m_ports.receipts.show(receiptOf(*record), QStringLiteral("switch/transfer/") + flow::pathSegment(record->id.value_or(QString())));
}

} // namespace zivra::transfers
