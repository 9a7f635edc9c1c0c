/*
 * Gets one contact either from a dialog's result or from a vCard file that the dialog hands over
 * as a URL. Both ways yield a name and a number that is not yet cleaned, and both turn failures
 * into an empty or error result instead of throwing.
 */
#include "desktop_contact_picker.h"

#include "popup_service.h"

#include <QFile>
#include <QPointer>

namespace zivra::payees {

namespace {
// A contact card is a few kilobytes; a larger file is not a contact.
constexpr qint64 kMaxCardBytes = 256 * 1024;
} // namespace

QCoro::Task<std::optional<ContactPick>> DesktopContactPicker::pickOne()
{
    QPointer<state::OverlayEntry> entry = showOverlayWidget(m_dialog, {}, true);
    if (!entry)
        co_return std::nullopt;
    const QVariant result = co_await entry->completion();
    const QVariantMap picked = result.toMap();
    const QString number = picked.value(QStringLiteral("number")).toString().trimmed();
    // A result that is no map converts to an empty one, so a dismissed dialog ends here too.
    if (number.isEmpty())
        co_return std::nullopt;
    co_return ContactPick{picked.value(QStringLiteral("name")).toString().trimmed(), number};
}

QVariantMap VCardReader::readContact(const QUrl &file) const
{
    const QVariantMap unreadable{{QStringLiteral("error"), QStringLiteral("This file has no contact with a phone number")}};
    if (!file.isLocalFile())
        return unreadable;
    QFile card(file.toLocalFile());
    // The size is checked before opening, so an oversized file is never read.
    if (card.size() > kMaxCardBytes || !card.open(QIODevice::ReadOnly))
        return unreadable;
    const std::optional<ContactPick> contact = firstVCardContact(card.read(kMaxCardBytes));
    if (!contact)
        return unreadable;
    return {{QStringLiteral("name"), contact->name}, {QStringLiteral("number"), contact->number}};
}

} // namespace zivra::payees
