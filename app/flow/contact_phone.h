// Taking one phone number from the customer's contacts, for every feature
// that offers "pick from contacts". A desktop has no contact book: the
// picker is a dialog where the customer types a name and number or imports
// one contact of a vCard file. The consent step is the same as on a phone
// and is asked once ("acl" in the preferences).
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace zivra {
class Popups;
}

namespace zivra::flow {

struct ContactPick
{
    QString name;   // may be empty
    QString number; // cleaned: national digits only
};

// Blanks removed, then one leading "00967" or "+967", then only the digits.
// Only a leading prefix goes: "771009675" keeps its inner "00967".
QString cleanContactNumber(const QString &raw);

// The first contact of a vCard text that carries a phone number: its full
// name (FN, else N) and its first TEL, uncleaned. None when there is none.
std::optional<ContactPick> firstVCardContact(const QByteArray &text);

// The platform's picker: one contact's name and number as stored, or none
// when cancelled or failed.
class ContactPicker
{
public:
    virtual ~ContactPicker();
    virtual QCoro::Task<std::optional<ContactPick>> pickOne() = 0;
};

// The customer's consent to reading the contacts.
class ContactConsent
{
public:
    virtual ~ContactConsent();
    // Whether an earlier "Accept" was stored ("acl" is true).
    virtual bool given() const = 0;
    virtual void store() = 0;
    // The prompt; true on "Accept", false on anything else.
    virtual QCoro::Task<bool> ask() = 0;
};

// True at once once consent was given; otherwise the prompt decides and an
// accept is stored (a refusal is not: the question comes again next time).
// The ports outlive the task.
QCoro::Task<bool> askContactListConsent(ContactConsent &consent);
// Consent, then the picker (the prompt closed first); the number comes back
// cleaned. None when consent is refused, the pick is cancelled or carries
// no number.
QCoro::Task<std::optional<ContactPick>> pickContactPhone(ContactConsent &consent, Popups &popups,
                                                         ContactPicker &picker);

} // namespace zivra::flow
