// The choices a page offers as buttons, chips or a list, one row each: the
// statement filter's periods, types and amount kinds, the currencies an
// account may open and the accounts that may fund an opening.
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

struct ChoiceRow
{
    QString key;     // what the choice stands for: a code or an account number
    int number = 0;  // the value of a numbered choice (the filter's kinds)
    QString label;
    QString detail;  // a second line (an account's balance); may be empty
    bool selected = false;
    bool operator==(const ChoiceRow &) const = default;
};

class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
public:
    enum Role { KeyRole = Qt::UserRole + 1, NumberRole, LabelRole, DetailRole, SelectedRole };

    explicit ChoiceListModel(QObject *parent = nullptr);

    // Rows with the same keys and numbers in the same order change in
    // place (a new selection keeps the delegates); any other list replaces
    // the rows.
    void setRows(QList<ChoiceRow> rows);
    const QList<ChoiceRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<ChoiceRow> m_rows;
};

} // namespace zivra::accounts
