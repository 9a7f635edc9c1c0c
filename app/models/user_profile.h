/*
 * Plain value records that are filled by a static fromJson and written back by toJson, with outer
 * records owning their nested ones by value. Nearly every field is optional, so callers must check
 * it before use, and unset is distinct from empty. Whether an unset field is omitted or written as
 * null differs by type: CardInfo and PersonalDetails write null, PostalAddress, UserProfile and
 * Party omit, and PartyAddress and PartyContact do some of both.
 */
#pragma once

// The signed-in user (profile), the bank's party behind the user, and the
// postal address both use.

#include "customer_type.h"
#include "identifiers.h"
#include "transaction_item.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {


// The fields hold text as it was read, which may still contain HTML references; only the JSON
// output is decoded.
struct PostalAddress {
    std::optional<QString> line1;
    std::optional<QString> line2;
    std::optional<QString> line3;
    std::optional<QString> line4;
    std::optional<QString> city;
    std::optional<QString> country;

    static PostalAddress fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // set lines only, references decoded
};

// Gives an address only for a JSON object, so a set result does not mean that any line is set.
std::optional<PostalAddress> readPostalAddress(const QJsonValue &v);

// The identity-document block of a profile.
struct CardInfo {
    std::optional<QString> mobileNumber;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> gender;
    std::optional<QString> idType;
    std::optional<QString> idNumber;
    std::optional<QString> idIssuePlace;
    std::optional<QString> idExpiryDate;
    std::optional<QString> nationality;
    std::optional<QString> additionalField1;
    std::optional<QString> additionalField2;
    std::optional<QString> additionalField3;
    std::optional<QString> additionalField4;
    std::optional<QString> email;

    // Without an e-mail in obj, firstName and lastName stay unset even when obj has them.
    static CardInfo fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all fourteen keys
};

struct UserProfile {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> image;
    // Filled by the password flows just before sending; never logged.
    std::optional<QString> password;
    std::optional<QString> newPassword;
    std::optional<QString> confirmPassword;
    std::optional<QString> userName;
    std::optional<QString> firstName;
    std::optional<QString> middleName;
    std::optional<QString> lastName;
    std::optional<IdValue> partyId;
    std::optional<QStringList> roles;
    std::optional<QString> lastLoginTime;
    std::optional<QString> preLastLoggedInDateTime;
    std::optional<IdValue> emailId;
    std::optional<IdValue> phoneNumber;
    std::optional<bool> forceChangePassword;
    std::optional<qint64> pwdExpiryWarningDays;
    std::optional<QString> dateOfBirth;
    std::optional<PostalAddress> address;
    std::optional<QString> homeEntity;
    std::optional<QStringList> accessibleEntities;
    std::optional<QString> registrationId;
    std::optional<CardInfo> cardInfo;
    std::optional<QString> userSignature;
    // Unset means the key was absent; a key with an unreadable value gives
    // CustomerType::unauthenticated instead.
    std::optional<CustomerType> customerType;
    // The one member that is not optional: empty stands for both no transactions and none
    // received.
    QList<TransactionItem> transactions;

    // All four arguments have defaults, so a call without any gives a blank profile.
    static UserProfile init(const std::optional<QString> &id = std::nullopt,
                            const std::optional<QString> &name = std::nullopt,
                            const std::optional<QString> &phone = std::nullopt,
                            const std::optional<QString> &image = std::nullopt);
    static UserProfile fromJson(const QJsonObject &obj);
    // Omits unset fields but always writes transactions; password fields are included when set.
    QJsonObject toJson() const;
};

struct PersonalDetails {
    std::optional<QString> salutation;
    std::optional<QString> firstName;
    std::optional<QString> middleName;
    std::optional<QString> lastName;
    // Held as a date and time, unlike UserProfile::dateOfBirth, which stays text.
    std::optional<QDateTime> birthDate;
    std::optional<qint64> noOfDependants;
    std::optional<QString> email;
    std::optional<QString> fullName;

    static PersonalDetails fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all eight keys
};

struct PartyAddress {
    std::optional<QString> addressId;
    std::optional<QString> type;
    std::optional<PostalAddress> postalAddress;

    static PartyAddress fromJson(const QJsonObject &obj);
    // Writes addressId and type even when unset, postalAddress only when set.
    QJsonObject toJson() const;
};

// Has no conversions of its own; PartyContact reads and writes it as an object with the single key
// "number".
struct PhoneNumber {
    std::optional<QString> number;
};

struct PartyContact {
    std::optional<QString> contactType;
    std::optional<QString> contactId;
    std::optional<QString> email;
    // Can be set while its number is unset, so both levels need a check.
    std::optional<PhoneNumber> phone;

    static PartyContact fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct Party {
    std::optional<AccountId> id;
    std::optional<PersonalDetails> personalDetails;
    // An unset list and an empty one are kept apart here and in the JSON output; test the optional
    // before looping.
    std::optional<QList<PartyContact>> contacts;
    std::optional<QList<PartyAddress>> addresses;

    static Party fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

} // namespace zivra
