#include "shell_page_state.h"

#include <QPointer>

namespace zivra::shell {

namespace {
constexpr int kCheckMs = 100;
}

ShellPageState::ShellPageState(ShellPagePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
}

void ShellPageState::onStart()
{
    BaseController::onStart();
    refreshContent();
}

void ShellPageState::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::RetryConnection)) {
        m_checkPending = true;
        refreshContent();
        return;
    }
    if (event.is(RefreshCode::ShellRefresh)) {
        refreshContent();
        return;
    }
    BaseController::onRefreshEvent(event);
}

void ShellPageState::refreshContent()
{
    // The newest request wins: an older check that ends later changes nothing.
    const quint64 run = ++m_run;
    if (!m_checkPending) {
        showContent();
        return;
    }
    QCoro::connect(refreshShellContent(run), this, [] {});
}

QCoro::Task<> ShellPageState::refreshShellContent(quint64 run)
{
    QPointer<ShellPageState> self(this);
    m_ports.popups.remember();
    if (m_contentReady) {
        m_contentReady = false;
        Q_EMIT contentChanged();
    }
    co_await m_ports.clock.sleep(kCheckMs);
    if (!self || run != m_run)
        co_return;
    // The check always succeeds here (nothing else is known to check).
    m_ports.popups.closeRemembered();
    m_checkPending = false;
    showContent();
}

void ShellPageState::showContent()
{
    m_contentReady = true;
    ++m_contentVersion;
    Q_EMIT contentChanged();
}

} // namespace zivra::shell
