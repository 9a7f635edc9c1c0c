/*
 * Keeps the rows of a list model in step with one of two sources: a section, cut to the card's
 * columns, or a plain list of items. The setters store their input and call rebuild(), which makes
 * the rows through the shared SectionViews, puts in the status avatar and resets the model only
 * when the rows differ. data() then reads the finished rows.
 */
#include "service_items_model.h"

#include "home_layout.h"
#include "home_sections.h"

namespace zivra::home {

ServiceItemsModel::ServiceItemsModel(SectionViews &views, QObject *parent)
    : QAbstractListModel(parent)
    , m_views(views)
{
}

void ServiceItemsModel::setSection(const ServiceItem &section, std::optional<QString> statusIcon)
{
    // A plain list left from setItems() would win over the section in rebuild().
    m_items.reset();
    m_section = section;
    m_statusIcon = std::move(statusIcon);
    rebuild();
}

bool ServiceItemsModel::showsSection(const ServiceItem &section, const std::optional<QString> &statusIcon) const
{
    // Sections are compared by their JSON, and a model filled by setItems() does not count as
    // showing a section.
    return !m_items && m_statusIcon == statusIcon && m_section.toJson() == section.toJson();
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
    // Rebuilt before the signal, so whoever handles it finds the new rows. With a plain list the
    // rows do not depend on the columns and stay as they are.
    rebuild();
    Q_EMIT columnsChanged();
}

void ServiceItemsModel::setAllowMore(bool allow)
{
    if (m_allowMore == allow)
        return;
    m_allowMore = allow;
    rebuild();
    // Both properties notify through columnsChanged.
    Q_EMIT columnsChanged();
}

void ServiceItemsModel::rebuild()
{
    QList<ServiceEntry> rows;
    const QString more = m_views.tr(QStringLiteral("View More.."));
    const QList<ServiceItem> entries = m_items ? *m_items : home::sectionCardItems(m_section, m_columns, m_allowMore, more);
    // One place more than the entries, for the status avatar.
    rows.reserve(entries.size() + 1);
    for (const ServiceItem &entry : entries)
        rows.append(m_views.entry(entry));
    const int at = m_statusIcon ? home::statusStoryPosition(int(rows.size()), true) : -1;
    // A position equal to the size is valid and puts the avatar last: with 3 rows, 0 to 3 are
    // accepted, while -1 or 4 leaves it out. The flag is set before the early return below, so
    // hasStatus() is current even when no reset follows.
    m_hasStatus = at >= 0 && at <= rows.size();
    if (m_hasStatus) {
        // Opened by its own tap (its handle opens nothing).
        ServiceEntry avatar;
        avatar.tag = QStringLiteral("status");
        avatar.icon = *m_statusIcon;
        avatar.status = true;
        rows.insert(at, avatar);
    }
    // The same entries again: the views keep their tiles.
    if (rows == m_rows)
        return;
    // Must be worked out before m_rows takes over the new rows.
    const bool sizeChanged = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    // Sent after the reset has ended, so count already gives the new size.
    if (sizeChanged)
        Q_EMIT countChanged();
}

int ServiceItemsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant ServiceItemsModel::data(const QModelIndex &index, int role) const
{
    // Rejects an index that is invalid, out of range or from another model, so at() below stays
    // within the rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ServiceEntry &entry = m_rows.at(index.row());
    switch (role) {
    case HandleRole:
        return entry.handle;
    case ServiceIdRole:
        return entry.serviceId;
    case TagRole:
        return entry.tag;
    case TitleRole:
        return entry.title;
    case DescriptionRole:
        return entry.description;
    case IconRole:
        return entry.icon;
    case BannerTitleRole:
        return entry.bannerTitle;
    case BannerBackgroundRole:
        return entry.bannerBackground;
    case BannerForegroundRole:
        return entry.bannerForeground;
    case ImageWithTitleRole:
        return entry.imageWithTitle;
    case ImageBackgroundRole:
        return entry.imageBackground;
    case ImageForegroundRole:
        return entry.imageForeground;
    case SelectedRole:
        return entry.selected;
    case StatusRole:
        return entry.status;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ServiceItemsModel::roleNames() const
{
    // QML delegates bind to these names; a new role needs an entry here and a case in data().
    return {
        {HandleRole, "handle"},
        {ServiceIdRole, "serviceId"},
        {TagRole, "tag"},
        {TitleRole, "title"},
        {DescriptionRole, "description"},
        {IconRole, "icon"},
        {BannerTitleRole, "bannerTitle"},
        {BannerBackgroundRole, "bannerBackground"},
        {BannerForegroundRole, "bannerForeground"},
        {ImageWithTitleRole, "imageWithTitle"},
        {ImageBackgroundRole, "imageBackground"},
        {ImageForegroundRole, "imageForeground"},
        {SelectedRole, "selected"},
        {StatusRole, "status"},
    };
}

} // namespace zivra::home
