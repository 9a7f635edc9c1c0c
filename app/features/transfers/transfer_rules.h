// The transfer forms' small rules: which pairs of accounts may move money
// between them, the customer number a typed text stands for, the credit
// choices of a looked-up customer, and the texts of the transfer page.
#pragma once

#include "account.h"
#include "account_filters.h"
#include "transfer_kind.h"
#include "transfer_records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zivra::transfers {

// The length of a transfer note as sent; its field stops typing there.
constexpr int kNoteLimit = 80;
// A transfer note as sent: its first kNoteLimit characters.
QString cutNote(const QString &note);

// An own account that may send an internal transfer.
bool isInternalDebitAccount(const Account &account);
// The looked-up customer's accounts that may receive from the debit account.
QList<Account> internalCreditChoices(const QList<Account> &accounts, const Account &debit);
// The payee's own account first, then those in its currency, then the
// rest, each rank in the given order.
QList<Account> rankForPayee(const QList<Account> &accounts, const QString &payeeNumber);

// An account counts as empty without an identifier value.
bool isEmptyAccount(const Account &account);

// The page's kind word: "domestic" whenever a bank code is given, else the
// route's type as it is.
QString transferPageKind(const QString &type, const QString &code);
// The form of a kind word: a word no kind has shows the internal form.
TransferKind transferFormKind(const QString &kindWord);
// The title key of the page by kind.
QString transferPageTitle(const QString &kindWord);
// The history's "type" filter for the page's kind: the kind's payment
// type, or a word no kind has as it is.
QString historyTransferType(const QString &kindWord);

// "Funds transfer (<type>) " and, with a bank code, "through (<bank>)".
QString transferReceiptTitle(const TransferRecord &record, const std::function<QString(const QString &)> &translate);

// What a history card shows as the transfer's total: its amount plus its
// fee (an absent one counts 0), in the amount's currency ("YER" without one).
CurrencyAmount transferTotal(const TransferRecord &record);

// An own account that may send or receive a transfer between own accounts.
bool isSelfSourceAccount(const Account &account);
// The own accounts that may receive from the debit account: never the
// debit account itself; a rial account only in the debit account's half
// of the country; any account whose number is not in rials.
QList<Account> selfCreditChoices(const QList<Account> &sources, const Account &debit);
// The note sent with a transfer between own accounts: the typed note, or
// without one an Arabic memo naming both accounts (and the rate, when the
// currencies differ and the rate is not 1); cut to 80 characters.
QString selfTransferRemarks(const QString &note, const AccountId &debit, const AccountId &credit,
                            const std::optional<CurrencyAmount> &rate);

// An own account that may send a transfer over the domestic network.
bool isDomesticDebitAccount(const Account &account);
// The rial side a domestic transfer reaches: the debit account with "YER"
// in place of its number's currency code.
Account domesticRialSide(const Account &debit);

} // namespace zivra::transfers
