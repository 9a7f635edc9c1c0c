#include "home_sections_model.h"

#include "home_layout.h"

namespace zivra::home {

HomeSectionsModel::HomeSectionsModel(SectionViews &views, QObject *parent)
    : QAbstractListModel(parent)
    , m_views(views)
{
}

void HomeSectionsModel::setSections(const QList<HomeSection> &sections, bool quickAccessAllowed,
                                    std::optional<QString> statusIcon)
{
    const QList<SectionView> views = m_views.build(sections);
    QStringList types;
    for (const HomeSection &section : sections)
        types.append(section.type());
    // The grid holds what the dashboard shows at its width, alternating
    // between its columns.
    const QList<int> inGrid = dashboardSectionIndexes(kGridMinWidth, types, quickAccessAllowed);
    const auto gridColumnOf = [&inGrid](int i) { return inGrid.contains(i) ? int(inGrid.indexOf(i) % 2) : -1; };
    const auto statusIconOf = [&sections, &statusIcon](int i) {
        return sections.at(i).type() == QLatin1String("help") ? statusIcon : std::nullopt;
    };

    // A reload whose sections came back as they are (a refresh with the
    // stored signature) leaves the rows and their views alone; the entries'
    // texts follow the language.
    bool same = sections.size() == m_rows.size() && m_language == m_views.lang();
    for (int i = 0; same && i < sections.size(); ++i) {
        const Row &row = m_rows.at(i);
        same = row.view == views.at(i) && row.gridColumn == gridColumnOf(i)
            && row.items->showsSection(sections.at(i).section, statusIconOf(i));
    }
    if (same)
        return;

    beginResetModel();
    m_language = m_views.lang();
    // The old entry models go only after the views let go of them.
    const QList<Row> old = std::exchange(m_rows, {});
    for (int i = 0; i < sections.size(); ++i) {
        Row row;
        row.view = views.at(i);
        row.items = new ServiceItemsModel(m_views, this);
        row.items->setSection(sections.at(i).section, statusIconOf(i));
        row.gridColumn = gridColumnOf(i);
        m_rows.append(row);
    }
    endResetModel();
    for (const Row &row : old)
        row.items->deleteLater();
    // The types may differ at the same count.
    Q_EMIT countChanged();
}

int HomeSectionsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant HomeSectionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case SectionRole:
        return QVariant::fromValue(row.view);
    case TypeRole:
        return row.view.type;
    case ItemsRole:
        return QVariant::fromValue<QObject *>(row.items);
    case GridColumnRole:
        return row.gridColumn;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> HomeSectionsModel::roleNames() const
{
    return {{SectionRole, "section"}, {TypeRole, "type"}, {ItemsRole, "items"}, {GridColumnRole, "gridColumn"}};
}

bool HomeSectionsModel::placesStatus() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.items->hasStatus(); });
}

QStringList HomeSectionsModel::types() const
{
    QStringList list;
    for (const Row &row : m_rows)
        list.append(row.view.type);
    return list;
}

} // namespace zivra::home
