/*
 * Turns a customer's party record into labelled rows for a profile list and serves them to QML by
 * role. Name, email, birth date and address have a row even when empty, while phone numbers add
 * one row for each contact that has a number. Labels are untranslated keys; only the birth date
 * depends on the language.
 */
#include "party_rows_model.h"

#include "formatting.h"

#include "html_entities.h"

#include <QLocale>

namespace zivra::shell {

namespace {

// Decodes HTML entities, so "A &amp; B" shows as "A & B"; a missing text becomes an empty one.
QString plain(const std::optional<QString> &text)
{
    return decodeHtmlEntities(text.value_or(QString()));
}

} // namespace

QList<PartyRow> partyRows(const Party &party, const QString &languageCode)
{
    // Missing details become an empty record, so the fixed rows below need no check of their own.
    const PersonalDetails details = party.personalDetails.value_or(PersonalDetails());
    QList<PartyRow> rows;
    rows.append({QStringLiteral("Name"), plain(details.fullName), QStringLiteral("\ue7fd")});
    rows.append({QStringLiteral("Email"), plain(details.email), QStringLiteral("\ue0be")});
    for (const PartyContact &contact : party.contacts.value_or(QList<PartyContact>())) {
        const QString number = contact.phone ? plain(contact.phone->number) : QString();
        // The emptiness test runs on the decoded number. The trailing true marks the row as a
        // phone, which QML reads through PhoneRole.
        if (!number.isEmpty())
            rows.append({QStringLiteral("Phone Number"), number, QStringLiteral("\ue0cd"), true});
    }
    const QString birth = details.birthDate
        ? formatDateText(details.birthDate->date(), QStringLiteral("d MMMM yyyy"), languageCode)
        : QString();
    rows.append({QStringLiteral("Date of Birth"), birth, QStringLiteral("\ue7e9")});
    QStringList lines;
    for (const PartyAddress &address : party.addresses.value_or(QList<PartyAddress>())) {
        // Only the first address of type "RES" is used. The loop stops there even if it has no
        // postal address, and then the row is empty.
        if (address.type != QStringLiteral("RES"))
            continue;
        if (address.postalAddress) {
            const PostalAddress &p = *address.postalAddress;
            // The order here is the order on screen. Absent parts are skipped, so a first line "1
            // Main St" and a city "Cairo" give two lines without a gap; a part that is present but
            // empty still leaves a blank line.
            for (const auto &line : {p.line1, p.line2, p.line3, p.line4, p.city, p.country}) {
                if (line)
                    lines.append(plain(line));
            }
        }
        break;
    }
    rows.append({QStringLiteral("Address"), lines.join(QLatin1Char('\n')), QStringLiteral("\ue0c8")});
    return rows;
}

int PartyRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant PartyRowsModel::data(const QModelIndex &index, int role) const
{
    // The row number goes straight into at(), so an index that is invalid or past the end must be
    // turned away here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const PartyRow &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole:
        return row.label;
    case ValueRole:
        return row.value;
    case GlyphRole:
        return row.glyph;
    case PhoneRole:
        return row.phone;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> PartyRowsModel::roleNames() const
{
    // Delegates bind to these names, so renaming one here means changing the QML that uses it.
    return {{LabelRole, "label"}, {ValueRole, "value"}, {GlyphRole, "glyph"}, {PhoneRole, "phone"}};
}

} // namespace zivra::shell
