/*
 * Builds the profile menu's rows and serves them to QML as a flat list model. profileMenuRows
 * filters a fixed table by role and translates titles and subtitles; the model then answers data()
 * from the stored rows, under the role names that roleNames() gives to QML.
 */
#include "profile_menu_rows_model.h"

namespace zivra::shell {

QList<ProfileMenuRow> profileMenuRows(bool nonCustomer, const std::function<QString(const QString &)> &translate)
{
    struct Entry {
        const char *id, *title, *subtitle, *glyph;
        bool customersOnly, divider;
    };
    // Table order is display order. The ids stay untranslated because
    // ProfileMenuController::openRow compares them literally.
    static const Entry entries[] = {
        {"groups", "Groups", "List of payment groups", "\ue7ef", true, false},
        {"favorites", "Favorites", "List of bill payment subscribers", "\ue838", true, false},
        {"frequent", "Frequent payments", "List of frequent payments", "\ue192", true, false},
        {"history", "Payment History", "Details history about your transactions", "\ue889", true, false},
        {"profile", "Profile", "Information about account holder", "\ue7fd", true, false},
        {"devices", "Devices", "Information about currently connected device", "\ue32c", false, false},
        {"password", "Account Password", "Modify your account password", "\ue897", true, true},
    };
    const auto tr = [&translate](const char *key) {
        const QString text = QString::fromUtf8(key);
        // Without a translate function the English key itself is the text.
        return translate ? translate(text) : text;
    };
    QList<ProfileMenuRow> rows;
    for (const Entry &e : entries) {
        // A non-customer keeps one row of the seven, "devices".
        if (e.customersOnly && nonCustomer)
            continue;
        rows.append(ProfileMenuRow{QString::fromUtf8(e.id), tr(e.title), tr(e.subtitle), QString::fromUtf8(e.glyph),
                                   e.divider});
    }
    return rows;
}

int ProfileMenuRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProfileMenuRowsModel::data(const QModelIndex &index, int role) const
{
    // An invalid, out-of-range or nested index returns here, before m_rows.at() could be given a
    // bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const ProfileMenuRow &row = m_rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case GlyphRole:
        return row.glyph;
    case DividerRole:
        return row.divider;
    default:
        return QVariant();
    }
}

// The id goes out as "rowId", since "id" is reserved in QML.
QHash<int, QByteArray> ProfileMenuRowsModel::roleNames() const
{
    return {{IdRole, "rowId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {GlyphRole, "glyph"},
            {DividerRole, "divider"}};
}

} // namespace zivra::shell
