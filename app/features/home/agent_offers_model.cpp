/*
 * Reads the agent page's offers from JSON into title and icon pairs and serves them as a flat list
 * model. The titles are fixed to one language when read, so another language needs agentOffers()
 * and setRows() again.
 */
#include "agent_offers_model.h"

#include <QJsonObject>

namespace zivra::home {

// With language "en", a name of {"en": "Fuel"} gives "Fuel"; a language missing from the object
// gives an empty title.
QList<AgentOffer> agentOffers(const QJsonArray &offers, const QString &language)
{
    QList<AgentOffer> rows;
    for (const QJsonValue &offer : offers) {
        const QJsonObject o = offer.toObject();
        const QJsonValue name = o.value(QLatin1String("name"));
        rows.append({name.isObject() ? name.toObject().value(language).toString() : name.toString(),
                     o.value(QLatin1String("icon")).toString()});
    }
    return rows;
}

void AgentOffersModel::setRows(QList<AgentOffer> rows)
{
    // Unchanged rows cause no reset, so views keep their delegates.
    if (rows == m_rows)
        return;
    const bool sizeChanged = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (sizeChanged)
        Q_EMIT countChanged();
}

int AgentOffersModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant AgentOffersModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const AgentOffer &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.title;
    case IconRole:
        return row.icon;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> AgentOffersModel::roleNames() const { return {{TitleRole, "title"}, {IconRole, "icon"}}; }

} // namespace zivra::home
