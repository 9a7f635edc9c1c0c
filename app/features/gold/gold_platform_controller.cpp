/*
 * Decides whether the customer sees the tabs or the showcase, and owns the controller of each.
 * Starting, a HomeLoaded event and retry all run initGoldPlatform, which fetches the accounts each
 * time but keeps the configuration after its first success. It then creates or closes the two
 * child controllers according to whether an active gold account is held.
 */
#include "gold_platform_controller.h"

#include "gold_rules.h"
#include "gold_display.h"
#include "gold_tabs_controller.h"

#include "api_response.h"
#include "response_status.h"

#include <QCoro/QCoroTask>

namespace zivra::gold {

GoldPlatformController::GoldPlatformController(GoldPorts ports, QObject *parent) : BaseController(ports.events, parent), m_ports(ports)
{
}

GoldPlatformController::~GoldPlatformController() = default;

void GoldPlatformController::onStart()
{
    BaseController::onStart();
    QCoro::connect(initGoldPlatform(), this, [] {});
}

void GoldPlatformController::onClose()
{
    BaseController::onClose();
    if (m_tabs)
        m_tabs->close();
    if (m_showcase)
        m_showcase->close();
}

void GoldPlatformController::goBack()
{
    if (m_showcase && m_showcase->handleBack())
        return;
    // An open popup holds back only when there is no showcase; with one, a back it did not handle
    // goes on to the navigator.
    if (!m_showcase && m_ports.popups.isPopupOpen())
        return;
    m_ports.navigator.back();
}

void GoldPlatformController::onRefreshEvent(const RefreshEvent &event)
{
    // The home reloaded the balances: a gold account may have been opened.
    if (event.is(RefreshCode::HomeLoaded)) {
        setStatus(PageState::Loading);
        QCoro::connect(initGoldPlatform(), this, [] {});
        // Tabs that already exist refresh without waiting for the account load, which may still
        // close them if no gold account is left.
        if (m_tabs)
            m_tabs->reloadHome();
        return;
    }
    BaseController::onRefreshEvent(event);
}

void GoldPlatformController::reload()
{
    retry();
}

void GoldPlatformController::retry()
{
    if (m_goldAccounts.isEmpty())
        QCoro::connect(initGoldPlatform(), this, [] {});
}

QString GoldPlatformController::offerText() const
{
    if (!hasOffer())
        return QString();
    // The offer falls back to its id when it has no name in the current language.
    QString name = goldLocalized(m_offer->name, m_ports.text.languageCode());
    if (name.isEmpty())
        name = m_offer->id;
    return goldOpenAccountText(m_ports.text.translate(QStringLiteral("To open account (%s) please")), name);
}

void GoldPlatformController::openOffer()
{
    if (hasOffer())
        m_ports.navigator.open(QStringLiteral("/app/currency/add/") + m_offer->id);
}

void GoldPlatformController::setStatus(PageState::Value status, const QString &error)
{
    // The error text shares statusChanged, so a new message under an unchanged Error status must
    // still emit. Calls without a message clear the old one.
    if (m_status == status && m_errorText == error)
        return;
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
}

QCoro::Task<> GoldPlatformController::initGoldPlatform()
{
    QPointer<GoldPlatformController> self(this);
    // A call made while a load is waiting for the server returns at once and is not queued. Each
    // later exit with the controller still alive must therefore have reset m_loading, or no
    // further load could run.
    if (m_loading)
        co_return;
    m_loading = true;
    const QList<Account> accounts = co_await m_ports.server.fetchAccounts();
    if (!self)
        co_return;
    // The gold accounts are in both lists: active feeds the offer, gold decides between tabs and
    // showcase.
    QList<Account> active;
    QList<Account> gold;
    for (const Account &a : accounts) {
        if (!isActiveAccount(a))
            continue;
        active.append(a);
        if (a.isGoldAccount())
            gold.append(a);
    }
    // A failed request leaves m_config empty, so the next load asks for it again.
    if (!m_config) {
        const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("GET"), QStringLiteral("switch/gold/config"), std::nullopt);
        if (!self)
            co_return;
        const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
        if (!status || !status->isSuccess()) {
            // Without its configuration the platform offers nothing: say why
            // and let the customer try again.
            m_loading = false;
            setStatus(PageState::Error, envelopeErrorMessage(status, readEnvelopeMessages(reply)));
            co_return;
        }
        m_config = GoldConfig::fromJson(reply);
    }
    m_loading = false;
    // Offline, an empty gold list is not taken as proof that no gold is held: the accounts, the
    // offer and both child controllers stay as they are.
    if (!m_ports.server.isOnline() && gold.isEmpty())
        co_return;
    m_goldAccounts = gold;
    m_offer = firstUnheldGoldType(active, *m_config);
    Q_EMIT offerChanged();
    // When a first gold account appears, the tabs are created here and the showcase is closed
    // further down. An existing tabs controller is kept, not rebuilt, when the number of gold
    // accounts changes but stays above zero.
    if (!gold.isEmpty() && !m_tabs) {
        m_tabs = new GoldTabsController(m_ports, *m_config, this);
        Q_EMIT tabsChanged();
        m_tabs->start();
    } else if (gold.isEmpty() && m_tabs) {
        m_tabs->close();
        m_tabs->deleteLater();
        // Cleared before the signal because deleteLater keeps the object alive for now, and
        // readers of tabs must already get null.
        m_tabs = nullptr;
        Q_EMIT tabsChanged();
    }
    if (gold.isEmpty() && !m_showcase) {
        m_showcase = new GoldShowcaseController(m_ports, *m_config, this);
        // Let go of only once it is gone: its view, replaced by the tabs
        // before it, goes first and never reads a missing controller.
        connect(m_showcase, &QObject::destroyed, this, [this] { Q_EMIT showcaseChanged(); });
        Q_EMIT showcaseChanged();
        m_showcase->start();
    } else if (!gold.isEmpty() && m_showcase) {
        m_showcase->close();
        // m_showcase is not cleared by hand: the QPointer turns null when the object dies, just
        // before destroyed triggers showcaseChanged.
        m_showcase->deleteLater();
    }
    setStatus(PageState::Success);
}

} // namespace zivra::gold
