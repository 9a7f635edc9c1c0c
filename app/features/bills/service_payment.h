#pragma once

// Turns the service details page's filled request into the bill-payment
// record the transaction flow sends.

#include "biller_catalog.h"
#include "subscriber_inquiry.h"

#include "transaction_item.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::bills {

struct ServicePaymentInput {
    BundlePurchaseRequest request; // SNO, AMT, CY, REM and extra {"byId", "byName"}
    QString title;       // the route's title in the customer's language, else empty
    QString routeFilter; // the route's "filter"
    QString billDate;    // the server's current date, else today, "yyyy-MM-dd"
    QString unit;        // the banking unit ("RURE_BU", "RURE_IBU")
    // The customer's language for the built remark's words and the
    // biller's title (none: the keys as they stand).
    std::function<QString(const QString &)> translate;
};

struct ServicePayment {
    TransactionItem item;
    std::optional<QString> subscriberType; // "PREPAID" / "POSTPAID"
    bool needsVirtualCardTerms = false;    // a virtual card issuance
};

// "Payment - (title) \nfor subscriber - (number)" in the customer's language
// ("سداد - (title) \nللمشترك - (number)" in Arabic): the remark the review
// shows reads in one language. The biller's title without a route title.
QString servicePaymentTitle(const QString &title, const Biller &biller, const QString &subscriberNumber,
                            const std::function<QString(const QString &)> &translate);

ServicePayment assembleServicePayment(const ServicePaymentInput &input);

inline constexpr int kRemarkLength = 80;

} // namespace zivra::bills
