/*
 * Runs the gifts home: it turns gift records into the maps and entry lists the views draw, and
 * carries out a card's actions through the ports. A history item becomes a section, the section's
 * entries pair a gift with a transaction index, and an action on an entry unpacks that pair and
 * checks the index before using it. The route's account is fixed in the constructor and passes
 * into the lists' currency and the forms opened from here, while the partner section arrives later
 * and turns sharing into a code card. Coroutines test a QPointer after a wait, since the page may
 * be gone by then.
 */
#include "gifts_controller.h"

#include "gift_claim_controller.h"
#include "gift_rules.h"
#include "gifts_logging.h"

#include "date_text.h"
#include "html_entities.h"

#include <QLocale>
#include <QPointer>

namespace zivra::gifts {

namespace {


// Digit grouping and at most three decimals.
QString decimalPattern(double value)
{
    // Three fixed decimals first, then the zeros are cut from the end: 1234.5 is "1,234.500" and
    // ends as "1,234.5".
    QString text = QLocale(QLocale::English).toString(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // The point stops the loop above, so 100 goes from "100.000" to "100." with its own zeros
    // intact, and just the point is left to cut.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

HistoryListController *historyOf(QObject *parent, HistoryKind kind, GiftHistories &histories)
{
    // The list keeps the lambda beyond this call, so the lambda holds the port's address; the port
    // must outlive the list.
    GiftHistories *port = &histories;
    auto *list = new HistoryListController(
        kind, [port](QString path, HistoryQuery query) { return port->request(std::move(path), std::move(query)); }, parent);
    return list;
}

} // namespace

// Without an "account" parameter m_account stays empty, the lists get no currency and gold mode is
// off.
GiftsController::GiftsController(GiftPorts ports, QVariantMap parameters, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_parameters(std::move(parameters))
{
    const QString account = m_parameters.value(QStringLiteral("account")).toString();
    if (!account.isEmpty()) {
        AccountId id;
        id.value = account;
        id.displayValue = account;
        m_account = id;
    }
    // Tab 0 is selected from the start and setSelectedTab() ignores the tab already selected, so
    // its list has to be made here.
    ensureList(0);
    runDetached(start());
}

GiftsController::~GiftsController() = default;

// m_account is written in the constructor and nowhere else, which is what lets the property be
// CONSTANT.
bool GiftsController::goldMode() const
{
    return m_account && isGoldAccountId(*m_account);
}

QCoro::Task<> GiftsController::start()
{
    // Becomes null when the page is destroyed during the wait; no member may be touched before it
    // is tested.
    QPointer<GiftsController> self(this);
    const std::optional<ServiceItem> section = co_await m_ports.server.partnerSection(m_parameters);
    if (!self)
        co_return;
    // Set before the signal below, because hasPartner and partnerNames are notified through
    // pageStateChanged as well.
    m_partner = section;
    // Ready in every case: a failed sub-home only leaves the partner out.
    m_pageState = PageState::Success;
    Q_EMIT pageStateChanged();
}

QStringList GiftsController::partnerNames() const
{
    QStringList names;
    if (!m_partner)
        return names;
    const QString language = currentLanguageCode(QLocale(), true);
    // A title missing in the current language falls back to the English one. An item without a
    // title still adds an entry, so the names stay in step with the items.
    for (const ServiceItem &item : m_partner->items.value_or(QList<ServiceItem>())) {
        const LocalizedText title = item.title.value_or(LocalizedText());
        names.append(title.value(language, title.value(QStringLiteral("en"))));
    }
    return names;
}

// The currency and the group flag are set before the port starts the list, so the start finds them
// in place. Person and group gifts share one history kind and differ by this flag.
HistoryListController *GiftsController::makeList(HistoryKind kind, bool groups)
{
    HistoryListController *list = historyOf(this, kind, m_ports.histories);
    if (m_account)
        list->setCurrencyId(m_account->accountCurrency());
    list->setGroupTab(groups);
    m_ports.histories.start(list);
    return list;
}

// A list already made, or an index outside 0 to 2, ends in the last branch and returns, so
// listsChanged goes out just when one of the pointers was set.
void GiftsController::ensureList(int tab)
{
    // A tab's list is made when it is first shown and kept with the page.
    if (tab == 0 && !m_requested)
        m_requested = makeList(HistoryKind::RequestedGift, false);
    else if (tab == 1 && !m_person)
        m_person = makeList(HistoryKind::SentGifts, false);
    else if (tab == 2 && !m_group)
        m_group = makeList(HistoryKind::SentGifts, true);
    else
        return;
    Q_EMIT listsChanged();
}

void GiftsController::setSelectedTab(int tab)
{
    if (tab < 0 || tab > 2 || tab == m_tab)
        return;
    m_tab = tab;
    // The list is made before the tab's signal, so a view that reacts to the new tab finds its
    // list there.
    ensureList(tab);
    Q_EMIT selectedTabChanged();
}

void GiftsController::openNewGift()
{
    startNow(m_tab);
}

void GiftsController::startNow(int tab)
{
    QVariantMap parameters;
    // The account goes along so that the form opens for the same one; without an account the
    // parameter is absent, not empty.
    if (m_account)
        parameters.insert(QStringLiteral("account"), m_account->value.value_or(QString()));
    if (tab == 0) {
        m_ports.navigator.open(QStringLiteral("/app/gift/request"), parameters);
        return;
    }
    // Both sent tabs open the same form and differ in this parameter: 1 gives "newPayee", any
    // other value that gets here "groupPayee".
    parameters.insert(QStringLiteral("giftPayeeType"), tab == 1 ? QStringLiteral("newPayee") : QStringLiteral("groupPayee"));
    m_ports.navigator.open(QStringLiteral("/app/gift/send"), parameters);
}

void GiftsController::onMetricsChanged()
{
    runDetached(metricsChanged());
}

QCoro::Task<> GiftsController::metricsChanged()
{
    QPointer<GiftsController> self(this);
    const bool cleared = co_await m_ports.window.isViewInsetCleared();
    // While a keyboard still covers the view the port answers false, and the field keeps its focus
    // so that typing can go on.
    if (self && cleared)
        m_ports.window.dismissKeyboard();
}

// --- requested gifts ------------------------------------------------------------

QVariantMap GiftsController::requestCard(const QVariant &record) const
{
    // A variant of another type converts to a default GiftRequest, so the card is then built from
    // empty fields instead of failing.
    const GiftRequest request = record.value<GiftRequest>();
    QVariantMap card;
    // Without an amount the key is left out of the map, while the other keys are set in every
    // case.
    if (request.amount && request.amount->amount) {
        // An empty currency counts as YER: 2500 without one reads "Amount: 2,500 YER" before
        // translation.
        const QString code = request.amount->currency.isEmpty() ? QStringLiteral("YER") : request.amount->currency;
        card.insert(QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ")
                                                  + decimalPattern(*request.amount->amount) + QLatin1Char(' ') + tr(code));
    }
    const RequestState state = requestState(request);
    card.insert(QStringLiteral("status"), firstCapital(tr(requestStateLabel(state))));
    card.insert(QStringLiteral("chip"), requestChipColour(request));
    const IdValue sender = request.sender.value_or(IdValue());
    card.insert(QStringLiteral("person"), sender.displayValue.value_or(QString()) + QStringLiteral(" - ") + sender.value.value_or(QString()));
    bool key = false;
    // occasionText() reports through `key` whether its text is a translation key; if not, the text
    // is shown as it stands.
    const QString occasion = occasionText(request.type, request.remarks, &key);
    card.insert(QStringLiteral("occasion"), key ? tr(occasion) : occasion);
    // Indexed by the number of requestAction()'s result, so the order here must follow that enum.
    // A new enum value needs its name here, or the lookup reads past the array.
    static const char *const actions[] = {"", "harvest", "share", "reRequest"};
    card.insert(QStringLiteral("action"), QString::fromLatin1(actions[int(requestAction(state))]));
    return card;
}

void GiftsController::harvest(const QVariant &record)
{
    const QString token = harvestToken(record.value<GiftRequest>());
    if (!token.isEmpty())
        m_ports.links.resolveLink(token);
}

void GiftsController::shareRequest(const QVariant &record)
{
    const GiftRequest request = record.value<GiftRequest>();
    // A request without a token passes an empty string; shareGiftLink() then gets no link and does
    // nothing.
    shareGiftLink(request.sharing ? request.sharing->txnToken.value_or(QString()) : QString());
}

void GiftsController::reRequest(const QVariant &record)
{
    QString location = QStringLiteral("/app/gift/request");
    // The record takes the route's argument, so the account travels in the query, percent-encoded
    // so that a "&" or "+" in it isn't read as query syntax.
    if (m_account)
        location += QStringLiteral("?account=") + QString::fromLatin1(QUrl::toPercentEncoding(m_account->value.value_or(QString())));
    m_ports.links.openWithArgument(location, record.value<GiftRequest>().toJson().toVariantMap());
}

// --- sent gifts -------------------------------------------------------------------

QVariantMap GiftsController::giftSection(const QVariant &item) const
{
    // Items come in two shapes, a day of person gifts or one group gift. The type has to be
    // compared, because value<Gift>() on a day would just give an empty gift.
    if (item.metaType() == QMetaType::fromType<HistoryDayGroup>()) {
        const HistoryDayGroup day = item.value<HistoryDayGroup>();
        return {{QStringLiteral("date"), day.date}, {QStringLiteral("count"), day.count}, {QStringLiteral("title"), QString()}};
    }
    const Gift gift = item.value<Gift>();
    const QString name = gift.group ? gift.group->name.value_or(QString()) : QString();
    return {{QStringLiteral("date"), gift.date.value_or(QDateTime())},
            {QStringLiteral("count"), gift.transactions ? int(gift.transactions->size()) : 0},
            {QStringLiteral("title"), tr(name)}};
}

// Flattens a section into cards. Each entry holds its own copy of the gift, so a delegate can hand
// it back after the list has changed.
QVariantList GiftsController::sectionEntries(const QVariant &item) const
{
    QVariantList entries;
    if (item.metaType() == QMetaType::fromType<HistoryDayGroup>()) {
        for (const QVariant &record : item.value<HistoryDayGroup>().transactions) {
            const Gift gift = record.value<Gift>();
            // A person gift is shown by its first transaction, index 0. One without transactions
            // gets no entry: a day of three gifts, one of them without, gives two.
            if (gift.transactions && !gift.transactions->isEmpty())
                entries.append(QVariant::fromValue(SentEntry{gift, 0}));
        }
        return entries;
    }
    const Gift gift = item.value<Gift>();
    // A group gift with three transactions gives the entries 0, 1 and 2; a missing list counts as
    // none.
    for (int i = 0; i < (gift.transactions ? int(gift.transactions->size()) : 0); ++i)
        entries.append(QVariant::fromValue(SentEntry{gift, i}));
    return entries;
}

// Lays this page's claim backs over a record from the server. The transaction is taken by value,
// so the list's own record keeps its old status, and one without an id passes unchanged.
GiftDetails GiftsController::withLocalState(GiftDetails transaction) const
{
    if (transaction.id && m_gotBack.contains(*transaction.id))
        transaction.status = QStringLiteral("3");
    return transaction;
}

// The unnamed argument is the revision. A QML binding that passes it runs again when the revision
// changes, which is how a card picks up a claim back.
QVariantMap GiftsController::sentCard(const QVariant &entry, int) const
{
    const SentEntry e = entry.value<SentEntry>();
    const QList<GiftDetails> transactions = e.gift.transactions.value_or(QList<GiftDetails>());
    // The index comes back from a delegate and is checked against the gift's own transactions; the
    // card is an empty map when it doesn't fit.
    if (e.transaction < 0 || e.transaction >= transactions.size())
        return {};
    const GiftDetails t = withLocalState(transactions.at(e.transaction));
    const Payee payee = t.payee.value_or(Payee());
    const QString code = t.amount && !t.amount->currency.isEmpty() ? t.amount->currency : QStringLiteral("YER");
    // Unlike on a requested card, a missing amount isn't left out but reads "Amount: 0 YER" before
    // translation. "pending" uses the same two tests as confirmClaimBack(), so a change to one
    // belongs in both.
    QVariantMap card{
        {QStringLiteral("reference"), tr(QStringLiteral("Reference Code")) + QStringLiteral(":") + QString::number(t.id.value_or(0))},
        {QStringLiteral("amount"), tr(QStringLiteral("Amount")) + QStringLiteral(": ")
                                       + decimalPattern(t.amount ? t.amount->amountValue() : 0) + QLatin1Char(' ') + tr(code)},
        {QStringLiteral("status"), firstCapital(tr(transactionStatusLabel(e.gift, t, true)))},
        {QStringLiteral("chip"), transactionChipColour(e.gift, t)},
        {QStringLiteral("receiver"), decodeHtmlEntities(payee.nickName.value_or(QString())) + QStringLiteral(" - ")
                                         + decodeHtmlEntities(payee.transferValue.value_or(QString()))},
        {QStringLiteral("occasion"), e.gift.type ? firstCapital(tr(giftTypeName(*e.gift.type))) : QString()},
        {QStringLiteral("remarks"), decodeHtmlEntities(e.gift.remarks.value_or(QString()))},
        {QStringLiteral("scheduled"), isScheduledGift(e.gift) && e.gift.atDate ? formatDateTimeMinutes(*e.gift.atDate) : QString()},
        {QStringLiteral("pending"), !isScheduledGift(e.gift) && isPendingTransaction(t)},
        {QStringLiteral("useLabel"), tr(m_partner ? QStringLiteral("Use") : QStringLiteral("Share"))},
        {QStringLiteral("claimBackLabel"), tr(QStringLiteral("claim back")).toUpper()},
    };
    return card;
}

void GiftsController::useOrShare(const QVariant &entry)
{
    const SentEntry e = entry.value<SentEntry>();
    const QList<GiftDetails> transactions = e.gift.transactions.value_or(QList<GiftDetails>());
    if (e.transaction < 0 || e.transaction >= transactions.size())
        return;
    const GiftDetails &t = transactions.at(e.transaction);
    const QString token = t.sharing ? t.sharing->txnToken.value_or(QString()) : QString();
    if (token.isEmpty())
        return;
    // Without a partner the token goes out as a link; with one, the code itself is shown on a
    // card.
    if (!m_partner) {
        shareGiftLink(token);
        return;
    }
    AlertOptions card;
    card.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftCodeCard.qml"));
    // The card gets this controller so that its buttons can call copyGiftCode(), shareGiftLink()
    // and closePopups().
    card.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)},
                              {QStringLiteral("token"), token}};
    card.closeText = QString();
    m_ports.popups.showCustomAlert(card, QUrl());
}

void GiftsController::copyGiftCode(const QString &token)
{
    if (!token.isEmpty())
        m_ports.links.copyText(token, QStringLiteral("Gift code copied to clipboard"));
}

// The port gives an empty link for an empty token, so callers may pass a token without testing it.
void GiftsController::shareGiftLink(const QString &token)
{
    const QString link = m_ports.links.sharingLink(token);
    if (!link.isEmpty())
        m_ports.links.shareText(link);
}

void GiftsController::closePopups()
{
    m_ports.popups.closePopups(QVariant());
}

void GiftsController::confirmClaimBack(const QVariant &entry)
{
    const SentEntry e = entry.value<SentEntry>();
    const QList<GiftDetails> transactions = e.gift.transactions.value_or(QList<GiftDetails>());
    if (e.transaction < 0 || e.transaction >= transactions.size())
        return;
    // The local state goes on before the tests, so that they see a claim back made on this page,
    // which the record itself doesn't know of.
    const GiftDetails t = withLocalState(transactions.at(e.transaction));
    if (!isPendingTransaction(t) || isScheduledGift(e.gift))
        return;
    QPointer<GiftsController> self(this);
    // The lambda object dies with this statement while its coroutine runs on. Its values therefore
    // come as parameters, which are copied into the coroutine's frame, and not as captures.
    runDetached([](QPointer<GiftsController> self, Gift gift, GiftDetails t) -> QCoro::Task<> {
        AlertOptions options;
        options.confirmText = QStringLiteral("confirm");
        options.onConfirm = []() -> QCoro::Task<QVariant> { co_return true; };
        // A QCoro task starts at once, so the controller is still alive for this call; after the
        // wait it has to be tested.
        const QVariant sure = co_await self->m_ports.popups.showErrorAlert(self->tr(QStringLiteral("claimBackWarning")), options);
        // An invalid QVariant reads as false, so the claim back goes on just with the true that
        // onConfirm returns.
        if (!self || !sure.toBool())
            co_return;
        if (self->m_ports.popups.isPopupOpen())
            self->m_ports.popups.closePopups(QVariant());
        co_await self->claimBack(gift, t);
    }(self, e.gift, t));
}

// Sends the claim back and, after a success, marks the transaction, reloads the balances and shows
// the references, in that order.
QCoro::Task<> GiftsController::claimBack(Gift gift, GiftDetails transaction)
{
    QPointer<GiftsController> self(this);
    co_await m_ports.clock.sleep(100);
    if (!self)
        co_return;
    m_ports.popups.showPleaseWait();
    // The money returns to the account the gift was paid from; parts missing from it are sent as
    // empty strings.
    const AccountId debit = gift.debitAccountId.value_or(AccountId());
    const QJsonObject body{{QStringLiteral("creditAccountId"),
                            QJsonObject{{QStringLiteral("displayValue"), debit.displayValue.value_or(QString())},
                                        {QStringLiteral("value"), debit.value.value_or(QString())}}}};
    // The path names the transaction, not the gift: id 42 gives "gift/send/claimback/42", so the
    // other transactions of a group gift stay as they are.
    const ApiResponse reply = co_await m_ports.server.send(
        QStringLiteral("PATCH"), QStringLiteral("gift/send/claimback/") + QString::number(transaction.id.value_or(0)), body);
    if (!self)
        co_return;
    // The wait popup goes before either outcome is shown; closing popups later could take the
    // alert or the dialog with it.
    m_ports.popups.closePopups(QVariant());
    if (!reply.isSuccess()) {
        m_ports.popups.showErrorAlert(reply.errorMessage());
        co_return;
    }
    // Only this transaction changes, in memory: the next reload brings the server's state.
    m_gotBack.insert(transaction.id.value_or(0));
    // The id is stored before the signal, because cards rebuilt by it read m_gotBack at once.
    ++m_revision;
    Q_EMIT revisionChanged();
    co_await m_ports.accounts.reloadHome();
    if (!self)
        co_return;
    SuccessDialogOptions done;
    // A reply without references gives an empty text, and the success dialog then appears without
    // extra content.
    const QString lines = claimReferenceText(reply, [this](const QString &k) { return tr(k); });
    if (!lines.isEmpty()) {
        done.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftReferenceView.qml"));
        done.contentProperties = {{QStringLiteral("lines"), lines}};
    }
    m_ports.popups.showSuccessDialog(done);
}

void GiftsController::showEntryReceipt(const QVariant &entry)
{
    const SentEntry e = entry.value<SentEntry>();
    const QList<GiftDetails> transactions = e.gift.transactions.value_or(QList<GiftDetails>());
    if (e.transaction < 0 || e.transaction >= transactions.size())
        return;
    const GiftDetails t = withLocalState(transactions.at(e.transaction));
    // The path names the gift and the query carries the transaction. The empty callback means that
    // nothing runs here when the receipt closes.
    m_ports.links.showReceipt(sentGiftReceipt(e.gift, &t, [this](const QString &k) { return tr(k); }),
                              QStringLiteral("switch/gift/send/receipt/") + e.gift.id.value_or(QString()),
                              sentGiftReceiptQuery(&t), {});
}

void GiftsController::showGiftReceipt(const QVariant &item)
{
    // A day section has no single gift behind it, so it is ignored.
    if (item.metaType() != QMetaType::fromType<Gift>())
        return;
    const Gift gift = item.value<Gift>();
    // The null transaction and the empty query ask for the receipt of the gift as a whole.
    m_ports.links.showReceipt(sentGiftReceipt(gift, nullptr, [this](const QString &k) { return tr(k); }),
                              QStringLiteral("switch/gift/send/receipt/") + gift.id.value_or(QString()), {}, {});
}

} // namespace zivra::gifts
