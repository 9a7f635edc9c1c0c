// The visible stand-in for the QR scanner until the scanner page exists: the
// customer pastes a shared link or a code, and "Continue" hands it to the
// shared-link controller as one capture.
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::flow {

class SharedLinkController;

class PasteCodeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // A text key, empty when there is nothing to say.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY textChanged FINAL)
public:
    explicit PasteCodeController(QObject *parent = nullptr);
    // Tests hand the link controller in; the application's is used otherwise.
    explicit PasteCodeController(SharedLinkController *links, QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    QString error() const { return m_error; }
    bool canContinue() const { return !m_text.trimmed().isEmpty(); }

    Q_INVOKABLE void show();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void openChanged();
    void textChanged();
    void errorChanged();

private:
    void setOpen(bool open);
    void setError(const QString &key);
    SharedLinkController *links() const;

    QPointer<SharedLinkController> m_links;
    bool m_open = false;
    QString m_text;
    QString m_error;
};

} // namespace zivra::flow
