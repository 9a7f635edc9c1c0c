/*
 * Joins the payment form and the history list under one tab index, and turns listed payments into
 * cards, receipts and refilled forms. Records arrive as QVariant and are unpacked by one helper
 * before use, so a value of another type gives an empty card or no action. A completed payment and
 * a tab change by the user take the same path, which starts the list on first need and drops the
 * search on the way back to the form.
 */
#include "oil_payment_page_controller.h"

#include "oil_history_rules.h"

#include "flow_services.h"
#include "formatting.h"

namespace zivra::bills {

namespace {

// A value that does not convert gives nullopt instead of a default order, so callers can tell a
// foreign value from a payment with empty fields.
std::optional<OilPaymentOrder> orderOf(const QVariant &value)
{
    if (value.canConvert<OilPaymentOrder>())
        return value.value<OilPaymentOrder>();
    return std::nullopt;
}

void runDetached(QCoro::Task<bool> task)
{
    // The continuation is bound to the application object, not to the page. The bool is dropped,
    // so a duplicate whose type or branch is no longer offered is not reported from here.
    QCoro::connect(std::move(task), qApp, [](bool) {});
}

} // namespace

QString oilReceiptPath(const OilPaymentOrder &order)
{
    return QStringLiteral("switch/business/oilPayment/receipt/") + flow::pathSegment(order.id.value_or(QString()));
}

OilPaymentPageController::OilPaymentPageController(OilPagePorts ports, QObject *parent)
    : BaseController(ports.form.events, parent)
    , m_ports(ports)
    , m_form(new OilPaymentFormController(ports.form, this))
    , m_history(new HistoryListController(HistoryKind::OilPayment,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              // The captured reference is bound to the port itself
                                              // and not to this object's member; the ports outlive
                                              // the controllers.
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this))
{
    // Going through setTabIndex also starts the list when the History tab has not been opened
    // before.
    connect(m_form, &OilPaymentFormController::paid, this, [this] { setTabIndex(1); });
    connect(m_history, &PagedListController::pageStateChanged, this, &OilPaymentPageController::historyStateChanged);
    // historyState() reads the list's search text as well as its page state, so a filter change
    // has to announce it too.
    connect(m_history, &HistoryListController::filtersChanged, this, &OilPaymentPageController::historyStateChanged);
}

OilPaymentPageController::~OilPaymentPageController() = default;

void OilPaymentPageController::onStart()
{
    BaseController::onStart();
    m_form->start();
}

void OilPaymentPageController::onClose()
{
    m_history->close();
    BaseController::onClose();
}

QString OilPaymentPageController::tr(const QString &key) const
{
    return m_ports.form.locale.translate(key);
}

void OilPaymentPageController::startHistory()
{
    if (m_historyStarted)
        return;
    // Set before the call, so that the port starts the list once however often the tab opens or
    // the search text changes.
    m_historyStarted = true;
    m_ports.history.start(m_history);
}

void OilPaymentPageController::setTabIndex(int index)
{
    if (index < 0 || index > 1 || m_tabIndex == index)
        return;
    m_tabIndex = index;
    // The search belongs to History: it goes with the tab.
    if (m_tabIndex == 0 && m_searchVisible)
        setSearchVisible(false);
    // Started before the signal, so whoever reacts to the tab change finds the list already handed
    // to the port.
    if (m_tabIndex == 1)
        startHistory();
    Q_EMIT tabIndexChanged();
}

void OilPaymentPageController::setSearchVisible(bool visible)
{
    // Equal visibility alone is no reason to stop: calling this with true on an open search that
    // holds "abc" still clears the text.
    if (m_searchVisible == visible && m_searchText.isEmpty())
        return;
    // Opening or closing clears the text; the list keeps what it shows
    // until its next load.
    m_searchVisible = visible;
    m_searchText.clear();
    m_history->setSearchText(QString());
    Q_EMIT searchChanged();
}

void OilPaymentPageController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchChanged();
    // The text travels as it is typed, spaces and all.
    m_history->setSearchText(text);
    // The list has the new text by now, so both a first start and the load from page 0 work with
    // it.
    startHistory();
    m_history->loadPage(0, PagedListController::DefaultPageSize, true);
}

PageState::Value OilPaymentPageController::historyState() const
{
    // Only Empty is rewritten, and only while the list itself holds a search text: Empty with
    // "abc" becomes Success, Empty without text stays Empty.
    const PageState::Value state = m_history->pageState();
    if (state == PageState::Empty && !m_history->searchText().isEmpty())
        return PageState::Success;
    return state;
}

QString OilPaymentPageController::dayTitle(const QDateTime &day) const
{
    return formatLongDate(day, m_ports.form.locale.languageCode() == QLatin1String("ar") ? QStringLiteral("ar")
                                                                                        : QStringLiteral("en"));
}

QVariantMap OilPaymentPageController::historyCard(const QVariant &value) const
{
    QVariantMap card;
    const std::optional<OilPaymentOrder> order = orderOf(value);
    if (!order)
        return card;
    // The titled name is the translation key, so "DIESEL" is looked up as "Diesel"; the outer call
    // then puts the translated text in the same form.
    card.insert(QStringLiteral("type"), oilTypeTitle(tr(oilTypeTitle(order->type.value_or(QString())))));
    const OilStatusBadge badge = oilStatusBadge(order->status);
    card.insert(QStringLiteral("badgeShown"), badge.shown);
    card.insert(QStringLiteral("badgeText"), oilTypeTitle(tr(badge.text)));
    card.insert(QStringLiteral("badgeColor"), oilBadgeColor(badge));
    card.insert(QStringLiteral("amount"), oilTotalText(*order) + QLatin1Char(' ') + tr(oilCurrency(*order)));
    // Absent values become empty text, so a card made from an order has the full set of keys.
    card.insert(QStringLiteral("time"), order->date ? formatTime12h(*order->date, m_ports.form.locale.languageCode()) : QString());
    card.insert(QStringLiteral("remarks"), order->remarks.value_or(QString()));
    card.insert(QStringLiteral("from"),
                order->customerAccountId ? order->customerAccountId->value.value_or(QString()) : QString());
    card.insert(QStringLiteral("to"),
                order->region ? order->region->localizedName(m_ports.form.locale.languageCode()) : QString());
    return card;
}

void OilPaymentPageController::duplicatePayment(const QVariant &value)
{
    const std::optional<OilPaymentOrder> order = orderOf(value);
    if (!order)
        return;
    // Leaving the History tab first also closes and clears its search; the refill then runs on
    // without holding up the caller.
    setTabIndex(0);
    runDetached(m_form->duplicate(*order));
}

Receipt OilPaymentPageController::receiptOf(const OilPaymentOrder &order) const
{
    Receipt fields;
    fields.title = QStringLiteral("Oil Payment");
    fields.id = order.id;
    fields.amount = order.amount;
    fields.fee = order.fee;
    fields.date = order.date;
    // Without a region the receiver's number and name keep their defaults.
    if (order.region) {
        fields.receiverNumber = order.region->accountId;
        fields.receiverName = order.region->localizedName(m_ports.form.locale.languageCode());
    }
    fields.referenceId = order.externalReferenceId;
    fields.remarks = order.remarks;
    fields.debitAccountId = order.customerAccountId;
    return Receipt::init(fields);
}

void OilPaymentPageController::showPaymentReceipt(const QVariant &value)
{
    const std::optional<OilPaymentOrder> order = orderOf(value);
    if (!order)
        return;
    m_ports.history.showReceipt(receiptOf(*order), oilReceiptPath(*order));
}

} // namespace zivra::bills
