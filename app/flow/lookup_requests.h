// The transfer forms' lookups: purposes, payment frequencies, currency
// areas, the bank-code table, exchange-rate quotes and transaction limits.
// None fails: a transport failure or an unusable body gives the empty result.
#pragma once

#include "api_response.h"
#include "exchange_rate.h"
#include "purposes.h"
#include "transfer_lookups.h"
#include "transfer_records.h"

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zivra::flow {

// --- readers of the reply bodies (exposed for their tests) ---
// The first linkage's purposes; nothing for a body without linkages, one
// that is not a JSON object, or a first linkage without a purpose list.
QList<Purpose> purposesFromBody(const QByteArray &body);
// The first representation's values; nothing for anything else (the failure
// body carries a number as its "status", which is no status block).
QList<EnumRepresentation> paymentFrequenciesFromBody(const QByteArray &body);
// Entries of a JSON list; nothing for any other body.
QList<BankCode> bankCodesFromBody(const QByteArray &body);
// The quote's rates and the limits stand at the top of their replies; a
// reply that nests them under "data" is read too. None for a body that
// carries neither (a failure, a problem document, not JSON).
std::optional<QJsonObject> quoteFromBody(const QByteArray &body);
std::optional<TransactionLimits> limitsFromBody(const QByteArray &body);
// The request body of a quote: both identifiers and the amount, null when absent.
QJsonObject exchangeRateRequestBody(const ExchangeRate &quote);
// "INDIADOMESTICFT" is asked for as "DOMESTICFT".
QString purposeTaskCode(const QString &taskCode);

// --- the requests ---
QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode);
QCoro::Task<QList<EnumRepresentation>> fetchPaymentFrequencies();
QCoro::Task<AreasResponse> fetchCurrencyArea();
// From the server root; "time" (epoch milliseconds) makes every request distinct.
QCoro::Task<QList<BankCode>> fetchBankCodes(qint64 nowMs);
// Fills the reply's rates into the quote (none when the reply has no data);
// the whole reply, for its error text.
QCoro::Task<ApiResponse> fetchExchangeRate(std::shared_ptr<ExchangeRate> quote);
QCoro::Task<std::optional<TransactionLimits>> fetchTransactionLimits(QString type, std::optional<QString> area,
                                                                     std::optional<QString> currency);

} // namespace zivra::flow
