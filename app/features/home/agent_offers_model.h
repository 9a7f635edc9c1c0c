// The agent page's offers as a list model: each offer's name in the
// current language and its icon, as the strip at the page's top draws them.
#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QtQml/qqmlregistration.h>

namespace zivra::home {

struct AgentOffer
{
    QString title;
    QString icon;

    bool operator==(const AgentOffer &) const = default;
};

// A name is one text or texts by language ("en", "ar"); an entry that is
// not an object gives an offer with empty texts.
QList<AgentOffer> agentOffers(const QJsonArray &offers, const QString &language);

class AgentOffersModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the agent page's offers")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        IconRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<AgentOffer> rows);
    const QList<AgentOffer> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }

Q_SIGNALS:
    void countChanged();

private:
    QList<AgentOffer> m_rows;
};

} // namespace zivra::home
