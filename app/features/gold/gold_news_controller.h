// The Feeds tab: the gold news by pages of 20 ("switch/news"), grouped by
// day in the order of each day's first item, behind the shared disclaimer.
// An item opens "/app/gold/newsDetails" with the item as its argument.
#pragma once

#include "gold_disclaimer.h"
#include "gold_services.h"

#include "option_item.h"
#include "paged_list_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldNewsController : public zivra::PagedListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tabs page")
    Q_PROPERTY(zivra::gold::GoldDisclaimer *disclaimer READ disclaimer CONSTANT FINAL)

public:
    GoldNewsController(GoldPorts ports, GoldDisclaimer *disclaimer, QObject *parent = nullptr);

    // The first page.
    void start();
    GoldDisclaimer *disclaimer() const { return m_disclaimer; }

    // One news item as the feed and the carousels show it: title,
    // description, image, dateText, and the item's JSON under "item".
    static QVariantMap newsRow(const OptionItem &item, const QString &language);
    // The day groups of the rows, in the order of each day's first row:
    // day ("yyyy-MM-dd"), dayText (the long date in the language), count,
    // news (the day's rows).
    static QVariantList groupByDay(const QVariantList &rows, const QString &language);

    // The news card's tap: the details page with the item.
    Q_INVOKABLE void openNews(const QVariant &row);

protected:
    QVariantList arrangeItems(const QVariantList &records) const override;

private:
    static QCoro::Task<PageResult> fetchPage(GoldServer *server, QString language, int from, int limit);

    GoldPorts m_ports;
    GoldDisclaimer *m_disclaimer;
};

} // namespace zivra::gold
