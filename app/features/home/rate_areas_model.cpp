/*
 * Converts exchange rates into display-ready rows and serves them on two levels: a list of areas,
 * where each row hands out a further model with that area's currency lines. rateAreas() formats
 * and translates everything up front, so the models only compare, store and return values. The
 * line models are kept per row position and reused between updates, so a view holding one receives
 * new rates through it.
 */
#include "rate_areas_model.h"

#include <QQmlEngine>

namespace zivra::home {

namespace {

// A missing rate is formatted as a default amount. Only the sign of the status survives as the
// trend: 0.35 gives 1, -2 gives -1, and 0 or no status gives 0.
RateSide rateSide(const std::optional<CurrencyAmount> &rate, const std::function<QString(const QString &)> &tr)
{
    const CurrencyAmount value = rate.value_or(CurrencyAmount());
    const double trend = value.status.value_or(0);
    return RateSide{value.formatted(), tr(value.currency.isEmpty() ? QStringLiteral("YER") : value.currency),
                    trend > 0 ? 1 : trend < 0 ? -1 : 0};
}

} // namespace

QList<RateArea> rateAreas(const QList<ExchangeRate> &areas, const std::function<QString(const QString &)> &translate)
{
    // Wrapping the translator lets the code below call it without checking for an empty function.
    // It captures by reference, so it must not outlive this call.
    const std::function<QString(const QString &)> tr = [&translate](const QString &key) {
        return translate ? translate(key) : key;
    };
    QList<RateArea> list;
    list.reserve(areas.size());
    for (const ExchangeRate &area : areas) {
        RateArea row;
        // The name stays untranslated as the area's key, and the label is its text for display.
        row.name = area.name.value_or(QString());
        row.label = tr(row.name);
        for (const ExchangeRate &line : area.rates.value_or(QList<ExchangeRate>())) {
            const QString currency = line.amountRate ? line.amountRate->currency : QString();
            // The full name has its own text key: "USD" looks up "USD-Full". A line without an
            // amount rate has an empty currency and looks up "-Full".
            row.lines.append(RateLine{currency, tr(currency + QStringLiteral("-Full")), rateSide(line.debitRate, tr),
                                      rateSide(line.creditRate, tr)});
        }
        list.append(std::move(row));
    }
    return list;
}

void RateLinesModel::setLines(QList<RateLine> lines)
{
    // setAreas() calls this for each area, so areas whose lines did not change emit nothing here.
    if (lines == m_lines)
        return;
    const bool sizeChanged = lines.size() != m_lines.size();
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

int RateLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant RateLinesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RateLine &line = m_lines.at(index.row());
    switch (role) {
    case CurrencyRole:
        return line.currency;
    case NameRole:
        return line.name;
    case BuyAmountRole:
        return line.buy.amount;
    case BuyCurrencyRole:
        return line.buy.currency;
    case BuyTrendRole:
        return line.buy.trend;
    case SellAmountRole:
        return line.sell.amount;
    case SellCurrencyRole:
        return line.sell.currency;
    case SellTrendRole:
        return line.sell.trend;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> RateLinesModel::roleNames() const
{
    return {
        {CurrencyRole, "currency"}, {NameRole, "name"},
        {BuyAmountRole, "buyAmount"}, {BuyCurrencyRole, "buyCurrency"}, {BuyTrendRole, "buyTrend"},
        {SellAmountRole, "sellAmount"}, {SellCurrencyRole, "sellCurrency"}, {SellTrendRole, "sellTrend"},
    };
}

void RateAreasModel::setAreas(QList<RateArea> areas)
{
    if (areas == m_areas)
        return;
    // The names are collected before `areas` is moved from below.
    QStringList names;
    names.reserve(areas.size());
    for (const RateArea &area : areas)
        names.append(area.name);
    const bool sizeChanged = areas.size() != m_areas.size();
    beginResetModel();
    m_areas = std::move(areas);
    // Only the shortfall is created: going from two areas to four adds two models and keeps the
    // first two pointers valid.
    while (m_lines.size() < m_areas.size()) {
        auto *lines = new RateLinesModel(this);
        // Keeps the QML engine from collecting the object; its parent and the deleteLater() below
        // decide its lifetime.
        QQmlEngine::setObjectOwnership(lines, QQmlEngine::CppOwnership);
        m_lines.append(lines);
    }
    // Later: a binding may still hold a dropped area's lines until it
    // hears of the new names.
    while (m_lines.size() > m_areas.size())
        m_lines.takeLast()->deleteLater();
    // Both lists now have the same length. Lines are matched by position, not by name, and are
    // filled before the reset ends so that views reading again find current rates.
    for (qsizetype row = 0; row < m_areas.size(); ++row)
        m_lines.at(row)->setLines(m_areas.at(row).lines);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
    // Tracked apart from the count: swapping one area for another at the same size emits
    // namesChanged() alone, and a change of rates only emits neither signal.
    if (names != m_names) {
        m_names = std::move(names);
        Q_EMIT namesChanged();
    }
}

int RateAreasModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_areas.size()); }

QVariant RateAreasModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RateArea &area = m_areas.at(index.row());
    switch (role) {
    case NameRole:
        return area.name;
    case LabelRole:
        return area.label;
    case LinesRole:
        return QVariant::fromValue(m_lines.at(index.row()));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> RateAreasModel::roleNames() const
{
    return {{NameRole, "name"}, {LabelRole, "label"}, {LinesRole, "lines"}};
}

RateLinesModel *RateAreasModel::linesAt(int row) const
{
    // Callers must expect a null pointer for a row outside the list.
    return row >= 0 && row < m_lines.size() ? m_lines.at(row) : nullptr;
}

} // namespace zivra::home
