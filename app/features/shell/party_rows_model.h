// The party profile's rows as a list model: a label, a value and an icon
// each.
#pragma once

#include "row_list_model.h"
#include "user_profile.h"

namespace zivra::shell {

struct PartyRow
{
    QString label;
    QString value;
    QString glyph; // a code point of the icon font
    bool phone = false; // a phone number, read left to right in every language

    bool operator==(const PartyRow &) const = default;
};

// The rows of the profile page for a party (label keys untranslated).
QList<PartyRow> partyRows(const Party &party, const QString &languageCode);

class PartyRowsModel : public zivra::RowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the party profile's rows")

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ValueRole,
        GlyphRole,
        PhoneRole,
    };

    using RowListModel::RowListModel;

    void setRows(QList<PartyRow> rows) { replaceRows(m_rows, std::move(rows)); }
    const QList<PartyRow> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<PartyRow> m_rows;
};

} // namespace zivra::shell
