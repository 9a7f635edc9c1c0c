#include "registration_controller.h"

#include "auth_logging.h"
#include "auth_reply.h"

#include <QJsonDocument>

namespace zivra::auth {

namespace {

const QString kRegisterRoute = QStringLiteral("/app/auth/register");
const QString kSentBySms = QStringLiteral("Username,password will sent to you as Email/SMS message");

QCoro::Task<std::optional<QJsonArray>> fetchRegistrationForm(std::shared_ptr<AuthApi> api, int type)
{
    if (type != 1 && type != 2)
        co_return std::nullopt;
    ApiCall call;
    call.method = "GET";
    call.path = QStringLiteral("switch/register/create");
    call.query.addQueryItem(QStringLiteral("type"), QString::number(type));
    const HttpReply reply = co_await api->request(std::move(call));
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    if (!doc.isArray())
        co_return std::nullopt;
    co_return doc.array();
}

QCoro::Task<AuthReply> sendRegistration(std::shared_ptr<AuthApi> api, QByteArray method, QJsonObject values)
{
    ApiCall call;
    call.method = method;
    call.path = QStringLiteral("switch/register");
    call.body = std::move(values);
    call.timeoutMs = 30000;
    co_return AuthReply::from(co_await api->request(std::move(call)));
}

QString statusTitle(const AuthReply &reply)
{
    if (!reply.envelope.status || !reply.envelope.status->message)
        return {};
    const ApiProblem &m = *reply.envelope.status->message;
    return m.title.value_or(m.detail.value_or(QString()));
}

QString statusDetail(const AuthReply &reply)
{
    if (!reply.envelope.status || !reply.envelope.status->message)
        return {};
    return reply.envelope.status->message->detail.value_or(QString());
}

} // namespace

QString userNameFromAccountNumber(const QString &accountNumber)
{
    return accountNumber.size() < 10 ? QString() : accountNumber.mid(4, 6);
}

// --- the shared form steps ----------------------------------------------------

RegistrationFormSteps::RegistrationFormSteps(std::shared_ptr<AuthContext> context, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
{
    auto shell = m_ctx->shell;
    m_form = new forms::DynamicForm([shell](const QString &key) { return shell->translate(key); }, this);
}

void RegistrationFormSteps::goToStep(int step)
{
    m_step = step;
    Q_EMIT stepChanged();
    loadStepForm(step);
}

QCoro::Task<> RegistrationFormSteps::loadStepForm(int type)
{
    QPointer<RegistrationFormSteps> self(this);
    const int load = ++m_load;
    m_form->clear();
    m_fieldsStatus = QStringLiteral("loading");
    Q_EMIT fieldsChanged();
    const auto list = co_await fetchRegistrationForm(m_ctx->api, type);
    if (!self || load != m_load)
        co_return;
    showStepForm(list);
}

void RegistrationFormSteps::showStepForm(const std::optional<QJsonArray> &list)
{
    const bool missing = !list || list->isEmpty();
    if (!m_ctx->shell->isOnline() && missing) {
        Q_EMIT fieldsChanged();   // the loading view now offers "Try again"
        return;
    }
    m_form->clear();
    if (!missing && m_form->build(*list) && !m_form->builder()->elements().isEmpty())
        m_fieldsStatus = QStringLiteral("success");
    else
        m_fieldsStatus = QStringLiteral("empty");
    Q_EMIT fieldsChanged();
}

QCoro::Task<PartnerOutcome> RegistrationFormSteps::runPartnerSignIn(ConsentMode mode)
{
    if (auto unavailable = partnerSignInUnavailable(*m_ctx))
        co_return PartnerOutcome{std::nullopt, std::move(*unavailable)};
    if (m_partnerSession)
        co_return PartnerOutcome{};   // one sign-in at a time; a second tap does nothing
    QPointer<RegistrationFormSteps> self(this);
    auto *session = new PartnerSignInSession(PartnerSignInRequest(m_ctx->partner, mode), this);
    session->setTrustedCertificate(m_ctx->partnerCertificate);
    m_partnerSession = session;
    Q_EMIT partnerSessionChanged();
    const PartnerOutcome outcome = co_await awaitPartnerSignIn(session);
    if (self) {
        m_partnerSession = nullptr;
        Q_EMIT partnerSessionChanged();
        session->deleteLater();
    }
    co_return outcome;
}

bool RegistrationFormSteps::acceptPartnerResult(const std::optional<PartnerSignInResult> &result)
{
    if (!result || !result->authId) {
        AlertRequest alert;
        alert.message = m_ctx->shell->translate(QStringLiteral("unknown_error"));
        m_ctx->shell->showErrorAlert(std::move(alert));
        return false;
    }
    m_partnerResult = result;
    return true;
}

void RegistrationFormSteps::showPartnerError(const PartnerSignInError &error)
{
    if (error.code == QLatin1String("-1"))
        return;
    AlertRequest alert;
    alert.message = error.message.isEmpty() ? m_ctx->shell->translate(QStringLiteral("unknown_error")) : error.message;
    m_ctx->shell->showErrorAlert(std::move(alert));
}

std::optional<QJsonObject> RegistrationFormSteps::collectForSubmit()
{
    if (!m_form->validate())
        return std::nullopt;
    m_form->save();
    QJsonObject values = m_form->submitValues();
    if (!m_partnerResult || !m_partnerResult->authId) {
        AlertRequest alert;
        alert.message = m_ctx->shell->translate(QStringLiteral("unknown_error"));
        m_ctx->shell->showErrorAlert(std::move(alert));
        return std::nullopt;
    }
    values.insert(QStringLiteral("authId"), *m_partnerResult->authId);
    return values;
}

// --- upgrade and account opening ---------------------------------------------

AccountUpgradeController::AccountUpgradeController(std::shared_ptr<AuthContext> context, QString origin,
                                                   std::function<void(int)> stepCallback,
                                                   std::optional<PartnerSignInResult> partnerResult, QObject *parent)
    : RegistrationFormSteps(std::move(context), parent)
    , m_origin(std::move(origin))
    , m_stepCallback(std::move(stepCallback))
{
    m_partnerResult = std::move(partnerResult);
}

void AccountUpgradeController::start()
{
    if (embedded())
        goToStep(1);
}

void AccountUpgradeController::leave()
{
    m_ctx->shell->back(QVariant());
}

QCoro::Task<> AccountUpgradeController::partnerSignIn()
{
    QPointer<AccountUpgradeController> self(this);
    const PartnerOutcome outcome = co_await runPartnerSignIn(ConsentMode::None);
    if (!self)
        co_return;
    if (outcome.error)
        showPartnerError(*outcome.error);
    else if (outcome.result)
        onPartnerResultForUpgrade(outcome.result);
}

void AccountUpgradeController::onPartnerResultForUpgrade(const std::optional<PartnerSignInResult> &result)
{
    if (!acceptPartnerResult(result))
        return;
    goToStep(m_step + 1);
}

QCoro::Task<> AccountUpgradeController::submitOpening()
{
    auto values = collectForSubmit();
    if (!values)
        co_return;
    QPointer<AccountUpgradeController> self(this);
    auto shell = m_ctx->shell;
    auto api = m_ctx->api;
    shell->showPleaseWait();
    const AuthReply reply = co_await sendRegistration(api, "POST", std::move(*values));
    if (reply.isSuccess()) {
        if (self && embedded()) {
            const QString message = statusTitle(reply) + QStringLiteral("\n ") + shell->translate(kSentBySms);
            shell->showSuccessDialog(message, shell->translate(QStringLiteral("Continue")),
                                     [shell] { shell->replaceAll(QStringLiteral("/app")); });
            co_return;
        }
        const QString userName = userNameFromAccountNumber(statusDetail(reply));
        QString message = shell->translate(QStringLiteral("upgrade_success_message"));
        const qsizetype at = message.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            message.replace(at, 2, userName);
        // The new user name outlives the sign-out, so the sign-in page
        // opens with it filled in.
        shell->showSuccessDialog(message, shell->translate(QStringLiteral("Continue")), [api, userName] {
            [](std::shared_ptr<AuthApi> api, QString userName) -> QCoro::Task<> {
                co_await api->logout();
                if (!userName.isEmpty())
                    co_await api->secureWrite(QStringLiteral("userName"), userName);
            }(api, userName);
        });
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    shell->showErrorAlert(std::move(alert));
    if (!self || reply.messageCode() == QStringLiteral("DIGX_SWITCH_REGISTER_100"))
        co_return;
    if (m_stepCallback)
        m_stepCallback(0);
    else
        goToStep(0);
}

// --- registration ----------------------------------------------------------------

RegistrationController::RegistrationController(std::shared_ptr<AuthContext> context, QObject *parent)
    : RegistrationFormSteps(std::move(context), parent)
{
}

void RegistrationController::setRegistrationType(int type)
{
    if (type == m_type || (type != 1 && type != 2))
        return;
    m_type = type;
    Q_EMIT optionsChanged();
}

ConsentMode RegistrationController::partnerMode() const
{
    return m_guestAllowed || m_type == 2 ? ConsentMode::Face : ConsentMode::None;
}

void RegistrationController::goToStep(int step)
{
    if (m_opening) {
        m_opening->deleteLater();
        m_opening = nullptr;
    }
    if (step == 1 && !m_guestAllowed) {
        // The opening's own form steps show this step; they load the form.
        m_step = step;
        QPointer<RegistrationController> self(this);
        m_opening = new AccountUpgradeController(m_ctx, kRegisterRoute, [self](int n) {
            if (self)
                self->goToStep(n);
        }, m_partnerResult, this);
        Q_EMIT stepChanged();
        m_opening->start();
        return;
    }
    RegistrationFormSteps::goToStep(step);
}

QCoro::Task<> RegistrationController::loadRegistrationOptions()
{
    QPointer<RegistrationController> self(this);
    ApiCall call;
    call.method = "GET";
    call.path = QStringLiteral("switch/register");
    const AuthReply reply = AuthReply::from(co_await m_ctx->api->request(std::move(call)));
    if (!self)
        co_return;
    const QJsonValue config = reply.body.value(QStringLiteral("config"));
    if (!config.isObject()) {
        Q_EMIT optionsChanged();   // the loading view shows the network state again
        co_return;
    }
    const QJsonObject c = config.toObject();
    m_guestAllowed = c.value(QStringLiteral("allowGuest")).toInt() == 1;
    if (m_guestAllowed)
        m_type = 2;
    m_activationAllowed = c.value(QStringLiteral("allowZivraActivation")).toInt() == 1;
    m_loadingOptions = false;
    Q_EMIT optionsChanged();
}

QCoro::Task<> RegistrationController::partnerSignIn()
{
    QPointer<RegistrationController> self(this);
    const bool fromGuestOffer = m_guestAllowed;
    const PartnerOutcome outcome = co_await runPartnerSignIn(partnerMode());
    if (!self)
        co_return;
    if (outcome.error) {
        showPartnerError(*outcome.error);
        co_return;
    }
    if (!outcome.result)
        co_return;
    if (fromGuestOffer)
        setRegistrationType(2);
    onPartnerResultForRegistration(outcome.result);
}

void RegistrationController::onPartnerResultForRegistration(const std::optional<PartnerSignInResult> &result)
{
    if (!acceptPartnerResult(result))
        return;
    goToStep(m_step + m_type);
}

void RegistrationController::openGuestRegistration()
{
    m_ctx->shell->push(QStringLiteral("/app/auth/guest"));
}

void RegistrationController::leave()
{
    m_ctx->shell->back(QVariant());
}

QCoro::Task<> RegistrationController::submitActivationRegistration()
{
    auto values = collectForSubmit();
    if (!values)
        co_return;
    QPointer<RegistrationController> self(this);
    auto shell = m_ctx->shell;
    shell->showPleaseWait();
    const AuthReply reply = co_await sendRegistration(m_ctx->api, "PUT", std::move(*values));
    if (reply.isSuccess()) {
        const QString message = statusTitle(reply) + QStringLiteral("\n ") + shell->translate(kSentBySms);
        shell->showSuccessDialog(message, shell->translate(QStringLiteral("Continue")),
                                 [shell] { shell->replaceAll(QStringLiteral("/app/auth")); });
        co_return;
    }
    AlertRequest alert;
    alert.message = reply.errorMessage();
    shell->showErrorAlert(std::move(alert));
    if (self && reply.messageCode() != QStringLiteral("DIGX-SWITCH-REGISTER-001"))
        goToStep(0);
}

} // namespace zivra::auth
