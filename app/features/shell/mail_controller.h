// The mail page: composing a new mail to the bank, or reading a mail
// thread (the opened mail and the mails it answers) with a reply field.
#pragma once

#include "base_controller.h"
#include "mail_thread_model.h"
#include "mailbox_message.h"
#include "ports.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

Q_DECLARE_METATYPE(zivra::MailboxMessage)

namespace zivra::shell {

// What the mail page needs of the application, owned by compose. The
// navigator closes the page with its result (true after a sent mail).
struct MailPorts
{
    MailboxApi &api;
    Popups &popups;
    Navigator &navigator;
    ShellTexts &texts;
    RefreshEvents &events;
};

// The route argument the inbox gives the mail page.
QVariantMap mailPageArgument(const QString &type, const std::optional<MailboxMessage> &message);

// The mails the message answers, nearest first.
QList<MailboxMessage> collectLinkedParents(const MailboxMessage &message);


class MailController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the mail route")

    Q_PROPERTY(bool composeMode READ isComposeMode CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(zivra::shell::MailThreadModel *threadRows READ threadRows CONSTANT FINAL)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString reply READ reply WRITE setReply NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString subjectError READ subjectError NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString messageError READ messageError NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString replyError READ replyError NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged FINAL)

public:
    MailController(QVariant arguments, MailPorts ports, QObject *parent = nullptr);

    bool isComposeMode() const;
    const std::optional<MailboxMessage> &openedMessage() const { return m_opened; }
    QString title() const;
    // Day groups of the thread; empty when composing or nothing was opened.
    QList<MailboxMessage> mailThread() const;
    // The thread's mails as rows; empty when composing.
    MailThreadModel *threadRows() const { return m_threadRows; }

    QString subject() const { return m_subject; }
    void setSubject(const QString &text);
    QString message() const { return m_message; }
    void setMessage(const QString &text);
    QString reply() const { return m_reply; }
    void setReply(const QString &text);
    QString subjectError() const { return m_subjectError; }
    QString messageError() const { return m_messageError; }
    QString replyError() const { return m_replyError; }
    bool sending() const { return m_sending; }

    Q_INVOKABLE void sendNewMail();
    Q_INVOKABLE void sendReply();
    Q_INVOKABLE void close();

    QCoro::Task<> send(QString text, std::optional<MailboxMessage> replyTo, std::optional<QString> subject);

Q_SIGNALS:
    void fieldsChanged();
    void sendingChanged();

private:
    QString tr(const QString &key) const;
    QString required(const QString &text) const;

    MailPorts m_ports;
    QVariantMap m_arguments;
    std::optional<MailboxMessage> m_opened;
    MailThreadModel *m_threadRows;
    QString m_subject;
    QString m_message;
    QString m_reply;
    QString m_subjectError;
    QString m_messageError;
    QString m_replyError;
    bool m_sending = false;
};

} // namespace zivra::shell
