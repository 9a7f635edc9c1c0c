// Taking one phone number from the customer's contacts. A desktop has no
// contact book: the picker is a dialog where the customer types a name and
// number or imports one contact of a vCard file. The consent step is the
// same as on a phone and is asked once ("acl" in the preferences).
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zivra::payees {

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

struct ContactServices
{
    std::function<bool()> consentGiven;             // "acl" is true
    std::function<void()> storeConsent;             // "acl" := true
    std::function<QCoro::Task<bool>()> askConsent;  // the prompt; true on "Accept"
    std::function<void()> closePopups;
    std::shared_ptr<ContactPicker> picker;
};

// True at once once consent was given; otherwise the prompt decides and an
// accept is stored (a refusal is not: the question comes again next time).
QCoro::Task<bool> askContactListConsent(ContactServices services);
// Consent, then the picker; the number comes back cleaned. None when
// consent is refused, the pick is cancelled or carries no number.
QCoro::Task<std::optional<ContactPick>> pickContactPhone(ContactServices services);

// The application's own: preferences, the consent prompt and the desktop
// contact dialog. Tests replace them.
ContactServices &appContactServices();

} // namespace zivra::payees
