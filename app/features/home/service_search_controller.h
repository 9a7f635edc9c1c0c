// The full-screen service search: the home's quick-access candidates whose
// title in the current language holds the search term. The controller
// outlives its page, so a later search starts from the last matches.
#pragma once

#include "home_services.h"

#include "section_views.h"
#include "service_items_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

class ServiceSearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for the search page")
    // The matches in match order; a row's index is what choose() takes.
    Q_PROPERTY(zivra::home::ServiceItemsModel *matches READ matches CONSTANT FINAL)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged FINAL)

public:
    // The candidates are the dashboard's quick-access candidates; the
    // navigator's back closes the search page with its result (a
    // ServiceItem).
    ServiceSearchController(HomeDashboard &dashboard, HomeLocale &locale, Navigator &navigator,
                            QObject *parent = nullptr);

    ServiceItemsModel *matches() { return &m_views; }
    QList<ServiceItem> matchItems() const { return m_matches; }
    QString query() const { return m_query; }

    // Fills the matches; without candidates they stay as they were.
    Q_INVOKABLE void searchServices(const QString &term);
    // A row's tap: the page closes with the item, then the item opens.
    Q_INVOKABLE void choose(int index);
    // The back button: the page closes with an empty item.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void matchesChanged();
    void queryChanged();

private:
    HomeDashboard &m_dashboard;
    Navigator &m_navigator;
    SectionViews m_rows;
    QList<ServiceItem> m_matches;
    ServiceItemsModel m_views{m_rows};
    QString m_query;
};

// The candidates once each: a later entry with the tag (else the id) of an
// earlier one is dropped.
QList<ServiceItem> withoutDuplicates(const QList<ServiceItem> &items);

} // namespace zivra::home
