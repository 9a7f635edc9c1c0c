/*
 * Holds the state of a paste-a-code panel and passes the trimmed text to a CodeCapture. Each
 * setter returns early on an equal value, so its signal fires on a real change only. A refused
 * submit leaves the panel open with an error key, which the next edit clears.
 */
#include "paste_code_controller.h"

namespace zivra::flow {

PasteCodeController::PasteCodeController(CodeCapture &capture, QObject *parent)
    : QObject(parent)
    , m_capture(capture)
{
}

void PasteCodeController::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}

void PasteCodeController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setError(QString());
    Q_EMIT textChanged();
}

void PasteCodeController::setError(const QString &key)
{
    if (key == m_error)
        return;
    m_error = key;
    Q_EMIT errorChanged();
}

void PasteCodeController::show()
{
    setText(QString());
    setError(QString());
    setOpen(true);
}

void PasteCodeController::cancel()
{
    setOpen(false);
}

void PasteCodeController::submit()
{
    const QString code = m_text.trimmed();
    if (code.isEmpty())
        return;
    if (!m_capture.available()) {
        setError(QStringLiteral("Unknown error"));
        return;
    }
    // Checked before capture, so a second code is not handed over while the first is still being
    // resolved; the text stays for another try.
    if (m_capture.holdingCapture()) {
        setError(QStringLiteral("please_wait"));
        return;
    }
    // One pasted text is one capture of one code.
    if (!m_capture.capture(QStringList{code})) {
        setError(QStringLiteral("This is not a link or code this app can use"));
        return;
    }
    setOpen(false);
}

} // namespace zivra::flow
