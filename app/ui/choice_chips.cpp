/*
 * Moves the selected flag of a choice list to one entry, and converts the list between its C++ and
 * QML forms. The converters leave out "sort" and "operand" when unset, so an unset value comes
 * back unset and not as empty text. ChoiceChips::choose edits the maps directly and returns a new
 * list, which the caller has to store.
 */
#include "choice_chips.h"

#include <QtCore/QVariantMap>

namespace zivra {

bool chooseItem(QList<ChoiceItem> &items, int index)
{
    // Checked before any flag is cleared, so an index such as -1 keeps the earlier selection.
    if (index < 0 || index >= items.size())
        return false;
    for (ChoiceItem &item : items)
        item.selected = false;
    items[index].selected = true;
    return true;
}

QVariantList choiceItemsToVariant(const QList<ChoiceItem> &items)
{
    QVariantList list;
    list.reserve(items.size());
    for (const ChoiceItem &item : items) {
        QVariantMap map{{QStringLiteral("value"), item.value},
                        {QStringLiteral("label"), item.name},
                        {QStringLiteral("selected"), item.selected}};
        if (item.sort)
            map.insert(QStringLiteral("sort"), *item.sort);
        if (item.operand)
            map.insert(QStringLiteral("operand"), *item.operand);
        list.append(map);
    }
    return list;
}

ChoiceItem choiceItemFromVariant(const QVariant &item)
{
    const QVariantMap map = item.toMap();
    ChoiceItem choice;
    // Missing keys fall back to 0, empty text and false.
    choice.value = map.value(QStringLiteral("value")).toLongLong();
    choice.name = map.value(QStringLiteral("label")).toString();
    choice.selected = map.value(QStringLiteral("selected")).toBool();
    if (map.contains(QStringLiteral("sort")))
        choice.sort = map.value(QStringLiteral("sort")).toString();
    if (map.contains(QStringLiteral("operand")))
        choice.operand = map.value(QStringLiteral("operand")).toString();
    return choice;
}

QList<ChoiceItem> choiceItemsFromVariant(const QVariantList &items)
{
    QList<ChoiceItem> list;
    list.reserve(items.size());
    for (const QVariant &item : items)
        list.append(choiceItemFromVariant(item));
    return list;
}

QVariantList ChoiceChips::choose(const QVariantList &items, int index) const
{
    if (index < 0 || index >= items.size())
        return items;
    // Each entry keeps whatever else its caller put in it.
    QVariantList list;
    list.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        QVariantMap map = items.at(i).toMap();
        // Written to each entry, not just the chosen one, since this is also what clears the
        // previous choice.
        map.insert(QStringLiteral("selected"), i == index);
        list.append(map);
    }
    return list;
}

} // namespace zivra
