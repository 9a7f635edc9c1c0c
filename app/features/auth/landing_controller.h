// The five landing slides of a first start, and the privacy notice that
// comes before everything else.
#pragma once

#include "auth_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::auth {

struct LandingSlide
{
    QString asset;
    QString title;
    QString description;
    bool isAnimation() const { return asset.endsWith(QStringLiteral(".json")); }
    // What the slide draws: its image, or for an animation the picture of
    // the same name that stands in for it (no animation player here).
    QString picture() const
    {
        return isAnimation() ? asset.left(asset.size() - 5) + QStringLiteral(".svg") : asset;
    }
};

const QList<LandingSlide> &landingSlides();

class LandingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged FINAL)
    Q_PROPERTY(int count READ count CONSTANT FINAL)
    Q_PROPERTY(QVariantList slides READ slides CONSTANT FINAL)
public:
    explicit LandingController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);

    int currentPage() const { return m_page; }
    int count() const { return int(landingSlides().size()); }
    QVariantList slides() const;

    // On the last slide: store "firstOpen", end the landing, go to "/app"
    // and open `route` 100 ms later when given; else the next slide.
    Q_INVOKABLE void nextLandingPage(const QString &route = {}) { next(route); }
    // "click here" of the last slide: the account-opening terms, and only
    // once they are accepted the end of the landing and the registration.
    Q_INVOKABLE void openAccount() { openAccountAfterTerms(); }
    QCoro::Task<> openAccountAfterTerms();
    QCoro::Task<> next(QString route);

Q_SIGNALS:
    void currentPageChanged();

private:
    std::shared_ptr<AuthContext> m_ctx;
    int m_page = 0;
};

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
    QString m_status = QStringLiteral("loading");
    QString m_errorText;
};

} // namespace zivra::auth
