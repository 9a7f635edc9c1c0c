// The home page's controller: the home reply, the selected account, the
// balance reveal, the sections as the views draw them, and the loads.
#pragma once

#include "customer_type.h"
#include "home_request.h"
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

namespace zivra {
class HomeController;
}

namespace zivra::home {

// What the home controller needs of the application; tests give fakes.
struct HomeEnvironment
{
    int buildNumber = 1;
    std::function<bool()> isOnline;
    std::function<bool()> isAuthenticated;
    std::function<QString()> pinnedAccount;
    std::function<void(int)> setMenuIndex;
    std::function<double()> windowWidth;
    std::function<bool()> quickAccessAllowed;
    // The shell's first-load step and the unlock object's reload.
    std::function<void()> homeLoaded;
    // The unlock object's flag, consumed after each successful load.
    std::function<bool()> takeUnlockPending;
    // The session's cached profile, which each successful load replaces.
    std::function<void(std::optional<UserProfile>)> setCachedUserProfile;
    std::function<QList<Account>(const QList<Account> &)> sortAndCacheAccounts;
    std::function<QCoro::Task<QList<TransactionItem>>(QString, TransactionSearchCriteria)> fetchAccountTransactions;
    // An alert without a close label; the action (with its label) when given.
    std::function<void(QString message, QString actionText, std::function<void()> action, QVariantMap activation)> showAlert;
    std::function<QCoro::Task<>(VersionDialog)> showVersionDialog;
    std::function<bool()> isPopupOpen;
    std::function<void()> closeMessageBars;
    std::function<QString(QString)> translate;
    std::function<QString()> languageCode;
    // Moves the carousel to a card (the page's carousel listens).
    std::function<void(int)> moveCarousel;
    std::function<void(HomeController *, const ServiceItem &, bool fromSidebar)> openServiceItem;
    std::function<bool()> greetingAllowed;
    std::function<void(bool)> setGreetingAllowed;
    std::function<void(bool)> setQuickAccessAllowed;
    // Stores the pinned account, then tells the app controller.
    std::function<void(QString)> setPinnedAccount;
    std::function<bool()> isMessageBarShowing;
    std::function<void(QString title, QString message, QString actionText, std::function<void()> action)> showMessageBar;
    std::function<void(QString)> navigate;
    std::function<QDateTime()> now;
    // The preferences of the status story: the id last placed and how far
    // it was watched.
    std::function<QString()> currentStory;
    std::function<void(QString)> setCurrentStory;
    std::function<int()> watchedStory;
    std::function<void(int)> setWatchedStory;
    // Opens the story's popup under the avatar; `closed` runs when it goes.
    std::function<void(Story, QRectF avatar, QSizeF window, std::function<void()> closed)> openStory;
    int carouselDelayMs = 1000;
    int versionDelayMs = 500;
};

} // namespace zivra::home

namespace zivra {

class HomeController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the home route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    // Why the visitor's home did not load (shown in the page, never over it).
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool visitor READ visitor NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY homeDataChanged FINAL)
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
    Q_PROPERTY(QVariantList fxAreas READ fxAreas NOTIFY homeDataChanged FINAL)
    Q_PROPERTY(QVariantList transactions READ transactions NOTIFY transactionsChanged FINAL)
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
    // The status story's avatar: its slides and how many are unwatched.
    Q_PROPERTY(int storySlides READ storySlides NOTIFY storyChanged FINAL)
    Q_PROPERTY(int storyUnwatched READ storyUnwatched NOTIFY storyChanged FINAL)
    // True while a home load (and its follow-ups) runs.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)

public:
    explicit HomeController(home::HomeEnvironment environment, QObject *parent = nullptr);
    ~HomeController() override;

    void onStart() override;
    void onClose() override;

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    bool visitor() const;
    QVariantList sections() const { return m_sectionViews; }
    QVariantList accounts() const;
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
    QVariantList fxAreas() const;
    QVariantList transactions() const;
    bool transactionsLoading() const { return m_transactionsLoading; }
    QString selectedAccount() const { return m_selectedAccount.value.value_or(QString()); }
    QString selectedAccountLabel() const { return m_selectedAccount.displayText(); }
    int loadCount() const { return m_loadCount; }
    bool loading() const { return m_running; }
    ProgressNotifier *balanceRevealNotifier() const { return m_notifier.get(); }
    bool quickAccessAllowed() const { return !m_env.quickAccessAllowed || m_env.quickAccessAllowed(); }
    bool greetingShown() const;
    QString greeting() const;

    const std::optional<home::HomeReply> &homeData() const { return m_reply; }
    QList<AccountId> accountIds() const { return m_accountIds; }
    const QList<home::HomeSection> &homeSections() const;

    // Loads (force: even with accounts shown) one at a time; calls made
    // while one runs share a single follow-up load.
    QCoro::Task<> loadHome(bool force = false, bool showLoading = true);
    Q_INVOKABLE void reload(bool force, bool showLoading);
    void setHomeData(std::optional<home::HomeReply> reply);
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

    // The section card's entries at `columns` columns, with handles that
    // `openItem` takes.
    Q_INVOKABLE QVariantList cardItems(int sectionIndex, int columns, bool allowMore);
    Q_INVOKABLE QVariantList allItems(int sectionIndex);
    // The stories section's entries, with the status story's avatar as the
    // third one ({"status": true}) when the ring places it.
    Q_INVOKABLE QVariantList storyEntries(int sectionIndex);
    // A tap on the status story's avatar (its rectangle in the window).
    Q_INVOKABLE void openStatusStory(const QRectF &avatar, const QSizeF &window);
    int storySlides() const;
    int storyUnwatched() const;
    const ServiceItem *itemOf(int handle) const;
    // Every tap on a service of the dashboard.
    Q_INVOKABLE void openItem(int handle);
    void openServiceItem(const ServiceItem &item, bool fromSidebar = false);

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

protected:
    void reload() override;

private:
    QCoro::Task<> runLoad(bool force, bool showLoading);
    QCoro::Task<> loadTransactionsInto(AccountId account);
    QList<Account> transactionAccounts() const;
    QCoro::Task<> showVersionDialogsLater();
    void applyReply(const home::HomeReply &reply);
    void rebuildSections();
    void placeStatusStory();
    bool dormantRule();
    void movePinnedLater();
    void setStatus(int status);
    QString lang() const;
    QString tr(const QString &key) const;

    home::HomeEnvironment m_env;
    std::unique_ptr<ProgressNotifier> m_notifier;
    std::optional<home::HomeReply> m_reply;
    QList<AccountId> m_accountIds;
    AccountId m_selectedAccount;
    QList<TransactionItem> m_transactions;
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
    QVariantList m_sectionViews;
    home::SectionViews m_views;
    bool m_running = false;
    bool m_followUp = false;
    bool m_followForce = false;
    bool m_followShowLoading = false;
    QList<home::HomeSection> m_noSections;
};

} // namespace zivra
