// The per-service forms of the details page, as server-form items: the
// wallet's amount, the games' grid, every catalogue service's region,
// product and offer choices, and the prepaid card reload. Target names
// are the bill payment's keys; labels are text keys the form engine
// translates.
#pragma once

#include "bills_services.h"
#include "biller_catalog.h"

#include "form_records.h"
#include "user_profile.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zivra::bills {

namespace target {
inline constexpr const char *kProcessingType = "dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.processingType";
inline constexpr const char *kFee = "dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.fee";
inline constexpr const char *kAddress = "dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.currentAddress:";
inline constexpr const char *kAmount = "amount:amount";
inline constexpr const char *kCurrency = "amount:currency";
inline constexpr const char *kSubscriberType = "subscriberType";
inline constexpr const char *kRegion = "region";
inline constexpr const char *kCardNumber = "relationshipNumber;billNumber";
} // namespace target

struct ServiceFormContext
{
    BillCatalogueStore &store;
    QVariantMap route;       // "filter", "service", "processingType", "cardType", "cardNumber"
    QString imageBase;       // the server in use, for the games' pictures
    std::function<int()> randomId; // 0 to 899999, a new one per build
    // The signed-in user's card applicant data ("cardInfo").
    std::optional<CardInfo> applicant = std::nullopt;
    // "RELOAD" when the customer already holds the virtual card.
    std::optional<QString> processingType = std::nullopt;
    QString today = QString(); // "yyyy-MM-dd"
};

// The virtual cards' form (80002 Mastercard, 80003 Visa): issuance of a
// primary or supplementary card, or a reload.
QList<FormItem> buildVirtualCardForm(const Biller &biller, ServiceFormContext &context,
                                     const std::optional<QString> &pendingCardNumber);
// The application fields of a card type ("PRIMARY" or "SUPPLIMENTARY").
QList<FormItem> buildCardApplicationFields(const Biller &biller, const QString &cardType,
                                           const ServiceFormContext &context);

// The form of a biller; empty when there is nothing to build (the page then
// shows its own number and amount fields). The pending card number is
// taken for every biller.
QList<FormItem> buildServiceForm(const Biller &biller, ServiceFormContext &context);

// The nested fields of an option.
QJsonArray formFields(const QList<FormItem> &items);
// "required" and "range" of a product.
FormValidation requiredValidation();
FormValidation rangeValidation(std::optional<double> minimum, std::optional<double> maximum);

} // namespace zivra::bills
