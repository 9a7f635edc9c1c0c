// The inbox: the home data's message boxes as tabs, 20 messages at a time
// grouped by day, shown messages reported as read and the unread counts
// lowered, and the way from a message to its target or its mail thread.
#pragma once

#include "base_controller.h"
#include "clock.h"
#include "inbox_rows_model.h"
#include "inbox_tabs_model.h"
#include "ports.h"
#include "shell_services.h"
#include "mailbox_message.h"
#include "option_item.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the inbox needs of the application, owned by compose.
struct InboxPorts
{
    MailboxApi &api;
    InboxHome &home;
    MailPages &mail;
    ExternalLinks &links;
    ShellSession &session;
    Popups &popups;
    ShellTexts &texts;
    // The pause before cached messages show, as a request's.
    Clock &clock;
    WallClock &wallClock;
    RefreshEvents &events;
};

class InboxController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the inbox route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int footerStatus READ footerStatus NOTIFY footerStatusChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY tabsChanged FINAL)
    Q_PROPERTY(zivra::shell::InboxTabsModel *tabs READ tabs CONSTANT FINAL)
    Q_PROPERTY(QString title READ title NOTIFY tabsChanged FINAL)
    Q_PROPERTY(bool composeShown READ composeShown NOTIFY tabsChanged FINAL)
    Q_PROPERTY(bool leftToRight READ leftToRight NOTIFY tabsChanged FINAL)
    Q_PROPERTY(zivra::shell::InboxRowsModel *rows READ rows CONSTANT FINAL)

public:
    InboxController(QList<NotificationCount> tabs, InboxPorts ports, QObject *parent = nullptr);

    void onStart() override;

    int status() const { return m_status; }
    int footerStatus() const { return m_footer; }
    int selectedIndex() const { return m_selectedIndex; }
    InboxTabsModel *tabs() const { return m_tabsModel; }
    QString title() const;
    bool composeShown() const { return m_selectedIndex == 2; }
    bool leftToRight() const;
    // One row per shown message, in order, with its day's title and count.
    InboxRowsModel *rows() const { return m_rowsModel; }

    const QList<NotificationCount> &tabCounts() const { return m_tabs; }
    const QList<MailboxMessage> &groups() const { return m_groups; }
    QList<MailboxMessage> shownMessages() const { return flattenMessageGroups(m_groups); }

    Q_INVOKABLE void selectInboxTab(int index);
    Q_INVOKABLE void loadMoreMessages();
    Q_INVOKABLE void reloadInboxTab();
    // The shown message at `index` (rows order).
    Q_INVOKABLE void openMailDetails(int index);
    Q_INVOKABLE void composeMail();
    Q_INVOKABLE void openNotification(int index);

    QCoro::Task<> loadNotificationsPage(NotificationCount tab, int from = 0, bool showLoading = false, bool fresh = false);
    QCoro::Task<> markMessagesRead(QList<MailboxMessage> messages);
    QCoro::Task<> openMailPage(QString type, std::optional<MailboxMessage> message);

Q_SIGNALS:
    void statusChanged();
    void footerStatusChanged();
    void tabsChanged();

private:
    QCoro::Task<> fetchInboxTab(NotificationCount tab, bool fresh);
    QCoro::Task<QList<MailboxMessage>> fetchMails();
    void publish(const QList<MailboxMessage> &groups);
    // The models follow the boxes and the shown messages.
    void refreshTabs();
    void refreshRows();
    void applyReadIds(const QStringList &ids);
    void setStatus(int status);
    void setFooter(int footer);
    bool busy() const { return m_status == PageState::Loading || m_status == PageState::LoadingMore; }
    QString tr(const QString &key) const;

    InboxPorts m_ports;
    InboxTabsModel *m_tabsModel;
    InboxRowsModel *m_rowsModel;
    QList<NotificationCount> m_tabs;
    int m_selectedIndex = 0;
    std::optional<NotificationCount> m_selectedTab;
    int m_from = 0;
    QList<MailboxMessage> m_all;
    // How many mails of each flag the cache holds, for the next request.
    int m_sentCount = 0;
    int m_receivedCount = 0;
    QList<MailboxMessage> m_groups;
    int m_status = PageState::Loading;
    int m_footer = ListLoadStatus::Idle;
};

} // namespace zivra::shell
