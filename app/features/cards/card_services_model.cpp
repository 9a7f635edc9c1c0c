/*
 * Exposes a card's services to QML as a flat, read-only list that is replaced as a whole.
 */
#include "card_services_model.h"

namespace zivra::cards {

int CardServicesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_services.size());
}

QVariant CardServicesModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows outside the list and child indexes, so at() below always gets a valid row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CardService &service = m_services.at(index.row());
    switch (role) {
    case TagRole:
        return service.tag;
    case TitleRole:
        return service.title;
    case DescriptionRole:
        return service.description;
    case IconRole:
        return service.icon;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardServicesModel::roleNames() const
{
    // The icon is published as "glyph"; delegates must use that name, not the role's.
    return {{TagRole, "tag"}, {TitleRole, "title"}, {DescriptionRole, "description"}, {IconRole, "glyph"}};
}

void CardServicesModel::setServices(QList<CardService> services)
{
    beginResetModel();
    m_services = std::move(services);
    endResetModel();
}

} // namespace zivra::cards
