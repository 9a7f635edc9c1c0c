// The pages of sections under an id ("switch/subHome/" + id): the
// "View More.." page of a section, the transfer page's services of other
// banks, the agent's page and the pay-later page.
#pragma once

#include "agent_offers_model.h"
#include "home_request.h"
#include "home_sections_model.h"
#include "home_services.h"
#include "section_views.h"

#include "base_controller.h"
#include "page_state.h"
#include "progress_notifier.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("home_controller.h")

namespace state {
class RouteRecord;
}

namespace zivra::home {

class SubHomeController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(zivra::home::HomeSectionsModel *sections READ sectionsModel CONSTANT FINAL)
    Q_PROPERTY(zivra::home::AgentOffersModel *offers READ offers CONSTANT FINAL)
    Q_PROPERTY(bool accountsLoaded READ accountsLoaded NOTIFY sectionsChanged FINAL)
    // The pay-later page: the chosen account's number.
    Q_PROPERTY(QString selectedAccount READ selectedAccount NOTIFY selectedAccountChanged FINAL)
    // The shown account's card: its balance, hidden until revealed, and
    // the countdown that hides it again.
    Q_PROPERTY(QVariantMap selectedCard READ selectedCard NOTIFY selectedAccountChanged FINAL)
    Q_PROPERTY(bool balanceHidden READ balanceHidden WRITE setBalanceHidden NOTIFY balanceHiddenChanged FINAL)
    Q_PROPERTY(zivra::ProgressNotifier *autoHide READ autoHide CONSTANT FINAL)
    Q_PROPERTY(bool quickAccessAllowed READ quickAccessAllowed CONSTANT FINAL)
    // The pay-later page's latest transactions are the home's; read again
    // with every reply shown.
    Q_PROPERTY(zivra::home::HomeController *home READ homeController NOTIFY sectionsChanged FINAL)
    // The failure's text while nothing is shown (status Error).
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)

public:
    // SectionPage: the transfer page's "external" tab, its sections
    // prepared as the home's are; Pnpl: the pay-later page.
    enum Kind { SubHome, Agent, SectionPage, Pnpl };

    // The page's id and title come from its route (none: no id).
    SubHomeController(Kind kind, state::RouteRecord *route, SubHomeServices services, QObject *parent = nullptr);
    // The pay-later page.
    SubHomeController(state::RouteRecord *route, SubHomeServices services, PnplServices pnpl,
                      QObject *parent = nullptr);
    ~SubHomeController() override;

    void onStart() override;
    void onClose() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int status() const { return m_status; }
    QString title() const { return m_title; }
    HomeSectionsModel *sectionsModel() const { return m_sectionsModel.get(); }
    AgentOffersModel *offers() { return &m_offers; }
    bool accountsLoaded() const { return !m_accountIds.isEmpty(); }
    QString pageId() const { return m_id; }
    bool fromMore() const { return m_from == QLatin1String("more"); }

    // The kind's own loader.
    QCoro::Task<> load(bool force = false, bool showLoading = true);
    QCoro::Task<> loadSubHome(bool force = false, bool showLoading = true);
    QCoro::Task<> loadSectionPage(bool force = false, bool showLoading = true);
    QCoro::Task<> loadAgentHome(bool force = false, bool showLoading = true);
    QCoro::Task<> loadPnplHome(bool force = false, bool showLoading = true);

    // The last reply shown (the page state's value).
    std::optional<QJsonObject> reply() const { return m_body; }
    const QList<HomeSection> &pageSections() const { return m_sections; }
    QList<Account> accounts() const { return m_accounts; }
    // The pay-later page's accounts (those the gate accepts).
    QList<Account> pnplAccounts() const;
    QString selectedAccount() const { return m_selected ? m_selected->id.value_or(AccountId()).value.value_or(QString()) : QString(); }
    std::optional<Account> selected() const { return m_selected; }
    Q_INVOKABLE void selectAccount(const QString &number);
    Q_INVOKABLE void reloadPage(bool force, bool showLoading);
    // A tap: the section entries open as the home's do, the agent's own
    // items (help, quick, offer) through the agent's opener.
    Q_INVOKABLE void openItem(int handle, bool agentItem = false);

    // The pay-later page: every tile passes the gate, which opens the
    // service only with an active pay-later account. A tap before the
    // accounts arrived waits for them.
    Q_INVOKABLE void openPnplService(int handle);
    void openPnplService(const ServiceItem &item);
    // The currency-account page for a pay-later account; the service
    // opens when that page reports success.
    QCoro::Task<> openPnplAccount(ServiceItem item);
    // After an activation: the home reloads, then the service opens.
    QCoro::Task<> reactivateAndOpen(ServiceItem item);
    // The accounts again (the home reloaded); the reply stays.
    QCoro::Task<> reloadPnplAccounts();
    bool accountsFetched() const { return m_accountsFetched; }
    QVariantMap selectedCard() const;
    bool balanceHidden() const { return m_balanceHidden; }
    void setBalanceHidden(bool hidden);
    ProgressNotifier *autoHide() const { return m_autoHide.get(); }
    bool quickAccessAllowed() const;
    HomeController *homeController() const;
    QString errorText() const { return m_errorText; }

Q_SIGNALS:
    void statusChanged();
    void sectionsChanged();
    void selectedAccountChanged();
    void balanceHiddenChanged();

protected:
    void reload() override;

private:
    void show(const QJsonObject &body);
    // Steps 1-3 of every loader; the reply's body, or none when the page
    // holds its reply already (or went meanwhile).
    struct PageReply
    {
        QJsonObject body;
        bool failed = false;
    };
    QCoro::Task<std::optional<PageReply>> fetchPage(bool force, bool showLoading, bool sendMore, bool timeout);
    // The accounts into the page; then a tap that waited for them passes
    // the gate.
    QCoro::Task<> fetchPnplAccounts();
    void passGate(const ServiceItem &item);
    void showDormant(const Account &account, const ServiceItem &item);
    void takePnplAccounts(const QList<Account> &accounts);
    void setStatus(int status);

    Kind m_kind;
    QString m_id;
    QString m_from;
    QString m_title;
    QString m_titleAr;
    QString m_titleEn;
    int m_status = PageState::Loading;
    std::optional<QJsonObject> m_body;
    QList<HomeSection> m_sections;
    AgentOffersModel m_offers;
    QList<AccountId> m_accountIds;
    QList<Account> m_accounts;
    std::optional<Account> m_selected;
    SubHomeServices m_services;
    std::optional<PnplServices> m_pnpl;
    bool m_accountsFetched = false;
    int m_accountFetches = 0;
    std::optional<ServiceItem> m_waitingTap;
    bool m_balanceHidden = true;
    std::unique_ptr<ProgressNotifier> m_autoHide;
    QString m_errorText;
    SectionViews m_views;
    std::unique_ptr<HomeSectionsModel> m_sectionsModel;
};

} // namespace zivra::home
