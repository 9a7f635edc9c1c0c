#pragma once

// Turns the service details page's filled request into the bill-payment
// record the transaction flow sends.

#include "biller_catalog.h"
#include "subscriber_inquiry.h"

#include "transaction_item.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

struct ServicePaymentInput {
    BundlePurchaseRequest request; // SNO, AMT, CY, REM and extra {"byId", "byName"}
    QString title;       // the route's title in the customer's language, else empty
    QString routeFilter; // the route's "filter"
    QString billDate;    // the server's current date, else today, "yyyy-MM-dd"
    QString unit;        // the banking unit ("RURE_BU", "RURE_IBU")
};

struct ServicePayment {
    TransactionItem item;
    std::optional<QString> subscriberType; // "PREPAID" / "POSTPAID"
    bool needsVirtualCardTerms = false;    // a virtual card issuance
};

// "سداد - (title) \nللمشترك - (number)"; the biller's title without a route title.
QString servicePaymentTitle(const QString &title, const Biller &biller, const QString &subscriberNumber);

ServicePayment assembleServicePayment(const ServicePaymentInput &input);

inline constexpr int kRemarkLength = 80;

} // namespace zivra::bills
