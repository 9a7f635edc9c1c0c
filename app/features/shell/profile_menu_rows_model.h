// The profile menu's rows as a list model: each row's id (what a tap
// opens), its texts and its icon.
#pragma once

#include "row_list_model.h"

#include <functional>

namespace zivra::shell {

struct ProfileMenuRow
{
    QString id;
    QString title; // translated
    QString subtitle; // translated
    QString glyph; // a code point of the icon font
    bool divider = false; // a line above the row

    bool operator==(const ProfileMenuRow &) const = default;
};

// The menu's rows in order; the customers-only ones are left out for
// other users. `translate` gives the texts.
QList<ProfileMenuRow> profileMenuRows(bool nonCustomer, const std::function<QString(const QString &)> &translate);

class ProfileMenuRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the profile menu's rows")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        GlyphRole,
        DividerRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<ProfileMenuRow> rows) { replaceRows(m_rows, std::move(rows)); }
    const QList<ProfileMenuRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ProfileMenuRow> m_rows;
};

} // namespace zivra::shell
