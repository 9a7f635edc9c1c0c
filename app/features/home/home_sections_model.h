// The sections a page draws, as a list model: each row the section's own
// texts (`section`), its entries as a model of their own (`items`), and
// where the wide dashboard's two-column grid puts it (`gridColumn`, -1 when
// the grid leaves it out).
#pragma once

#include "service_items_model.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra::home {

class HomeSectionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a page's sections")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(QStringList types READ types NOTIFY countChanged FINAL)

public:
    enum Role {
        SectionRole = Qt::UserRole + 1,
        TypeRole,
        ItemsRole,
        GridColumnRole,
    };

    explicit HomeSectionsModel(SectionViews &views, QObject *parent = nullptr);

    // The status story's avatar (its icon) goes among the entries of the
    // "help" sections when given; the grid leaves a quick section out when
    // quick access is not allowed.
    void setSections(const QList<HomeSection> &sections, bool quickAccessAllowed,
                     std::optional<QString> statusIcon = std::nullopt);
    // True when a stories ring places the status story's avatar.
    bool placesStatus() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    QStringList types() const;
    // The section's own texts and items; a default view outside the list.
    SectionView section(int row) const { return row >= 0 && row < count() ? m_rows.at(row).view : SectionView(); }
    ServiceItemsModel *items(int row) const { return row >= 0 && row < count() ? m_rows.at(row).items : nullptr; }
    int gridColumn(int row) const { return row >= 0 && row < count() ? m_rows.at(row).gridColumn : -1; }

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        SectionView view;
        // Owned by this model.
        ServiceItemsModel *items = nullptr;
        int gridColumn = -1;
    };

    SectionViews &m_views;
    QList<Row> m_rows;
    QString m_language; // of the rows' texts
};

} // namespace zivra::home
