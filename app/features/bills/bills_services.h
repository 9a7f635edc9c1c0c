// What the bill module's controllers need from the rest of the
// application, as small ports: compose installs the adapters
// (app/compose/app_bills.cpp), tests install fakes
// (tests/features/bills/bills_fakes.h). The ports outlive the controllers.
#pragma once

#include "subscriber_inquiry.h"
#include "switch_records.h"

#include "api_response.h"
#include "biller_category.h"
#include "user_profile.h"
#include "receipt.h"
#include "transaction_item.h"

#include "transaction_process.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

#include <optional>

namespace zivra {
class Navigator;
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
    // A signed-in user without the "Customer" role.
    virtual bool isNonCustomer() const = 0;
    // The top-up switch's user name of the unit.
    virtual QString switchUser() const = 0;
    // The signed-in user's phone number as the profile holds it, or empty.
    virtual QString ownPhone() const = 0;
    // The profile's card applicant data ("cardInfo"), fetched when not cached.
    virtual QCoro::Task<std::optional<CardInfo>> cardApplicant() = 0;
    // The customer already holds a primary virtual card (the home's cards).
    virtual bool holdsVirtualCard() const = 0;
    // The server in use, for the games' pictures.
    virtual QString imageBase() const = 0;
    // A text key in the customer's language.
    virtual QString translate(const QString &key) const = 0;
};

// The top-up switch and the server's date. None raises.
class SwitchServer
{
public:
    virtual ~SwitchServer() = default;
    // The catalogue's reply text; none when no reply came.
    virtual QCoro::Task<std::optional<QString>> fetchCatalogueText(QString switchUser) = 0;
    // None when the reply cannot be read.
    virtual QCoro::Task<std::optional<SubscriberInquiryResponse>> inquire(TopUpActionCode action, Biller biller,
                                                                          QString number, QVariantMap extras) = 0;
    virtual QCoro::Task<std::optional<SubscriberInquiryResponse>> sendSwitchRequest(SubscriberInquiryRequest request) = 0;
    // "yyyy-MM-dd", or none.
    virtual QCoro::Task<std::optional<QString>> fetchCurrentDate() = 0;
};

// What outlives a details page: the catalogue as the switch last sent it
// (its text, and the copy the forms and inquiries change), the server's
// date, and a card number handed to the next form. Compose owns one.
struct BillCatalogueStore
{
    QString catalogueText = QStringLiteral("{}");
    std::optional<QList<BundleCatalog>> catalogue;
    std::optional<QString> currentDate;
    std::optional<QString> pendingCardNumber;
    // The station last chosen per electricity biller: its page opens on it again.
    QHash<qint64, QString> stations;
};

// The module's own questions; each completes when its popup closes.
class SubscriberDialogs
{
public:
    virtual ~SubscriberDialogs() = default;
    // "Are you sure you want to delete?" answered "Yes".
    virtual QCoro::Task<bool> confirmDelete() = 0;
};

class FavouriteBillersModel;

// The bill payment's road beyond the details page.
class BillPayments
{
public:
    virtual ~BillPayments() = default;
    // Hands the process to the transaction flow; onDone runs once the
    // success dialog has closed. False when the flow could not start.
    virtual bool start(flow::ProcessPtr process, bool showFavouriteOption, bool runFinishHook,
                       std::function<void()> onDone) = 0;
    // Keeps a paid bill as a favourite payment ("payments/favorites").
    virtual QCoro::Task<ApiResponse> postFavourite(TransactionItem item) = 0;
};

// The details page's own dialogs and what the desktop does for it.
class BillDialogs
{
public:
    virtual ~BillDialogs() = default;
    // "Favorite details" asking a nick name; empty when closed.
    virtual QCoro::Task<QString> askNickName() = 0;
    // The virtual cards' terms; true when accepted.
    virtual QCoro::Task<bool> acceptVirtualCardTerms() = 0;
    // "Favorite list"; the chosen number, or empty when closed.
    virtual QCoro::Task<QString> showFavouritesSheet(FavouriteBillersModel *sheet) = 0;
    // The help link in another program; false when none can open it.
    virtual bool openLink(const QUrl &link) = 0;
    virtual void dismissKeyboard() = 0;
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

struct ServiceDetailsPorts
{
    SwitchServer &server;
    BillsSession &session;
    BillCatalogueStore &store;
    Popups &popups;
    Navigator &navigator;
    SubscriberServer &subscribers;
    BillPayments &payments;
    BillDialogs &dialogs;
    flow::ContactConsent &consent;
    flow::ContactPicker &picker;
    // The module's enabled billers; empty stands for all.
    QList<Biller> enabled;
    // False until the start-up registration has run: the page says there
    // is nothing to show.
    bool configured = true;
};

} // namespace zivra::bills
