// Accounts of the gold tests, built as the accounts cache hands them over.
#pragma once

#include "account.h"

#include <QStringList>

namespace zivra::gold::test {

// North branch 402, south branch 301.
inline const QString kGold21North = QStringLiteral("402001234521GGI21001");
inline const QString kGold24North = QStringLiteral("402001234524GGI24002");
inline const QString kGold21South = QStringLiteral("301001234521GGI21003");
inline const QString kRialNorth = QStringLiteral("4020012345YERCUCI001");
inline const QString kRialNorth2 = QStringLiteral("4040012345YERCUCI005");
inline const QString kRialSouth = QStringLiteral("3010012345YERCUCI002");
inline const QString kRialNoGold = QStringLiteral("4040012345YERCUCI003");

inline Account account(const QString &number, double balance = 0, QStringList services = {"gl"},
                       const QString &status = QStringLiteral("ACTIVE"))
{
    Account a;
    AccountId id;
    id.value = number;
    id.displayValue = number;
    a.id = id;
    a.status = status;
    // Characters 11 to 13 of the number are the currency: "402001234521GGI21001" gives "21G" and
    // "4020012345YERCUCI001" gives "YER". A new test number has to keep that layout.
    a.currencyCode = number.mid(10, 3);
    CurrencyAmount available;
    available.amount = balance;
    available.currency = number.mid(10, 3);
    a.availableBalance = available;
    QList<AccountService> codes;
    for (const QString &s : services) {
        // A code that accountServiceFromCode() does not know is dropped without an error, so a
        // mistyped one leaves the account without that service.
        if (auto code = accountServiceFromCode(s))
            codes.append(*code);
    }
    a.availableServices = codes;
    // Comes after the fields are filled in, since the account is its one input.
    prepareLoadedAccount(a);
    return a;
}

// Builds the same id as account() does, with the number as both value and display value.
inline AccountId idOf(const QString &number)
{
    AccountId id;
    id.value = number;
    id.displayValue = number;
    return id;
}

} // namespace zivra::gold::test
