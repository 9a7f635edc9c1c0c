/*
 * Decides, without any state of its own, whether a step of the request form is complete and what
 * is sent at the end. The field checks return an empty message for valid input, and
 * continueBankRequest combines them into an alert, an advance or a submit. The body and path
 * functions then turn the same entries into the request. The remaining functions choose the
 * wording and colours for replies and for listed requests.
 */
#include "bank_request_rules.h"

#include "account_filters.h"

#include <QJsonArray>
#include <QUrl>

namespace zivra::loans {

// The first entry is the one the form preselects. The leaves text serves as the identity of a type
// and is sent as it stands.
QList<ChequeBookType> chequeBookTypes()
{
    return {
        {QStringLiteral("Cheque Book with 25 Leaves"), QStringLiteral("25")},
        {QStringLiteral("Cheque Book with 50 Leaves"), QStringLiteral("50")},
    };
}

// These codes go into the request body; the label function below is for display.
QString deliveryOptionCode(DeliveryOption option)
{
    return option == DeliveryOption::Branch ? QStringLiteral("BRN") : QStringLiteral("ACC");
}

QString deliveryOptionLabel(DeliveryOption option)
{
    return option == DeliveryOption::Branch ? QStringLiteral("Branch near me") : QStringLiteral("My address");
}

// Relies on the order of serviceRequestTypes: the first entry is the cheque book and the last is
// the debit card. Reordering that list would swap the requests.
bool isChequeBookType(const QString &key)
{
    return !key.isEmpty() && key == serviceRequestTypes().first().key;
}

bool isDebitCardType(const QString &key)
{
    return !key.isEmpty() && key == serviceRequestTypes().last().key;
}

// Accepts whole numbers from 1 to 10, so 10 passes while 0 and 11 fail. Text too long for an int
// fails the conversion and gets the same range message.
RuleMessage checkChequeBookCount(const QString &text)
{
    if (text.isEmpty())
        return RuleMessage{kRequiredKey, {}};
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 10)
        return RuleMessage{QStringLiteral("Enter between 1 and 10"), {}};
    return {};
}

// Spaces alone count as missing.
RuleMessage checkNameOnCard(const QString &text)
{
    return text.trimmed().isEmpty() ? RuleMessage{kRequiredKey, {}} : RuleMessage{};
}

// Looks only at the fields of the given step, so earlier steps are taken as already checked. The
// caller changes the step number itself.
StepOutcome continueBankRequest(int step, const BankRequestEntries &e)
{
    const auto alert = [](const QString &key) { return StepOutcome{StepOutcome::Alert, key}; };
    switch (step) {
    case 0:
        if (e.typeKey.isEmpty())
            return alert(QStringLiteral("Bank Service Type is Empty"));
        return {};
    case 1:
        // An account without an id is refused, because the request path is built from that id.
        if (!e.account || !e.account->id)
            return alert(QStringLiteral("Please select one of your account"));
        return {};
    case 2:
        if (isChequeBookType(e.typeKey)) {
            // The count is checked here as well, so the rule holds for a caller that does not
            // check the fields first.
            if (!checkChequeBookCount(e.chequeBookCount).isEmpty() || e.chequeBookType.leaves.isEmpty())
                return alert(QStringLiteral("Please chose the cheque book type"));
        } else if (isDebitCardType(e.typeKey)) {
            if (!checkNameOnCard(e.nameOnCard).isEmpty() || e.reason.code.value_or(QString()).isEmpty())
                return alert(QStringLiteral("Please chose the debit card type"));
        }
        return {};
    default:
        // Both deliveries need a branch location when "Branch near me" is
        // chosen: without one there is no address to deliver to.
        if (e.delivery == DeliveryOption::Branch && !e.branchLocation)
            return alert(QStringLiteral("This branch not provide this request"));
        return StepOutcome{StepOutcome::Submit, {}};
    }
}

int bankRequestFirstStep(bool typeFromRoute)
{
    return typeFromRoute ? 1 : 0;
}

// Falls back to a blank address in two cases: no branch location is stored, or the location
// carries no postal address.
PostalAddress deliveryAddress(const BankRequestEntries &e)
{
    if (e.delivery == DeliveryOption::MyAddress)
        return e.address.postalAddress.value_or(PostalAddress{});
    if (e.branchLocation && e.branchLocation->postalAddress)
        return *e.branchLocation->postalAddress;
    PostalAddress blank;
    blank.line1 = QString();
    blank.city = QString();
    blank.country = QString();
    return blank;
}

// The count and the leaves are sent as text, such as "3" and "25". The branch code is included for
// both kinds of delivery, while the address type is filled only for the customer's own address.
QJsonObject chequeBookRequestBody(const BankRequestEntries &e)
{
    const bool myAddress = e.delivery == DeliveryOption::MyAddress;
    const QJsonObject delivery{
        {QStringLiteral("address"), deliveryAddress(e).toJson()},
        {QStringLiteral("deliveryOption"), deliveryOptionCode(e.delivery)},
        {QStringLiteral("addressType"), myAddress ? e.address.type.value_or(QString()) : QString()},
        {QStringLiteral("branchCode"), e.branchCode},
    };
    // Sent as the single element of chequeBookTypeList, with all its fields blank.
    const QJsonObject stock{
        {QStringLiteral("stockCode"), QString()},
        {QStringLiteral("stockCurrency"), QString()},
        {QStringLiteral("stockDescription"), QString()},
    };
    return QJsonObject{
        {QStringLiteral("noOfChequeLeaves"), e.chequeBookType.leaves},
        {QStringLiteral("noOfChequeBooks"), e.chequeBookCount},
        {QStringLiteral("personalizedTitle"), QString()},
        {QStringLiteral("currency"), e.account ? accountCurrencyCode(*e.account) : QString()},
        {QStringLiteral("chequeDeliveryDetailsDTO"), delivery},
        {QStringLiteral("chequeBookTypeList"), QJsonArray{stock}},
    };
}

// The account is not in the body; it is named by the path.
QJsonObject debitCardRequestBody(const BankRequestEntries &e)
{
    return QJsonObject{
        {QStringLiteral("name"), e.nameOnCard},
        {QStringLiteral("address"), deliveryAddress(e).toJson()},
        {QStringLiteral("reason"), e.reason.code.value_or(QString())},
        {QStringLiteral("deliveryOption"), deliveryOptionCode(e.delivery)},
    };
}

std::optional<QString> bankRequestPath(const Account &account, const QString &service)
{
    const QString id = account.id ? account.id->value.value_or(QString()) : QString();
    if (id.isEmpty())
        return std::nullopt;
    // Encoding keeps an id with a slash in one path segment: 12/3 becomes 12%2F3.
    return QStringLiteral("accounts/demandDeposit/") + QString::fromLatin1(QUrl::toPercentEncoding(id))
        + QLatin1Char('/') + service;
}

// Prefers the title, then the messages one per line, then a fixed text, so the alert is never
// empty for want of a title.
QString bankRequestFailureText(const std::optional<QString> &title, const QStringList &messages)
{
    const QString t = title.value_or(QString()).trimmed();
    if (!t.isEmpty())
        return t;
    if (!messages.isEmpty())
        return messages.join(QLatin1Char('\n'));
    return QStringLiteral("Unknown error");
}

// An absent or unknown code gives an empty label.
QString requestStatusLabel(const std::optional<QString> &status)
{
    const QString code = status.value_or(QString());
    if (code == QLatin1String("PE"))
        return QStringLiteral("pending");
    if (code == QLatin1String("CO"))
        return QStringLiteral("completed");
    if (code == QLatin1String("RE"))
        return QStringLiteral("rejected");
    return {};
}

// Takes the label from requestStatusLabel, not the code. The last colour serves rejected requests
// and also empty or unknown labels.
QColor requestStatusColor(const QString &label)
{
    if (label == QLatin1String("completed"))
        return QColor(0x4C, 0xAF, 0x50);
    if (label == QLatin1String("pending"))
        return QColor(0xFF, 0x98, 0x00);
    return QColor(0xF4, 0x43, 0x36);
}

// An absent status never equals the text, so it gives "From Account".
QString requestAccountLabel(const std::optional<QString> &status)
{
    return status == QStringLiteral("claim") ? QStringLiteral("To Account") : QStringLiteral("From Account");
}

// Lowers everything after the first character, so "CHEQUE BOOK" becomes "Cheque book".
QString sentenceCase(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace zivra::loans
