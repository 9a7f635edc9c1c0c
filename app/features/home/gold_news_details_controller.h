// "/app/gold/newsDetails": one gold news item, handed over by the news feed
// as the route's argument.
#pragma once

#include "home_services.h"

#include "option_item.h"

#include "base_controller.h"
#include "page_state.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::home {

class GoldNewsDetailsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString image READ image NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString dateText READ dateText NOTIFY itemChanged FINAL)

public:
    // The argument is the route's (the news item).
    GoldNewsDetailsController(QVariant argument, HomeSession &session, HomeLocale &locale, RefreshEvents &events,
                              QObject *parent = nullptr);

    // The argument as a news item: the item itself or its JSON form.
    static std::optional<OptionItem> newsItemOf(const QVariant &argument);
    // The day, the short month and the time ("5 Mar 2:07 PM") in the
    // language's words.
    static QString formatShortDateTime(const QDateTime &date, const QString &languageCode);

    int status() const { return m_status; }
    std::optional<OptionItem> item() const { return m_item; }
    QString title() const;
    QString description() const;
    QString image() const;
    QString dateText() const;

    void onStart() override;
    // Shows the route's item; offline without one nothing changes (the
    // offline notice stays with its "Try again").
    Q_INVOKABLE void loadNewsDetails();

Q_SIGNALS:
    void statusChanged();
    void itemChanged();

protected:
    void reload() override { loadNewsDetails(); }

private:
    void setStatus(int status);
    QString inLanguage(const std::optional<LocalizedText> &text) const;

    QVariant m_argument;
    HomeSession &m_session;
    HomeLocale &m_locale;
    std::optional<OptionItem> m_item;
    int m_status = PageState::Loading;
};

} // namespace zivra::home
