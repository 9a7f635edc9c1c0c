#pragma once

// The locator's locations as its list shows them, with the marker each
// one gets on the map (none without both coordinates).

#include "locator_records.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::loans {

class LocatorEntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by LocatorController")

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole, // the address lines on separate lines
        HasMarkerRole,
        LatitudeRole,
        LongitudeRole,
        SnippetRole, // the info bubble's text
        IconRole,    // empty: the map's plain marker
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<LocatorEntry> entries, qint64 serviceId);
    int markerCount() const;

private:
    QList<LocatorEntry> m_entries;
    QList<std::optional<LocatorMarker>> m_markers;
};

} // namespace zivra::loans
