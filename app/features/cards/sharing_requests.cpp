/*
 * Picks the accounts a page may offer, builds the bodies and payment records from them, and reads
 * the token out of the reply. Apart from postSharing(), which talks to the server, the functions
 * work on their arguments alone and keep no state. Values that are missing are mostly left out of
 * a record instead of being sent empty.
 */
#include "sharing_requests.h"

#include "gift.h"
#include "popup_service.h"

namespace zivra::cards {

namespace {
constexpr int kMerchantRemarksLength = 80;

// A missing key and a null value both give an empty text, and trimming makes a value of spaces
// count as empty too.
QString codeText(const QVariantMap &code, const char *key)
{
    const QVariant value = code.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? value.toString().trimmed() : QString();
}
} // namespace

QList<Account> sharingAccounts(const QList<Account> &accounts, SharingAccounts kind)
{
    QList<Account> kept;
    for (const Account &account : accounts) {
        // A missing status counts as not active. Accounts without an id go as well, which lets the
        // callers read account.id unchecked.
        if (account.status.value_or(QString()) != QLatin1String("ACTIVE") || !account.id)
            continue;
        const bool fits = kind == SharingAccounts::shareable
            ? isCashOutAccount(account)
            : isCashAccount(account) && account.hasService(AccountService::in);
        if (fits)
            kept.append(account);
    }
    return kept;
}

std::optional<QString> sharedAccountName(const std::optional<UserProfile> &profile)
{
    if (!profile)
        return std::nullopt;
    QStringList parts;
    // Parts are trimmed before the test: "Ann", " " and "Lee" give "Ann Lee" with a single space.
    // A profile whose names are all blank gives an empty text, not none.
    for (const std::optional<QString> &part : {profile->firstName, profile->middleName, profile->lastName}) {
        const QString text = part.value_or(QString()).trimmed();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

QJsonObject accountSharingBody(const QString &nickName, const std::optional<QString> &accountName,
                               const QString &accountNumber)
{
    QJsonObject payee{
        {QStringLiteral("nickName"), nickName},
        {QStringLiteral("status"), QStringLiteral("ACT")},
        {QStringLiteral("payeeType"), QStringLiteral("INTERNAL")},
        {QStringLiteral("accountNumber"), accountNumber},
        {QStringLiteral("isShared"), false},
    };
    // Without a profile the key is left out altogether.
    if (accountName)
        payee.insert(QStringLiteral("accountName"), *accountName);
    Sharing sharing;
    sharing.sharingType = SharingType::account;
    sharing.data = payee;
    return sharing.toJson();
}

QJsonObject invoiceBody(const AccountId &account, double amount, const QString &note,
                        const std::optional<QString> &purpose)
{
    TransactionItem invoice;
    // The record's field is named for the payer; here it is the account
    // that receives the money.
    invoice.debitAccountId = account;
    // The currency follows from the account, so an amount is taken to be in the account's own
    // currency.
    invoice.amount = CurrencyAmount{amount, accountCurrency(account)};
    invoice.remarks = note;
    if (purpose && !purpose->isEmpty())
        invoice.purpose = purpose;
    return invoice.toJson();
}

QString merchantRemarks(const QString &note, const QVariantMap &code)
{
    QString remarks = note.trimmed();
    // A note of spaces counts as no note and gets the default text.
    if (remarks.isEmpty()) {
        const QString name = codeText(code, "beneName");
        remarks = QStringLiteral("QR payment for merchant ") + (name.isEmpty() ? codeText(code, "beneCode") : name);
    }
    // The cut applies to the default text too: its fixed words take 24 characters, which leaves 56
    // for the merchant's name or code.
    return remarks.left(kMerchantRemarksLength);
}

TransactionItem merchantPayment(const AccountId &from, double amount, const QString &remarks,
                                const QVariantMap &code, const std::optional<UserProfile> &profile,
                                const QString &scanText)
{
    TransactionItem payment;
    payment.debitAccountId = from;
    payment.amount = CurrencyAmount{amount, accountCurrency(from)};
    payment.remarks = remarks;
    payment.purpose = QStringLiteral("OTHER");
    payment.qrData = code;
    if (!scanText.isEmpty())
        payment.qrScanText = scanText;
    // The party is added when its id has a non-empty value; a display value alone is not enough.
    // Its two texts are copied into an AccountId, the type the payment's field takes.
    if (profile && profile->partyId && profile->partyId->value && !profile->partyId->value->isEmpty()) {
        AccountId party;
        party.displayValue = profile->partyId->displayValue;
        party.value = profile->partyId->value;
        payment.partyId = party;
    }
    return payment;
}

SharingToken readSharingToken(const ApiResponse &reply)
{
    if (!reply.isSuccess())
        return {QString(), apiErrorMessage(reply)};
    // Trimmed first, so an id of spaces is reported as an error and not taken for a token.
    const QString token = reply.externalReferenceId.value_or(QString()).trimmed();
    if (token.isEmpty())
        return {QString(), QStringLiteral("Unknown error")};
    return {token, QString()};
}

// The path and body are taken by value so that they live in the coroutine while it waits. The
// server is held by reference and must outlive the request.
QCoro::Task<ApiResponse> postSharing(CardServer &server, QString path, QJsonObject body)
{
    const QJsonObject reply = co_await server.send(QStringLiteral("POST"), std::move(path), std::move(body), true);
    co_return ApiResponse::fromJson(reply);
}

} // namespace zivra::cards
