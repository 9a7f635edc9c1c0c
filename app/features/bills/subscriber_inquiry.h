#pragma once

// What the top-up switch says about one subscriber, and the requests the
// module builds for it.

#include "biller_catalog.h"
#include "switch_codes.h"
#include "switch_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

struct SubscriberInfo {
    std::optional<QString> name;
    std::optional<QString> expiryDate;
    std::optional<double> balance;
    std::optional<QString> remain;
    std::optional<QString> message;
    std::optional<QString> lowestAmount;
    std::optional<double> lendAmount; // 122.0 when "loanStatus" is the integer 1, else 0.0
    std::optional<SubscriberMode> mode;
    QList<BundleOffer> offers;

    // Keys compare without regard to case when `anyCase` is set.
    static SubscriberInfo fromJson(const QJsonObject &obj, bool anyCase);
};

struct SubscriberInquiryResponse {
    std::optional<qint64> rc;
    std::optional<QString> msg;
    std::optional<double> bal;
    std::optional<SubscriberMode> mt;
    std::optional<SubscriberInfo> sd;
    QList<QJsonObject> extData; // the bill entries, technical keys removed
    // Each entry's keys in the order the switch wrote them (an entry's
    // list is empty where the text did not tell).
    QList<QStringList> extDataKeys;

    bool succeeded() const { return rc == 0; }
    // None when the text is not a JSON object or breaks a reading rule (a
    // text "rc", an extra-data element that is not an object).
    static std::optional<SubscriberInquiryResponse> read(const QString &text);
};

struct SubscriberInquiryRequest {
    TopUpActionCode ac = paymentAction();
    Biller sc = undefinedBiller();
    QString sno;
    std::optional<QString> sac;
    std::optional<QString> usr;
    std::optional<QString> tkn = QString();

    QJsonObject toJson() const;
    QUrlQuery toQuery() const; // the same keys as a query
};

// The query of a subscriber inquiry: "ac", "sc", then the extras.
QUrlQuery inquiryQuery(const TopUpActionCode &action, const Biller &biller, const QVariantMap &extras);

struct BundlePurchaseRequest {
    TopUpActionCode ac = paymentAction();
    Biller sc = billerById(42103);
    std::optional<QString> cy;
    double amt = 0;
    std::optional<QString> sno;
    std::optional<SubscriberMode> mt;
    std::optional<QString> sac;
    std::optional<QString> rem;
    std::optional<QString> usr;
    std::optional<QString> tkn = QString();
    std::optional<double> cost;
    std::optional<int> item;
    std::optional<QVariantMap> extra; // {"byId", "byName"}

    QJsonObject toJson() const;
};

} // namespace zivra::bills
