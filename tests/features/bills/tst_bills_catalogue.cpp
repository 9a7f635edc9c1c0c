// The bill module's fixed tables and the rules keyed by them: billers and
// their lookups, the switch's code tables, what a typed number leads to,
// the amount range, the subscriber checks and the page rules.
#include "amount_rules.h"
#include "biller_catalog.h"
#include "lookup_rules.h"
#include "number_range_pattern.h"
#include "service_page_rules.h"
#include "subscriber_rules.h"
#include "switch_codes.h"

#include "biller_tables.h"

#include <QRegularExpression>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;

namespace {

// The order is kept, so comparing two id lists checks membership and order together. Comparing ids
// also sidesteps the equality of Biller itself, which builtInTable tests separately.
QList<qint64> idsOf(const QList<Biller> &billers)
{
    QList<qint64> ids;
    for (const Biller &b : billers)
        ids.append(b.id);
    return ids;
}

using Kind = LookupDecision::Kind;

} // namespace

// QTest keeps each table cell as a QVariant, so the nested Kind must be a declared metatype before
// addColumn<Kind> can compile. The macro has to stand at global scope with the full name, which is
// why it follows the anonymous namespace.
Q_DECLARE_METATYPE(zivra::bills::LookupDecision::Kind)

class TestBillsCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void builtInTable()
    {
        QCOMPARE(builtInBillers().size(), 20);
        QCOMPARE(idsOf(builtInBillers()).first(), 42101);
        QCOMPARE(idsOf(builtInBillers()).last(), 50005);
        // The lookups return a biller with id -1 when nothing matches, so a table entry with that
        // id would look like a failed lookup.
        QVERIFY(!idsOf(builtInBillers()).contains(-1));
        // 50002 and 80001 differ by id only.
        QCOMPARE(billerById(50002).key, billerById(80001).key);
        // Equality has to take in the id. Otherwise contains() in startUpList would find 50002,
        // which is off, through its listed twin 80001.
        QVERIFY(!(billerById(50002) == billerById(80001)));
    }

    // The id arrives as a JSON value, so its type counts as well as its content. An expected id of
    // -1 means that the undefined biller came back.
    void lookupById_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<qint64>("found");
        QTest::newRow("number") << QJsonValue(42101) << qint64(42101);
        QTest::newRow("commercial electricity") << QJsonValue(1) << qint64(1);
        QTest::newRow("text never matches") << QJsonValue(QStringLiteral("42101")) << qint64(-1);
        QTest::newRow("unknown") << QJsonValue(99999) << qint64(-1);
        // A fraction is refused, not cut: truncating 42101.5 would wrongly find 42101.
        QTest::newRow("fraction") << QJsonValue(42101.5) << qint64(-1);
        // A default-constructed QJsonValue is JSON null, which must not be read as the number 0 or
        // as a biller.
        QTest::newRow("null") << QJsonValue() << qint64(-1);
    }
    void lookupById()
    {
        QFETCH(QJsonValue, id);
        QFETCH(qint64, found);
        QCOMPARE(billerById(id).id, found);
    }

    // A route segment is text by nature, so here "42103" does match, while the JSON lookup above
    // refuses numeric text. Words and a null string both end in the undefined biller instead of an
    // error.
    void routeSegment()
    {
        QCOMPARE(billerFromRouteText(QStringLiteral("42103")).id, 42103);
        QVERIFY(billerFromRouteText(QStringLiteral("yemen")).isUndefined());
        QVERIFY(billerFromRouteText(QString()).isUndefined());
    }

    void startUpList()
    {
        // The order is part of the contract: electricity (42108) stands before landline (42106)
        // and water (42107), out of numeric order.
        QCOMPARE(idsOf(startUpBillers()),
                 (QList<qint64>{42101, 42102, 42103, 42105, 42108, 42106, 42107, 80001, 50000, 42112}));
        // These ids exist for other rules but must stay off at start-up. 42104 matters to
        // lookupDecisions, where its absence turns a number starting with 70 into an error.
        for (qint64 off : {42104, 42109, 42113, 50001, 50002, 50005, 50006, 80002, 80003, 1})
            QVERIFY(!startUpBillers().contains(billerById(off)));
        // An empty enabled list stands for the whole table of 20, not for no billers.
        // allEnabledTakesY relies on the same reading when it passes an empty list to
        // decideLookup.
        QCOMPARE(enabledOrAll({}).size(), 20);
    }

    // A fixed length lets the page cut typed input, so it may exist only where one length fits
    // every valid number of that biller.
    void numberLengths_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("length"); // 0: none
        for (qint64 id : {42101, 42102, 42103, 42104, 42113, 50000, 50001, 50002})
            QTest::addRow("%lld", id) << id << 9;
        QTest::newRow("landline") << qint64(42106) << 8;
        // ADSL (42105) has no fixed length because it takes eight digits starting with 0 as well
        // as nine starting with 798, as lookupDecisions shows. The undefined biller -1 is included
        // so that callers need no check before asking.
        for (qint64 id : {42105, 42107, 42108, 1, 42112, 80001, 80002, -1})
            QTest::addRow("%lld", id) << id << 0;
    }
    void numberLengths()
    {
        QFETCH(qint64, id);
        QFETCH(int, length);
        // value_or(0) folds the empty optional into the table's 0, so one comparison covers both
        // cases.
        QCOMPARE(subscriberNumberLength(billerById(id)).value_or(0), length);
    }

    // A biller gives one action code or none. 42112 and 50001 share 7200, so the code alone does
    // not lead back to a biller.
    void actionCodes_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("code"); // 0: none
        QTest::newRow("sabafone") << qint64(42101) << 7100;
        QTest::newRow("adennet offers") << qint64(42112) << 7200;
        QTest::newRow("games offers") << qint64(50001) << 7200;
        QTest::newRow("wallet entertainment") << qint64(50000) << 7700;
        QTest::newRow("undefined") << qint64(-1) << 0;
    }
    void actionCodes()
    {
        QFETCH(qint64, id);
        QFETCH(int, code);
        const QList<TopUpActionCode> codes = actionCodesForBiller(billerById(id));
        // The size is compared first because QCOMPARE leaves the function on failure, which keeps
        // first() below from running on an empty list.
        QCOMPARE(codes.size(), code ? 1 : 0);
        if (code)
            QCOMPARE(codes.first().code, code);
    }

    // The category depends on the biller and the business unit together. The same id can change
    // category between units, as 42105 does, or lose it, as 42112 does.
    void categoriesByUnit_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("category"); // "-": none
        QTest::newRow("adennet conventional") << "42112" << kConventionalUnit << "ADENNET";
        QTest::newRow("adennet islamic") << "42112" << kIslamicUnit << "-";
        // The slashes are HTML-escaped inside the key itself. The text is compared as it stands,
        // so unescaping it on one side only would break the match.
        QTest::newRow("adsl conventional") << "42105" << kConventionalUnit << "ADSL&#x2f;LANDLINE&#x2f;WATER";
        QTest::newRow("adsl islamic") << "42105" << kIslamicUnit << "POST";
        QTest::newRow("electricity islamic") << "42108" << kIslamicUnit << "Electricity";
        QTest::newRow("virtual") << "80003" << kConventionalUnit << "VIRTUALCARDS";
        QTest::newRow("unknown id") << "12345" << kConventionalUnit << "-";
        // The id is text here, and both an unknown number and a non-numeric text give an empty
        // optional, shown as "-" in the table.
        QTest::newRow("not a number") << "abc" << kConventionalUnit << "-";
    }
    void categoriesByUnit()
    {
        QFETCH(QString, id);
        QFETCH(QString, unit);
        QFETCH(QString, category);
        QCOMPARE(billerCategory(id, unit).value_or(QStringLiteral("-")), category);
    }

    // The optional third argument selects a variant of the code: 42103 alone gives YEMENMOBILE,
    // and with "south" it gives YEMENMOBILE2.
    void serverCodes()
    {
        QCOMPARE(billerCode(QStringLiteral("42103"), kConventionalUnit).value_or(QString()), QStringLiteral("YEMENMOBILE"));
        QCOMPARE(billerCode(QStringLiteral("42103"), kConventionalUnit, QStringLiteral("south")).value_or(QString()),
                 QStringLiteral("YEMENMOBILE2"));
        QCOMPARE(billerCode(QStringLiteral("80001"), kConventionalUnit, QStringLiteral("1195")).value_or(QString()),
                 QStringLiteral("MUASALATCARD"));
        // A variant that the unit does not have gives nothing. It must not fall back to the
        // conventional YEMENMOBILE2, which would send a code of the wrong unit.
        QVERIFY(!billerCode(QStringLiteral("42103"), kIslamicUnit, QStringLiteral("south")));
    }

    // Kinds are matched exactly, including case. An unknown kind gives an empty list, while an
    // empty kind means no filter at all, so the two must not be confused.
    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("phone") << "phone" << QList<qint64>{42101, 42102, 42103, 42104, 42109};
        QTest::newRow("internet") << "internet" << QList<qint64>{42105, 42112};
        QTest::newRow("virtual") << "virtual" << QList<qint64>{80002, 80003};
        QTest::newRow("wallet") << "wallet" << QList<qint64>{50000};
        QTest::newRow("case matters") << "Phone" << QList<qint64>{};
        QTest::newRow("the home's old tag") << "topup" << QList<qint64>{};
        // The expected ids are taken from the table itself, so this row checks that nothing is
        // dropped or reordered and needs no change when a biller is added.
        QTest::newRow("no kind lists all") << "" << idsOf(builtInBillers());
    }
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(idsOf(billersOfKind(kind)), ids);
    }

    void codeTables()
    {
        QCOMPARE(topUpActionCodes().size(), 7);
        QCOMPARE(actionCodeOf(4006)->label, QStringLiteral("استعلام عن الرصيد وقائمة العروض"));
        // 4002 lies within the range of the used codes but has no entry, so a code must be looked
        // up and not assumed to exist from its neighbours.
        QVERIFY(!actionCodeOf(4002));
        QCOMPARE(subscriberModes().size(), 9);
        QCOMPARE(subscriberModeOf(3)->itemCode.value_or(0), 54);
        QCOMPARE(subscriberModeOf(8)->itemCode.value_or(0), 59);
        // Mode 1 is found but carries no item code. Callers therefore meet two separate absences:
        // no mode for the code, or a mode with an empty itemCode.
        QVERIFY(!subscriberModeOf(1)->itemCode);
        QVERIFY(!subscriberModeOf(-1)); // "unknown" is never found by its code
        QVERIFY(!subscriberModeOf(9));
    }

    // Each row gives the chosen biller and a typed number, then the expected decision: what to do,
    // which biller to switch to, and the message if refused. The enabled list is startUpBillers()
    // throughout, so a row can change its outcome when that list changes.
    void lookupDecisions_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("extra"); // "sac" or "item" present
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("switchTo"); // 0: stays
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        const QString notSupported = QStringLiteral("Service provider not supported yet! please enter another phone number.");
        QTest::newRow("sabafone 73 switches to you") << qint64(42101) << "731234567" << "" << Kind::ShowDetails << qint64(42102) << 4001 << "";
        // The prefix 70 belongs to 42104, which is not in the start-up list. The number is well
        // formed, so its message differs from the one for an unknown prefix such as 79 in the next
        // row.
        QTest::newRow("sabafone 70: y not enabled") << qint64(42101) << "701234567" << "" << Kind::Error << qint64(0) << 4001 << notSupported;
        QTest::newRow("unknown prefix") << qint64(42101) << "791234567" << "" << Kind::Error << qint64(0) << 4001 << "Phone number not correct!";
        // An unfinished number is no error. Although 77 already points to Yemen Mobile, nothing
        // switches before the ninth digit, so the page stays quiet while the user types.
        QTest::newRow("eight digits wait") << qint64(42101) << "77123456" << "" << Kind::Stop << qint64(0) << 4001 << "";
        // Yemen Mobile is asked with action 4006, the balance with the offers list, while the
        // other inquiries in this table use 4001. The next row shows that the action follows the
        // biller switched to, not the one left.
        QTest::newRow("77 on yemen mobile inquires 4006") << qint64(42103) << "771234567" << "" << Kind::Inquire << qint64(0) << 4006 << "";
        QTest::newRow("78 from sabafone") << qint64(42101) << "781234567" << "" << Kind::Inquire << qint64(42103) << 4006 << "";
        QTest::newRow("own operator stays") << qint64(42101) << "711234567" << "" << Kind::ShowDetails << qint64(0) << 4001 << "";
        // ADSL and AdenNet share one entry path: 798 leads from ADSL to AdenNet, and a leading 0
        // leads back, as two rows below. AdenNet then shows its details without an inquiry.
        QTest::newRow("adsl 798 is adennet") << qint64(42105) << "798123456" << "" << Kind::ShowDetails << qint64(42112) << 4001 << "";
        QTest::newRow("adsl 0 stays adsl") << qint64(42105) << "01234567" << "" << Kind::Inquire << qint64(0) << 4001 << "";
        QTest::newRow("adennet 0 back to adsl") << qint64(42112) << "01234567" << "" << Kind::Inquire << qint64(42105) << 4001 << "";
        QTest::newRow("adsl seven digits") << qint64(42105) << "0123456" << "" << Kind::Stop << qint64(0) << 4001 << "";
        QTest::newRow("landline 7") << qint64(42106) << "0123456" << "" << Kind::Stop << qint64(0) << 4001 << "";
        QTest::newRow("landline 8 inquires 4001") << qint64(42106) << "01234567" << "" << Kind::Inquire << qint64(0) << 4001 << "";
        // For this biller nine digits are not enough: the first digit has to be 1, and another
        // start stops silently without a message.
        QTest::newRow("yemen 4g starts with 1") << qint64(42113) << "112345678" << "" << Kind::Inquire << qint64(0) << 4001 << "";
        QTest::newRow("yemen 4g other start") << qint64(42113) << "212345678" << "" << Kind::Stop << qint64(0) << 4001 << "";
        // Six digits are asked at once, while the longer number in the next row stops, so water
        // goes by its own length and not by a minimum.
        QTest::newRow("water 6") << qint64(42107) << "123456" << "" << Kind::Inquire << qint64(0) << 4001 << "";
        QTest::newRow("water 8") << qint64(42107) << "12345678" << "" << Kind::Stop << qint64(0) << 4001 << "";
        // The number alone is complete, but the inquiry also needs the station in "sac". Without
        // it the decision is a silent Stop.
        QTest::newRow("electricity without station") << qint64(42108) << "123456" << "" << Kind::Stop << qint64(0) << 4001 << "";
        QTest::newRow("electricity with station") << qint64(42108) << "123456" << "sac" << Kind::Inquire << qint64(0) << 4001 << "";
        // Commercial electricity answers a missing "item" with ValidateForm, not with Stop like
        // biller 42108, so the page can tell an incomplete form from an unfinished number.
        QTest::newRow("commercial without item") << qint64(1) << "123" << "" << Kind::ValidateForm << qint64(0) << 4001 << "";
        QTest::newRow("commercial with item") << qint64(1) << "123" << "item" << Kind::Inquire << qint64(0) << 4001 << "";
        QTest::newRow("wallet has no inquiry") << qint64(50000) << "771234567" << "" << Kind::ShowDetails << qint64(0) << 4001 << "";
    }
    void lookupDecisions()
    {
        QFETCH(qint64, current);
        QFETCH(QString, number);
        QFETCH(QString, extra);
        QFETCH(Kind, kind);
        QFETCH(qint64, switchTo);
        QFETCH(int, action);
        QFETCH(QString, message);
        QVariantMap extras;
        // Only the presence of the key matters to these rows, so one value serves both "sac" and
        // "item".
        if (!extra.isEmpty())
            extras.insert(extra, QStringLiteral("7"));
        const LookupDecision d = decideLookup(billerById(current), number, startUpBillers(), extras);
        QCOMPARE(d.kind, kind);
        QCOMPARE(d.switchTo ? d.switchTo->id : 0, switchTo);
        // The action has a meaning only for an inquiry. The 4001 in the other rows fills the
        // column and is not checked.
        if (kind == Kind::Inquire)
            QCOMPARE(d.action, action);
        // The message is compared in every row, so an empty cell also asserts that a decision
        // carries no stray text.
        QCOMPARE(d.message, message);
    }

    // With every biller enabled, "70" is Y, and Y has no inquiry.
    void allEnabledTakesY()
    {
        // The same number gives an error in the row "sabafone 70: y not enabled". The one
        // difference is the empty enabled list, which brings 42104 back in.
        const LookupDecision d = decideLookup(billerById(42101), QStringLiteral("701234567"), {}, {});
        QCOMPARE(d.kind, Kind::ShowDetails);
        QCOMPARE(d.switchTo->id, 42104);
    }

    // The range is checked by a regular expression on the typed text, so the rows look for places
    // where text and numeric value part ways: fractions, leading zeros, exponents and changes in
    // the digit count.
    void amountRange_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("passes");
        QTest::newRow("lower bound") << 100.0 << 5000.0 << "100" << true;
        QTest::newRow("inside") << 100.0 << 5000.0 << "4999" << true;
        QTest::newRow("upper bound") << 100.0 << 5000.0 << "5000" << true;
        QTest::newRow("fraction inside") << 100.0 << 5000.0 << "250.75" << true;
        QTest::newRow("upper bound, zero fraction") << 100.0 << 5000.0 << "5000.00" << true;
        // At the upper bound a fraction may hold zeros only: 5000.00 passes above, 5000.5 does
        // not, although the whole part is the same.
        QTest::newRow("above by a fraction") << 100.0 << 5000.0 << "5000.5" << false;
        QTest::newRow("below") << 100.0 << 5000.0 << "99" << false;
        QTest::newRow("above") << 100.0 << 5000.0 << "5001" << false;
        // As a number 0100 would be in range, and so would 1e3 in the next row. Both are refused
        // for their spelling.
        QTest::newRow("leading zero") << 100.0 << 5000.0 << "0100" << false;
        QTest::newRow("text") << 100.0 << 5000.0 << "1e3" << false;
        // Bounds lose their fraction before use, so 100.9 to 250.2 becomes 100 to 250. That lets
        // "100" pass although it is below 100.9, and refuses "251".
        QTest::newRow("fractional bounds truncate") << 100.9 << 250.2 << "100" << true;
        QTest::newRow("fractional bounds truncate, top") << 100.9 << 250.2 << "251" << false;
        // Bounds in the wrong order are swapped, so 300 and 200 describe the range 200 to 300
        // instead of an empty one.
        QTest::newRow("swapped bounds") << 300.0 << 200.0 << "250" << true;
        QTest::newRow("small range") << 5.0 << 8.0 << "9" << false;
        QTest::newRow("wide range") << 1.0 << 99999.0 << "12345" << true;
    }
    void amountRange()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, amount);
        QFETCH(bool, passes);
        // The maximum comes first here, unlike in rangeMessage, which takes the minimum first. As
        // swapped bounds are put in order, mixing up the arguments would not fail visibly.
        const QString pattern = numberRangePattern(max, min);
        // An empty pattern matches every text, so without this check a lost pattern would still
        // pass all the rows that expect true.
        QVERIFY(!pattern.isEmpty());
        // match() searches anywhere in the text, so the pattern has to anchor itself. Unanchored,
        // "5001" would pass because its part "500" is in range.
        QCOMPARE(QRegularExpression(pattern).match(amount).hasMatch(), passes);
    }

    // A missing, infinite or NaN bound gives an empty pattern, which callers must read as having
    // no range to check.
    void amountRangeWithoutBounds()
    {
        QVERIFY(numberRangePattern(std::nullopt, 1.0).isEmpty());
        QVERIFY(numberRangePattern(10.0, std::nullopt).isEmpty());
        QVERIFY(numberRangePattern(qInf(), 1.0).isEmpty());
        QVERIFY(numberRangePattern(qQNaN(), 1.0).isEmpty());
        // A missing bound is written as the word "null" in the message; the text is neither
        // shortened nor left empty.
        QCOMPARE(rangeMessage(100, std::nullopt, QStringLiteral("Minimum amount"), QStringLiteral("Maximum amount")),
                 QStringLiteral("Minimum amount 100 Maximum amount null"));
        QCOMPARE(rangeMessage(100, 500000, QStringLiteral("Minimum amount"), QStringLiteral("Maximum amount")),
                 QStringLiteral("Minimum amount 100 Maximum amount 500,000"));
        QCOMPARE(amountText(250.5), QStringLiteral("250.5"));
    }

    // The first two digits choose the operator and the unit chooses its spelling. 77 and 78 are
    // one operator, and 70 has no code, which agrees with the allowed starts in
    // subscriberNumberChecks.
    void mobileOperators_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("code");
        QTest::newRow("77 conventional") << "771234567" << kConventionalUnit << "YEMENMOBILE";
        QTest::newRow("78 islamic") << "781234567" << kIslamicUnit << "Yemen-Mobile";
        QTest::newRow("71 conventional") << "711234567" << kConventionalUnit << "SABAFON";
        QTest::newRow("71 islamic") << "711234567" << kIslamicUnit << "Sabafon";
        QTest::newRow("73") << "731234567" << kIslamicUnit << "MTN";
        QTest::newRow("70 none") << "701234567" << kConventionalUnit << "-";
    }
    void mobileOperators()
    {
        QFETCH(QString, number);
        QFETCH(QString, unit);
        QFETCH(QString, code);
        QCOMPARE(mobileOperatorCode(number, unit).value_or(QStringLiteral("-")), code);
    }

    // A failed check returns a message key that still holds its placeholder %s0, with the value
    // for it kept apart. An empty key means that the number is accepted.
    void subscriberNumberChecks_data()
    {
        QTest::addColumn<QString>("categoryType");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::newRow("empty") << "MOBILE" << "x" << "" << "This field is required" << "";
        QTest::newRow("mobile 70") << "MOBILE" << "x" << "701234567" << "Number must start with [%s0]" << "71,73,77,78";
        QTest::newRow("mobile 77") << "MOBILE" << "x" << "771234567" << "" << "";
        // The landline rule is tested with the type POST and the id "POST LANDLINE". Seven digits
        // fall one short of the required eight.
        QTest::newRow("landline 7 digits") << "POST" << "POST LANDLINE" << "0123456" << "Number must be at least %s0 digits" << "8";
        QTest::newRow("adennet 798") << "ADENNET" << "ADENNET" << "798123456" << "" << "";
        QTest::newRow("no rule") << "OTHER" << "OTHER" << "1" << "" << "";
    }
    void subscriberNumberChecks()
    {
        QFETCH(QString, categoryType);
        QFETCH(QString, id);
        QFETCH(QString, number);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        BillerCategory category;
        category.id = id;
        category.categoryType = categoryType;
        // The rules are derived from the category as it stands at this call, so id and
        // categoryType have to be set before it, and the check has to come after it.
        applySubscriberRules(category);
        const RuleMessage m = checkSubscriberNumber(number, category);
        QCOMPARE(m.key, key);
        QCOMPARE(m.argument, argument);
    }

    void favouritesSheet()
    {
        BillerRegistration sab;
        sab.nickName = QStringLiteral("My Sabafon");
        sab.relationshipNumber = QStringLiteral("711111111");
        BillerRegistration bare;
        bare.relationshipNumber = QStringLiteral("772222222");
        // The own number goes in front of the saved ones, which gives three entries from two
        // registrations. It is not a stored registration, so it cannot be deleted.
        const QList<FavouriteEntry> entries =
            favouriteEntries({sab, bare}, QStringLiteral("MOBILE"), QStringLiteral("773333333"), QStringLiteral("My number"));
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.first().title(), QStringLiteral("My number"));
        QCOMPARE(entries.first().subtitle(), QStringLiteral("773333333"));
        QVERIFY(!entries.first().deletable);
        // Without a nick name the number moves up to the title, and the subtitle stays empty so
        // that the number is not shown twice.
        QCOMPARE(entries.at(2).title(), QStringLiteral("772222222"));
        QCOMPARE(entries.at(2).subtitle(), QString());
        // No own number, or another category: no "My number".
        QCOMPARE(favouriteEntries({sab}, QStringLiteral("MOBILE"), QString(), QStringLiteral("My number")).size(), 1);
        QCOMPARE(favouriteEntries({sab}, QStringLiteral("WATER"), QStringLiteral("7"), QStringLiteral("My number")).size(), 1);
        // A mobile sheet with nothing saved still offers the own number.
        QCOMPARE(favouriteEntries({}, QStringLiteral("mobile"), QStringLiteral("773333333"), QStringLiteral("My number")).size(), 1);

        // The search ignores case and looks at the title, so "sab" finds "My Sabafon".
        const QList<FavouriteEntry> found = searchFavourites(entries, QStringLiteral("sab"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().title(), QStringLiteral("My Sabafon"));
        QCOMPARE(searchFavourites(entries, QStringLiteral("2222")).size(), 1); // a number without nick name
        QCOMPARE(searchFavourites(entries, QStringLiteral("1111")).size(), 0); // a nick name hides its number
        // An empty search text means no filter and keeps all three entries.
        QCOMPARE(searchFavourites(entries, QString()).size(), 3);
    }

    void pageRules()
    {
        // The step to six columns lies exactly at 1200, which already belongs to the wider layout.
        QCOMPARE(serviceGridColumns(1199), 4);
        QCOMPARE(serviceGridColumns(1200), 6);
        QCOMPARE(billDetailsMaxHeight(720), 420.0);
        // A window too low for the surrounding parts gives 0, never a negative height.
        QCOMPARE(billDetailsMaxHeight(200), 0.0);
        QCOMPARE(serviceDetailsTitle(billerById(42102), QString()), QStringLiteral("Mobile phone recharge"));
        QCOMPARE(serviceDetailsTitle(billerById(42112), QString()), QStringLiteral("Internet recharge"));
        QCOMPARE(serviceDetailsTitle(billerById(42107), QString()), QStringLiteral("Water"));
        // A title given by the caller wins over the one derived from the biller.
        QCOMPARE(serviceDetailsTitle(billerById(42107), QStringLiteral("PUBG")), QStringLiteral("PUBG"));
        QVERIFY(!subscriberNumberHint(billerById(42107)));
        QCOMPARE(*subscriberNumberHint(billerById(42106)), QStringLiteral("Subscriber number is a phone number"));
        // Arabic-Indic digits become ASCII digits instead of being dropped, while the dash and the
        // blank go: two Arabic-Indic sevens followed by "1-2 3" give "77123".
        QCOMPARE(digitsOnlyText(QStringLiteral("٧٧1-2 3")), QStringLiteral("77123"));
        // A second point is refused whole, never dropped into another number.
        QCOMPARE(keptAmountText(QStringLiteral("12.5"), QStringLiteral("12.5.0a"), QStringLiteral("YER")), QStringLiteral("12.5"));
    }

    // The offer depends on the biller, on the user being a customer and on the route, as the same
    // biller can appear both as a list and as one concrete form.
    void savedSubscribersOffered_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("nonCustomer");
        QTest::addColumn<QVariantMap>("route");
        QTest::addColumn<bool>("offered");
        QTest::newRow("phone") << qint64(42103) << false << QVariantMap() << true;
        QTest::newRow("non-customer") << qint64(42103) << true << QVariantMap() << false;
        QTest::newRow("games list") << qint64(50001) << false << QVariantMap() << false;
        // With a filter in the route the page is about one game, so saved subscribers make sense;
        // without it, in the row above, it is still the list of games.
        QTest::newRow("one game") << qint64(50001) << false << QVariantMap{{QStringLiteral("filter"), QStringLiteral("54")}} << true;
        QTest::newRow("visa") << qint64(80003) << false << QVariantMap() << false;
        // A card being issued has no saved subscriber yet, while the reload in the next row does.
        // The processingType in the route separates the two.
        QTest::newRow("mastercard issuance") << qint64(80002) << false
                                             << QVariantMap{{QStringLiteral("processingType"), QStringLiteral("ISSUEANCE")}} << false;
        QTest::newRow("mastercard reload") << qint64(80002) << false << QVariantMap() << true;
        // A card number in the route already says who is served, so offering saved subscribers
        // would compete with it.
        QTest::newRow("card with number") << qint64(80001) << false << QVariantMap{{QStringLiteral("cardNumber"), QStringLiteral("1")}} << false;
    }
    void savedSubscribersOffered()
    {
        QFETCH(qint64, id);
        QFETCH(bool, nonCustomer);
        QFETCH(QVariantMap, route);
        QFETCH(bool, offered);
        QCOMPARE(offersSavedSubscribers(billerById(id), nonCustomer, route), offered);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillsCatalogue)
#include "tst_bills_catalogue.moc"
