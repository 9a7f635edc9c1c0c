#pragma once

// The envelope every reply of the bank's server is read into, and its typed
// variant. Readers never fail: text that is not a JSON object becomes the
// "Unknown error" envelope, a known key of another shape stays absent.

#include "account.h"
#include "account_summary.h"
#include "card.h"
#include "currency.h"
#include "customer_config.h"
#include "exchange_rate.h"
#include "gift.h"
#include "option_item.h"
#include "payee.h"
#include "receipt.h"
#include "response_status.h"
#include "service_item.h"
#include "service_request.h"
#include "transaction_item.h"
#include "user_profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zivra {

// One fixed field for every payload key a feature reads; a feature takes
// the fields its endpoint fills. Lists marked "empty" are read as an empty
// list when their key is absent; an envelope made in code has them absent.
struct ApiResponse {
    std::optional<SharingType> sharingType;
    std::optional<Party> party;
    std::optional<QList<BillerRegistration>> partyBillerDetails; // empty
    std::optional<QString> paymentId;
    std::optional<QString> paymentType;
    std::optional<TransactionItem> transferDetails; // with the reply's "payeeDetails"
    std::optional<GiftDetails> giftDetails;
    std::optional<Payee> payee; // "peerToPeerPayee", else "domesticPayee"
    std::optional<QString> externalReferenceId;
    std::optional<QString> transactionId;
    std::optional<Gift> gift;
    std::optional<GiftRequest> giftRequest; // "giftRequest", else "giftRequestDetails"
    std::optional<Receipt> receipt;
    std::optional<ResponseStatus> status;
    std::optional<Account> account; // "demandDepositAccountDTO"
    std::optional<QList<Account>> accounts; // empty
    std::optional<QList<BranchLocation>> addresses; // "addressDTO", empty
    std::optional<AccountSummary> summary;
    std::optional<QList<ServiceItem>> services; // entries this client may not show are dropped
    std::optional<QList<ExchangeRate>> exchangeRates;
    std::optional<QList<OptionItem>> news;
    std::optional<bool> firstLoginFlowDone;
    std::optional<UserProfile> userProfile;
    std::optional<QList<Card>> cards; // "virtualCards" then "creditCards", empty
    std::optional<QList<LoginFlowConfig>> loginFlows; // "userLoginFlowDTOList", empty
    std::optional<QList<BatchItemResult>> batchResults; // "batchDetailResponseDTOList"
    std::optional<CustomerConfig> config;
    std::optional<NotificationSummary> notification;
    std::optional<QList<TransactionItem>> items; // "items", else "favorites", empty
    std::optional<Story> story;
    std::optional<QList<AppVersionNote>> appVersionNewUpdates;
    std::optional<QList<AppVersionNote>> appVersionHistories;
    std::optional<QJsonObject> data;   // "data", else "mobileClientDTO", kept undecoded
    std::optional<QStringList> messages; // "Messages", else "messages"
    std::optional<QString> currentDate; // "yyyy-MM-dd"
    std::optional<QString> redirectUrl;
    std::optional<QList<OptionItem>> offers;
    std::optional<QList<ServiceRequest>> list;

    static ApiResponse parse(const QString &text);
    static ApiResponse parse(const QByteArray &utf8);
    static ApiResponse from(const QString &text) { return parse(text); }
    static ApiResponse from(const QJsonObject &body) { return fromJson(body); }
    static ApiResponse fromJson(const QJsonObject &body);
    // The envelope of a reply that could not be read.
    static ApiResponse unknownError();

    // The envelope's JSON form: the written payload keys, each when set.
    QJsonObject toJson() const;
    QString toString() const;

    bool isSuccess() const { return status && status->isSuccess(); }
    QString errorMessage() const { return envelopeErrorMessage(status, messages); }
};

// Fills the payload fields from a reply body.
void readEnvelopePayload(ApiResponse &r, const QJsonObject &body);

// "Messages", else "messages", as a list of texts.
std::optional<QStringList> readEnvelopeMessages(const QJsonObject &body);

// An envelope whose payload a caller-supplied reader turns into T.
template <typename T>
struct TypedApiResponse {
    using Reader = std::function<T(const QJsonValue &payload)>;
    using Writer = std::function<QJsonValue(const T &payload)>;

    std::optional<QString> key;
    std::optional<ResponseStatus> status;
    std::optional<T> data;
    std::optional<QStringList> messages;

    // The payload is the body's member under key (the whole body without a
    // key); data stays absent without a reader or when that member is
    // absent or null.
    static TypedApiResponse fromJson(const QJsonObject &body, const std::optional<QString> &key = std::nullopt,
                                     const Reader &reader = {})
    {
        TypedApiResponse r;
        r.key = key;
        if (reader) {
            const QJsonValue payload = key ? body.value(*key) : QJsonValue(body);
            if (!payload.isUndefined() && !payload.isNull())
                r.data = reader(payload);
        }
        r.status = ResponseStatus::fromEnvelope(body);
        r.messages = readEnvelopeMessages(body);
        return r;
    }

    // The payload goes under key, or "data" without one, written by writer.
    QJsonObject toJson(const Writer &writer = {}) const
    {
        QJsonObject obj;
        obj.insert(QStringLiteral("status"), status ? QJsonValue(status->toJson()) : QJsonValue(QJsonValue::Null));
        if (data && writer)
            obj.insert(key.value_or(QStringLiteral("data")), writer(*data));
        obj.insert(QStringLiteral("messages"),
                   messages ? QJsonValue(QJsonArray::fromStringList(*messages)) : QJsonValue(QJsonValue::Null));
        return obj;
    }

    bool isSuccess() const { return status && status->isSuccess(); }
    QString errorMessage() const { return envelopeErrorMessage(status, messages); }
};

} // namespace zivra
