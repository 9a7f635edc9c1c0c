/*
 * Serves the summary rows to the view. setRows replaces the whole table inside a model reset, and
 * data flattens a row's two cells into label and value roles, passing each value through
 * summaryValueText.
 */
#include "inquiry_summary_model.h"

#include "number_range_pattern.h"

namespace zivra::bills {

QString summaryValueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return billAmountText(value.toDouble());
    // The "Bill Details" cell holds a list of entries, which has no text form, so the table gets
    // an empty text for it.
    if (value.typeId() == QMetaType::QVariantList)
        return QString();
    return value.toString();
}

int InquirySummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InquirySummaryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InquirySummaryRow &row = m_rows.at(index.row());
    // value() yields an empty cell when the row has fewer cells, where at() would be out of range.
    // CellsRole lets the view tell a missing second cell from an empty one.
    const SummaryCell first = row.cells.value(0);
    const SummaryCell second = row.cells.value(1);
    switch (role) {
    case KindRole:
        return row.kind;
    case FirstLabelRole:
        return first.label;
    case FirstValueRole:
        return summaryValueText(first.value);
    case SecondLabelRole:
        return second.label;
    case SecondValueRole:
        return summaryValueText(second.value);
    case CellsRole:
        return int(row.cells.size());
    default:
        return {};
    }
}

QHash<int, QByteArray> InquirySummaryModel::roleNames() const
{
    return {{KindRole, "kind"},           {FirstLabelRole, "firstLabel"},   {FirstValueRole, "firstValue"},
            {SecondLabelRole, "secondLabel"}, {SecondValueRole, "secondValue"}, {CellsRole, "cells"}};
}

void InquirySummaryModel::setRows(const QList<InquirySummaryRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

} // namespace zivra::bills
