// The pages of sections under an id ("switch/subHome/" + id): the
// "View More.." page of a section, the transfer page's services of other
// banks, the agent's page and the pay-later page.
#pragma once

#include "home_request.h"
#include "home_sections_model.h"
#include "home_services.h"
#include "section_views.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace state {
class RouteRecord;
}

namespace zivra {

class SubHomeController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(zivra::HomeSectionsModel *sections READ sectionsModel CONSTANT FINAL)
    Q_PROPERTY(QVariantList offers READ offers NOTIFY sectionsChanged FINAL)
    Q_PROPERTY(bool accountsLoaded READ accountsLoaded NOTIFY sectionsChanged FINAL)
    // The pay-later page: its accounts ({number, label, status}) and the
    // chosen one's number.
    Q_PROPERTY(QVariantList pnplAccounts READ pnplAccounts NOTIFY pnplAccountsChanged FINAL)
    Q_PROPERTY(QString selectedAccount READ selectedAccount NOTIFY selectedAccountChanged FINAL)

public:
    // SectionPage: the transfer page's "external" tab, its sections
    // prepared as the home's are; Pnpl: the pay-later page.
    enum Kind { SubHome, Agent, SectionPage, Pnpl };

    // The page's id and title come from its route (none: no id).
    SubHomeController(Kind kind, state::RouteRecord *route, home::SubHomeServices services, QObject *parent = nullptr);

    void onStart() override;

    int status() const { return m_status; }
    QString title() const { return m_title; }
    HomeSectionsModel *sectionsModel() const { return m_sectionsModel.get(); }
    // The section views as the model holds them.
    QVariantList sections() const;
    QVariantList offers() const { return m_offers; }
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
    const QList<home::HomeSection> &pageSections() const { return m_sections; }
    QList<Account> accounts() const { return m_accounts; }
    QVariantList pnplAccounts() const;
    QString selectedAccount() const { return m_selected ? m_selected->id.value_or(AccountId()).value.value_or(QString()) : QString(); }
    std::optional<Account> selected() const { return m_selected; }
    Q_INVOKABLE void selectAccount(const QString &number);
    Q_INVOKABLE void reloadPage(bool force, bool showLoading);
    // A tap: the section entries open as the home's do, the agent's own
    // items (help, quick, offer) through the agent's opener.
    Q_INVOKABLE void openItem(int handle, bool agentItem = false);

Q_SIGNALS:
    void statusChanged();
    void sectionsChanged();
    void pnplAccountsChanged();
    void selectedAccountChanged();

protected:
    void reload() override;

private:
    void show(const QJsonObject &body);
    // Steps 1-3 of every loader; the reply's body, or none when the page
    // holds its reply already (or went meanwhile).
    QCoro::Task<std::optional<QJsonObject>> fetchPage(bool force, bool showLoading, bool sendMore, bool timeout);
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
    QList<home::HomeSection> m_sections;
    QVariantList m_offers;
    QList<AccountId> m_accountIds;
    QList<Account> m_accounts;
    std::optional<Account> m_selected;
    home::SubHomeServices m_services;
    home::SectionViews m_views;
    std::unique_ptr<HomeSectionsModel> m_sectionsModel;
};

} // namespace zivra
