// The payee groups a view lists: the groups page (each group with its
// tiles) and the "Groups list" chooser.
#pragma once

#include "payee_members_model.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

struct PayeeGroupRow
{
    int groupIndex = -1; // the group's position in the loaded list
    QString name;
    bool expanded = false;
    QList<PayeeTile> members; // the payees shown (all, or those the search found)
};

class PayeeGroupsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the payee groups")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { GroupIndexRole = Qt::UserRole + 1, NameRole, ExpandedRole, CountRole, MembersRole };

    explicit PayeeGroupsModel(QObject *parent = nullptr);

    // The same groups in the same order change in place (an opened group
    // or a removed payee keeps the panels); any other list replaces them.
    void setGroups(QList<PayeeGroupRow> groups);
    const QList<PayeeGroupRow> &groups() const { return m_groups; }
    // The tiles of a row; the model owns them.
    PayeeMembersModel *membersAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<PayeeGroupRow> m_groups;
    QList<PayeeMembersModel *> m_members;
};

} // namespace zivra::payees
