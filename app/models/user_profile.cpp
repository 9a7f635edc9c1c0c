/*
 * Converts the user profile, the bank party and their nested records between JSON and structs.
 * UserProfile::fromJson and Party::fromJson start at the outer object and hand each nested object
 * to the fromJson of its own type; the toJson methods walk the same tree back. HTML references are
 * decoded at one of two points: on reading for the user's names and two card fields, on writing
 * for postal addresses. Writers either drop an unset field or write it as null, depending on the
 * type, so a change to one must keep the rule of that type.
 */
#include "user_profile.h"

#include "date_text.h"
#include "html_entities.h"
#include "json_fields.h"

namespace zivra {
namespace {

// Reads a value as text and decodes its HTML references at once, so the field holds plain text
// from then on. A value without a text form stays unset and skips the decoder.
std::optional<QString> decodedText(const QJsonValue &v)
{
    const auto t = json::textForm(v);
    if (!t)
        return std::nullopt;
    return decodeHtmlEntities(*t);
}

// Keeps unset and blank apart: an unset value stays unset, while a value of two spaces becomes an
// empty string that still counts as set.
std::optional<QString> trimmed(const std::optional<QString> &v)
{
    if (!v)
        return std::nullopt;
    return v->trimmed();
}

// Decodes at the moment of writing and leaves v untouched. The test is for a set value, not for a
// non-empty one, so an empty line is still written under its key.
void putDecodedIfSet(QJsonObject &obj, const char *key, const std::optional<QString> &v)
{
    if (v)
        obj.insert(QLatin1String(key), decodeHtmlEntities(*v));
}

} // namespace

// Stores the lines without decoding them; that waits for toJson. Code that reads a line straight
// from the struct therefore gets any HTML references still in it.
PostalAddress PostalAddress::fromJson(const QJsonObject &obj)
{
    PostalAddress a;
    a.line1 = json::text(obj.value(QLatin1String("line1")));
    a.line2 = json::text(obj.value(QLatin1String("line2")));
    a.line3 = json::text(obj.value(QLatin1String("line3")));
    a.line4 = json::text(obj.value(QLatin1String("line4")));
    a.city = json::text(obj.value(QLatin1String("city")));
    a.country = json::text(obj.value(QLatin1String("country")));
    return a;
}

// A city holding an ampersand reference is written with a plain ampersand, while the field keeps
// the reference. An address with no field set gives an empty object.
QJsonObject PostalAddress::toJson() const
{
    QJsonObject obj;
    putDecodedIfSet(obj, "line1", line1);
    putDecodedIfSet(obj, "line2", line2);
    putDecodedIfSet(obj, "line3", line3);
    putDecodedIfSet(obj, "line4", line4);
    putDecodedIfSet(obj, "city", city);
    putDecodedIfSet(obj, "country", country);
    return obj;
}

// Shared by UserProfile and PartyAddress. Null, a missing key, a string or an array gives no
// address; an empty object gives an address that is set but has no lines.
std::optional<PostalAddress> readPostalAddress(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return PostalAddress::fromJson(v.toObject());
}

// The e-mail decides whether the names are read: a block with only firstName "Ann" and a
// mobileNumber keeps the number and leaves firstName unset. Names that are read lose their outer
// spaces; the e-mail itself is not trimmed.
CardInfo CardInfo::fromJson(const QJsonObject &obj)
{
    CardInfo c;
    c.mobileNumber = json::text(obj.value(QLatin1String("mobileNumber")));
    // The names belong to the block only when it carries an e-mail.
    if (json::has(obj, "email")) {
        c.firstName = trimmed(json::text(obj.value(QLatin1String("firstName"))));
        c.lastName = trimmed(json::text(obj.value(QLatin1String("lastName"))));
        c.email = json::text(obj.value(QLatin1String("email")));
    }
    c.gender = json::text(obj.value(QLatin1String("gender")));
    c.idType = json::text(obj.value(QLatin1String("idType")));
    c.idNumber = json::textForm(obj.value(QLatin1String("idNumber")));
    // This field and nationality are decoded here because toJson writes the card fields as they
    // stand.
    c.idIssuePlace = decodedText(obj.value(QLatin1String("idIssuePlace")));
    c.idExpiryDate = json::text(obj.value(QLatin1String("idExpiryDate")));
    c.nationality = decodedText(obj.value(QLatin1String("nationality")));
    c.additionalField1 = json::text(obj.value(QLatin1String("additionalField1")));
    c.additionalField2 = json::text(obj.value(QLatin1String("additionalField2")));
    c.additionalField3 = json::text(obj.value(QLatin1String("additionalField3")));
    c.additionalField4 = json::text(obj.value(QLatin1String("additionalField4")));
    return c;
}

// An unset field is written as null rather than left out, so the set of keys is the same for each
// card. Names that fromJson skipped for want of an e-mail therefore appear as null.
QJsonObject CardInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("mobileNumber"), json::orNull(mobileNumber)},
        {QStringLiteral("firstName"), json::orNull(firstName)},
        {QStringLiteral("lastName"), json::orNull(lastName)},
        {QStringLiteral("gender"), json::orNull(gender)},
        {QStringLiteral("idType"), json::orNull(idType)},
        {QStringLiteral("idNumber"), json::orNull(idNumber)},
        {QStringLiteral("idIssuePlace"), json::orNull(idIssuePlace)},
        {QStringLiteral("idExpiryDate"), json::orNull(idExpiryDate)},
        {QStringLiteral("nationality"), json::orNull(nationality)},
        {QStringLiteral("additionalField1"), json::orNull(additionalField1)},
        {QStringLiteral("additionalField2"), json::orNull(additionalField2)},
        {QStringLiteral("additionalField3"), json::orNull(additionalField3)},
        {QStringLiteral("additionalField4"), json::orNull(additionalField4)},
        {QStringLiteral("email"), json::orNull(email)},
    };
}

// Sets four fields and leaves the rest unset, with an empty transaction list. Given id "7" and
// name "Ann" alone, toJson then writes just id, name and an empty transactions array.
UserProfile UserProfile::init(const std::optional<QString> &id, const std::optional<QString> &name,
                              const std::optional<QString> &phone, const std::optional<QString> &image)
{
    UserProfile p;
    p.id = id;
    p.name = name;
    p.phone = phone;
    p.image = image;
    return p;
}

// Starts from a blank profile and fills it key by key. The userName and the first, middle and last
// names are decoded on the way in, while name is kept as read, so the two kinds of name can differ
// for the same text.
UserProfile UserProfile::fromJson(const QJsonObject &obj)
{
    UserProfile p;
    p.id = json::textForm(obj.value(QLatin1String("id")));
    p.name = json::text(obj.value(QLatin1String("name")));
    p.phone = json::text(obj.value(QLatin1String("phone")));
    p.image = json::text(obj.value(QLatin1String("image")));
    p.password = json::text(obj.value(QLatin1String("password")));
    p.newPassword = json::text(obj.value(QLatin1String("newPassword")));
    p.confirmPassword = json::text(obj.value(QLatin1String("confirmPassword")));
    p.userName = decodedText(obj.value(QLatin1String("userName")));
    p.firstName = decodedText(obj.value(QLatin1String("firstName")));
    p.middleName = decodedText(obj.value(QLatin1String("middleName")));
    p.lastName = decodedText(obj.value(QLatin1String("lastName")));
    p.partyId = readIdValue(obj.value(QLatin1String("partyId")));
    p.roles = json::textList(obj.value(QLatin1String("roles")));
    p.lastLoginTime = json::text(obj.value(QLatin1String("lastLoginTime")));
    p.preLastLoggedInDateTime = json::text(obj.value(QLatin1String("preLastLoggedInDateTime")));
    p.emailId = readIdValue(obj.value(QLatin1String("emailId")));
    p.phoneNumber = readIdValue(obj.value(QLatin1String("phoneNumber")));
    p.forceChangePassword = json::boolean(obj.value(QLatin1String("forceChangePassword")));
    p.pwdExpiryWarningDays = json::integer(obj.value(QLatin1String("pwdExpiryWarningDays")));
    p.dateOfBirth = json::text(obj.value(QLatin1String("dateOfBirth")));
    p.address = readPostalAddress(obj.value(QLatin1String("address")));
    p.homeEntity = json::text(obj.value(QLatin1String("homeEntity")));
    p.accessibleEntities = json::textList(obj.value(QLatin1String("accessibleEntities")));
    p.registrationId = json::textForm(obj.value(QLatin1String("registrationId")));
    // The block is parsed only when json::object yields an object. Otherwise cardInfo stays unset
    // and toJson drops the key, instead of writing a card full of nulls.
    if (const auto card = json::object(obj.value(QLatin1String("cardInfo"))))
        p.cardInfo = CardInfo::fromJson(*card);
    p.userSignature = json::text(obj.value(QLatin1String("userSignature")));
    // Present but unreadable (null included) is a visitor.
    if (obj.contains(QLatin1String("customerType")))
        p.customerType = readCustomerType(obj.value(QLatin1String("customerType"))).value_or(CustomerType::unauthenticated);
    // The member is a plain list, not an optional one, so a list that can't be read becomes empty.
    // The difference between a missing and an empty list is lost at this point.
    p.transactions = TransactionItem::listFromJson(obj.value(QLatin1String("transactions"))).value_or(QList<TransactionItem>());
    return p;
}

// Drops unset fields, with one exception: transactions is written even when the list is empty. A
// password field that is set goes into the result like the others, so the caller decides what the
// profile holds before it is sent. The decoded names are written without being encoded again.
QJsonObject UserProfile::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "name", name);
    json::putIfSet(obj, "phone", phone);
    json::putIfSet(obj, "image", image);
    json::putIfSet(obj, "password", password);
    json::putIfSet(obj, "newPassword", newPassword);
    json::putIfSet(obj, "confirmPassword", confirmPassword);
    json::putIfSet(obj, "userName", userName);
    json::putIfSet(obj, "firstName", firstName);
    json::putIfSet(obj, "middleName", middleName);
    json::putIfSet(obj, "lastName", lastName);
    // IdValue supplies its own JSON form, so partyId, emailId and phoneNumber each need the set
    // check here before toJson is called on them.
    if (partyId)
        obj.insert(QStringLiteral("partyId"), partyId->toJson());
    json::putIfSet(obj, "roles", roles);
    json::putIfSet(obj, "lastLoginTime", lastLoginTime);
    json::putIfSet(obj, "preLastLoggedInDateTime", preLastLoggedInDateTime);
    if (emailId)
        obj.insert(QStringLiteral("emailId"), emailId->toJson());
    if (phoneNumber)
        obj.insert(QStringLiteral("phoneNumber"), phoneNumber->toJson());
    json::putIfSet(obj, "forceChangePassword", forceChangePassword);
    json::putIfSet(obj, "pwdExpiryWarningDays", pwdExpiryWarningDays);
    json::putIfSet(obj, "dateOfBirth", dateOfBirth);
    if (address)
        obj.insert(QStringLiteral("address"), address->toJson());
    json::putIfSet(obj, "homeEntity", homeEntity);
    json::putIfSet(obj, "accessibleEntities", accessibleEntities);
    json::putIfSet(obj, "registrationId", registrationId);
    if (cardInfo)
        obj.insert(QStringLiteral("cardInfo"), cardInfo->toJson());
    json::putIfSet(obj, "userSignature", userSignature);
    // Written as the number of the enum value. A profile read without this key leaves it out
    // again, but one read with null comes back as CustomerType::unauthenticated and is written
    // with that number.
    if (customerType)
        obj.insert(QStringLiteral("customerType"), int(*customerType));
    obj.insert(QStringLiteral("transactions"), json::writeList(transactions));
    return obj;
}

PersonalDetails PersonalDetails::fromJson(const QJsonObject &obj)
{
    PersonalDetails d;
    d.salutation = json::text(obj.value(QLatin1String("salutation")));
    d.firstName = json::text(obj.value(QLatin1String("firstName")));
    d.middleName = json::text(obj.value(QLatin1String("middleName")));
    d.lastName = json::text(obj.value(QLatin1String("lastName")));
    // Only a birthDate with a text form reaches the parser; without one the field keeps its unset
    // state and toJson writes null.
    if (const auto birth = json::textForm(obj.value(QLatin1String("birthDate"))))
        d.birthDate = parseIsoDateTime(*birth);
    d.noOfDependants = json::integer(obj.value(QLatin1String("noOfDependants")));
    d.email = json::text(obj.value(QLatin1String("email")));
    d.fullName = json::text(obj.value(QLatin1String("fullName")));
    return d;
}

// Both branches of the birthDate choice are wrapped in QJsonValue because the conditional operator
// needs one common type, and a formatted string and the Null constant have none by themselves.
QJsonObject PersonalDetails::toJson() const
{
    return QJsonObject{
        {QStringLiteral("salutation"), json::orNull(salutation)},
        {QStringLiteral("firstName"), json::orNull(firstName)},
        {QStringLiteral("middleName"), json::orNull(middleName)},
        {QStringLiteral("lastName"), json::orNull(lastName)},
        {QStringLiteral("birthDate"), birthDate ? QJsonValue(formatDateTime(*birthDate)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("noOfDependants"), json::orNull(noOfDependants)},
        {QStringLiteral("email"), json::orNull(email)},
        {QStringLiteral("fullName"), json::orNull(fullName)},
    };
}

PartyAddress PartyAddress::fromJson(const QJsonObject &obj)
{
    PartyAddress a;
    a.addressId = json::textForm(obj.value(QLatin1String("addressId")));
    a.type = json::text(obj.value(QLatin1String("type")));
    a.postalAddress = readPostalAddress(obj.value(QLatin1String("postalAddress")));
    return a;
}

// Mixes two rules: addressId and type are always present, null when unset, but postalAddress is
// left out when unset. The nested toJson is also where the address lines get decoded.
QJsonObject PartyAddress::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("addressId"), json::orNull(addressId)},
        {QStringLiteral("type"), json::orNull(type)},
    };
    if (postalAddress)
        obj.insert(QStringLiteral("postalAddress"), postalAddress->toJson());
    return obj;
}

PartyContact PartyContact::fromJson(const QJsonObject &obj)
{
    PartyContact c;
    c.contactType = json::text(obj.value(QLatin1String("contactType")));
    c.contactId = json::textForm(obj.value(QLatin1String("contactId")));
    c.email = json::text(obj.value(QLatin1String("email")));
    // Only number is taken from the phone object; its other keys are dropped. An object without a
    // readable number still sets phone, and toJson then writes a phone object whose number is
    // null.
    if (const auto phone = json::object(obj.value(QLatin1String("phone"))))
        c.phone = PhoneNumber{json::textForm(phone->value(QLatin1String("number")))};
    return c;
}

QJsonObject PartyContact::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("contactType"), json::orNull(contactType)},
        {QStringLiteral("contactId"), json::orNull(contactId)},
        {QStringLiteral("email"), json::orNull(email)},
    };
    // Unlike the three keys above, phone is left out when unset, so a contact with just an e-mail
    // has no phone key.
    if (phone)
        obj.insert(QStringLiteral("phone"), QJsonObject{{QStringLiteral("number"), json::orNull(phone->number)}});
    return obj;
}

Party Party::fromJson(const QJsonObject &obj)
{
    Party p;
    p.id = AccountId::fromJsonObject(obj.value(QLatin1String("id")));
    if (const auto d = json::object(obj.value(QLatin1String("personalDetails"))))
        p.personalDetails = PersonalDetails::fromJson(*d);
    // The static fromJson of the element type is passed as the converter, so each contact and
    // address is parsed by its own rules.
    p.contacts = json::objectList<PartyContact>(obj.value(QLatin1String("contacts")), &PartyContact::fromJson);
    p.addresses = json::objectList<PartyAddress>(obj.value(QLatin1String("addresses")), &PartyAddress::fromJson);
    return p;
}

// Tests whether each member is set, not whether it has content. Contacts set to an empty list are
// written as an empty array, while unset contacts leave no key at all.
QJsonObject Party::toJson() const
{
    QJsonObject obj;
    if (id)
        obj.insert(QStringLiteral("id"), id->toJson());
    if (personalDetails)
        obj.insert(QStringLiteral("personalDetails"), personalDetails->toJson());
    if (contacts)
        obj.insert(QStringLiteral("contacts"), json::writeList(*contacts));
    if (addresses)
        obj.insert(QStringLiteral("addresses"), json::writeList(*addresses));
    return obj;
}

} // namespace zivra
