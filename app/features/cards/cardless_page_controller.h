#pragma once

// "/app/cardLess/:type": the "Withdraw" tab's order form and the "History"
// tab's orders by expiry day. Both live until the route closes; the list
// starts the first time its tab shows. A finished order reloads the list
// and shows it.

#include "cardless_withdrawal_controller.h"

#include "paged_list_controller.h"
#include "state/controller.h"

#include <QDateTime>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra {
class HistoryListController;
}

namespace zivra::cards {

class CardlessPageController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(zivra::cards::CardlessWithdrawalController *form READ form CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    CardlessPageController(CardlessPorts ports, const QString &routeType, QObject *parent = nullptr);
    ~CardlessPageController() override;

    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    QString title() const { return m_form->title(); }
    CardlessWithdrawalController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const;

    // One entry as its card shows it; the code stays hidden unless revealed.
    Q_INVOKABLE QVariantMap historyCard(const QVariant &record, bool revealed) const;
    Q_INVOKABLE QString dayTitle(const QDateTime &date) const;
    // "Duplicate": the entry's receiver, note and amount into a new order.
    Q_INVOKABLE void duplicateCardlessOrder(const QVariant &record);

    // The awaitable start, for the tests.
    QCoro::Task<> loadProfile();

Q_SIGNALS:
    void tabIndexChanged();
    void profileChanged();

private:
    CardlessPorts m_ports;
    CardlessWithdrawalController *m_form;
    HistoryListController *m_history;
    std::optional<UserProfile> m_profile;
    int m_tabIndex = 0;
    bool m_historyStarted = false;
};

} // namespace zivra::cards
