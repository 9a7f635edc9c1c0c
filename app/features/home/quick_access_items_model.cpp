/*
 * Holds the editor's working list, where both the order and the selected flags live until they are
 * read back through items(). Replacing the list resets the model, while a toggle or a move
 * announces just the affected row. The locale is kept by reference and must outlive the model.
 */
#include "quick_access_items_model.h"

#include "home_sections.h"
#include "home_services.h"

#include <algorithm>

namespace zivra::home {

QuickAccessItemsModel::QuickAccessItemsModel(const HomeLocale &locale, QObject *parent)
    : QAbstractListModel(parent)
    , m_locale(locale)
{
}

void QuickAccessItemsModel::setItems(QList<ServiceItem> items)
{
    const bool sizeChanged = items.size() != m_items.size();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

void QuickAccessItemsModel::toggle(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_items[row].selected = !m_items[row].selected;
    const QModelIndex at = index(row);
    // Naming the role spares views from reading the row's other values again.
    Q_EMIT dataChanged(at, at, {SelectedRole});
}

void QuickAccessItemsModel::move(int from, int to)
{
    const int last = int(m_items.size()) - 1;
    if (from < 0 || from > last)
        return;
    // The check on `from` has already ruled out an empty list, so the upper bound is at least 0,
    // as std::clamp requires.
    to = std::clamp(to, 0, last);
    // Qt refuses to begin a move of a row onto itself, so endMoveRows() would have no match.
    if (to == from)
        return;
    // The model's destination is the row the item goes before, counted
    // before it leaves.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // Moving 1 to 3 in A B C D gives A C D B and was announced with destination 4; moving 3 to 1
    // is announced with 1.
    moveEntry(m_items, from, to);
    endMoveRows();
}

int QuickAccessItemsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant QuickAccessItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ServiceItem &item = m_items.at(index.row());
    switch (role) {
    case TagRole:
        return item.tag.value_or(QString());
    case TitleRole:
        return m_locale.translate(localizedTitle(item, m_locale.languageCode()));
    case IconRole:
        return item.icon.value_or(QString());
    case SelectedRole:
        return item.selected;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> QuickAccessItemsModel::roleNames() const
{
    return {{TagRole, "tag"}, {TitleRole, "title"}, {IconRole, "icon"}, {SelectedRole, "selected"}};
}

} // namespace zivra::home
