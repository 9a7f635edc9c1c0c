// What the bill module's controllers need from the rest of the
// application, as small ports: compose installs the adapters
// (app/compose/app_bills.cpp), tests install fakes
// (tests/features/bills/bills_fakes.h). The ports outlive the controllers.
#pragma once

#include "api_response.h"
#include "biller_category.h"
#include "receipt.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace zivra {
class Popups;
} // namespace zivra

namespace zivra::flow {
class ContactConsent;
class ContactPicker;
} // namespace zivra::flow

namespace zivra::bills {

// The bank's server for saved subscribers. None raises: a failed transport
// comes back as its failure envelope, a list read as empty.
class SubscriberServer
{
public:
    virtual ~SubscriberServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // The billers of the signed-in unit, the mobile operators as one entry.
    virtual QCoro::Task<QList<BillerCategory>> fetchBillers() = 0;
    virtual QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers() = 0;
    // Registers, then links the relation.
    virtual QCoro::Task<ApiResponse> registerBiller(BillerRegistration registration) = 0;
    virtual QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed) = 0;
    virtual QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration registration) = 0;
};

// What the module knows of the signed-in customer and the day.
class BillsSession
{
public:
    virtual ~BillsSession() = default;
    // "RURE_BU" (conventional) or "RURE_IBU" (Islamic).
    virtual QString targetUnit() const = 0;
    // The local date, "yyyy-MM-dd".
    virtual QString today() const = 0;
};

// The module's own questions; each completes when its popup closes.
class SubscriberDialogs
{
public:
    virtual ~SubscriberDialogs() = default;
    // "Are you sure you want to delete?" answered "Yes".
    virtual QCoro::Task<bool> confirmDelete() = 0;
};

struct SubscribersPorts
{
    SubscriberServer &server;
    BillsSession &session;
    SubscriberDialogs &dialogs;
    Popups &popups;
    flow::ContactConsent &consent;
    flow::ContactPicker &picker;
};

} // namespace zivra::bills
