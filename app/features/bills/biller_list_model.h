// The billers a service list shows, one row each.
#pragma once

#include "biller_catalog.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class BillerListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a controller's list")

public:
    // Starts above Qt::UserRole to stay clear of Qt's own roles. A new role also needs a case in
    // data and a name in roleNames before QML can read it.
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, IconRole, KindRole };

    explicit BillerListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBillers(const QList<Biller> &billers);
    // Refers to the model's own list, so its content changes with the next setBillers.
    const QList<Biller> &billers() const { return m_billers; }

private:
    QList<Biller> m_billers;
};

} // namespace zivra::bills
