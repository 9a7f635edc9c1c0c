#include "auth_services.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace zivra::auth {

namespace {
std::shared_ptr<AuthContext> &installed()
{
    static std::shared_ptr<AuthContext> context;
    return context;
}
} // namespace

std::shared_ptr<AuthContext> AuthContext::instance() { return installed(); }
void AuthContext::install(std::shared_ptr<AuthContext> context) { installed() = std::move(context); }

QCoro::Task<> TimerClock::sleep(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace zivra::auth
