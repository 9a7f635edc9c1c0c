/*
 * Serves the landing slides from one shared list and steps through them with m_page. Advancing
 * from the last slide records the first start, ends the landing and replaces the stack with the
 * application, then opens a further route if one was given. Opening an account takes the same way
 * out, once its terms are accepted.
 */
#include "landing_controller.h"

#include "open_account_terms.h"

#include <QPointer>

namespace zivra::auth {

const QList<LandingSlide> &landingSlides()
{
    // Built once and kept until the program ends, so the references given out by landingSlides()
    // and current() stay valid.
    static const QList<LandingSlide> slides{
        {QStringLiteral("assets/images/landing/0.svg"), QString(), QStringLiteral("More lite")},
        {QStringLiteral("assets/images/landing/1.svg"), QStringLiteral("Easier"), QStringLiteral("Easier interfaces for smoother use")},
        {QStringLiteral("assets/images/landing/2.svg"), QStringLiteral("Secure"), QStringLiteral("Latest encryption & protection technologies")},
        {QStringLiteral("assets/images/landing/3.svg"), QStringLiteral("Various"), QStringLiteral("More than 15 different services")},
        {QStringLiteral("packages/zivra/assets/animations/open_bank_account.json"), QString(), QStringLiteral("Open pello account now")},
    };
    return slides;
}

LandingController::LandingController(std::shared_ptr<AuthContext> context, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
{
}

QVariantList LandingController::slides() const
{
    QVariantList out;
    int index = 0;
    for (const LandingSlide &s : landingSlides()) {
        out.append(QVariantMap{{QStringLiteral("index"), index++},
                               {QStringLiteral("asset"), s.asset},
                               {QStringLiteral("title"), s.title},
                               {QStringLiteral("description"), s.description},
                               {QStringLiteral("animation"), s.isAnimation()},
                               {QStringLiteral("picture"), s.picture()}});
    }
    return out;
}

QCoro::Task<> LandingController::next(QString route)
{
    // With five slides, page 3 moves to 4; on page 4 the test 5 < 5 fails and the landing ends.
    // m_page therefore stays a valid index for current().
    if (m_page + 1 < count()) {
        ++m_page;
        Q_EMIT currentPageChanged();
        co_return;
    }
    // Copied before the first wait: the controller may go away during it or with the stack, and
    // the rest of the coroutine uses only these locals.
    auto shell = m_ctx->shell;
    auto navigator = m_ctx->navigator;
    auto clock = m_ctx->clock;
    co_await m_ctx->secure->write(QStringLiteral("firstOpen"), QStringLiteral("1"));
    // Cleared before "/app" is opened, so the landing no longer counts as pending when that route
    // loads.
    shell->setLandingPending(false);
    navigator->replaceAll(QStringLiteral("/app"));
    if (!route.isEmpty()) {
        co_await clock->sleep(100);
        navigator->open(route);
    }
}

QCoro::Task<> LandingController::openAccountAfterTerms()
{
    QPointer<LandingController> self(this);
    const bool accepted = co_await showOpenAccountTerms(m_ctx->shell);
    // Ends the landing only from the last slide; on an earlier one next() would just advance and
    // ignore the route.
    if (accepted && self)
        co_await next(QStringLiteral("/app/auth/register"));
}

} // namespace zivra::auth
