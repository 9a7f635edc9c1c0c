// The "Favorite list" sheet of the details page: the saved subscribers of
// the biller ("My number" first for a mobile service), a search over them,
// one chosen row, and a bin that deletes at once. The sheet lives while it
// is shown; its ports outlive it.
#pragma once

#include "bills_services.h"
#include "subscriber_rules.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class FavouriteBillersModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the details page's favourites pick")
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged FINAL)

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, DeletableRole, SelectedRole };

    FavouriteBillersModel(QList<FavouriteEntry> entries, SubscriberServer &server, Popups &popups,
                          QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The shown row of the chosen entry; -1 when it is not shown.
    int selectedRow() const;
    // The chosen entry's number; empty when none is left or a deletion failed.
    QString chosenNumber() const;
    bool failed() const { return m_failed; }
    const QList<FavouriteEntry> &shown() const { return m_shown; }

    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void search(const QString &text);
    // Sends the deletion and takes the entry off without waiting.
    Q_INVOKABLE void remove(int row);
    QCoro::Task<> removeEntry(int row);

Q_SIGNALS:
    void selectionChanged();

private:
    void setShown(QList<FavouriteEntry> shown);

    SubscriberServer &m_server;
    Popups &m_popups;
    QList<FavouriteEntry> m_all;
    QList<FavouriteEntry> m_shown;
    std::optional<FavouriteEntry> m_selected;
    QString m_searchText;
    bool m_failed = false;
};

} // namespace zivra::bills
