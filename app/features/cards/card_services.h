// What the card pages need from the rest of the application, as small
// ports: compose installs the adapters (app/compose/app_card_services.cpp),
// tests install fakes (tests/features/cards/card_fakes.h). The ports
// outlive the controllers.
#pragma once

#include "api_response.h"
#include "biller_category.h"
#include "card.h"
#include "receipt.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zivra {
class Clock;
class Navigator;
class Popups;
class RefreshEvents;
} // namespace zivra

namespace zivra::cards {

// The bank's server for the card services. None raises: a failed
// transport comes back as its failure body {"status": N, "messages": [...]}.
class CardServer
{
public:
    virtual ~CardServer() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // A service path under the API ("switch/vc", "walletTransaction"); a GET
    // sends `data` as its query. `once`: the request moves money and is
    // never resent.
    virtual QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data, bool once) = 0;
};

// The cards of the home's last reply ("virtualCards", then "creditCards");
// none while the home has no reply.
class HomeCards
{
public:
    virtual ~HomeCards() = default;
    virtual std::optional<QList<Card>> lastCards() const = 0;
};

// The app's payment PIN pad: `onVerified` runs once the customer typed his
// PIN; false when the pad could not open.
class PaymentPin
{
public:
    virtual ~PaymentPin() = default;
    virtual bool ask(std::function<void()> onVerified) = 0;
};

// Texts in the customer's language, and today.
class CardLocale
{
public:
    virtual ~CardLocale() = default;
    virtual QString translate(const QString &key) const = 0;
    virtual QString languageCode() const = 0;
    virtual QDate today() const = 0;
};

// A date picker over the open page: the picked day, none when cancelled.
class DatePicker
{
public:
    virtual ~DatePicker() = default;
    virtual QCoro::Task<std::optional<QDate>> pick(QDate initial, QDate first, QDate last) = 0;
};

// The bank's biller catalogue, and the registration that adds a card the
// customer holds. None raises.
class CardCatalogue
{
public:
    virtual ~CardCatalogue() = default;
    // Empty when the catalogue cannot be loaded.
    virtual QCoro::Task<QList<BillerCategory>> fetchBillers() = 0;
    // The registration request pair; the reply of the last one sent.
    virtual QCoro::Task<ApiResponse> registerCard(BillerRegistration registration) = 0;
};

// What every card page takes.
struct CardPorts
{
    CardServer &server;
    Popups &popups;
    Navigator &navigator;
    RefreshEvents &events;
    Clock &clock;
    CardLocale &locale;
};

} // namespace zivra::cards
