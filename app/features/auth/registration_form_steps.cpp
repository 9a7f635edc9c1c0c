/*
 * Drives a form from step change to submit: goToStep() sets the step, loadStepForm() fetches its
 * field list and showStepForm() turns the list into a page state. A partner result has to be
 * accepted before a submit, because collectForSubmit() adds the stored authId to the values and
 * gives up without it. Each load takes a number from m_load, so a late answer cannot overwrite the
 * form of a newer step. The free functions send the filled form and pick the texts out of the
 * reply.
 */
#include "registration_form_steps.h"

#include "auth_logging.h"

#include <QJsonDocument>

namespace zivra::auth {

const QString kSentBySms = QStringLiteral("Username,password will sent to you as Email/SMS message");

namespace {

// Gives none for a body that is not a JSON array and, without sending a request, for a type other
// than 1 or 2, such as step 0. An empty array is passed on as it is.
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

} // namespace

// The arguments are taken by value because a coroutine keeps its own copies, while references
// could dangle once the caller has moved on.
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
    // A title that is present but empty still wins over the detail.
    return m.title.value_or(m.detail.value_or(QString()));
}

QString statusDetail(const AuthReply &reply)
{
    if (!reply.envelope.status || !reply.envelope.status->message)
        return {};
    return reply.envelope.status->message->detail.value_or(QString());
}

QString userNameFromAccountNumber(const QString &accountNumber)
{
    // For "1234567890" the six characters from index 4 are "567890".
    return accountNumber.size() < 10 ? QString() : accountNumber.mid(4, 6);
}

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
    // The step number doubles as the form type asked of the server.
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
    // If step 1 started load 1 and step 2 then started load 2, the answer to load 1 finds m_load
    // at 2 and is dropped. The pointer is tested first, since m_load is a member.
    if (!self || load != m_load)
        co_return;
    showStepForm(list);
}

void RegistrationFormSteps::showStepForm(const std::optional<QJsonArray> &list)
{
    const bool missing = !list || list->isEmpty();
    // Offline without a list, the status stays "loading"; online, the same lack becomes "empty". A
    // list that did arrive is shown even if the connection has dropped since.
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
    // Stays set during the whole wait, which is what turns a second call away above.
    m_partnerSession = session;
    Q_EMIT partnerSessionChanged();
    const PartnerOutcome outcome = co_await awaitPartnerSignIn(session);
    // The session is a child of this object, so if the object is gone the session went with it and
    // must not be touched.
    if (self) {
        m_partnerSession = nullptr;
        Q_EMIT partnerSessionChanged();
        session->deleteLater();
    }
    co_return outcome;
}

// A refused result leaves an earlier accepted one in place.
bool RegistrationFormSteps::acceptPartnerResult(const std::optional<PartnerSignInResult> &result)
{
    if (!result || !result->authId) {
        AlertRequest alert;
        alert.message = m_ctx->shell->translate(QStringLiteral("unknown_error"));
        showAlert(*m_ctx->popups, std::move(alert));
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
    showAlert(*m_ctx->popups, std::move(alert));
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
        showAlert(*m_ctx->popups, std::move(alert));
        return std::nullopt;
    }
    // Inserted last, so it replaces a form value with the same key.
    values.insert(QStringLiteral("authId"), *m_partnerResult->authId);
    return values;
}

} // namespace zivra::auth
