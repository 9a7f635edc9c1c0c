// Labelled values of one account, a row each: one titled box of the account
// details (basics, details or balances).
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

struct AccountDetailRow
{
    QString key; // names the row for the view ("nickname", "status", ...)
    QString label;
    QString value;
    bool operator==(const AccountDetailRow &) const = default;
};

class DetailRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the account details")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, ValueRole };

    explicit DetailRowsModel(QObject *parent = nullptr);

    // Rows with the same keys in the same order change in place; any other
    // list replaces the rows.
    void setRows(QList<AccountDetailRow> rows);
    const QList<AccountDetailRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<AccountDetailRow> m_rows;
};

} // namespace zivra::accounts
