// Feeds arbitrary bytes through the transfer, bill, loan, gold, locator,
// mailbox and history readers, then through their writers.

#include "account_filters.h"
#include "biller_category.h"
#include "biller_tables.h"
#include "card_brand.h"
#include "enumerations.h"
#include "feature_tables.h"
#include "gold_charts.h"
#include "gold_config.h"
#include "gold_records.h"
#include "history_source.h"
#include "loan_records.h"
#include "locator_records.h"
#include "mailbox_message.h"
#include "oil_records.h"
#include "payment_responses.h"
#include "plain_text.h"
#include "transfer_records.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace zivra;

namespace {

// Hands one JSON object to every record reader, whatever shape it has, so a reader often meets
// fields missing or holding the wrong type. Results are cast to void because no value is checked:
// a finding is a crash, a hang or a sanitizer report.
void readRecords(const QJsonObject &obj)
{
    const PaymentInstruction instruction = PaymentInstruction::fromJson(obj);
    (void)instruction.toJson();
    (void)instruction.errorMessage();
    (void)TransferRecord::fromJson(obj).toJson();
    (void)TransferRecord::listFromReply(obj);
    (void)BillPaymentSubscription::fromJson(obj).toJson();
    (void)AreasResponse::fromJson(obj).toJson();
    (void)GoldConfig::fromJson(obj);
    (void)GoldDashboard::fromJson(obj, QStringLiteral("21G"), GoldChartPeriod::weekly);
    (void)GoldChartData::fromJson(obj, GoldChartPeriod::hourly);
    (void)ExchangeTransfer::fromJson(obj).toJson();
    (void)CurrencyListResponse::fromJson(obj).toJson();
    (void)OilPaymentOrder::fromJson(obj).toJson();
    (void)OilPaymentOrder::listFromReply(obj);
    (void)OilPaymentCatalog::fromJson(obj).toJson();
    (void)OilRegion::fromJson(obj).localizedName(QStringLiteral("ar"));
    (void)GoldWithdrawalRequest::fromJson(obj).toJson();
    (void)HarvestOption::fromJson(obj).toJson();
    (void)LoanAccount::fromJson(obj).toJson();
    (void)BillerCategory::fromJson(obj).toJson();
    (void)LocatorOption::fromJson(obj).toJson();
    (void)readLocatorEntry(obj, 4).contactText();
    (void)RegisteredDevice::fromJson(obj).toJson();
    // The message type read from the input picks the mailbox path, so path building and the batch
    // part run on types the input chose.
    const MailboxMessage m = MailboxMessage::fromJson(obj, QStringLiteral("12345"));
    (void)m.toJson();
    (void)mailboxBatchPart(0, m, mailboxPath(m.messageType, QString()), QStringLiteral("n"));
    // TransferReadResponse gets an object of its own, so the calls after it still read `obj`
    // unchanged.
    QJsonObject copy = obj;
    (void)TransferReadResponse::fromJson(copy).toJson();
    (void)SelfTransferReadResponse::fromJson(obj).toText();
    (void)OrvoServiceResponse::fromJson(obj).toJson();
    (void)ExchangeTransfer::fromJson(obj);
    (void)Account::fromJson(obj);
    // The account filters share one parsed account. The repayment check pairs it with a loan read
    // from the same object, so both sides draw on the same fields.
    const Account account = Account::fromJson(obj);
    (void)isGoldWithdrawalAccount(account);
    (void)isLoanRequestAccount(account);
    (void)isRepaymentAccount(account, LoanAccount::fromJson(obj));
    // These two readers take a bare value, so each member goes in with its own type:
    // {"a":1,"b":[]} gives them a number, then an array.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        (void)readFieldItemElement(it.value());
        (void)readPayeeType(it.value());
    }
}

} // namespace

// libFuzzer calls this many times in one process, so nothing is kept between calls. The JSON route
// needs a top-level object; the byte and text readers below run on every input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer's buffer has no terminating NUL, so the length must be passed along.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // Malformed input gives a null document, which fails this test just as a top-level array does.
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        readRecords(obj);
        // Goes one level down: in {"a":{"b":1},"c":[2]} the inner object gets a full readRecords
        // pass and the array goes to the list readers.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.value().isObject())
                readRecords(it.value().toObject());
            if (it.value().isArray()) {
                const QJsonArray list = it.value().toArray();
                (void)MailboxMessage::listFromJson(list, std::nullopt);
                QList<BillerCategory> billers = prepareBillers(BillerCategory::listFromJson(list), QString());
                attachRegisteredBillers(billers, {});
                QList<FinancingOrder> orders;
                // Elements that are not objects are skipped, so [1,{}] makes one order.
                for (const QJsonValue &v : list) {
                    if (v.isObject())
                        orders.append(FinancingOrder::fromJson(v.toObject()));
                }
                sortLoanOrders(orders);
            }
        }
    }

    // The kinds are listed by hand: one added to the enumeration is exercised only once it is
    // added here too.
    for (HistoryKind kind : {HistoryKind::AgentDeposit, HistoryKind::BankServices, HistoryKind::OilPayment,
                             HistoryKind::CardLess, HistoryKind::Harvest, HistoryKind::Pass,
                             HistoryKind::Instruction, HistoryKind::FundTransfer, HistoryKind::OrvoMoney,
                             HistoryKind::GoldOrder, HistoryKind::RequestedGift, HistoryKind::SentGifts}) {
        // Grouping runs only when the reply gave records. The fixed date keeps a run repeatable,
        // as today's date would let the same input behave differently tomorrow.
        if (const auto records = readHistoryReply(historySource(kind), bytes).records)
            (void)groupByDay(*records, QDate(2024, 1, 1));
    }
    (void)TransferReadResponse::fromJsonText(bytes);
    (void)SelfTransferReadResponse::fromJsonText(bytes);
    (void)AreasResponse::parse(bytes);
    (void)CurrencyListResponse::parse(bytes);
    (void)HarvestOption::listFromJsonText(bytes);
    (void)readQuickAccessIds(bytes);

    // Invalid UTF-8 becomes replacement characters here, so the text functions see any input as a
    // QString.
    const QString text = QString::fromUtf8(bytes);
    (void)cardBrandName(text);
    (void)htmlToPlainText(text);
    (void)fundTransferFilterFromRoute(text, text);
    (void)readGiftPayeeType(text);
    (void)billerCategoryOf(text);
    return 0;
}
