#include "landing_controller.h"

#include "auth_reply.h"
#include "open_account_terms.h"
#include "plain_text.h"

#include <QPointer>

namespace zivra::auth {

const QList<LandingSlide> &landingSlides()
{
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
    if (m_page + 1 < count()) {
        ++m_page;
        Q_EMIT currentPageChanged();
        co_return;
    }
    auto shell = m_ctx->shell;
    auto clock = m_ctx->clock;
    co_await m_ctx->api->secureWrite(QStringLiteral("firstOpen"), QStringLiteral("1"));
    shell->setLandingPending(false);
    shell->replaceAll(QStringLiteral("/app"));
    if (!route.isEmpty()) {
        co_await clock->sleep(100);
        shell->push(route);
    }
}

QCoro::Task<> LandingController::openAccountAfterTerms()
{
    QPointer<LandingController> self(this);
    const bool accepted = co_await showOpenAccountTerms(m_ctx->shell);
    if (accepted && self)
        co_await next(QStringLiteral("/app/auth/register"));
}

PrivacyController::PrivacyController(std::shared_ptr<AuthContext> context, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
{
}

void PrivacyController::setAgreed(bool v)
{
    if (v == m_agreed)
        return;
    m_agreed = v;
    Q_EMIT changed();
}

QCoro::Task<> PrivacyController::load()
{
    QPointer<PrivacyController> self(this);
    m_status = QStringLiteral("loading");
    Q_EMIT changed();
    ApiCall call;
    call.method = "GET";
    call.path = QStringLiteral("switch/privacy");
    const HttpReply reply = co_await m_ctx->api->request(std::move(call));
    if (!self)
        co_return;
    if (reply.statusCode >= 200 && reply.statusCode < 300) {
        m_text = htmlToPlainText(QString::fromUtf8(reply.body));
        m_errorText.clear();
        m_status = QStringLiteral("success");
    } else {
        // The server's or the transport's own words, with "Try again"; a
        // failure is never shown as a missing connection by itself.
        m_errorText = AuthReply::from(reply).errorMessage();
        if (m_errorText.trimmed().isEmpty())
            m_errorText = QStringLiteral("Unknown error");
        m_status = QStringLiteral("error");
    }
    Q_EMIT changed();
}

QCoro::Task<> PrivacyController::accept()
{
    if (!m_agreed)
        co_return;
    auto shell = m_ctx->shell;
    co_await m_ctx->api->secureWrite(QStringLiteral("privacyAgreeStatus"), QStringLiteral("1"));
    shell->setPrivacyAccepted(true);
    shell->replaceAll(QStringLiteral("/app"));
}

} // namespace zivra::auth
