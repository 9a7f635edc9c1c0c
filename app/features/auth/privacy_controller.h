// The privacy notice that comes before everything else on a first start.
#pragma once

#include "auth_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

// One changed signal serves all four properties, so QML reads them again on each emit. While
// `agreed` is false, accept() does nothing.
class PrivacyController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(bool agreed READ agreed WRITE setAgreed NOTIFY changed FINAL)
    Q_PROPERTY(QString text READ text NOTIFY changed FINAL)
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)  // "loading", "error", "success"
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
public:
    explicit PrivacyController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);

    bool agreed() const { return m_agreed; }
    void setAgreed(bool v);
    QString text() const { return m_text; }
    QString status() const { return m_status; }
    QString errorText() const { return m_errorText; }

    // Starts another load() without waiting for it; the status goes back to "loading" and the last
    // text stays until a success replaces it.
    Q_INVOKABLE void reload() { load(); }
    Q_INVOKABLE void acceptPrivacyNotice() { accept(); }
    QCoro::Task<> load();
    QCoro::Task<> accept();

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<AuthContext> m_ctx;
    bool m_agreed = false;
    QString m_text;
    // Starts as "loading", so a page shown before load() runs has a state to display.
    QString m_status = QStringLiteral("loading");
    QString m_errorText;
};

} // namespace zivra::auth
