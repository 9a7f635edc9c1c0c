/*
 * Wraps the card server's calls as coroutines that turn JSON replies into cards, amounts and
 * transactions. Each one builds its path and body, awaits the server's send, and the fetching ones
 * check for refusal before parsing. The list fetches hand back an error text beside an unset list,
 * so a set list means success even when it is empty. The wallet calls return the raw reply and
 * leave judging it to the caller.
 */
#include "card_requests.h"

#include "api_response.h"
#include "card_rules.h"
#include "popup_service.h"

#include <QJsonArray>

namespace zivra::cards {

QCoro::Task<CardList> fetchVirtualCards(CardServer &server)
{
    const QJsonObject reply = co_await server.send(QStringLiteral("GET"), QStringLiteral("switch/vc"), std::nullopt, false);
    CardList list;
    if (isRefused(reply)) {
        list.error = apiErrorMessage(ApiResponse::fromJson(reply));
        co_return list;
    }
    const QJsonValue cards = reply.value(QLatin1String("virtualCards"));
    // A reply can carry no refusal code and still lack the list; that counts as an error, not as a
    // customer without cards.
    if (!cards.isArray()) {
        list.error = QStringLiteral("Unknown error");
        co_return list;
    }
    list.cards = Card::listFromJson(cards).value_or(QList<Card>());
    co_return list;
}

QCoro::Task<std::optional<Card>> fetchCardDetails(CardServer &server, QString cardNumber)
{
    const QJsonObject reply =
        co_await server.send(QStringLiteral("GET"), QStringLiteral("switch/vc/") + cardNumber, std::nullopt, false);
    // An empty reply has no code, so isRefused lets it pass; it is caught here before it becomes a
    // blank card.
    if (isRefused(reply) || reply.isEmpty())
        co_return std::nullopt;
    co_return Card::fromJson(reply);
}

QCoro::Task<CurrencyAmount> fetchCardBalance(CardServer &server, QString cardNumber)
{
    const QJsonObject reply = co_await server.send(QStringLiteral("POST"), QStringLiteral("walletTransaction/cardInquiry"),
                                                   balanceInquiryBody(cardNumber), false);
    co_return inquiryAmount(reply);
}

QCoro::Task<CardTransactions> fetchCardTransactions(CardServer &server, std::optional<qint64> number,
                                                    std::optional<QDate> from, std::optional<QDate> to)
{
    const QJsonObject reply = co_await server.send(QStringLiteral("POST"), QStringLiteral("switch/vc/transactions"),
                                                   transactionsBody(number, from, to), false);
    CardTransactions result;
    if (isRefused(reply)) {
        result.error = apiErrorMessage(ApiResponse::fromJson(reply));
        co_return result;
    }
    // The reply is read as a card for the sake of its transactions; when it has none, the result
    // is an empty list with no error.
    result.transactions = Card::fromJson(reply).transactions.value_or(QList<TransactionItem>());
    co_return result;
}

QCoro::Task<QJsonObject> postWalletTransaction(CardServer &server, CardTransactionRequest request)
{
    // Among the creating requests only a wallet-to-wallet transfer passes true as the last
    // argument; the confirmation below passes it for every transaction.
    const bool movesMoney = request.transactionType == QLatin1String("WALLETTOWALLET");
    co_return co_await server.send(QStringLiteral("POST"), QStringLiteral("walletTransaction"), request.toJson(),
                                   movesMoney);
}

QCoro::Task<QJsonObject> patchWalletTransaction(CardServer &server, QString transactionId)
{
    // Nothing to add: the request helpers' default body. Built before the
    // await: GCC 12 cannot take an initializer list inside a co_await.
    QJsonObject body;
    body.insert(QStringLiteral("web"), QString());
    co_return co_await server.send(QStringLiteral("PATCH"), QStringLiteral("walletTransaction/") + transactionId,
                                   body, true);
}

} // namespace zivra::cards
