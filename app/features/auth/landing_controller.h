// The five landing slides of a first start.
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
    // The slide shown.
    Q_PROPERTY(QString title READ title NOTIFY currentPageChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY currentPageChanged FINAL)
    Q_PROPERTY(QString picture READ picture NOTIFY currentPageChanged FINAL)
    Q_PROPERTY(bool animation READ animation NOTIFY currentPageChanged FINAL)
public:
    explicit LandingController(std::shared_ptr<AuthContext> context, QObject *parent = nullptr);

    int currentPage() const { return m_page; }
    int count() const { return int(landingSlides().size()); }
    QVariantList slides() const;
    QString title() const { return current().title; }
    QString description() const { return current().description; }
    QString picture() const { return current().picture(); }
    bool animation() const { return current().isAnimation(); }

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
    const LandingSlide &current() const { return landingSlides().at(m_page); }

    std::shared_ptr<AuthContext> m_ctx;
    int m_page = 0;
};

} // namespace zivra::auth
