/*
 * Flattens a paged list of sections into rows, a header followed by its entries, and keeps them in
 * step with the source. Each section and its entries are copied out of the source into m_sections,
 * and data() answers from these copies alone. m_starts holds the header row of each section and
 * has to be recomputed whenever the number of sections or entries changes, because the row count
 * and the lookup of a row's section both rest on it. Appended and changed sections are patched in
 * place; other changes to the source, and each new property value, rebuild the whole model.
 */
#include "section_rows_model.h"

#include <QMetaProperty>

#include <algorithm>

namespace zivra {

SectionRowsModel::SectionRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SectionRowsModel::setSource(PagedListController *source)
{
    if (m_source == source)
        return;
    // Without this the previous source would go on driving rebuilds and inserts for rows that are
    // no longer its own.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        // This serves a destroyed source too: QPointer is already null when destroyed is emitted,
        // so the rebuild leaves the model empty.
        const auto reset = [this] { rebuild(); };
        m_connections = {
            connect(source, &QAbstractItemModel::modelReset, this, reset),
            connect(source, &QAbstractItemModel::layoutChanged, this, reset),
            connect(source, &QAbstractItemModel::rowsRemoved, this, reset),
            connect(source, &QAbstractItemModel::rowsMoved, this, reset),
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex &, int first, int last) { onRowsInserted(first, last); }),
            connect(source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &from, const QModelIndex &to) { onDataChanged(from.row(), to.row()); }),
            connect(source, &QObject::destroyed, this, reset),
        };
    }
    // The rows are rebuilt before the signal, so whoever reacts to sourceChanged already finds the
    // new ones.
    rebuild();
    Q_EMIT sourceChanged();
}

void SectionRowsModel::setSectionRole(const QByteArray &role)
{
    if (m_sectionRole == role)
        return;
    m_sectionRole = role;
    rebuild();
    Q_EMIT sourceChanged();
}

void SectionRowsModel::setEntriesKey(const QString &key)
{
    if (m_entriesKey == key)
        return;
    m_entriesKey = key;
    rebuild();
    Q_EMIT sourceChanged();
}

void SectionRowsModel::setEntriesProvider(QObject *provider)
{
    if (m_provider == provider)
        return;
    m_provider = provider;
    rebuild();
    Q_EMIT sourceChanged();
}

void SectionRowsModel::setEntriesMethod(const QString &method)
{
    if (m_method == method)
        return;
    m_method = method;
    rebuild();
    Q_EMIT sourceChanged();
}

QVariantList SectionRowsModel::entriesOf(const QVariant &section) const
{
    // A provider with a method name takes precedence over entriesKey. The call is direct because a
    // queued one could not hand back a return value; if it fails, the list stays empty.
    if (m_provider && !m_method.isEmpty()) {
        QVariantList entries;
        QMetaObject::invokeMethod(m_provider, m_method.toUtf8().constData(), Qt::DirectConnection,
                                  Q_RETURN_ARG(QVariantList, entries), Q_ARG(QVariant, section));
        return entries;
    }
    if (section.metaType().id() == QMetaType::QVariantMap)
        return section.toMap().value(m_entriesKey).toList();
    // Pointers to QObject also carry a meta-object, but their variant stores a pointer and not the
    // object itself, which readOnGadget would misread, so they fall through to the empty list.
    if (const QMetaObject *meta = section.metaType().metaObject(); meta && !(section.metaType().flags() & QMetaType::PointerToQObject)) {
        const int index = meta->indexOfProperty(m_entriesKey.toUtf8().constData());
        if (index >= 0)
            return meta->property(index).readOnGadget(section.constData()).toList();
    }
    return {};
}

SectionRowsModel::Section SectionRowsModel::sectionAt(int row) const
{
    Section section;
    if (m_source && m_roleId >= 0)
        section.item = m_source->data(m_source->index(row, 0), m_roleId);
    section.entries = entriesOf(section.item);
    return section;
}

void SectionRowsModel::updateStarts()
{
    // Sections with 2, 0 and 3 entries give 0, 3, 4, 8: each takes one row for its header besides
    // its entries, and the last number is the total row count.
    m_starts.resize(m_sections.size() + 1);
    m_starts[0] = 0;
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_starts[i + 1] = m_starts[i] + 1 + int(m_sections.at(i).entries.size());
}

void SectionRowsModel::rebuild()
{
    // Taken before the sections are cleared, so that countChanged is emitted only when the total
    // really differs.
    const int before = rowCount();
    beginResetModel();
    m_sections.clear();
    m_roleId = -1;
    if (m_source) {
        // A lookup from role name to number; -1 when the source has no such role, in which case
        // every section gets an invalid item.
        m_roleId = m_source->roleNames().key(m_sectionRole, -1);
        const int rows = m_source->rowCount();
        m_sections.reserve(rows);
        for (int row = 0; row < rows; ++row)
            m_sections.append(sectionAt(row));
    }
    updateStarts();
    endResetModel();
    if (rowCount() != before)
        Q_EMIT countChanged();
}

void SectionRowsModel::onRowsInserted(int first, int last)
{
    // Only a page appended at the end keeps the rows shown (and the view's
    // place); anything else is laid out anew.
    if (first != m_sections.size()) {
        rebuild();
        return;
    }
    QList<Section> added;
    int rows = 0;
    for (int row = first; row <= last; ++row) {
        added.append(sectionAt(row));
        rows += 1 + int(added.last().entries.size());
    }
    const int start = rowCount();
    // Each added section brings at least its header, so the range is never empty and the count
    // always grows. After 8 rows, one section with 2 entries becomes rows 8 to 10.
    beginInsertRows({}, start, start + rows - 1);
    m_sections.append(added);
    updateStarts();
    endInsertRows();
    Q_EMIT countChanged();
}

void SectionRowsModel::onDataChanged(int first, int last)
{
    // Invalid indexes arrive as row -1, and a range past the known sections cannot be patched;
    // both fall back to a rebuild.
    if (first < 0 || last >= m_sections.size() || first > last) {
        rebuild();
        return;
    }
    const int before = rowCount();
    for (int s = first; s <= last; ++s) {
        Section next = sectionAt(s);
        // Read afresh for each section, since an earlier one in this loop may have grown or shrunk
        // and moved the later headers.
        const int start = m_starts.at(s);
        const int had = int(m_sections.at(s).entries.size());
        const int has = int(next.entries.size());
        // A section that grew (the next page went on with its day) gets its
        // new rows at its end; one that shrank loses its last ones. The rows
        // that stay are redrawn in place, so the view keeps its place.
        if (has > had) {
            // With the header at row 0, growing from 2 entries to 4 inserts rows 3 and 4. The
            // section and m_starts must change between begin and end, as views read the new count
            // once the insertion ends.
            beginInsertRows({}, start + 1 + had, start + has);
            m_sections[s] = std::move(next);
            updateStarts();
            endInsertRows();
        } else if (has < had) {
            // With the header at row 0, shrinking from 4 entries to 1 removes rows 2 to 4.
            beginRemoveRows({}, start + 1 + has, start + had);
            m_sections[s] = std::move(next);
            updateStarts();
            endRemoveRows();
        } else {
            m_sections[s] = std::move(next);
        }
        Q_EMIT dataChanged(index(start), index(start + has));
    }
    if (rowCount() != before)
        Q_EMIT countChanged();
}

int SectionRowsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children. m_starts always holds at least its
    // leading 0, which makes last() valid without sections.
    return parent.isValid() ? 0 : m_starts.last();
}

int SectionRowsModel::sectionOfRow(int row) const
{
    // The last section whose header is at or before the row.
    const auto after = std::upper_bound(m_starts.cbegin(), m_starts.cend(), row);
    // With starts 0, 3, 4, 8, row 3 finds 4 at position 2 and so belongs to section 1, whose
    // header it is.
    return int(after - m_starts.cbegin()) - 1;
}

QVariant SectionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const int s = sectionOfRow(index.row());
    // -1 on the header row, then 0 for the first entry: row 2 of a section starting at row 0 is
    // entry 1.
    const int entry = index.row() - m_starts.at(s) - 1;
    switch (role) {
    case HeaderRole:
        return entry < 0;
    case SectionRole:
        return m_sections.at(s).item;
    case SectionIndexRole:
        return s;
    case EntryRole:
        return entry < 0 ? QVariant() : m_sections.at(s).entries.at(entry);
    case EntryIndexRole:
        return entry;
    default:
        return {};
    }
}

QHash<int, QByteArray> SectionRowsModel::roleNames() const
{
    return {{HeaderRole, "header"},
            {SectionRole, "section"},
            {SectionIndexRole, "sectionIndex"},
            {EntryRole, "entry"},
            {EntryIndexRole, "entryIndex"}};
}

} // namespace zivra
