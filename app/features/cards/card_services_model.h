#pragma once

// The services of one card as the card services page lists them.

#include "card_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardServicesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by CardServicesController")

public:
    enum Role {
        TagRole = Qt::UserRole + 1,
        TitleRole,       // a text key
        DescriptionRole, // a text key
        IconRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setServices(QList<CardService> services);
    const QList<CardService> &services() const { return m_services; }

private:
    QList<CardService> m_services;
};

} // namespace zivra::cards
