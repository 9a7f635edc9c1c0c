// The gold pages' rules: which accounts they use, the bars a balance makes,
// where a service leads, and the withdrawal form's checks and Duplicate.

#include "gold_bars.h"
#include "gold_rules.h"
#include "gold_test_accounts.h"

#include <QJsonDocument>
#include <QTest>

using namespace zivra;
using namespace zivra::gold;
using namespace zivra::gold::test;

namespace {

// Malformed JSON does not fail here: QJsonDocument::fromJson returns a null document, whose
// object() is empty, so a typo in a literal silently tests an empty configuration. Check the
// literal first when a case finds nothing configured.
GoldConfig configOf(const char *json)
{
    return GoldConfig::fromJson(QJsonDocument::fromJson(json).object());
}

// The two karats differ on purpose. 21G lists no services of its own and so depends on the
// top-level "buy", which has a text for each region; 24G brings its own "sell", which has no text
// at all. Several tests also rely on 21G standing before 24G.
const char *kBothKarats = R"({
    "services":[{"id":"buy","url":"/app/transfer/gold/buy","message":{"en":"North"},"messageSouth":{"en":"South"}}],
    "goldTypes":[{"id":"21G"},{"id":"24G","services":[{"id":"sell","url":"/app/transfer/gold/sell"}]}]})";

// An id without a value becomes an empty string rather than being skipped, so it still takes a
// place in the list and makes the comparison fail visibly.
QStringList values(const QList<AccountId> &ids)
{
    QStringList out;
    for (const AccountId &id : ids)
        out.append(id.value.value_or(QString()));
    return out;
}

// The id is dereferenced unchecked, so the accounts passed in must have one; only the number
// inside it may be missing.
QStringList numbers(const QList<Account> &accounts)
{
    QStringList out;
    for (const Account &a : accounts)
        out.append(a.id->value.value_or(QString()));
    return out;
}

// "<count>" per size, levelSlots as f (filled), o (outline) or - (empty); an
// overflow row as "+<count>".
QStringList summary(const QList<GoldBar> &levels)
{
    QStringList out;
    QString row;
    for (const GoldBar &bar : levels) {
        // An overflow header is not a badge, so it is told apart from a slot by its perNextSize of
        // 0. Slots must therefore carry a non-zero perNextSize, or each would open a row of its
        // own.
        if (bar.isBadge || bar.perNextSize == 0) {
            // The row being built is stored only when the next header turns up, which is why the
            // last one has to be added after the loop.
            if (!row.isEmpty())
                out.append(row);
            row = (bar.isBadge ? QString() : QStringLiteral("+")) + QString::number(bar.count) + QLatin1Char(':');
            continue;
        }
        // The missing image has to be tested first, since an empty slot has nothing to
        // dereference. Outline and filled differ only in the "o" before ".svg".
        row += !bar.image ? QLatin1Char('-') : bar.image->endsWith(QLatin1String("o.svg")) ? QLatin1Char('o') : QLatin1Char('f');
    }
    if (!row.isEmpty())
        out.append(row);
    return out;
}

} // namespace

// Qt Test calls each "_data" slot first and then runs the slot of the same name once per row, so
// the names must stay paired and the column names and types must match the QFETCH lines. Because
// Q_OBJECT stands in a .cpp file, the .moc include at the end is required.
class TestGoldRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goldAccounts()
    {
        // The 24G account differs from the 21G ones in being dormant as well as in karat. With
        // both karats configured, its status is what leaves it out; the cash account drops out as
        // not being gold.
        const QList<Account> held{account(kGold21North, 12.5), account(kGold24North, 3, {}, "DORMANT"),
                                  account(kGold21South), account(kRialNorth)};
        QCOMPARE(numbers(goldAccountsOf(held, configOf(kBothKarats))), QStringList({kGold21North, kGold21South}));
        // A karat the configuration does not offer is not shown.
        QCOMPARE(numbers(goldAccountsOf(held, configOf(R"({"goldTypes":[{"id":"24G"}]})"))), QStringList());
        // A failed configuration offers none.
        QCOMPARE(goldAccountsOf(held, configOf(R"({"status":-1})")).size(), 0);
    }

    void linkedCandidates_data()
    {
        QTest::addColumn<QString>("gold");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("north gold: north cash with the gold service")
            << kGold21North << QStringList({kRialNorth, kRialNorth2});
        QTest::newRow("south gold: south cash") << kGold21South << QStringList({kRialSouth});
    }
    void linkedCandidates()
    {
        QFETCH(QString, gold);
        QFETCH(QStringList, candidates);
        // The list holds one account for each reason to be refused: the wrong region, a service
        // list with only "it", and gold instead of cash. The two that remain for northern gold
        // must keep the order they have here.
        const QList<Account> held{account(kRialNorth), account(kRialSouth), account(kRialNoGold, 0, {"it"}),
                                  account(kRialNorth2), account(kGold24North)};
        QCOMPARE(values(linkedCandidatesOf(account(gold), held)), candidates);
    }

    void typeServices_data()
    {
        QTest::addColumn<QString>("gold");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("message");
        QTest::newRow("north 21G: top-level services, northern text") << kGold21North << "buy" << "North";
        QTest::newRow("south 21G: southern text") << kGold21South << "buy" << "South";
        QTest::newRow("24G: its own services") << kGold24North << "sell" << "";
    }
    void typeServices()
    {
        QFETCH(QString, gold);
        QFETCH(QString, service);
        QFETCH(QString, message);
        const auto services = goldTypeServicesOf(account(gold), configOf(kBothKarats));
        // A failed QVERIFY leaves the test function, which keeps the lines below from
        // dereferencing an empty result.
        QVERIFY(services);
        QCOMPARE(services->first().id, service);
        // The "sell" service of 24G has no message, which is read as an empty string here; that is
        // what the empty third column of its row expects.
        QCOMPARE(services->first().message ? services->first().message->value("en") : QString(), message);
        QVERIFY(!goldTypeServicesOf(account(kGold21North), configOf(R"({"goldTypes":[{"id":"24G"}]})")));
    }

    void unheldType()
    {
        const GoldConfig config = configOf(kBothKarats);
        // The answer follows the order of the configuration, not of the accounts: with 21G held
        // the next is 24G, and with only cash held it is 21G.
        QCOMPARE(firstUnheldGoldType({account(kGold21North)}, config)->id, QString("24G"));
        QCOMPARE(firstUnheldGoldType({account(kRialNorth)}, config)->id, QString("21G"));
        // Both held: an empty option; nothing configured: none (the old one stays).
        QCOMPARE(firstUnheldGoldType({account(kGold21North), account(kGold24North)}, config)->id, QString());
        QVERIFY(!firstUnheldGoldType({}, configOf("{}")));
    }

    void selection_data()
    {
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("index");
        QTest::newRow("the one selected before") << QStringList({kGold21North, kGold24North}) << kGold24North << 1;
        QTest::newRow("gone: the first") << QStringList({kGold21North, kGold24North}) << kGold21South << 0;
        QTest::newRow("none before: the first") << QStringList({kGold21North}) << "" << 0;
        QTest::newRow("no states") << QStringList() << kGold21North << -1;
    }
    void selection()
    {
        QFETCH(QStringList, states);
        QFETCH(QString, previous);
        QFETCH(int, index);
        QList<AccountId> ids;
        for (const QString &s : states)
            ids.append(idOf(s));
        // Test columns hold plain strings, so an empty one stands for "nothing selected before". A
        // result of -1 means there is nothing to select, and callers must not use it as an index.
        QCOMPARE(indexOfSelected(ids, previous.isEmpty() ? std::nullopt : std::optional<QString>(previous)), index);
    }

    void linkedRestore_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("linked");
        QTest::newRow("stored and still a candidate") << QStringList({kRialNorth, kRialNorth2}) << kRialNorth2 << kRialNorth2;
        QTest::newRow("stored but gone: the first") << QStringList({kRialNorth, kRialNorth2}) << kRialSouth << kRialNorth;
        QTest::newRow("nothing stored: the first") << QStringList({kRialNorth2}) << "" << kRialNorth2;
        QTest::newRow("no candidates: none") << QStringList() << kRialNorth << "";
    }
    void linkedRestore()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, stored);
        QFETCH(QString, linked);
        QList<AccountId> ids;
        for (const QString &c : candidates)
            ids.append(idOf(c));
        const auto restored = restoredLinkedAccount(ids, stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        // No restored account and an account without a number both come out as an empty string, so
        // the "none" row cannot tell them apart.
        QCOMPARE(restored ? restored->value.value_or(QString()) : QString(), linked);
        // The key contains the gold account's number, so each gold account remembers its own
        // linked account. A changed prefix would no longer find choices stored under the old key.
        QCOMPARE(linkedAccountKey(kGold21North), QString("GOLD_") + kGold21North);
    }

    void homeBody_data()
    {
        QTest::addColumn<bool>("firstLoad");
        QTest::addColumn<bool>("withId");
        QTest::addColumn<int>("period"); // -1: none
        QTest::addColumn<QString>("body");
        // Both %1 marks are filled by the single arg call. The cash account goes in as
        // creditAccountId and the gold account as debitAccountId.
        const QString ids = QString(R"("creditAccountId":{"displayValue":"%1","value":"%1"},)").arg(kRialNorth);
        const QString gold = QString(R"("debitAccountId":{"displayValue":"%1","value":"%1"},)").arg(kGold21North);
        // The bodies are compared as text, and QJsonObject writes its keys in sorted order, so the
        // expected strings must list them alphabetically: amount, chartFilter, creditAccountId,
        // debitAccountId, firstLoad.
        QTest::newRow("first load, weekly") << true << true << int(GoldChartPeriod::weekly)
            << QString(R"({"amount":{"amount":1,"currency":"21G"},"chartFilter":"weekly",%1%2"firstLoad":true})").arg(ids, gold);
        QTest::newRow("later load without a period: no chartFilter") << false << true << -1
            << QString(R"({"amount":{"amount":1,"currency":"21G"},%1%2"firstLoad":false})").arg(ids, gold);
        // The two optional inputs behave differently when absent: a missing gold account is sent
        // as an explicit null, while a missing period leaves its key out altogether.
        QTest::newRow("no gold id: null") << false << false << int(GoldChartPeriod::hourly)
            << QString(R"({"amount":{"amount":1,"currency":"21G"},"chartFilter":"hourly",%1"debitAccountId":null,"firstLoad":false})").arg(ids);
    }
    void homeBody()
    {
        QFETCH(bool, firstLoad);
        QFETCH(bool, withId);
        QFETCH(int, period);
        QFETCH(QString, body);
        const std::optional<AccountId> gold = withId ? std::optional<AccountId>(idOf(kGold21North)) : std::nullopt;
        const auto p = period < 0 ? std::nullopt : std::optional<GoldChartPeriod>(GoldChartPeriod(period));
        const QJsonObject sent = goldHomeRequestBody(firstLoad, gold, idOf(kRialNorth), "21G", p);
        QCOMPARE(QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact)), body);
    }

    void barLevels_data()
    {
        QTest::addColumn<QString>("karat");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("rows");
        // Rows run from the smallest size to the largest. The balance splits as 1249 = 1000 + 200
        // + 40 + 8 + 1, with the 500 g row at 0. The 200 g row shows three slots because two such
        // bars fall short of 500 g and the third passes it.
        QTest::newRow("1249 g: one of each but 500")
            << "21G" << 1249.0
            << QStringList({"1:fooooooo", "1:foooo---", "1:foooo---", "1:foo-----", "0:--------", "1:f-------"});
        // A row has eight slots. The badge still counts all 9 bars, and the ninth is drawn in the
        // overflow row.
        QTest::newRow("9000 g: an overflow row of the 1000 g bar")
            << "21G" << 9000.0
            << QStringList({"0:--------", "0:--------", "0:--------", "0:--------", "0:--------", "9:ffffffff", "+1:f-------"});
        // An overflow row's count is the number of bars still undrawn when it starts: 20 - 8 = 12,
        // then 12 - 8 = 4.
        QTest::newRow("20000 g: two overflow rows")
            << "21G" << 20000.0
            << QStringList({"0:--------", "0:--------", "0:--------", "0:--------", "0:--------", "20:ffffffff",
                            "+12:ffffffff", "+4:ffff----"});
        // 40 oz is one bar of 32 oz, the largest size, plus one of 8 oz.
        QTest::newRow("24G 40 oz: counted in ounces")
            << "24G" << 40.0 << QStringList({"0:--------", "1:fo------", "0:--------", "1:f-------"});
        // On paper 1244 / 31.1 is 40, but 31.1 has no exact binary form. This row makes sure that
        // the division still gives the same bars as a plain 40 and does not lose one to rounding.
        QTest::newRow("24G 1244 g read as ounces: whole bars") << "24G" << 1244 / 31.1
            << QStringList({"0:--------", "1:fo------", "0:--------", "1:f-------"});
        QTest::newRow("24G 0.5 oz: nothing") << "24G" << 0.5
            << QStringList({"0:--------", "0:--------", "0:--------", "0:--------"});
    }
    void barLevels()
    {
        QFETCH(QString, karat);
        QFETCH(double, balance);
        QFETCH(QStringList, rows);
        // A size with bars shows outlines up to the count that makes the next
        // size (the 40 g size of 1249 g: one filled, four outline levelSlots).
        QCOMPARE(summary(goldBarLevels(karat, balance, {})), rows);
    }

    void barLabels()
    {
        // Everything but "Gram" becomes "oz", so the labels below show which unit was asked for.
        const auto tr = [](const QString &key) { return key == QLatin1String("Gram") ? QStringLiteral("g") : QStringLiteral("oz"); };
        const QList<GoldBar> ounces = goldBarLevels("24G", 1, tr);
        QCOMPARE(ounces.first().name, QString("1 oz"));
        // The kilogram bar of 24 karats is labelled in grams.
        QCOMPARE(ounces.at(27).name, QString("1000 g"));
        QCOMPARE(ounces.at(27).amount, 32.0);
        // With one ounce held, entry 0 is the badge, entry 1 the filled slot and entry 2 the first
        // outline.
        QCOMPARE(*ounces.first().image, QString("assets/images/golds/b24G/b1.svg"));
        QCOMPARE(*ounces.at(1).image, QString("assets/images/golds/b24G/b1.svg"));
        QCOMPARE(*ounces.at(2).image, QString("assets/images/golds/b24G/b1o.svg"));
    }

    void homeBars()
    {
        // Held sizes only; with none, every size in outline.
        const QList<GoldBar> held = homeGoldBars(goldBarLevels("21G", 41, {}));
        QCOMPARE(held.size(), 2);
        QCOMPARE(held.at(0).count, 1);
        QCOMPARE(held.at(1).amount, 40.0);
        QCOMPARE(*held.at(1).image, QString("assets/images/golds/b21G/b3.svg"));
        // Half an ounce is less than the smallest bar, so every count is 0 and the fallback
        // returns one badge for each of the four sizes.
        const QList<GoldBar> none = homeGoldBars(goldBarLevels("24G", 0.5, {}));
        QCOMPARE(none.size(), 4);
        for (const GoldBar &bar : none) {
            QVERIFY(bar.isBadge);
            QVERIFY2(bar.image->endsWith(QString("/b%1o.svg").arg(bar.id)), qPrintable(*bar.image));
        }
    }

    void serviceTargets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("account");
        QTest::newRow("buy: linked then gold") << "/app/transfer/gold/buy" << "/app/transfer/gold/buy/L/G" << "";
        QTest::newRow("sell: gold then linked") << "/app/transfer/gold/sell" << "/app/transfer/gold/sell/G/L" << "";
        QTest::newRow("internal: gold then linked") << "/app/transfer/gold/internal" << "/app/transfer/gold/internal/G/L" << "";
        QTest::newRow("withdraw: the gold account") << "/app/gold/withdraw" << "/app/gold/withdraw/G" << "";
        QTest::newRow("other: the account as parameter") << "/app/gold/level" << "/app/gold/level" << "G";
    }
    void serviceTargets()
    {
        QFETCH(QString, address);
        QFETCH(QString, location);
        QFETCH(QString, account);
        const GoldServiceTarget target = goldServiceTarget(address, "L", "G");
        QCOMPARE(target.location, location);
        // A missing parameter reads as an empty string, so the first four rows also check that an
        // account placed in the path is not sent a second time as a parameter.
        QCOMPARE(target.parameters.value("account").toString(), account);
    }

    void withdrawalAccounts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("usable");
        // This row meets every condition, and the rows after it each show a reason for refusal.
        // The 24G, southern and cash accounts are given as their own route, so a mismatch with the
        // route cannot be what refuses them.
        QTest::newRow("active northern 21G, the route's") << kGold21North << "ACTIVE" << kGold21North << true;
        QTest::newRow("another account than the route's") << kGold21North << "ACTIVE" << kGold24North << false;
        QTest::newRow("24G") << kGold24North << "ACTIVE" << kGold24North << false;
        QTest::newRow("southern 21G") << kGold21South << "ACTIVE" << kGold21South << false;
        QTest::newRow("not active") << kGold21North << "DORMANT" << kGold21North << false;
        QTest::newRow("not gold") << kRialNorth << "ACTIVE" << kRialNorth << false;
        QTest::newRow("no route account") << kGold21North << "ACTIVE" << "" << false;
    }
    void withdrawalAccounts()
    {
        QFETCH(QString, number);
        QFETCH(QString, status);
        QFETCH(QString, route);
        QFETCH(bool, usable);
        QCOMPARE(isWithdrawalAccount(account(number, 10, {}, status), route), usable);
    }

    void withdrawalQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "This field is required";
        // Both limits are inclusive: 1 and 100 pass, while 0 and 101 do not.
        QTest::newRow("0: below the minimum") << "0" << "Minimum allowed quantity 1";
        QTest::newRow("1") << "1" << "";
        QTest::newRow("100") << "100" << "";
        QTest::newRow("101") << "101" << "Maximum allowed quantity 100";
        // These 23 digits do not fit a 64-bit integer. A failed conversion must still be reported
        // as too much, not as an empty field or as 0, which would give the minimum message.
        QTest::newRow("too long for a number") << "99999999999999999999999" << "Maximum allowed quantity 100";
    }
    void withdrawalQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QCOMPARE(withdrawalQuantityError(typed, {}), error);
    }

    void withdrawalBalance_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("refused");
        // Only a quantity strictly above the balance is refused, so the whole balance can be
        // withdrawn.
        QTest::newRow("equal to the balance") << 12.0 << 12.0 << false;
        QTest::newRow("one more") << 13.0 << 12.0 << true;
        QTest::newRow("fraction of the balance left") << 12.0 << 12.5 << false;
    }
    void withdrawalBalance()
    {
        QFETCH(double, quantity);
        QFETCH(double, balance);
        QFETCH(bool, refused);
        QCOMPARE(exceedsBalance(quantity, *account(kGold21North, balance).id), refused);
        QVERIFY(exceedsBalance(1, idOf(kGold21North))); // no balance carried: 0
    }

    void duplicate()
    {
        // The value in this JSON must stay equal to kGold21North, which the draft is compared with
        // below.
        GoldWithdrawalRequest order = GoldWithdrawalRequest::fromJson(QJsonDocument::fromJson(R"({
            "id":"ORD1","debitAccountId":{"displayValue":"D","value":"402001234521GGI21001"},
            "amount":{"amount":5.75,"currency":"21G"},"remarks":"Wedding","branchId":"405","status":"NEW"})").object());
        const WithdrawalDraft draft = duplicateOrder(order);
        // The branch is set in two places, the form's selection and the request itself, and both
        // have to agree.
        QCOMPARE(draft.selectedBranch, QString("405"));
        QCOMPARE(draft.request.branchId, std::optional<QString>("405"));
        QCOMPARE(draft.request.debitAccountId->value, std::optional<QString>(kGold21North));
        QCOMPARE(draft.request.remarks, std::optional<QString>("Wedding"));
        // The fraction is cut off, not rounded: 5.75 gives 5, where rounding would give 6.
        QCOMPARE(draft.quantity, 5);
        QCOMPARE(draft.step, 1);
        // Neither the order's id nor its amount go into the new request.
        QVERIFY(!draft.request.id);
        QVERIFY(!draft.request.amount);
        // An order without an amount gives quantity 0, which is below the form's minimum of 1.
        QCOMPARE(duplicateOrder(GoldWithdrawalRequest()).quantity, 0);
    }
};

#include "zivra_test_main.h"
// No GUI application is needed, because images are compared by their paths and not loaded.
QTEST_GUILESS_MAIN(TestGoldRules)
#include "tst_gold_rules.moc"
