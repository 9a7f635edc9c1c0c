// A section's service entries as a list model: what a card, a ring or an
// offer draws, each entry with the handle its tap opens. A card sets how
// many columns it has (0: every entry); with more entries than columns and
// `allowMore`, the last cell is "View More..".
#pragma once

#include "section_views.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::home {

class ServiceItemsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a section's entries")

    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)
    Q_PROPERTY(bool allowMore READ allowMore WRITE setAllowMore NOTIFY columnsChanged FINAL)

public:
    enum Role {
        HandleRole = Qt::UserRole + 1,
        ServiceIdRole,
        TagRole,
        TitleRole,
        DescriptionRole,
        IconRole,
        BannerTitleRole,
        BannerBackgroundRole,
        BannerForegroundRole,
        ImageWithTitleRole,
        ImageBackgroundRole,
        ImageForegroundRole,
        SelectedRole,
        // The status story's avatar among the stories.
        StatusRole,
    };

    ServiceItemsModel(SectionViews &views, QObject *parent = nullptr);

    // `statusIcon`: the status story's avatar goes among the entries where
    // the stories ring places it.
    void setSection(const ServiceItem &section, std::optional<QString> statusIcon = std::nullopt);
    // True when setSection with these would change nothing.
    bool showsSection(const ServiceItem &section, const std::optional<QString> &statusIcon) const;
    // A plain list of entries, as given: no columns, no "View More..".
    void setItems(const QList<ServiceItem> &items);
    // True when the status story's avatar is among the entries.
    bool hasStatus() const { return m_hasStatus; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<ServiceEntry> &entries() const { return m_rows; }
    int columns() const { return m_columns; }
    void setColumns(int columns);
    bool allowMore() const { return m_allowMore; }
    void setAllowMore(bool allow);

Q_SIGNALS:
    void countChanged();
    void columnsChanged();

private:
    void rebuild();

    SectionViews &m_views;
    ServiceItem m_section;
    std::optional<QString> m_statusIcon;
    bool m_hasStatus = false;
    int m_columns = 0;
    bool m_allowMore = true;
    // Set by setItems: the entries stand as given.
    std::optional<QList<ServiceItem>> m_items;
    QList<ServiceEntry> m_rows;
};

} // namespace zivra::home
