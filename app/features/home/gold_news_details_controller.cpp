/*
 * Shows one gold news item taken from the route's argument. Starting or reloading runs
 * loadNewsDetails(), which reads the argument and sets the item and the status. The texts are
 * worked out from the item on each read, in the language set at that moment.
 */
#include "gold_news_details_controller.h"

#include "formatting.h"

#include <QJsonObject>
#include <QLocale>

namespace zivra::home {

GoldNewsDetailsController::GoldNewsDetailsController(QVariant argument, HomeSession &session,
                                                     HomeLocale &locale, RefreshEvents &events, QObject *parent)
    : BaseController(events, parent)
    , m_argument(std::move(argument))
    , m_session(session)
    , m_locale(locale)
{
}

// The type must match exactly: a QVariant that could merely be converted, such as a string, gives
// no item.
std::optional<OptionItem> GoldNewsDetailsController::newsItemOf(const QVariant &argument)
{
    if (argument.metaType() == QMetaType::fromType<OptionItem>())
        return argument.value<OptionItem>();
    // A feed written in QML hands the item over in its JSON form.
    if (argument.metaType() == QMetaType::fromType<QJsonObject>())
        return OptionItem::fromJson(argument.toJsonObject());
    if (argument.metaType() == QMetaType::fromType<QVariantMap>())
        return OptionItem::fromJson(QJsonObject::fromVariantMap(argument.toMap()));
    return std::nullopt;
}

QString GoldNewsDetailsController::formatShortDateTime(const QDateTime &date, const QString &languageCode)
{
    if (!date.isValid())
        return QString();
    // Day and month without a year, on a twelve-hour clock.
    return formatDateTimeText(date, QStringLiteral("d MMM h:mm AP"), languageCode);
}

void GoldNewsDetailsController::onStart()
{
    BaseController::onStart();
    loadNewsDetails();
}

void GoldNewsDetailsController::loadNewsDetails()
{
    const std::optional<OptionItem> item = newsItemOf(m_argument);
    const bool online = m_session.isOnline();
    // Offline with nothing to show, the status is left alone; online the same case becomes Empty.
    if (!online && !item && !m_item)
        return;
    if (!item) {
        setStatus(PageState::Empty);
        return;
    }
    // The same item again refreshes nothing.
    const bool changed = !m_item || m_item->toJson() != item->toJson();
    // Stored before itemChanged, since the bound texts read m_item when the signal arrives. Items
    // are compared by their JSON form.
    m_item = item;
    if (changed)
        Q_EMIT itemChanged();
    setStatus(PageState::Success);
}

void GoldNewsDetailsController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// A missing text gives an empty string, so the page needs no case of its own for it.
QString GoldNewsDetailsController::inLanguage(const std::optional<LocalizedText> &text) const
{
    if (!text)
        return QString();
    const QString language = currentLanguageCode(m_locale.languageCode(), true);
    return text->value(language);
}

QString GoldNewsDetailsController::title() const { return m_item ? inLanguage(m_item->name) : QString(); }

QString GoldNewsDetailsController::description() const { return m_item ? inLanguage(m_item->description) : QString(); }

QString GoldNewsDetailsController::image() const { return m_item ? m_item->icon.value_or(QString()) : QString(); }

// An item without a date, or with an invalid one, gives an empty text.
QString GoldNewsDetailsController::dateText() const
{
    if (!m_item || !m_item->date)
        return QString();
    return formatShortDateTime(*m_item->date, m_locale.languageCode());
}

} // namespace zivra::home
