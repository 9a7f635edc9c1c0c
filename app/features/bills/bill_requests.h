// The bill module's server requests: the top-up switch (catalogue,
// subscriber inquiry), the server's date, billers and saved subscribers,
// and the oil catalogue. None raises: a failed transport comes back as its
// failure envelope, a list read as empty. Every address is built at the
// request from the server in use, so a failover is followed.
#pragma once

#include "subscriber_inquiry.h"

#include "api_response.h"
#include "biller_category.h"
#include "oil_records.h"
#include "receipt.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

// The catalogue's reply text; none when no reply came.
QCoro::Task<std::optional<QString>> fetchCatalogueText(QString switchUser);
// The inquiry of one subscriber; none when the reply cannot be read.
QCoro::Task<std::optional<SubscriberInquiryResponse>> inquireSubscriber(TopUpActionCode action, Biller biller,
                                                                        QString number, QVariantMap extras);
// The inquiry asked again as a switch request.
QCoro::Task<std::optional<SubscriberInquiryResponse>> sendSwitchRequest(SubscriberInquiryRequest request);
// The server's value date ("yyyy-MM-dd"), or none.
QCoro::Task<std::optional<QString>> fetchCurrentDate();

// "payments/billers" prepared for the unit (mobile billers as one entry).
QCoro::Task<QList<BillerCategory>> fetchBillers(QString unit);
QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers();
// Registers, then links the relation; the relation's reply when the first succeeded.
QCoro::Task<ApiResponse> registerBiller(BillerRegistration registration);
QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed);
QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration registration);

// The oil companies' catalogue; none when it cannot be read.
QCoro::Task<std::optional<OilPaymentCatalog>> fetchOilCatalog();

// The registration a saved subscriber is sent as: nickName, number,
// biller, category, today; no status.
BillerRegistration newRegistration(const QString &nickName, const QString &number, const QString &billerId,
                                   const std::optional<QString> &categoryType, const QString &today);
// Success, or the server's "already registered" code.
bool registrationAccepted(const ApiResponse &reply);

} // namespace zivra::bills
