#include "shell_page_state.h"

#include <QPointer>
#include <QTimer>

namespace zivra {

ShellPageState::ShellPageState(shell::ShellPageServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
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
    const std::function<void()> closeLeftovers =
        m_services.rememberOpenPopups ? m_services.rememberOpenPopups() : std::function<void()>();
    if (m_contentReady) {
        m_contentReady = false;
        Q_EMIT contentChanged();
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(m_services.checkMs);
    co_await timer;
    if (!self || run != m_run)
        co_return;
    // The check always succeeds here (nothing else is known to check).
    if (closeLeftovers)
        closeLeftovers();
    m_checkPending = false;
    showContent();
}

void ShellPageState::showContent()
{
    m_contentReady = true;
    ++m_contentVersion;
    Q_EMIT contentChanged();
}

} // namespace zivra
