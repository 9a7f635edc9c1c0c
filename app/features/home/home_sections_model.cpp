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

    beginResetModel();
    // The old entry models go only after the views let go of them.
    const QList<Row> old = std::exchange(m_rows, {});
    for (int i = 0; i < sections.size(); ++i) {
        Row row;
        row.view = views.at(i);
        row.items = new ServiceItemsModel(m_views, this);
        const bool ring = sections.at(i).type() == QLatin1String("help");
        row.items->setSection(sections.at(i).section, ring ? statusIcon : std::nullopt);
        row.gridColumn = inGrid.contains(i) ? int(inGrid.indexOf(i) % 2) : -1;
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
