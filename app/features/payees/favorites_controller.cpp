/*
 * Loads the saved payments once and shows them split over two tabs, then repeats a chosen one
 * through the transaction flow. A load fills m_all, applyFavoritesTab filters it into m_shown, and
 * shownChanged rebuilds the card model from that. Changing the tab therefore needs no request.
 * Coroutines hold a weak pointer to the controller and check it after waiting, since the page may
 * be gone by then.
 */
#include "favorites_controller.h"

#include "payees_logging.h"
#include "process_kinds.h"
#include "transfer_kind.h"

#include "html_entities.h"
#include "loaded_items_rule.h"
#include "ports.h"

#include <QLocale>
#include <QPointer>
#include <QtMath>

namespace zivra::payees {

FavoritesController::FavoritesController(FavoritesPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_shownModel(new FavoritesModel(this))
{
    // The model is refreshed only through this signal, so code that changes m_shown must emit it
    // or the view keeps the old cards.
    connect(this, &FavoritesController::shownChanged, this, [this] { m_shownModel->setCards(shownFavoriteItems()); });
}

FavoritesController::~FavoritesController() = default;

void FavoritesController::onStart()
{
    BaseController::onStart();
    reload();
}

void FavoritesController::setStatus(int status)
{
    // The status starts as Loading, so the first load's own Loading emits nothing.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void FavoritesController::reload()
{
    QCoro::connect(loadFavorites(), this, [] {});
}

// Looks at the shown tab, not at m_all: an empty tab triggers a request even when the other tab
// has entries.
void FavoritesController::loadIfEmpty()
{
    if (!m_shown || m_shown->isEmpty())
        reload();
}

QCoro::Task<> FavoritesController::loadFavorites()
{
    QPointer<FavoritesController> self(this);
    // Each load takes a new number. If a second load starts while the first waits, the first finds
    // m_run changed and drops its reply, so an older answer cannot overwrite a newer one.
    const quint64 run = ++m_run;
    setStatus(PageState::Loading);
    QList<BillPaymentSubscription> loaded = co_await m_ports.server.fetchFavorites();
    if (!self || run != m_run)
        co_return;
    m_all = std::move(loaded);
    applyFavoritesTab();
}

void FavoritesController::setSelectedTab(int tab)
{
    if (tab != 0 && tab != 1)
        return;
    // Choosing the current tab again emits no tab change but still filters again.
    if (m_selectedTab != tab) {
        m_selectedTab = tab;
        Q_EMIT selectedTabChanged();
    }
    applyFavoritesTab();
}

void FavoritesController::applyFavoritesTab()
{
    QList<BillPaymentSubscription> tab;
    for (const BillPaymentSubscription &favorite : m_all.value_or(QList<BillPaymentSubscription>())) {
        // Tab 1 takes the bill payments and tab 0 everything else, so each favourite lands in
        // exactly one tab.
        if (favorite.isBillPayment() == (m_selectedTab == 1))
            tab.append(favorite);
    }
    const bool online = m_ports.server.isOnline();
    // The shared rule decides from the connection and the emptiness of this tab, not of the whole
    // list, whether to store the result and which status follows.
    const LoadedItemsOutcome outcome = decideLoadedItems(LoadedItemsRule::Plain, online, true, tab.isEmpty());
    if (!outcome.changes)
        return;
    if (outcome.stores) {
        m_shown = tab;
        // Emitted before the status changes, so the model already holds the new cards when the
        // page reacts to the status.
        Q_EMIT shownChanged();
    }
    setStatus(outcome.state);
}

QList<FavoriteCard> FavoritesController::shownFavoriteItems() const
{
    QList<FavoriteCard> list;
    const QList<BillPaymentSubscription> shown = m_shown.value_or(QList<BillPaymentSubscription>());
    for (const BillPaymentSubscription &favorite : shown) {
        const QString category = favorite.billerCategory.value_or(QString());
        // The biller category wins over the nickname as title; further down, the relationship
        // number likewise wins over the remarks as subtitle.
        const QString title = category.isEmpty() ? favorite.payeeNickName.value_or(QString()) : category;
        const QString number = favorite.relationshipNumber.value_or(QString());
        const CurrencyAmount amount = favorite.amount.value_or(CurrencyAmount());
        // A favourite without a currency is shown in rials; a missing amount becomes "0", and
        // 1234.5 is rounded to "1,235".
        const QString currency = amount.currency.isEmpty() ? QStringLiteral("YER") : amount.currency;
        FavoriteCard card;
        card.title = decodeHtmlEntities(title);
        // English grouping, no symbol and no decimals; the page adds the
        // translated currency code.
        card.amount = QLocale(QLocale::English).toString(qRound64(amount.amount.value_or(0)));
        card.currency = currency;
        card.subtitle = number.isEmpty() ? decodeHtmlEntities(favorite.remarks.value_or(QString())) : number;
        card.type = favorite.transactionType.value_or(QString());
        list.append(card);
    }
    return list;
}

void FavoritesController::payNow(int index)
{
    // The index counts within the shown tab, so it is resolved against m_shown. The favourite is
    // then passed by value, because a reload may replace the list while the payment waits.
    const QList<BillPaymentSubscription> shown = m_shown.value_or(QList<BillPaymentSubscription>());
    if (index < 0 || index >= shown.size())
        return;
    QCoro::connect(payFavorite(shown.at(index)), this, [] {});
}

TransactionItem FavoritesController::billPaymentItem(const BillPaymentSubscription &favorite, const ApiResponse &billReply,
                                                     const QDate &today)
{
    TransactionItem item;
    item.amount = favorite.amount;
    // Line breaks in the remarks become blanks, keeping them on one line.
    if (favorite.remarks)
        item.remarks = QString(*favorite.remarks).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The biller comes from the fetched bill, not from the favourite; without transfer details it
    // stays unset.
    if (billReply.transferDetails)
        item.billerId = billReply.transferDetails->billerId;
    item.billNumber = favorite.relationshipNumber;
    item.relationshipNumber = favorite.relationshipNumber;
    item.billDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    return item;
}

SelfTransferRequest FavoritesController::selfTransferRequest(const BillPaymentSubscription &favorite)
{
    SelfTransferRequest request;
    request.amount = favorite.amount;
    request.remarks = favorite.remarks;
    request.purpose = favorite.purpose;
    // The favourite has a single purpose, which fills both the purpose and its text.
    request.purposeText = favorite.purpose;
    request.debitAccountId = favorite.debitAccountId.value_or(AccountId());
    request.creditAccountId = favorite.creditAccountId.value_or(AccountId());
    return request;
}

// Branches on the transaction type: a bill is fetched first and then started, an own-account
// transfer starts directly, and an internal transfer only opens its form. A type outside these
// three does nothing.
QCoro::Task<> FavoritesController::payFavorite(BillPaymentSubscription favorite)
{
    QPointer<FavoritesController> self(this);
    const QString type = favorite.transactionType.value_or(QString());
    const auto fail = [this](const QString &message) {
        // The wait popup is closed before the alert opens, as the bill branch has it showing by
        // then.
        m_ports.popups.closePopups(QVariant());
        QCoro::connect(m_ports.popups.showErrorAlert(message), this, [](QVariant) {});
    };
    if (type == QLatin1String("BILLPAYMENT")) {
        m_ports.popups.showPleaseWait();
        // (No co_await inside a conditional expression: GCC 12 mishandles
        // the temporaries there.)
        const ApiResponse bill = co_await m_ports.server.fetchBillPayment(favorite.id.value_or(QString()));
        if (!self)
            co_return;
        // Without the stored bill there is no biller to pay: say why.
        const bool hasBiller = bill.transferDetails && !bill.transferDetails->billerId.value_or(QString()).isEmpty();
        // A successful reply can still lack a biller; it carries no error text of its own, hence
        // the general message.
        if (!bill.isSuccess() || !hasBiller) {
            fail(bill.isSuccess() ? QStringLiteral("Unknown error") : bill.errorMessage());
            co_return;
        }
        const QDate today = m_ports.payments.today();
        auto process = std::make_shared<flow::BillPaymentProcess>(billPaymentItem(favorite, bill, today));
        QPointer<FavoritesController> page(this);
        // The flow may call this after the page is destroyed, so it captures the weak pointer
        // instead of this.
        const bool started = m_ports.payments.start(process, [page] {
            if (page)
                page->m_ports.payments.leavePage();
        });
        // When the flow does not start, nothing else here would take down the wait popup.
        if (!started)
            m_ports.popups.closePopups(QVariant());
        co_return;
    }
    if (type == QLatin1String("SELFFT")) {
        // Checked before the wait popup and before the process is built, so a favourite without an
        // amount never reaches the flow.
        if (!favorite.amount || !favorite.amount->amount) {
            fail(QStringLiteral("This payment has no amount"));
            co_return;
        }
        m_ports.popups.showPleaseWait();
        auto process = std::make_shared<flow::SelfTransferProcess>(selfTransferRequest(favorite));
        const bool started = m_ports.payments.start(process, [] {});
        if (!started)
            m_ports.popups.closePopups(QVariant());
        co_return;
    }
    if (transferKindOfPaymentType(type) == TransferKind::Internal) {
        // The internal transfer form fills itself from the favourite.
        m_ports.payments.openForm(QStringLiteral("/app/transfer/internal"), favorite.toJson().toVariantMap());
        co_return;
    }
}

} // namespace zivra::payees
