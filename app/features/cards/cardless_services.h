// What the cardless and goal-wallet pages need beyond the card ports:
// compose installs the adapters (app/compose/app_cardless_pages.cpp),
// tests install fakes (tests/features/cards/cardless_fakes.h). The ports
// outlive the controllers.
#pragma once

#include "card_services.h"

#include "account.h"
#include "history_request.h"
#include "user_profile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {
class HistoryListController;
}

namespace zivra::cards {

// The customer's demand-deposit accounts, cached for the session. Empty
// when the fetch failed: its alert is shown by the fetch.
class CustomerAccounts
{
public:
    virtual ~CustomerAccounts() = default;
    virtual QCoro::Task<QList<Account>> fetchAccounts() = 0;
};

// The history lists: one page of records, and the binding that starts a
// list on the application's refresh events and connection.
class CardHistory
{
public:
    virtual ~CardHistory() = default;
    virtual QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) = 0;
    virtual void start(HistoryListController *list) = 0;
};

// One phone number from the customer's contacts, cleaned to its national
// digits; none when consent was refused or the pick cancelled.
class PhoneContacts
{
public:
    virtual ~PhoneContacts() = default;
    virtual QCoro::Task<std::optional<QString>> pickPhone() = 0;
};

// The signed-in customer; none while the profile cannot be read.
class SignedInProfile
{
public:
    virtual ~SignedInProfile() = default;
    virtual QCoro::Task<std::optional<UserProfile>> profile() = 0;
};

struct CardlessPorts
{
    CardPorts card;
    PaymentPin &pin;
    CustomerAccounts &accounts;
    CardHistory &history;
    PhoneContacts &contacts;
    SignedInProfile &profile;
};

} // namespace zivra::cards
