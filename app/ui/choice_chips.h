// The choice chip group's rule: exactly one entry of a choice list selected.
#pragma once

#include "currency.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra {

// Clears every entry's flag and sets it on the entry at `index`; false (the
// list unchanged) when there is no such entry.
bool chooseItem(QList<ChoiceItem> &items, int index);

// The chips' form in QML: one map per entry with "value", "label" (the
// entry's name), "selected", and "sort"/"operand" when set.
QVariantList choiceItemsToVariant(const QList<ChoiceItem> &items);
QList<ChoiceItem> choiceItemsFromVariant(const QVariantList &items);
ChoiceItem choiceItemFromVariant(const QVariant &item);

class ChoiceChips : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The list after choosing the entry at `index` (unchanged when there is
    // none); other keys of the entries stay as they were.
    Q_INVOKABLE QVariantList choose(const QVariantList &items, int index) const;
};

} // namespace zivra
