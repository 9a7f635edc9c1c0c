#include "vcard_reader.h"

#include "contact_phone.h"

#include <QFile>

namespace zivra::payees {

namespace {
// A contact card is a few kilobytes; a larger file is not a contact.
constexpr qint64 kMaxCardBytes = 256 * 1024;
} // namespace

QVariantMap VCardReader::readContact(const QUrl &file) const
{
    const QVariantMap unreadable{{QStringLiteral("error"), QStringLiteral("This file has no contact with a phone number")}};
    if (!file.isLocalFile())
        return unreadable;
    QFile card(file.toLocalFile());
    if (card.size() > kMaxCardBytes || !card.open(QIODevice::ReadOnly))
        return unreadable;
    const std::optional<flow::ContactPick> contact = flow::firstVCardContact(card.read(kMaxCardBytes));
    if (!contact)
        return unreadable;
    return {{QStringLiteral("name"), contact->name}, {QStringLiteral("number"), contact->number}};
}

} // namespace zivra::payees
