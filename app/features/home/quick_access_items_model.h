// The quick-access editor's services as a list model, in the order the
// customer set: each one's title, icon and whether it is chosen.
#pragma once

#include "service_item.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::home {

class HomeLocale;

class QuickAccessItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the quick-access editor's services")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        TagRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
        SelectedRole,
    };

    explicit QuickAccessItemsModel(const HomeLocale &locale, QObject *parent = nullptr);

    void setItems(QList<ServiceItem> items);
    const QList<ServiceItem> &items() const { return m_items; }
    // A row outside the list changes nothing.
    void toggle(int row);
    // To a row past the end moves it last; a `from` outside the list
    // changes nothing.
    void move(int from, int to);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }

Q_SIGNALS:
    void countChanged();

private:
    const HomeLocale &m_locale;
    QList<ServiceItem> m_items;
};

} // namespace zivra::home
