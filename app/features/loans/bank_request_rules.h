#pragma once

// Rules of the bank service request form: its fixed tables, the checks of
// each step, the delivery address and the two request bodies.

#include "account.h"
#include "account_summary.h"
#include "feature_tables.h"
#include "purposes.h"
#include "rule_message.h"
#include "user_profile.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra::loans {

struct ChequeBookType {
    QString label; // a text key
    QString leaves;
};
QList<ChequeBookType> chequeBookTypes(); // 25 leaves first, then 50

enum class DeliveryOption { Branch, MyAddress };
QString deliveryOptionCode(DeliveryOption option); // "BRN", "ACC"
QString deliveryOptionLabel(DeliveryOption option); // a text key

bool isChequeBookType(const QString &key);
bool isDebitCardType(const QString &key);

// "Number of Cheque Books": required, then a whole number from 1 to 10.
RuleMessage checkChequeBookCount(const QString &text);
// "Name on Card": required.
RuleMessage checkNameOnCard(const QString &text);

// Everything the form holds when "Continue" is pressed.
struct BankRequestEntries {
    QString typeKey;
    std::optional<Account> account;
    QString chequeBookCount;
    ChequeBookType chequeBookType;
    QString nameOnCard;
    EnumRepresentation reason;
    DeliveryOption delivery = DeliveryOption::Branch;
    PartyAddress address;
    QString branchCode;
    std::optional<BranchLocation> branchLocation;
};

// What "Continue" does at a step: an alert, the next step, or sending.
struct StepOutcome {
    enum Kind { Alert, Advance, Submit };
    Kind kind = Advance;
    QString alert; // a text key, for Alert
    bool operator==(const StepOutcome &) const = default;
};
StepOutcome continueBankRequest(int step, const BankRequestEntries &entries);

// The step the form returns to after a successful request.
int bankRequestFirstStep(bool typeFromRoute);

// The address the request is delivered to: the chosen address's postal
// address, or the branch's (blank line 1, city and country without one).
PostalAddress deliveryAddress(const BankRequestEntries &entries);

QJsonObject chequeBookRequestBody(const BankRequestEntries &entries);
QJsonObject debitCardRequestBody(const BankRequestEntries &entries);

// "accounts/demandDeposit/<id>/<service>", the id one percent-encoded
// segment; none when the account has no id.
std::optional<QString> bankRequestPath(const Account &account, const QString &service);

// The status message's title, else the messages on lines, else "Unknown
// error" (a text key either way).
QString bankRequestFailureText(const std::optional<QString> &title, const QStringList &messages);

// The history's status label of a request's code: "pending", "completed",
// "rejected" (text keys), empty for an unknown code.
QString requestStatusLabel(const std::optional<QString> &status);
// Green for completed, orange for pending, red for anything else.
QColor requestStatusColor(const QString &label);
// The key before a history entry's account: "To Account" for a claim.
QString requestAccountLabel(const std::optional<QString> &status);

// First letter upper-case, the rest lower-case.
QString sentenceCase(const QString &text);

} // namespace zivra::loans
