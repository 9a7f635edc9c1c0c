// What the Davel pages show of a remittance, and which accounts they offer.

#include "davel_rules.h"
#include "remittance_accounts.h"
#include "amount_rules.h"
#include "remittance_fakes.h"

#include <QTest>

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

Q_DECLARE_METATYPE(QList<zivra::Account>)

namespace {

// Takes the place of the translation and returns each key unchanged, so the expected texts are the
// keys themselves and a changed wording shows up here.
QString key(const QString &k)
{
    return k;
}

// Goes through fromJson instead of filling the fields by hand, so cards and receipts are tested on
// what the parser makes of a record.
PassTransfer remittance(const QJsonObject &json)
{
    return PassTransfer::fromJson(json);
}

// Holds both sides of a remittance at once, the receiver's phone and the sender's name and
// account, so the type has to decide what is shown: a payment's card reads "To:  771234567", a
// claim's starts with "From:  Fatima Ahmed Ali". The default id 7 comes back as the receipt's id.
QJsonObject transaction(const QString &type, int id = 7)
{
    return QJsonObject{{"pass_id", id},
                       {"type", type},
                       {"tracking_code", "731500000001"},
                       {"amount", QJsonObject{{"amount", 10000}, {"currency", "YER"}}},
                       {"fee", QJsonObject{{"amount", 250}, {"currency", "YER"}}},
                       {"account_id", QJsonObject{{"value", "4020012345YERCUCI001"}, {"displayValue", "4020012345YERCUCI001"}}},
                       {"receiver_phone", "771234567"},
                       {"sender_name", "Fatima Ahmed Ali"},
                       {"sender_account", "3010555555YERCUCI001"},
                       {"referenceId", "DVR000007"}};
}

// Reduces accounts to their numbers in the order given, so one comparison checks both which
// accounts are offered and how they are ordered.
QStringList numbers(const QList<Account> &accounts)
{
    QStringList out;
    for (const Account &a : accounts)
        out.append(numberOf(a));
    return out;
}

} // namespace

// The rules are called directly, from a record or an account list to what the page shows, with no
// controllers or fake ports. Each test builds its own input and the class has no fields, so the
// tests do not depend on each other or on their order.
class TestDavelRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The Send tab offers active cash accounts with the Davel service, in
    // either spelling of its code.
    void sendAccounts()
    {
        // The first three qualify by "dvl", "dv" and "wt". The others each fail on one point: 004
        // has none of these codes, 005 is dormant, and 006 differs from 001 in the TD within its
        // number.
        const QList<Account> held{account("4020012345YERCUCI001", "YER", {"dvl"}),
                                  account("4020012345YERCUCI002", "YER", {"dv"}),
                                  account("4020012345YERCUCI003", "YER", {"wt"}),
                                  account("4020012345YERCUCI004", "YER", {"it", "rvm"}),
                                  account("4020012345YERCUCI005", "YER", {"dvl"}, "DORMANT"),
                                  account("4020012345YERTDCI006", "YER", {"dvl"})};
        // The extra parentheses keep the commas of the braced list from being read as further
        // arguments of the macro.
        QCOMPARE(numbers(davelSendAccounts(held)),
                 (QStringList{"4020012345YERCUCI001", "4020012345YERCUCI002", "4020012345YERCUCI003"}));
    }

    // Where money of a currency is paid: its currency only, rials only in
    // the north; any branch for other currencies; a currency outside the
    // built-in table matches by its code.
    void creditAccounts_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("YER: north only") << "YER" << QStringList{"4020012345YERCUCI001"};
        QTest::newRow("USD: any branch") << "USD" << QStringList{"4020012345USDCUCI003", "3010012345USDCUCI004"};
        QTest::newRow("outside the table") << "KWD" << QStringList{"4020012345KWDCUCI007"};
        // A SAR account is held, but with TD in its number, so the right answer is an empty list
        // and not that account.
        QTest::newRow("none") << "SAR" << QStringList{};
    }
    void creditAccounts()
    {
        QFETCH(QString, currency);
        QFETCH(QStringList, offered);
        // The last flag matters for YER alone: 002 is left out for its false flag, while 004, also
        // false, is offered because it holds USD. Account 005 matches USD as well but is dormant.
        const QList<Account> held{account("4020012345YERCUCI001", "YER", {}, "ACTIVE", true),
                                  account("3010012345YERCUCI002", "YER", {}, "ACTIVE", false),
                                  account("4020012345USDCUCI003", "USD", {}, "ACTIVE", true),
                                  account("3010012345USDCUCI004", "USD", {}, "ACTIVE", false),
                                  account("4020012345USDCUCI005", "USD", {}, "DORMANT", true),
                                  account("4020012345SARTDCI006", "SAR", {}, "ACTIVE", true),
                                  account("4020012345KWDCUCI007", "KWD", {}, "ACTIVE", true)};
        QCOMPARE(numbers(creditAccountsFor(held, currency, true)), offered);
    }

    // The missing-account text asks to open one only when an account of
    // another currency can.
    void missingAccount()
    {
        // The one account held is in USD and lists EUR as a currency that can be opened, so EUR
        // gets the offer and SAR does not.
        const QList<Account> held{account("4020012345USDCUCI003", "USD", {}, "ACTIVE", true, {"EUR"})};
        QVERIFY(canOpenAccountIn(held, "EUR"));
        QVERIFY(!canOpenAccountIn(held, "SAR"));
        // The flag adds just the last line. The line breaks and the space before "Required" belong
        // to the text, and the receive form's test recognises the offer by this ending.
        QCOMPARE(missingAccountText("EUR", true, key),
                 QString("You don't have the correct account type to complete this process!\n Required [EUR]\n"
                         "Do you want to open now?"));
        QCOMPARE(missingAccountText("SAR", false, key),
                 QString("You don't have the correct account type to complete this process!\n Required [SAR]"));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("text");
        // A value of 0.0 stands for "no amount", because the test turns an empty optional into
        // 0.0. Zero, empty and malformed texts therefore share it.
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "5000" << 5000.0;
        QTest::newRow("one point") << "12.5" << 12.5;
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٥٠٠٠") << 5000.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("zero with decimals") << "0.00" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("a point alone") << "." << 0.0;
        // One wrong character refuses the whole text; the leading 12 is not taken as the amount.
        QTest::newRow("letters") << "12a" << 0.0;
    }
    void amounts()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(positiveTypedAmount(text).value_or(0.0), value);
    }

    // Badges and buttons by the remittance's state.
    void cards_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("canQuery");
        QTest::addColumn<QString>("second");
        QJsonObject sent{{"pass_id", 1}, {"type", "payment"}, {"received", 0}, {"transactions", QJsonArray{transaction("payment")}}};
        // A copy, so setting received to 1 here leaves the waiting remittance above as it was.
        // That single field adds the badge and takes the Query button away.
        QJsonObject collected = sent;
        collected["received"] = 1;
        // A refund keeps the payment it undoes beside its own transaction, which gets id 8 to
        // differ from 7. The card still carries the "Send" tag and the receiver's phone.
        QJsonObject refunded{{"pass_id", 2}, {"type", "refund"},
                             {"transactions", QJsonArray{transaction("payment"), transaction("refund", 8)}}};
        QJsonObject claimed{{"pass_id", 3}, {"type", "claim"}, {"received", 1}, {"transactions", QJsonArray{transaction("claim")}}};
        // A payment whose only transaction is a claim, so none fits its type. The card falls back
        // on the remittance's own phone, 770000000 and not the transaction's 771234567, and offers
        // no Query although nothing was received.
        QJsonObject foreign{{"pass_id", 4}, {"type", "payment"}, {"tracking_code", "731500000009"},
                            {"receiver_phone", "770000000"}, {"transactions", QJsonArray{transaction("claim")}}};
        QTest::newRow("sent, waiting") << sent << "" << "Send" << true << "To:  771234567";
        QTest::newRow("collected") << collected << "RECEIVED" << "Send" << false << "To:  771234567";
        QTest::newRow("canceled") << refunded << "CANCELED" << "Send" << false << "To:  771234567";
        QTest::newRow("received") << claimed << "RECEIVED" << "Receive" << false
                                  << "From:  Fatima Ahmed Ali - (3010555555YERCUCI001)";
        QTest::newRow("no transaction of its type") << foreign << "" << "Send" << false << "To:  770000000";
    }
    void cards()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, badge);
        QFETCH(QString, tag);
        QFETCH(bool, canQuery);
        QFETCH(QString, second);
        const QVariantMap card = passHistoryCard(remittance(json), key, QStringLiteral("en"));
        QCOMPARE(card.value("badge").toString(), badge);
        QCOMPARE(card.value("tag").toString(), tag);
        QCOMPARE(card.value("canQuery").toBool(), canQuery);
        // Label and value are joined before the comparison, so the test fixes the text the
        // customer reads but not where it is split.
        QCOMPARE(card.value("secondLabel").toString() + card.value("secondValue").toString(), second);
    }

    void cardLines()
    {
        const QVariantMap card = passHistoryCard(
            remittance({{"pass_id", 1}, {"type", "claim"}, {"date", "2026-12-05T16:45:00"},
                        {"transactions", QJsonArray{transaction("claim")}}}),
            key, QStringLiteral("en"));
        // The reference on the card is the tracking code, not the referenceId DVR000007 that the
        // receipt uses.
        QCOMPARE(card.value("reference").toString(), QString("Reference Id: 731500000001"));
        QCOMPARE(card.value("amount").toString(), QString("Amount: 10,000 YER"));
        // The hour 16 becomes 4 PM on the 12-hour clock, without a leading zero.
        QCOMPARE(card.value("time").toString(), QString("Time: 4:45 PM"));
        QCOMPARE(card.value("firstLabel").toString() + card.value("firstValue").toString(),
                 QString("To Account:  4020012345YERCUCI001"));
        QCOMPARE(card.value("tagKind").toString(), QString("claim"));
        // In Arabic the day half is in Arabic; the digits are Latin, like the amounts.
        const QVariantMap arabic = passHistoryCard(
            remittance({{"pass_id", 1}, {"type", "claim"}, {"date", "2026-12-05T16:45:00"},
                        {"transactions", QJsonArray{transaction("claim")}}}),
            key, QStringLiteral("ar"));
        // "Time:" stays English because the key function translates nothing; only the day half
        // follows the language passed in.
        QCOMPARE(arabic.value("time").toString(), QString::fromUtf8("Time: 4:45 م"));
    }

    // A card's receipt: its own transaction's numbers, the sender of a
    // claim as the "From"; a refund opens none.
    void receipts()
    {
        // The remittance has id 1 and its transaction 7, so the receipt's id "7" shows that the
        // transaction is the source. The remarks come from the remittance, as the transaction has
        // none.
        const std::optional<PassReceipt> sent = passReceipt(
            remittance({{"pass_id", 1}, {"type", "payment"}, {"remarks", "Rent"}, {"transactions", QJsonArray{transaction("payment")}}}),
            key);
        QVERIFY(sent);
        QCOMPARE(sent->documentPath, QString("pass/DVR000007"));
        QCOMPARE(sent->receipt.id.value_or(QString()), QString("7"));
        QCOMPARE(sent->receipt.title.value_or(QString()), QString("Send Money through Davel"));
        QCOMPARE(sent->receipt.remittanceId.value_or(QString()), QString("731500000001"));
        QCOMPARE(sent->receipt.receiverNumber.value_or(QString()), QString("771234567"));
        QCOMPARE(sent->receipt.debitAccountId->value.value_or(QString()), QString("4020012345YERCUCI001"));
        QCOMPARE(sent->receipt.remarks.value_or(QString()), QString("Rent"));
        QCOMPARE(*sent->receipt.fee->amount, 250.0);

        // For a claim the sides turn round: the debit account is the sender's, with the name as
        // its display value, and the receiver's number is the customer's own account.
        const std::optional<PassReceipt> claimed = passReceipt(
            remittance({{"pass_id", 3}, {"type", "claim"}, {"transactions", QJsonArray{transaction("claim")}}}), key);
        QVERIFY(claimed);
        QCOMPARE(claimed->receipt.title.value_or(QString()), QString("Claim Money through Davel"));
        QCOMPARE(claimed->receipt.debitAccountId->displayValue.value_or(QString()), QString("Fatima Ahmed Ali"));
        QCOMPARE(claimed->receipt.debitAccountId->value.value_or(QString()), QString("3010555555YERCUCI001"));
        // Another customer's account: the receipt names its sender.
        QCOMPARE(claimed->receipt.senderName.value_or(QString()), QString("Fatima Ahmed Ali"));
        // The payment's transaction holds a sender name too, yet its receipt must leave it out:
        // here the money leaves the customer's own account.
        QVERIFY(!sent->receipt.senderName);
        QCOMPARE(claimed->receipt.receiverNumber.value_or(QString()), QString("4020012345YERCUCI001"));

        QVERIFY(!passReceipt(remittance({{"type", "refund"}, {"transactions", QJsonArray{transaction("refund")}}}), key));
        // A reference that is no path segment stays one.
        QJsonObject odd = transaction("payment");
        // The slash would split the reference into two path segments and the question mark would
        // start a query. Encoded, they become %2F and %3F, while the slash after "pass" remains a
        // separator.
        odd["referenceId"] = "A/B?c";
        const std::optional<PassReceipt> encoded =
            passReceipt(remittance({{"type", "payment"}, {"transactions", QJsonArray{odd}}}), key);
        QCOMPARE(encoded->documentPath, QString("pass/A%2FB%3Fc"));
    }

    // The lines under a success without receipt.
    void successText_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("hostAlways");
        QTest::addColumn<QString>("text");
        const QJsonObject both = okBody({{"externalReferenceId", "H-1"}}, "  Done ");
        QJsonObject withReference = both;
        // Reading a nested object out of a QJsonObject gives a copy, so the changed status has to
        // be put back into the reply or the reference number would be lost.
        QJsonObject status = withReference["status"].toObject();
        status["referenceNumber"] = "R-9";
        withReference["status"] = status;
        // The message arrives as "  Done " and is trimmed before it becomes the first line.
        QTest::newRow("title and host") << both << true << "Done\nHost Reference Number\nH-1";
        QTest::newRow("reference too") << withReference << true << "Done\nReference Number\nR-9\nHost Reference Number\nH-1";
        // With the flag set, the heading appears even without a number and the text ends in an
        // empty line. Without the flag, as in the next row, the title and its line break are all
        // that is left.
        QTest::newRow("receive: host heading always") << okBody({}, "Done") << true << "Done\nHost Reference Number\n";
        QTest::newRow("claim: only with a host reference") << okBody({}, "Done") << false << "Done\n";
    }
    void successText()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, hostAlways);
        QFETCH(QString, text);
        QCOMPARE(successLines(ApiResponse::fromJson(reply), hostAlways, key), text);
    }

    // The send's and receive's bodies name the account twice; keys, not
    // their order, are checked.
    void bodies()
    {
        // Filled by hand with just an account and a phone, so the key list at the end also shows
        // that unset fields, such as the amount, add no keys.
        PassTransfer transfer;
        AccountId id;
        id.value = "4020012345YERCUCI001";
        id.displayValue = "4020012345YERCUCI001";
        transfer.accountId = id;
        transfer.receiverPhone = "771234567";
        const QJsonObject send = transfer.toRequestJson();
        // Sending names the account as the debit side and receiving as the credit side. Each body
        // must lack the other's key, or the direction of the money would be unclear.
        QCOMPARE(send.value("debitAccountId"), send.value("accountId"));
        QVERIFY(!send.contains("creditAccountId"));
        QCOMPARE(send.value("receiverMobile").toString(), QString("771234567"));
        const QJsonObject receive = transfer.toReceiveJson();
        QCOMPARE(receive.value("creditAccountId"), receive.value("accountId"));
        QVERIFY(!receive.contains("debitAccountId"));
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever the order of
        // insertion. The phone appears under two keys, receiverMobile and receiverPhone.
        QCOMPARE(QStringList(send.keys()),
                 (QStringList{"accountId", "debitAccountId", "receiverMobile", "receiverPhone"}));
    }
};

#include "zivra_test_main.h"
// Nothing here draws, so a main without a GUI application will do.
QTEST_GUILESS_MAIN(TestDavelRules)
#include "tst_davel_rules.moc"
