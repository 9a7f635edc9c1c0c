// The home page's controller: the home reply, the selected account, the
// balance reveal, the sections as the views draw them, and the loads.
#pragma once

#include "account_cards_model.h"
#include "customer_type.h"
#include "home_sections_model.h"
#include "latest_transactions_model.h"
#include "rate_areas_model.h"
#include "home_request.h"
#include "home_services.h"
#include "section_views.h"
#include "version_notes.h"

#include "base_controller.h"
#include "option_item.h"
#include "page_state.h"
#include "progress_notifier.h"
#include "transaction_item.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace zivra::home {

class HomeController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the home route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    // Why the visitor's home did not load (shown in the page, never over it).
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool visitor READ visitor NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(zivra::home::HomeSectionsModel *sections READ sectionsModel CONSTANT FINAL)
    Q_PROPERTY(zivra::home::AccountCardsModel *accounts READ accountCards CONSTANT FINAL)
    Q_PROPERTY(bool accountsLoaded READ accountsLoaded NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(bool hasHeader READ hasHeader NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(int passwordExpiryDays READ passwordExpiryDays NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QString firstName READ firstName NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QString customerBadge READ customerBadge NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(int notificationsEnabled READ notificationsEnabled NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(bool balancesHidden READ balancesHidden WRITE setBalancesHidden NOTIFY balancesHiddenChanged FINAL)
    Q_PROPERTY(int carouselPage READ carouselPage WRITE setCarouselPage NOTIFY carouselPageChanged FINAL)
    Q_PROPERTY(QString selectedFxArea READ selectedFxArea NOTIFY selectedFxAreaChanged FINAL)
    Q_PROPERTY(zivra::home::RateAreasModel *fxAreas READ fxAreasModel CONSTANT FINAL)
    Q_PROPERTY(zivra::home::LatestTransactionsModel *transactions READ transactionsModel CONSTANT FINAL)
    Q_PROPERTY(bool transactionsLoading READ transactionsLoading NOTIFY transactionsChanged FINAL)
    Q_PROPERTY(QString selectedAccount READ selectedAccount NOTIFY transactionsChanged FINAL)
    Q_PROPERTY(QString selectedAccountLabel READ selectedAccountLabel NOTIFY transactionsChanged FINAL)
    // The latest transactions' account picker: one text per account it
    // offers (gold accounts left out), and the one whose rows are shown.
    Q_PROPERTY(QStringList transactionChoices READ transactionChoices NOTIFY transactionChoicesChanged FINAL)
    Q_PROPERTY(int transactionChoiceIndex READ transactionChoiceIndex NOTIFY transactionChoicesChanged FINAL)
    Q_PROPERTY(QString transactionChoiceText READ transactionChoiceText NOTIFY transactionChoicesChanged FINAL)
    Q_PROPERTY(int loadCount READ loadCount NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(bool quickAccessAllowed READ quickAccessAllowed NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(bool greetingShown READ greetingShown NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QString greeting READ greeting NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(zivra::ProgressNotifier *balanceRevealNotifier READ balanceRevealNotifier CONSTANT FINAL)
    // The bar's entry for a pasted link or code.
    Q_PROPERTY(zivra::flow::PasteCodeController *pasteCode READ pasteCode CONSTANT FINAL)
    // The status story's avatar: its slides and how many are unwatched.
    Q_PROPERTY(int storySlides READ storySlides NOTIFY storyChanged FINAL)
    Q_PROPERTY(int storyUnwatched READ storyUnwatched NOTIFY storyChanged FINAL)
    // True while a home load (and its follow-ups) runs.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    // Waits before the pinned card is shown and before the version notes.
    static constexpr int kCarouselDelayMs = 1000;
    static constexpr int kVersionDelayMs = 500;

    explicit HomeController(HomeServices services, QObject *parent = nullptr);
    ~HomeController() override;

    void onStart() override;
    void onClose() override;

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    bool visitor() const;
    HomeSectionsModel *sectionsModel() const { return m_sections.get(); }
    AccountCardsModel *accountCards() const { return m_cards.get(); }
    bool accountsLoaded() const { return m_reply && m_reply->response.accounts.has_value(); }
    bool hasHeader() const;
    int passwordExpiryDays() const;
    QString firstName() const { return m_firstName; }
    QString customerBadge() const;
    CustomerType customerType() const { return m_customerType; }
    int notificationCount() const { return m_notificationCount; }
    int notificationsEnabled() const { return m_notificationsEnabled; }
    // The boxes' unread counts, newest first.
    QList<NotificationCount> notificationItems() const { return m_notificationItems; }
    bool balancesHidden() const { return m_balancesHidden; }
    void setBalancesHidden(bool hidden);
    int carouselPage() const { return m_carouselPage; }
    void setCarouselPage(int page);
    QString selectedFxArea() const { return m_selectedFxArea; }
    RateAreasModel *fxAreasModel() const { return m_fxAreas.get(); }
    LatestTransactionsModel *transactionsModel() const { return m_transactionRows.get(); }
    bool transactionsLoading() const { return m_transactionsLoading; }
    QString selectedAccount() const { return m_selectedAccount.value.value_or(QString()); }
    QString selectedAccountLabel() const { return m_selectedAccount.displayText(); }
    int loadCount() const { return m_loadCount; }
    bool loading() const { return m_running; }
    ProgressNotifier *balanceRevealNotifier() const { return m_notifier.get(); }
    flow::PasteCodeController *pasteCode() const { return m_pasteCode.get(); }
    bool quickAccessAllowed() const { return m_services.preferences.quickAccessAllowed(); }
    bool greetingShown() const;
    QString greeting() const;

    const std::optional<HomeReply> &homeData() const { return m_reply; }
    QList<AccountId> accountIds() const { return m_accountIds; }
    const QList<HomeSection> &homeSections() const;

    // Loads (force: even with accounts shown) one at a time; calls made
    // while one runs share a single follow-up load.
    QCoro::Task<> loadHome(bool force = false, bool showLoading = true);
    Q_INVOKABLE void reload(bool force, bool showLoading);
    void setHomeData(std::optional<HomeReply> reply);
    QCoro::Task<QList<TransactionItem>> loadSelectedAccountTransactions(AccountId account);
    Q_INVOKABLE void selectTransactionsAccount(const QString &number);
    QStringList transactionChoices() const;
    int transactionChoiceIndex() const;
    // The picker's text for the account shown (one it does not offer, a
    // gold account of a customer with nothing else, by its label).
    QString transactionChoiceText() const;
    Q_INVOKABLE void chooseTransactionsAccount(int choice);
    Q_INVOKABLE void toggleBalances() { setBalancesHidden(!m_balancesHidden); }
    Q_INVOKABLE void selectFxArea(const QString &name);
    // Quick access hidden from its section: gone at once, kept hidden.
    Q_INVOKABLE void hideQuickSection();
    // Rebuilds what the views draw (after a preference or the quick-access
    // order changed).
    Q_INVOKABLE void refreshViews();
    Q_INVOKABLE void closeGreeting();
    Q_INVOKABLE void togglePin(const QString &number);
    Q_INVOKABLE void bellTapped();
    // The inbox lowers the unread total after marking messages read.
    Q_INVOKABLE void setUnreadTotal(int total);
    // The boxes' unread counts, in the inbox's tab order (after it marked
    // messages read): the tabs and the bell then show the same numbers.
    void setUnreadCounts(const QList<NotificationCount> &counts);
    // A fresh summary from the server (its items in the server's order).
    void setNotificationSummary(const NotificationSummary &summary);
    QCoro::Task<> applyQuickAccess();

    // A tap on the status story's avatar (its rectangle in the window).
    Q_INVOKABLE void openStatusStory(const QRectF &avatar, const QSizeF &window);
    int storySlides() const;
    int storyUnwatched() const;
    const ServiceItem *itemOf(int handle) const;
    // Every tap on a service of the dashboard.
    Q_INVOKABLE void openItem(int handle);
    void openServiceItem(const ServiceItem &item, bool fromSidebar = false);
    // What the launcher needs of the home: its accounts and the signature.
    LaunchState launchState() const;

Q_SIGNALS:
    void statusChanged();
    void homeDataChanged();
    void balancesHiddenChanged();
    void carouselPageChanged();
    void selectedFxAreaChanged();
    void transactionsChanged();
    void transactionChoicesChanged();
    void loadsFinished();
    void loadingChanged();
    void storyChanged();
    // The carousel is to show the card at `index` (the pinned account).
    void carouselMoveRequested(int index);

protected:
    void reload() override;

private:
    QCoro::Task<> runLoad(bool force, bool showLoading);
    QCoro::Task<> loadTransactionsInto(AccountId account);
    QList<Account> transactionAccounts() const;
    QCoro::Task<> showVersionDialogsLater();
    void applyReply(const HomeReply &reply);
    void rebuildSections();
    // The rows the latest transactions show, in the current language.
    void publishTransactions();
    // The rate areas of the reply, in the current language.
    void publishRates();
    void placeStatusStory();
    bool dormantRule();
    QCoro::Task<> movePinnedLater();
    void setStatus(int status);
    QString lang() const;
    QString tr(const QString &key) const;

    HomeServices m_services;
    std::unique_ptr<ProgressNotifier> m_notifier;
    std::unique_ptr<flow::PasteCodeController> m_pasteCode;
    std::optional<HomeReply> m_reply;
    QList<AccountId> m_accountIds;
    AccountId m_selectedAccount;
    QList<TransactionItem> m_transactions;
    std::unique_ptr<LatestTransactionsModel> m_transactionRows;
    std::unique_ptr<RateAreasModel> m_fxAreas;
    bool m_transactionsLoading = true;
    QString m_selectedFxArea;
    int m_notificationCount = 0;
    int m_notificationsEnabled = 0;
    QList<NotificationCount> m_notificationItems;
    bool m_balancesHidden = true;
    int m_carouselPage = 0;
    QString m_firstName;
    CustomerType m_customerType = CustomerType::unauthenticated;
    int m_status = PageState::Loading;
    QString m_errorText;
    int m_loadCount = 0;
    SectionViews m_views;
    std::unique_ptr<HomeSectionsModel> m_sections;
    std::unique_ptr<AccountCardsModel> m_cards;
    bool m_running = false;
    bool m_followUp = false;
    bool m_followForce = false;
    bool m_followShowLoading = false;
    QList<HomeSection> m_noSections;
};

} // namespace zivra::home
