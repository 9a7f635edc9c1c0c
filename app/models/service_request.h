#pragma once

// Request-side records and small services: bank service requests, batch
// part results, the device record's JSON form, form-item attributes and the
// bill-payment member of a transfer request.

#include "identifiers.h"
#include "value_box.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra {

struct ApiResponse;

struct ServiceRequest {
    std::optional<IdValue> party;
    std::optional<QString> requestType;
    QString requestData; // one line, references decoded
    std::optional<QString> entityTypeIdentifier;
    std::optional<QString> status;
    std::optional<QDateTime> creationDate;
    std::optional<QString> id;
    std::optional<QString> entityTypeIdentifierKey;
    std::optional<IdValue> accountId;
    std::optional<QDateTime> lastUpdatedDate;
    std::optional<QString> entityType;
    std::optional<QString> priorityType;

    static ServiceRequest fromJson(const QJsonObject &obj);
    static std::optional<QList<ServiceRequest>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

// One part of a batch reply.
struct BatchItemResult {
    std::optional<QString> sequenceId;
    std::optional<qint64> status;
    std::optional<ValueBox<ApiResponse>> response; // "responseText" read as an envelope
    bool handled = false;
    bool failed = false;

    static BatchItemResult fromJson(const QJsonObject &obj);
    static std::optional<QList<BatchItemResult>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;
};

// The description of this installation the server receives, and of the
// devices it lists.
struct DeviceInfo {
    std::optional<QString> deviceKey;
    std::optional<QString> model;
    std::optional<QString> manufacturer;
    std::optional<QString> os;
    std::optional<QString> osVersion;
    std::optional<QString> registrationToken;
    std::optional<QString> brand;
    std::optional<bool> pushAllowed;

    // Absent keys give absent fields; the device key is not read.
    static DeviceInfo fromJson(const QJsonObject &obj);
    // Set fields only; the device key and push flag are not written.
    QJsonObject toJson() const;
};

// The extra attributes of a server-driven form item (its "helper"), written
// as held. The reader lives with the form records (form_records.cpp).
struct FormItemAttributes {
    std::optional<QJsonValue> id;
    std::optional<QJsonValue> label;
    std::optional<QJsonValue> name;
    std::optional<QJsonValue> value;
    std::optional<QJsonValue> extra;
    std::optional<QJsonValue> minValue;
    // Read from a text holding a whole number; kept as that text, so a
    // written record reads back the same.
    std::optional<QJsonValue> maxLength;
    std::optional<ValueBox<FormItemAttributes>> leading;

    // None when the object breaks the format; badKey then names the key.
    static std::optional<FormItemAttributes> fromJson(const QJsonObject &obj, QString *badKey = nullptr);
    // A text is decoded as JSON first; an object is read.
    static std::optional<FormItemAttributes> parse(const QJsonValue &value, QString *badKey = nullptr);
    std::optional<int> maxLengthNumber() const;
    QJsonObject toJson() const;
};

struct BillPaymentRequest {
    std::optional<QString> purpose;
    std::optional<QString> purposeText;
    std::optional<QString> userReferenceNo;
    std::optional<QString> debitType;
    std::optional<QString> valueDate;
    std::optional<QString> oinNumber;
    std::optional<QString> charges;
    std::optional<QString> oinDescription;
    std::optional<QString> isAdhocPayment;
    std::optional<QString> payeeId;
    std::optional<QString> remarks;
    std::optional<QString> cardNumber;
    std::optional<QString> status;

    QJsonObject toJson() const; // all thirteen keys
};

// Adds every entry of other to map when flag is true (existing keys take
// the new value); otherwise leaves map as it is.
void addAllIf(QVariantMap &map, bool flag, const QVariantMap &other);
void addAllIf(QJsonObject &map, bool flag, const QJsonObject &other);

} // namespace zivra
