#pragma once

// The part the sharing, invoice and merchant pages have in common: the
// accounts they offer (loaded once, the first preselected), the page
// state, the stepper's step and, for the pages that share, the way of
// sharing and the token the server gave.

#include "card_services.h"
#include "sharing_requests.h"
#include "sharing_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

// The ports every sharing page takes.
struct SharingPorts
{
    CardPorts cards;
    SharingBank &bank;
    SharingLinks &links;
};

class SharingFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the sharing pages' controllers")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QVariantList accountItems READ accountItems NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex WRITE selectAccount NOTIFY changed FINAL)
    Q_PROPERTY(QString accountText READ accountText NOTIFY changed FINAL)
    Q_PROPERTY(int step READ step NOTIFY changed FINAL)
    Q_PROPERTY(QString shareType READ shareType WRITE setShareType NOTIFY changed FINAL)

public:
    int pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    QVariantList accountItems() const;
    int accountIndex() const { return m_accountIndex; }
    // The chosen account, its label as the passed step sums it up.
    QString accountText() const;
    int step() const { return m_step; }
    QString shareType() const { return m_shareType; }
    void setShareType(const QString &type);
    QString token() const { return m_token; }

    void onStart() override;

    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void loadAccounts();
    Q_INVOKABLE void previousStep();

    std::optional<AccountId> selectedAccount() const;

Q_SIGNALS:
    void pageStateChanged();
    void changed();

protected:
    SharingFormController(SharingPorts ports, SharingAccounts kind, QObject *parent);

    // The connection is back: the accounts load again.
    void reload() override;
    // After the accounts: what else the page loads.
    virtual QCoro::Task<> loadMore() { co_return; }
    void setStep(int step);
    void setToken(const QString &token) { m_token = token; }
    // Step 2 of the sharing pages: the link to the share sheet, or the
    // transaction QR page with the token.
    void share();
    // Sends a sharing body; on a token moves to step 2, else shows why and
    // stays.
    QCoro::Task<> requestToken(QString path, QJsonObject body);

    SharingPorts m_ports;
    bool m_busy = false;

    void setPageState(int state, const QString &error = {});

private:
    QCoro::Task<> runLoad();

    SharingAccounts m_kind;
    QList<Account> m_accounts;
    int m_pageState = PageState::Loading;
    QString m_errorText;
    int m_accountIndex = -1;
    int m_step = 0;
    QString m_shareType = QStringLiteral("qr");
    QString m_token;
    bool m_loading = false;
};

} // namespace zivra::cards
