/*
 * Fetches gold news page by page, maps each entry to a row and groups the rows by day. The
 * constructor hands fetchPage to the paging base class, arrangeItems applies the grouping to the
 * records, and openNews uses the item map that newsRow stored in each row.
 */
#include "gold_news_controller.h"

#include "gold_display.h"

#include "api_response.h"
#include "formatting.h"
#include "response_status.h"

#include <QJsonArray>
#include <QLocale>

namespace zivra::gold {

namespace {

const QString kNewsDetailsRoute = QStringLiteral("/app/gold/newsDetails");

} // namespace

GoldNewsController::GoldNewsController(GoldPorts ports, GoldDisclaimer *disclaimer, QObject *parent)
    : PagedListController(parent), m_ports(ports), m_disclaimer(disclaimer)
{
    setItemRoles({"day", "dayText", "count", "news"});
    GoldServer *server = &ports.server;
    GoldText *text = &ports.text;
    // The lambda holds the two pointers and not the controller, so the server and text objects
    // must outlive its fetches. The language is read at each call, so a change applies from the
    // next page fetched.
    setFetch([server, text](int from, int limit) { return fetchPage(server, text->languageCode(), from, limit); });
}

void GoldNewsController::start()
{
    setNetworkStatus(m_ports.server.isOnline());
    loadPage(0, DefaultPageSize, true);
}

QCoro::Task<PageResult> GoldNewsController::fetchPage(GoldServer *server, QString language, int from, int limit)
{
    const QJsonObject query{{QStringLiteral("type"), QStringLiteral("gold")},
                            {QStringLiteral("from"), from},
                            {QStringLiteral("limit"), limit}};
    const QJsonObject reply = co_await server->send(QStringLiteral("GET"), QStringLiteral("switch/news"), query);
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
    // A reply without a readable status fails just like one that reports an error.
    if (!status || !status->isSuccess())
        co_return PageResult::failure(envelopeErrorMessage(status, readEnvelopeMessages(reply)));
    QVariantList rows;
    // A reply without "news" is a page without items.
    for (const QJsonValue &v : reply.value(QStringLiteral("news")).toArray()) {
        // Entries that are not objects are skipped, so a page can hold fewer rows than the limit
        // asked for.
        if (v.isObject())
            rows.append(newsRow(OptionItem::fromJson(v.toObject()), language));
    }
    co_return PageResult::withRecords(rows);
}

QVariantMap GoldNewsController::newsRow(const OptionItem &item, const QString &language)
{
    // An undated item is filed under today's date so that it still lands in a day group, while its
    // dateText stays empty.
    const QDateTime date = item.date.value_or(QDateTime::currentDateTime());
    return {
        {QStringLiteral("title"), goldLocalized(item.name, language)},
        {QStringLiteral("description"), goldLocalized(item.description, language)},
        {QStringLiteral("image"), item.icon.value_or(QString())},
        {QStringLiteral("dateText"),
         item.date ? QLocale(QLocale::English).toString(*item.date, QStringLiteral("yyyy-MM-dd HH:mm")) : QString()},
        {QStringLiteral("day"), date.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("item"), item.toJson().toVariantMap()},
    };
}

QVariantList GoldNewsController::groupByDay(const QVariantList &rows, const QString &language)
{
    // QHash keeps no order, so this list remembers when each day first appears. Rows of days B, A,
    // B give group B with two rows, then group A with one; the rows within a day keep their order.
    QStringList order;
    QHash<QString, QVariantList> days;
    for (const QVariant &row : rows) {
        const QString day = row.toMap().value(QStringLiteral("day")).toString();
        if (!days.contains(day))
            order.append(day);
        days[day].append(row);
    }
    QVariantList groups;
    // Only "ar" selects Arabic dates; any other language code falls back to English.
    const QString tag = language == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    for (const QString &day : order) {
        // The day key carries no time, so midnight is added just to build the QDateTime that the
        // formatter takes.
        const QDateTime date(QDate::fromString(day, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        groups.append(QVariantMap{{QStringLiteral("day"), day},
                                  {QStringLiteral("dayText"), formatLongDate(date, tag)},
                                  {QStringLiteral("count"), int(days.value(day).size())},
                                  {QStringLiteral("news"), days.value(day)}});
    }
    return groups;
}

QVariantList GoldNewsController::arrangeItems(const QVariantList &records) const
{
    return groupByDay(records, m_ports.text.languageCode());
}

void GoldNewsController::openNews(const QVariant &row)
{
    const QVariantMap item = row.toMap().value(QStringLiteral("item")).toMap();
    // A row without item data, such as a day group passed by mistake, opens nothing.
    if (!item.isEmpty())
        m_ports.pages.openWithArgument(kNewsDetailsRoute, item);
}

} // namespace zivra::gold
