#include "service_items_model.h"

#include "home_layout.h"
#include "home_sections.h"

namespace zivra::home {

namespace {

const QHash<int, QByteArray> &itemRoles()
{
    static const QHash<int, QByteArray> names{
        {ServiceItemsModel::HandleRole, "handle"},
        {ServiceItemsModel::IdRole, "id"},
        {ServiceItemsModel::TagRole, "tag"},
        {ServiceItemsModel::TitleRole, "title"},
        {ServiceItemsModel::DescriptionRole, "description"},
        {ServiceItemsModel::IconRole, "icon"},
        {ServiceItemsModel::BannerTitleRole, "bannerTitle"},
        {ServiceItemsModel::BannerBackgroundRole, "bannerBackground"},
        {ServiceItemsModel::BannerForegroundRole, "bannerForeground"},
        {ServiceItemsModel::ImageWithTitleRole, "imageWithTitle"},
        {ServiceItemsModel::ImageBackgroundRole, "imageBackground"},
        {ServiceItemsModel::ImageForegroundRole, "imageForeground"},
        {ServiceItemsModel::SelectedRole, "selected"},
        {ServiceItemsModel::StatusRole, "status"},
        {ServiceItemsModel::EntryRole, "entry"},
    };
    return names;
}

} // namespace

ServiceItemsModel::ServiceItemsModel(SectionViews &views, QObject *parent)
    : QAbstractListModel(parent)
    , m_views(views)
{
}

void ServiceItemsModel::setSection(const ServiceItem &section, std::optional<QString> statusIcon)
{
    m_items.reset();
    m_section = section;
    m_statusIcon = std::move(statusIcon);
    rebuild();
}

void ServiceItemsModel::setItems(const QList<ServiceItem> &items)
{
    m_items = items;
    m_statusIcon.reset();
    rebuild();
}

void ServiceItemsModel::setColumns(int columns)
{
    if (m_columns == columns)
        return;
    m_columns = columns;
    rebuild();
    Q_EMIT columnsChanged();
}

void ServiceItemsModel::setAllowMore(bool allow)
{
    if (m_allowMore == allow)
        return;
    m_allowMore = allow;
    rebuild();
    Q_EMIT columnsChanged();
}

void ServiceItemsModel::rebuild()
{
    QList<QVariantMap> rows;
    const QString more = m_views.tr(QStringLiteral("View More.."));
    const QList<ServiceItem> entries = m_items ? *m_items : home::sectionCardItems(m_section, m_columns, m_allowMore, more);
    for (const ServiceItem &entry : entries) {
        QVariantMap row = m_views.item(entry);
        row.insert(QStringLiteral("status"), false);
        rows.append(row);
    }
    const int at = m_statusIcon ? home::statusStoryPosition(int(rows.size()), true) : -1;
    m_hasStatus = at >= 0 && at <= rows.size();
    if (m_hasStatus) {
        // Opened by its own tap (its handle opens nothing).
        QVariantMap avatar;
        for (const char *text : {"tag", "title", "description", "icon", "bannerTitle", "bannerBackground",
                                 "bannerForeground", "imageBackground", "imageForeground"})
            avatar.insert(QString::fromLatin1(text), QString());
        for (const char *flag : {"imageWithTitle", "selected"})
            avatar.insert(QString::fromLatin1(flag), false);
        avatar.insert(QStringLiteral("handle"), -1);
        avatar.insert(QStringLiteral("id"), 0);
        avatar.insert(QStringLiteral("tag"), QStringLiteral("status"));
        avatar.insert(QStringLiteral("icon"), *m_statusIcon);
        avatar.insert(QStringLiteral("status"), true);
        rows.insert(at, avatar);
    }
    // The same entries again: the views keep their tiles.
    if (rows == m_rows)
        return;
    const bool sizeChanged = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

int ServiceItemsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ServiceItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == EntryRole)
        return m_rows.at(index.row());
    const auto name = itemRoles().constFind(role);
    if (name == itemRoles().cend())
        return QVariant();
    return m_rows.at(index.row()).value(QString::fromLatin1(*name));
}

QHash<int, QByteArray> ServiceItemsModel::roleNames() const { return itemRoles(); }

} // namespace zivra::home
