#pragma once

// A card's transactions as its history lists them: each day's header row
// (the day and its count) followed by that day's transactions.

#include "card_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardLocale;

class CardTransactionRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by CardTransactionsController")

public:
    enum Role {
        HeaderRole = Qt::UserRole + 1, // a day's header row
        DayRole,                       // the day in the long form of the customer's language
        CountRole,
        TimeRole,  // "h:mm a", empty without a date
        TitleRole, // translated, "/" as line breaks
        AmountRole,
        CurrencyRole,
        IncomingRole,
    };
    Q_ENUM(Role)

    explicit CardTransactionRowsModel(const CardLocale &locale, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setGroups(QList<DayGroup> groups);
    const QList<DayGroup> &groups() const { return m_groups; }

private:
    struct Row
    {
        int group = 0;
        int entry = -1; // -1: the day's header
    };
    const CardLocale &m_locale;
    QList<DayGroup> m_groups;
    QList<Row> m_rows;
};

} // namespace zivra::cards
