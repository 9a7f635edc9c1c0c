// "/app/gift": the gifts home with its three tabs (requested, person and
// group gifts), each a history whose list is made when the tab is first
// shown; the add button opens the selected kind's form. It is the gift
// pages' shared state: its account puts them in gold mode, its partner
// section turns "Share" into "Use".
#pragma once

#include "gift.h"
#include "gift_services.h"
#include "history_list_controller.h"
#include "page_state.h"
#include "service_item.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gifts {

class GiftsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route's binding")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(bool goldMode READ goldMode CONSTANT FINAL)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged FINAL)
    Q_PROPERTY(zivra::PagedListController *requestedList READ requestedListModel NOTIFY listsChanged FINAL)
    Q_PROPERTY(zivra::PagedListController *personList READ personListModel NOTIFY listsChanged FINAL)
    Q_PROPERTY(zivra::PagedListController *groupList READ groupListModel NOTIFY listsChanged FINAL)
    Q_PROPERTY(bool hasPartner READ hasPartner NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QStringList partnerNames READ partnerNames NOTIFY pageStateChanged FINAL)
    // Changes when a card's state changed in memory (a claim back).
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged FINAL)
public:
    GiftsController(GiftPorts ports, QVariantMap parameters, QObject *parent = nullptr);
    ~GiftsController() override;

    const std::optional<AccountId> &account() const { return m_account; }
    PageState::Value pageState() const { return m_pageState; }
    bool goldMode() const;
    int selectedTab() const { return m_tab; }
    void setSelectedTab(int tab);
    HistoryListController *requestedList() const { return m_requested; }
    HistoryListController *personList() const { return m_person; }
    HistoryListController *groupList() const { return m_group; }
    PagedListController *requestedListModel() const { return m_requested; }
    PagedListController *personListModel() const { return m_person; }
    PagedListController *groupListModel() const { return m_group; }
    bool hasPartner() const { return m_partner.has_value(); }
    QStringList partnerNames() const;
    int revision() const { return m_revision; }

    // The add button, and "Start now" of an empty tab.
    Q_INVOKABLE void openNewGift();
    Q_INVOKABLE void startNow(int tab);
    // The window's metrics changed: the focused field lets go once no
    // keyboard covers the view.
    Q_INVOKABLE void onMetricsChanged();

    // The requested-gift card of a record, and its actions.
    Q_INVOKABLE QVariantMap requestCard(const QVariant &record) const;
    Q_INVOKABLE void harvest(const QVariant &record);
    Q_INVOKABLE void shareRequest(const QVariant &record);
    Q_INVOKABLE void reRequest(const QVariant &record);

    // A sent gift's section (a group gift, or a day of person gifts) and
    // the card of one of its transactions.
    Q_INVOKABLE QVariantMap giftSection(const QVariant &item) const;
    Q_INVOKABLE QVariantList sectionEntries(const QVariant &item) const;
    Q_INVOKABLE QVariantMap sentCard(const QVariant &entry, int revision) const;
    Q_INVOKABLE void useOrShare(const QVariant &entry);
    Q_INVOKABLE void confirmClaimBack(const QVariant &entry);
    Q_INVOKABLE void showEntryReceipt(const QVariant &entry);
    Q_INVOKABLE void showGiftReceipt(const QVariant &item);
    // The gift code card's own actions.
    Q_INVOKABLE void copyGiftCode(const QString &token);
    Q_INVOKABLE void shareGiftLink(const QString &token);
    Q_INVOKABLE void closePopups();

Q_SIGNALS:
    void pageStateChanged();
    void selectedTabChanged();
    void listsChanged();
    void revisionChanged();

private:
    QCoro::Task<> start();
    QCoro::Task<> metricsChanged();
    QCoro::Task<> claimBack(Gift gift, GiftDetails transaction);
    HistoryListController *makeList(HistoryKind kind, bool groups);
    void ensureList(int tab);
    QString tr(const QString &key) const { return m_ports.window.translate(key); }
    GiftDetails withLocalState(GiftDetails transaction) const;

    GiftPorts m_ports;
    QVariantMap m_parameters;
    std::optional<AccountId> m_account;
    std::optional<ServiceItem> m_partner;
    PageState::Value m_pageState = PageState::Loading;
    int m_tab = 0;
    HistoryListController *m_requested = nullptr;
    HistoryListController *m_person = nullptr;
    HistoryListController *m_group = nullptr;
    QSet<qint64> m_gotBack;
    int m_revision = 0;
};

// A sent gift's entry in a section: the gift and the index of one of its
// transactions, as the list's delegates hand it back.
struct SentEntry
{
    Q_GADGET
public:
    Gift gift;
    int transaction = 0;
};

} // namespace zivra::gifts
