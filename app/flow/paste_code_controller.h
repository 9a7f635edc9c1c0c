// The visible stand-in for the QR scanner until the scanner page exists: the
// customer pastes a shared link or a code, and "Continue" hands it on as
// one capture.
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra::flow {

// Where a pasted code goes: the session's shared-link handling. Compose
// implements it over the signed-in shell's link controller; tests fake it.
class CodeCapture
{
public:
    virtual ~CodeCapture() = default;
    // False while nothing takes codes (no signed-in shell).
    virtual bool available() const = 0;
    // True while an earlier capture is still being resolved.
    virtual bool holdingCapture() const = 0;
    // False when the codes are no link or code the application can use.
    virtual bool capture(const QStringList &codes) = 0;
};

class PasteCodeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that offers it")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged FINAL)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    // A text key, empty when there is nothing to say.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY textChanged FINAL)
public:
    explicit PasteCodeController(CodeCapture &capture, QObject *parent = nullptr);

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

    CodeCapture &m_capture;
    bool m_open = false;
    QString m_text;
    QString m_error;
};

} // namespace zivra::flow
