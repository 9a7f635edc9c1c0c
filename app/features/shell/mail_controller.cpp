/*
 * Runs the mail page in one of two modes, fixed by the route arguments: composing a new mail, or
 * reading an opened mail with a reply field. When reading, the opened mail and its chain of
 * parents are flattened, grouped by day and put into the row model once, in the constructor. Both
 * send buttons check their fields first and then share one coroutine, which shows the wait popup,
 * calls the API and either leaves the page or shows an error.
 */
#include "mail_controller.h"

#include <QLocale>
#include <QPointer>

namespace zivra::shell {

QVariantMap mailPageArgument(const QString &type, const std::optional<MailboxMessage> &message)
{
    QVariantMap argument{{QStringLiteral("type"), type}};
    if (message)
        argument.insert(QStringLiteral("notificationItem"), QVariant::fromValue(*message));
    return argument;
}

QList<MailboxMessage> collectLinkedParents(const MailboxMessage &message)
{
    QList<MailboxMessage> parents;
    const MailboxMessage *current = &message;
    // Each copied parent still carries its own link, which drives the next round. The append may
    // move the list's storage, so the pointer is set again from the last element afterwards.
    while (current->linkedParent) {
        MailboxMessage next = **current->linkedParent;
        parents.append(std::move(next));
        current = &parents.last();
    }
    return parents;
}

namespace {

QString capitalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The rest is lowered too: "compose MAIL" becomes "Compose mail".
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace

MailController::MailController(QVariant arguments, MailPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_arguments(arguments.toMap())
    , m_threadRows(new MailThreadModel(this))
{
    if (!isComposeMode()) {
        const QVariant item = m_arguments.value(QStringLiteral("notificationItem"));
        // An argument of another type leaves nothing opened, so the thread stays empty and a reply
        // goes out as a new mail.
        if (item.canConvert<MailboxMessage>())
            m_opened = item.value<MailboxMessage>();
    }
    // This must follow the reading of the opened mail, since mailThread() starts from it.
    m_threadRows->setRows(mailThreadRows(mailThread(), m_ports.texts.languageCode()));
}

bool MailController::isComposeMode() const
{
    // Arguments without a type count as composing, so a page opened with none shows an empty form.
    return !m_arguments.contains(QStringLiteral("type"))
        || m_arguments.value(QStringLiteral("type")).toString() == QStringLiteral("create");
}

QString MailController::tr(const QString &key) const
{
    return m_ports.texts.translate(key);
}

QString MailController::title() const
{
    return capitalised(tr(isComposeMode() ? QStringLiteral("compose mail") : QStringLiteral("messages")));
}

QList<MailboxMessage> MailController::mailThread() const
{
    if (isComposeMode() || !m_opened)
        return {};
    QList<MailboxMessage> thread{*m_opened};
    thread += shell::collectLinkedParents(*m_opened);
    // The chain is now a flat list, so the links are dropped and the copies no longer carry their
    // parents along.
    for (MailboxMessage &m : thread)
        m.linkedParent.reset();
    return groupMessagesByDay(thread, QDate::currentDate());
}

void MailController::setSubject(const QString &text)
{
    if (m_subject == text)
        return;
    m_subject = text;
    Q_EMIT fieldsChanged();
}

void MailController::setMessage(const QString &text)
{
    if (m_message == text)
        return;
    m_message = text;
    Q_EMIT fieldsChanged();
}

void MailController::setReply(const QString &text)
{
    if (m_reply == text)
        return;
    m_reply = text;
    Q_EMIT fieldsChanged();
}

QString MailController::required(const QString &text) const
{
    // Only an empty field is refused; spaces are a text.
    return text.isEmpty() ? tr(QStringLiteral("This field is required")) : QString();
}

void MailController::sendNewMail()
{
    // Both fields are checked before returning so both errors show at once. The sending flag is
    // tested last, so a second tap refreshes the errors but sends nothing.
    m_subjectError = required(m_subject);
    m_messageError = required(m_message);
    Q_EMIT fieldsChanged();
    if (!m_subjectError.isEmpty() || !m_messageError.isEmpty() || m_sending)
        return;
    QCoro::connect(send(m_message, std::nullopt, m_subject), this, [] {});
}

void MailController::sendReply()
{
    m_replyError = required(m_reply);
    Q_EMIT fieldsChanged();
    if (!m_replyError.isEmpty() || m_sending)
        return;
    // Without an opened mail the reply goes out as a new mail.
    if (m_opened)
        QCoro::connect(send(m_reply, m_opened, std::nullopt), this, [] {});
    else
        QCoro::connect(send(m_reply, std::nullopt, QString()), this, [] {});
}

void MailController::close()
{
    m_ports.navigator.back(QVariant());
}

// The arguments are taken by value because they must outlive the caller while the coroutine is
// suspended.
QCoro::Task<> MailController::send(QString text, std::optional<MailboxMessage> replyTo, std::optional<QString> subject)
{
    // The page may be destroyed while the request runs; after the co_await no member may be
    // touched until this pointer is checked.
    QPointer<MailController> self(this);
    // QCoro starts a task at once, so the flag is up before the button's handler returns.
    m_sending = true;
    Q_EMIT sendingChanged();
    m_ports.popups.showPleaseWait();
    const ApiResponse response = co_await m_ports.api.sendMail(std::move(text), std::move(replyTo), std::move(subject));
    if (!self)
        co_return;
    // The wait popup goes before the page closes or an alert opens, so closePopups() cannot take
    // the alert down.
    m_ports.popups.closePopups(QVariant());
    m_sending = false;
    Q_EMIT sendingChanged();
    // A reply can report success and still carry a message of type "ERROR"; that counts as a
    // failure.
    const bool errorType = response.status && response.status->message
        && response.status->message->type == QStringLiteral("ERROR");
    if (response.isSuccess() && !errorType) {
        m_ports.navigator.back(QVariant(true));
        co_return;
    }
    // On failure the page stays open with the typed text, so the customer can send again.
    QCoro::connect(m_ports.popups.showErrorAlert(response.errorMessage()), this, [](QVariant) {});
}

} // namespace zivra::shell
