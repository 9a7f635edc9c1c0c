// The base of a list model over rows of one value type: a view reads the
// rows through roles, and new rows replace the old in place (changed rows
// refresh, rows past the old end are inserted, rows past the new end are
// removed), so a view keeps its delegates and its scroll position when a
// list grows by a page or a badge changes.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace zivra {

class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

protected:
    // Makes `next` the model's rows; `Row` compares with ==. True when the
    // count changed (countChanged has then been emitted).
    template <typename Row>
    bool replaceRows(QList<Row> &rows, QList<Row> next)
    {
        const qsizetype oldCount = rows.size();
        const qsizetype newCount = next.size();
        if (newCount < oldCount) {
            beginRemoveRows({}, int(newCount), int(oldCount - 1));
            rows.resize(newCount);
            endRemoveRows();
        }
        qsizetype firstChanged = -1;
        qsizetype lastChanged = -1;
        for (qsizetype i = 0; i < std::min(oldCount, newCount); ++i) {
            if (rows.at(i) == next.at(i))
                continue;
            rows[i] = next.at(i);
            if (firstChanged < 0)
                firstChanged = i;
            lastChanged = i;
        }
        if (firstChanged >= 0)
            Q_EMIT dataChanged(index(int(firstChanged)), index(int(lastChanged)));
        if (newCount > oldCount) {
            beginInsertRows({}, int(oldCount), int(newCount - 1));
            rows.append(next.mid(oldCount));
            endInsertRows();
        }
        if (newCount == oldCount)
            return false;
        Q_EMIT countChanged();
        return true;
    }
};

} // namespace zivra
