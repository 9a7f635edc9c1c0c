/*
 * Loads message boxes a page at a time, groups the messages by day and shows them through two list
 * models. A load runs from loadNotificationsPage, which sets the status and the offset, through
 * fetchInboxTab, which chooses between cache and server, to publish. m_all holds the current box's
 * fetched messages and m_groups the ones on show. The status also serves as a lock: while it says
 * loading, tab changes, further pages and reloads are turned away. The coroutines hold a QPointer
 * to the controller and stop after an await if it is gone.
 */
#include "inbox_controller.h"

#include "mailbox_requests.h"
#include "shell_logging.h"

#include <QPointer>
#include <QUrl>

namespace zivra::shell {

namespace {

// Pages of these boxes are cut from m_all before the server is asked again. A missing code equals
// neither letter, so such a box counts as uncached.
bool isCachedBox(const std::optional<QString> &code)
{
    return code == QStringLiteral("A") || code == QStringLiteral("M");
}

// Wider than the cached boxes: "B" is asked from the server for each load, yet its messages are
// reported as read too.
bool reportsRead(const std::optional<QString> &code)
{
    return code == QStringLiteral("A") || code == QStringLiteral("B") || code == QStringLiteral("M");
}

QList<MailboxMessage> slice(const QList<MailboxMessage> &all, int from)
{
    if (from >= all.size())
        return {};
    // A short last page is fine: with 45 messages and pages of 20, from 40 gives the last 5.
    return all.mid(from, kMailboxPageSize);
}

// Newest first (sent and received mails come in two lists), so that the
// day groups follow each other newest first too; an undated message is
// today's and goes first.
QList<MailboxMessage> newestFirst(QList<MailboxMessage> messages)
{
    // Two undated messages, or two with the same date, compare as equal, and the stable sort then
    // keeps them in the order they came.
    std::stable_sort(messages.begin(), messages.end(), [](const MailboxMessage &a, const MailboxMessage &b) {
        if (!a.creationDate || !b.creationDate)
            return !a.creationDate && b.creationDate;
        return *a.creationDate > *b.creationDate;
    });
    return messages;
}

} // namespace

InboxController::InboxController(QList<NotificationCount> tabs, InboxPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_tabsModel(new InboxTabsModel(this))
    , m_rowsModel(new InboxRowsModel(this))
    , m_tabs(std::move(tabs))
{
    refreshTabs();
}

void InboxController::onStart()
{
    BaseController::onStart();
    m_selectedIndex = 0;
    refreshTabs();
    // Without a box there is nothing to ask the server for.
    if (m_tabs.isEmpty()) {
        setStatus(PageState::Empty);
        return;
    }
    QCoro::connect(loadNotificationsPage(m_tabs.first(), 0, true), this, [] {});
}

QString InboxController::tr(const QString &key) const
{
    return m_ports.texts.translate(key);
}

QString InboxController::title() const
{
    // With no boxes even index 0 is out of range, so the general title stands.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_tabs.size())
        return tr(QStringLiteral("Notifications"));
    return tr(inboxTabLabel(m_tabs.at(m_selectedIndex).messageType));
}

bool InboxController::leftToRight() const
{
    // Every box follows the customer's language, the alerts too.
    return m_ports.texts.languageCode() != QStringLiteral("ar");
}

void InboxController::refreshTabs()
{
    m_tabsModel->setTabs(inboxTabs(m_tabs, [this](const QString &key) { return tr(key); }));
    // This signal also announces the selected index, the title, the compose button and the text
    // direction, so it goes out on each refresh, even when the counts are the same.
    Q_EMIT tabsChanged();
}

void InboxController::refreshRows()
{
    m_rowsModel->setRows(inboxRows(m_groups, m_ports.texts.languageCode(), [this](const QString &key) { return tr(key); }));
}

void InboxController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void InboxController::setFooter(int footer)
{
    if (m_footer == footer)
        return;
    m_footer = footer;
    Q_EMIT footerStatusChanged();
}

void InboxController::selectInboxTab(int index)
{
    // Two loads at once would mix their results in m_from, m_all and m_groups. The status starts
    // as Loading, so a tab can't be chosen before the first load has ended either.
    if (busy() || index < 0 || index >= m_tabs.size())
        return;
    m_selectedIndex = index;
    refreshTabs();
    QCoro::connect(loadNotificationsPage(m_tabs.at(index), 0, true), this, [] {});
}

void InboxController::loadMoreMessages()
{
    // m_selectedTab is empty until a first answer has come, so before that there is no box to
    // continue.
    if (busy() || !m_selectedTab || m_footer == ListLoadStatus::NoMoreData)
        return;
    // The number of messages on show is the next offset: with 20 shown, the load starts at message
    // 20.
    QCoro::connect(loadNotificationsPage(*m_selectedTab, int(shownMessages().size()), false), this, [] {});
}

void InboxController::reloadInboxTab()
{
    if (busy() || !m_selectedTab)
        return;
    QCoro::connect(loadNotificationsPage(*m_selectedTab, 0, false), this, [] {});
}

QCoro::Task<> InboxController::loadNotificationsPage(NotificationCount tab, int from, bool showLoading, bool fresh)
{
    QPointer<InboxController> self(this);
    if (showLoading) {
        setStatus(PageState::Loading);
    } else {
        // LoadingMore marks a load that leaves the shown rows standing; the footer spins only when
        // messages are added below them, not for a reload from 0.
        setStatus(PageState::LoadingMore);
        if (from > 0)
            setFooter(ListLoadStatus::Loading);
    }
    // fetchInboxTab copies the offset before its first await, so it must be set before that call.
    m_from = from;
    co_await fetchInboxTab(std::move(tab), fresh);
    if (!self)
        co_return;
    // A load that published nothing (offline, nothing new) leaves no spinner.
    if (m_status == PageState::LoadingMore)
        setStatus(m_groups.isEmpty() ? PageState::Empty : PageState::Success);
    refreshTabs();
    refreshRows();
}

QCoro::Task<QList<MailboxMessage>> InboxController::fetchMails()
{
    QPointer<InboxController> self(this);
    // Sent mails ("F") come before the received ones ("T"), each asked
    // from its own count.
    QList<MailboxMessage> sent = co_await m_ports.api.fetchMailbox(QStringLiteral("M"), m_sentCount, QStringLiteral("F"));
    if (!self)
        co_return {};
    QList<MailboxMessage> received =
        co_await m_ports.api.fetchMailbox(QStringLiteral("M"), m_receivedCount, QStringLiteral("T"));
    if (!self)
        co_return {};
    // The counts move only after both answers are in, each by its own list: 12 sent and 20
    // received mails make the next requests start at 12 and 20.
    m_sentCount += int(sent.size());
    m_receivedCount += int(received.size());
    co_return sent + received;
}

QCoro::Task<> InboxController::fetchInboxTab(NotificationCount tab, bool fresh)
{
    QPointer<InboxController> self(this);
    const std::optional<QString> code = tab.messageType;
    const int from = m_from;
    // The cache serves only the box it was filled from, and `fresh` passes it by. For box "A" with
    // 50 messages cached, offsets 20 and 40 are read from m_all, while 50 goes to the server.
    const bool sameBox = m_selectedTab && m_selectedTab->messageType == code && isCachedBox(code) && !fresh;
    QList<MailboxMessage> page;
    if (sameBox && from < m_all.size()) {
        // The cached messages, after the same short pause as a request.
        co_await m_ports.clock.sleep(1000);
        if (!self)
            co_return;
        page = slice(m_all, from);
    } else if (sameBox) {
        // Past the cache: the server's next messages.
        QList<MailboxMessage> more;
        // Mails continue from their two counts, not from `from`, which counts both lists together.
        if (code == QStringLiteral("M"))
            more = co_await fetchMails();
        else
            more = co_await m_ports.api.fetchMailbox(code, from, QStringLiteral("T"));
        if (!self)
            co_return;
        // The whole answer is cached and shown without cutting it to a page, so the number shown
        // stays in step with m_all and the next offset is again the cache's end.
        m_all += more;
        page = more;
    } else {
        QList<MailboxMessage> fetched;
        if (code == QStringLiteral("M")) {
            m_all.clear();
            // fetchMails sends these counts as offsets, so they go back to 0 first to get both
            // lists from their start.
            m_sentCount = 0;
            m_receivedCount = 0;
            fetched = co_await fetchMails();
        } else {
            fetched = co_await m_ports.api.fetchMailbox(code.value_or(QString()), from, QStringLiteral("T"));
        }
        if (!self)
            co_return;
        m_all = std::move(fetched);
        m_selectedTab = tab;
        // From 0, the first page is cut from the answer. From 20, an answer of 20 messages or
        // fewer has nothing at that index, so an uncached box adds all of it as the next page.
        if (from < m_all.size())
            page = slice(m_all, from);
        else if (!isCachedBox(code))
            page = m_all;
    }

    // Shown and new messages are sorted and grouped together again, since a new page may continue
    // a day that is already on show.
    QList<MailboxMessage> shown = from > 0 ? shownMessages() + page : page;
    const QDate today = m_ports.wallClock.now().date();
    const QList<MailboxMessage> groups = groupMessagesByDay(newestFirst(std::move(shown)), today);
    // An empty further page sets NoMoreData, which stops loadMoreMessages; a load from 0 sets Idle
    // again, so the next box can be paged.
    if (from > 0)
        setFooter(page.isEmpty() ? ListLoadStatus::NoMoreData : ListLoadStatus::Idle);
    else
        setFooter(ListLoadStatus::Idle);
    publish(groups);
    // Showing a mail in the list does not make it read; openMailPage reports it when it is opened.
    // For other boxes only the new page is reported, not the messages shown earlier.
    if (code != QStringLiteral("M"))
        QCoro::connect(markMessagesRead(page), this, [] {});
}

void InboxController::publish(const QList<MailboxMessage> &groups)
{
    const bool online = m_ports.session.isOnline();
    if (groups.isEmpty()) {
        // Offline, an empty answer proves nothing: the offline notice stays.
        if (!online)
            return;
        setStatus(PageState::Empty);
        return;
    }
    m_groups = groups;
    // The rows before the status: a list made for the new status starts
    // with these rows, not with the last tab's.
    refreshRows();
    setStatus(PageState::Success);
}

QCoro::Task<> InboxController::markMessagesRead(QList<MailboxMessage> messages)
{
    QPointer<InboxController> self(this);
    if (m_selectedIndex < 0 || m_selectedIndex >= m_tabs.size())
        co_return;
    // The customer may change tabs during the request, so the count is lowered on the tab that was
    // selected when it started.
    const int tabIndex = m_selectedIndex;
    const std::optional<QString> code = m_tabs.at(tabIndex).messageType;
    QList<MailboxMessage> unread;
    for (const MailboxMessage &m : messages) {
        if (m.isUnread())
            unread.append(m);
    }
    if (unread.isEmpty() || !reportsRead(code))
        co_return;
    const QStringList ids = co_await m_ports.api.sendReadStatus(code, unread);
    if (!self || ids.isEmpty())
        co_return;
    applyReadIds(ids);
    if (tabIndex < m_tabs.size()) {
        NotificationCount &tab = m_tabs[tabIndex];
        // A missing count is taken as 0 and the result never falls below it: 3 unread less 5 ids
        // gives 0.
        tab.unReadCount = std::max<qint64>(0, tab.unReadCount.value_or(0) - ids.size());
    }
    refreshTabs();
    refreshRows();
    m_ports.home.setUnreadCounts(m_tabs);
}

// The cache and the groups hold separate copies. Both are marked, or a page cut from m_all later
// would show the messages as unread again.
void InboxController::applyReadIds(const QStringList &ids)
{
    markMessagesWithIds(m_all, ids);
    for (MailboxMessage &group : m_groups)
        markMessagesWithIds(group.items, ids);
}

void InboxController::openMailDetails(int index)
{
    const QList<MailboxMessage> shown = shownMessages();
    if (index < 0 || index >= shown.size())
        return;
    QCoro::connect(openMailPage(QStringLiteral("reply"), shown.at(index)), this, [] {});
}

void InboxController::composeMail()
{
    QCoro::connect(openMailPage(QStringLiteral("create"), std::nullopt), this, [] {});
}

QCoro::Task<> InboxController::openMailPage(QString type, std::optional<MailboxMessage> message)
{
    QPointer<InboxController> self(this);
    // The report runs beside the mail page, which opens without waiting for it.
    if (message && type == QStringLiteral("reply"))
        QCoro::connect(markMessagesRead({*message}), this, [] {});
    const QVariant result = co_await m_ports.mail.openMailPage(type, message);
    // Only a result of true leads to a reload; any other result leaves the list as it is.
    if (!self || result != QVariant(true) || !m_selectedTab)
        co_return;
    // A sent mail is on the server only: ask afresh.
    co_await loadNotificationsPage(*m_selectedTab, 0, true, true);
}

void InboxController::openNotification(int index)
{
    const QList<MailboxMessage> shown = shownMessages();
    if (index < 0 || index >= shown.size())
        return;
    // `shown` is a local copy, so this reference holds whatever the calls below do to the groups.
    const MailboxMessage &m = shown.at(index);
    if (m.action == QStringLiteral("update"))
        return;
    const QString url = m.url.value_or(QString());
    const QString scheme = QUrl(url).scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        m_ports.links.openInApp(url);
        return;
    }
    if (m.serviceId && !m.serviceId->isEmpty()) {
        m_ports.popups.showPleaseWait();
        const std::optional<QString> target = m_ports.home.serviceUrl(*m.serviceId);
        // A service with no address, or one that is no route, falls through to the alert.
        if (target && m_ports.home.isRoute(*target)) {
            m_ports.home.openRoute(*target);
            m_ports.popups.closePopups(QVariant());
            return;
        }
    }
    QCoro::connect(m_ports.popups.showErrorAlert(
                       QStringLiteral("Unable to open this notification, this offer ended or available in new version!")),
                   this, [](QVariant) {});
}

} // namespace zivra::shell
