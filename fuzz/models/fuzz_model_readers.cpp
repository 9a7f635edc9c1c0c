// Feeds arbitrary bytes through the envelope parser and the record readers,
// then through the writers, as a server reply could.

#include "api_response.h"
#include "cardless.h"
#include "date_text.h"
#include "financing.h"
#include "html_entities.h"
#include "purposes.h"
#include "transaction_sources.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace zivra;

namespace {

// Tries the same bytes as several things: a reply envelope, a JSON object that might be any of the
// record types, and plain text for the date, colour and entity parsers. readRecords is given the
// top-level object and each object directly inside it, and takes it as one record type after
// another, whether or not the fields fit. Most records are written back out with toJson, so the
// writers meet whatever the readers let through. The results are dropped, as no value is compared.
void readRecords(const QJsonObject &obj)
{
    (void)Account::fromJson(obj).toJson();
    // Read again into a named object, so the checks below run on the account as
    // prepareLoadedAccount leaves it.
    Account prepared = Account::fromJson(obj);
    prepareLoadedAccount(prepared);
    (void)isCashAccount(prepared);
    (void)isNorthAccount(prepared);
    (void)isCashOutAccount(prepared);
    (void)prepared.isGoldAccount();
    if (prepared.id)
        (void)prepared.id->displayText();
    (void)Payee::fromJson(obj).toJson();
    (void)PayeeGroup::fromJson(obj).toJson();
    (void)Card::fromJson(obj).toJson();
    (void)UserProfile::fromJson(obj).toJson();
    (void)Party::fromJson(obj).toJson();
    (void)Gift::fromJson(obj).toJson();
    (void)GiftRequest::fromJson(obj).toJson();
    (void)GiftDetails::fromJson(obj).toJson();
    (void)Receipt::fromJson(obj).toJson();
    (void)ServiceItem::fromJson(obj).toJson();
    (void)OptionItem::fromJson(obj).toJson();
    (void)PassTransfer::fromJson(obj).toJson();
    (void)HarvestClaim::fromJson(obj).toJson();
    (void)OrvoMoneyTransfer::fromJson(obj).toJson();
    (void)CardlessWithdrawal::fromJson(obj).toJson();
    (void)BranchLocation::fromJson(obj).toJson();
    (void)AccountSummary::fromJson(obj).toJson();
    (void)ServiceRequest::fromJson(obj).toJson();
    (void)EnumRepresentationsResponse::fromJson(obj).values;
    (void)CurrencyAmount::fromJson(obj).formatted();
    // The same object is read once per listed source, since the source is an argument here and is
    // not taken from the JSON.
    for (TransactionSource source : {TransactionSource::none, TransactionSource::transactionItem,
                                     TransactionSource::orvoMoneyTransfer, TransactionSource::cardlessWithdrawal,
                                     TransactionSource::harvestClaim, TransactionSource::passTransfer})
        (void)TransactionItem::fromJson(obj, source).toJson();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const ApiResponse r = ApiResponse::parse(bytes);
    (void)r.toString();
    (void)r.errorMessage();
    (void)r.isSuccess();

    // Malformed input gives a null document, and an array is not an object; both skip the record
    // readers but still reach the text parsers below.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        const auto typed = TypedApiResponse<QJsonValue>::fromJson(obj, QStringLiteral("data"),
                                                                  [](const QJsonValue &v) { return v; });
        (void)typed.toJson([](const QJsonValue &v) { return v; });
        (void)typed.errorMessage();
        readRecords(obj);
        // Records nested one level down, as replies carry them.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            // With {"a": {"b": {}}} the value of a is read but that of b is not; objects inside
            // arrays are not reached either.
            if (it.value().isObject())
                readRecords(it.value().toObject());
        }
    }

    (void)AgentDeposit::listFromJsonText(bytes);
    (void)AgentDepositConfig::fromJsonText(bytes).toJson();
    (void)FinancingCatalog::fromJsonText(bytes).toJson();

    // Invalid UTF-8 turns into replacement characters, so the text parsers run on any input.
    const QString text = QString::fromUtf8(bytes);
    (void)decodeHtmlEntities(text);
    (void)parseServerDate(text);
    (void)parseIsoDateTime(text);
    (void)parseHexColor(text);
    return 0;
}
