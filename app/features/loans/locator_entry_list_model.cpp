/*
 * Serves locations to QML as rows, with their map markers under the same row numbers. setEntries()
 * replaces everything at once and builds one optional marker per entry, so the two lists have
 * equal length and data() can use one row for both.
 */
#include "locator_entry_list_model.h"

namespace zivra::loans {

int LocatorEntryListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives 0, as a flat list model must.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LocatorEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LocatorEntry &e = m_entries.at(index.row());
    const std::optional<LocatorMarker> &m = m_markers.at(index.row());
    switch (role) {
    case TitleRole:
        return e.location.name.value_or(QString());
    case SubtitleRole: {
        QStringList lines;
        // Empty parts are left out, so an entry with only phones gets one line and no blank one
        // above it.
        if (!e.address.isEmpty())
            lines.append(e.address);
        if (!e.phones.isEmpty())
            lines.append(e.phones);
        return lines.join(QLatin1Char('\n'));
    }
    case HasMarkerRole:
        return m.has_value();
    case LatitudeRole:
        // 0.0 only fills the gap when there is no marker; a delegate must read hasMarker before
        // using the coordinates.
        return m ? m->latitude : 0.0;
    case LongitudeRole:
        return m ? m->longitude : 0.0;
    case SnippetRole:
        return m ? m->text : QString();
    case IconRole:
        return m ? m->iconPath : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> LocatorEntryListModel::roleNames() const
{
    return {{TitleRole, "title"},         {SubtitleRole, "subtitle"}, {HasMarkerRole, "hasMarker"},
            {LatitudeRole, "latitude"},   {LongitudeRole, "longitude"}, {SnippetRole, "snippet"},
            {IconRole, "icon"}};
}

void LocatorEntryListModel::setEntries(QList<LocatorEntry> entries, qint64 serviceId)
{
    const QString icon = locatorIconPath(serviceId);
    // Both lists change between the begin and end calls, so views don't read rows while the
    // lengths differ.
    beginResetModel();
    m_entries = std::move(entries);
    m_markers.clear();
    for (const LocatorEntry &e : m_entries)
        m_markers.append(markerForLocation(e, icon));
    endResetModel();
}

int LocatorEntryListModel::markerCount() const
{
    return int(std::count_if(m_markers.cbegin(), m_markers.cend(), [](const auto &m) { return m.has_value(); }));
}

} // namespace zivra::loans
