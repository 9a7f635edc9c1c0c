// The accounts the internal account check found for a customer number, a
// row each, for the payee editor's choice.
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::payees {

struct LookupAccountRow
{
    QString label;
    QString number;
    QString currency;
    bool operator==(const LookupAccountRow &) const = default;
};

class LookupAccountsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the payee editor")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { LabelRole = Qt::UserRole + 1, NumberRole, CurrencyRole };

    explicit LookupAccountsModel(QObject *parent = nullptr);

    // Another list replaces the rows; the same one changes nothing.
    void setRows(QList<LookupAccountRow> rows);
    const QList<LookupAccountRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<LookupAccountRow> m_rows;
};

} // namespace zivra::payees
