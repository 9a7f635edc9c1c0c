// The card services' requests over the card server port. None raises.
#pragma once

#include "card_services.h"
#include "locator_records.h"
#include "transaction_item.h"

namespace zivra::cards {

// The customer's virtual cards ("virtualCards" of GET "switch/vc"; credit
// cards are not part of it). None when refused or malformed; `error` then
// gets the reply's text.
struct CardList
{
    std::optional<QList<Card>> cards;
    QString error;
};
QCoro::Task<CardList> fetchVirtualCards(CardServer &server);
// One card's details (GET "switch/vc/<number>"); none when refused.
QCoro::Task<std::optional<Card>> fetchCardDetails(CardServer &server, QString cardNumber);
// The balance inquiry; 0 with no currency when refused.
QCoro::Task<CurrencyAmount> fetchCardBalance(CardServer &server, QString cardNumber);
// The transactions of a card over a period; none when refused, `error`
// then gets the reply's text.
struct CardTransactions
{
    std::optional<QList<TransactionItem>> transactions;
    QString error;
};
QCoro::Task<CardTransactions> fetchCardTransactions(CardServer &server,
                                           std::optional<qint64> number, std::optional<QDate> from,
                                           std::optional<QDate> to);
// A wallet transaction is created, then confirmed by its id.
QCoro::Task<QJsonObject> postWalletTransaction(CardServer &server, CardTransactionRequest request);
QCoro::Task<QJsonObject> patchWalletTransaction(CardServer &server, QString transactionId);

} // namespace zivra::cards
