// The rate areas the home's rates card and the rates page draw: each area
// with its own list model of lines (currency, buy and sell with their trend).
#pragma once

#include "exchange_rate.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

struct RateSide
{
    QString amount; // as the reply formats it
    QString currency; // "YER" without one, translated
    int trend = 0; // 1 rising, -1 falling, 0 unchanged

    bool operator==(const RateSide &) const = default;
};

struct RateLine
{
    QString currency; // the code the flag is found by
    QString name; // the currency's full name, translated
    RateSide buy;
    RateSide sell;

    bool operator==(const RateLine &) const = default;
};

struct RateArea
{
    QString name; // the reply's name, the key the saved choice keeps
    QString label; // translated
    QList<RateLine> lines;

    bool operator==(const RateArea &) const = default;
};

// The reply's areas as drawn; the texts go through `translate`.
QList<RateArea> rateAreas(const QList<ExchangeRate> &areas, const std::function<QString(const QString &)> &translate);

// One area's lines.
class RateLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an area's rate lines")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        CurrencyRole = Qt::UserRole + 1,
        NameRole,
        BuyAmountRole,
        BuyCurrencyRole,
        BuyTrendRole,
        SellAmountRole,
        SellCurrencyRole,
        SellTrendRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setLines(QList<RateLine> lines);
    const QList<RateLine> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }

Q_SIGNALS:
    void countChanged();

private:
    QList<RateLine> m_lines;
};

// The areas, in the reply's order. An area's lines model stays the same
// object while the area keeps its place, so a view bound to it keeps it.
class RateAreasModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the rate areas")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The areas' names in order, for finding one by name.
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged FINAL)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        LabelRole,
        LinesRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setAreas(QList<RateArea> areas);
    const QList<RateArea> &areas() const { return m_areas; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_areas.size()); }
    QStringList names() const { return m_names; }
    // The row of the area of that name, -1 without one.
    Q_INVOKABLE int indexOf(const QString &name) const { return int(m_names.indexOf(name)); }
    // The lines of the area at `row`; none outside the list.
    Q_INVOKABLE zivra::home::RateLinesModel *linesAt(int row) const;

Q_SIGNALS:
    void countChanged();
    void namesChanged();

private:
    QList<RateArea> m_areas;
    QStringList m_names;
    QList<RateLinesModel *> m_lines; // children, one per area
};

} // namespace zivra::home
