// The inquiry result table as the details page shows it: up to two cells
// a row, each a label key and a value text.
#pragma once

#include "inquiry_summary.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class InquirySummaryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller's list")

public:
    enum Role { KindRole = Qt::UserRole + 1, FirstLabelRole, FirstValueRole, SecondLabelRole, SecondValueRole, CellsRole };

    explicit InquirySummaryModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<InquirySummaryRow> &rows);
    const QList<InquirySummaryRow> &summaryRows() const { return m_rows; }

private:
    QList<InquirySummaryRow> m_rows;
};

// A cell's value as the table writes it: numbers as plain decimals ("1500.0").
QString summaryValueText(const QVariant &value);

} // namespace zivra::bills
