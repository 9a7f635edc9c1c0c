// The sidebar's entries as a list model: the rows the sidebar draws, and
// its help entries (a title and an icon each).
#pragma once

#include "row_list_model.h"
#include "sidebar_menu.h"

namespace zivra::shell {

class SidebarRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the sidebar's entries")

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        KindRole,
        DepthRole,
        TitleRole,
        IconRole,
        HighlightedRole,
        TagRole,
        FixedRole,
        OpenRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<SidebarRow> rows) { replaceRows(m_rows, std::move(rows)); }
    const QList<SidebarRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SidebarRow> m_rows;
};

} // namespace zivra::shell
