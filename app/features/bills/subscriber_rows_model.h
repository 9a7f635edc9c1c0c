// The rows of the subscribers page: each biller's header, and under an
// open biller its "Add" row and its subscribers, in that order.
#pragma once

#include "biller_category.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class SubscriberRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller's list")

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, SubtitleRole, DateRole, CountRole, ExpandedRole, ObjectNameRole };

    // A row: "biller", "add" or "subscriber"; the biller's and the
    // subscriber's place in the shown lists.
    struct Row {
        QString kind;
        int biller = -1;
        int subscriber = -1;
    };

    explicit SubscriberRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The billers as shown (already filtered by the search).
    void setBillers(const QList<BillerCategory> &billers);
    const QList<BillerCategory> &billers() const { return m_billers; }
    std::optional<Row> rowAt(int row) const;

private:
    QList<BillerCategory> m_billers;
    QList<Row> m_rows;
};

} // namespace zivra::bills
