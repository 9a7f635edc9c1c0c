/*
 * Checks how the server's biller list is prepared for use: which number length and prefixes a
 * biller gets, which billers remain for each business unit, and how a customer's registrations are
 * attached or filtered. Most inputs are small JSON objects read through the models' own fromJson
 * methods. The rule and attach functions change their arguments in place, so these tests look at
 * the passed objects afterwards, while preparing and filtering return new lists.
 */
#include "biller_category.h"
#include "biller_tables.h"
#include "model_test_helpers.h"

#include <QTest>

using namespace zivra;
using zivra::test::compact;
using zivra::test::obj;

class TestBillerCategory : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void prepare_data();
    void prepare();
    void attach();
    void filters();
    void writer();
};

void TestBillerCategory::rules_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("length"); // -1: none
    QTest::addColumn<QStringList>("prefixes");

    QTest::newRow("wallet") << "WALLET" << "QC_Wallet" << 9 << QStringList{"71", "73", "77", "78"};
    QTest::newRow("adsl in post") << "POST" << "ADSL" << 8 << QStringList{"0"};
    // Categories are matched in the escaped form that the server sends. The next row has the same
    // category with plain slashes and gets no rule, so unescaping before the rules run would lose
    // them.
    QTest::newRow("escaped category") << "ADSL&#x2f;LANDLINE&#x2f;WATER" << "POST LANDLINE" << 8 << QStringList{"0"};
    QTest::newRow("unescaped category has no rule") << "ADSL/LANDLINE/WATER" << "POST LANDLINE" << -1 << QStringList{};
    QTest::newRow("4g") << "POST" << "POST_YEMEN_4G" << 9 << QStringList{"1"};
    QTest::newRow("adennet") << "ADENNET" << "ADENNET" << 9 << QStringList{"798"};
    // The category matches that of POST LANDLINE above, but the id has no rule, so length and
    // prefixes stay unset. Both fields take part in the choice.
    QTest::newRow("water unchanged") << "ADSL&#x2f;LANDLINE&#x2f;WATER" << "WATER" << -1 << QStringList{};
    // This spelling of the category and the upper-case one below both lead to a rule; the id then
    // decides the prefix.
    QTest::newRow("internet card") << "Internet Cards" << "INTERNET_CARD" << 16 << QStringList{"5444830"};
    QTest::newRow("muasalat card") << "INTERNET CARDS" << "MUASALATCARD" << 16 << QStringList{"9967000"};
    QTest::newRow("virtual card") << "VIRTUALCARDS" << "MASTERCARD" << 16 << QStringList{"519685"};
    QTest::newRow("other category") << "VARIOUS" << "ENTERTAINMENT" << -1 << QStringList{};
}

void TestBillerCategory::rules()
{
    QFETCH(QString, category);
    QFETCH(QString, id);
    QFETCH(int, length);
    QFETCH(QStringList, prefixes);
    BillerCategory b;
    b.categoryType = category;
    b.id = id;
    applySubscriberRules(b);
    QCOMPARE(b.subscriberLength.value_or(-1), length);
    QCOMPARE(b.prefixes, prefixes);
}

void TestBillerCategory::prepare_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QStringList>("ids");

    // VISA, MTN and UNLISTED are dropped for both units. This unit keeps POST ADSL and WATER,
    // while the Islamic one keeps ADSL instead. Survivors stay in server order, and the mobile
    // entry is added last.
    QTest::newRow("conventional") << kConventionalUnit
                                  << QStringList{"POST ADSL", "MASTERCARD", "WATER", "Mobile phone"};
    QTest::newRow("islamic") << kIslamicUnit << QStringList{"MASTERCARD", "ADSL", "Mobile phone"};
}

void TestBillerCategory::prepare()
{
    QFETCH(QString, entity);
    QFETCH(QStringList, ids);
    const QList<BillerCategory> server = BillerCategory::listFromJson(obj(R"({"b":[
        {"id":"POST ADSL","categoryType":"POST"},
        {"id":"VISA","categoryType":"VIRTUALCARDS"},
        {"id":"MASTERCARD","categoryType":"VIRTUALCARDS"},
        {"id":"MTN","categoryType":"MOBILE"},
        {"id":"ADSL","categoryType":"POST"},
        {"id":"WATER","categoryType":"ADSL&#x2f;LANDLINE&#x2f;WATER"},
        {"id":"UNLISTED","categoryType":"VARIOUS"}]})").value(QLatin1String("b")).toArray());
    QStringList got;
    // A biller without an id would show up as an empty string and fail the comparison instead of
    // being passed over.
    for (const BillerCategory &b : prepareBillers(server, entity))
        got.append(b.id.value_or(QString()));
    QCOMPARE(got, ids);
    // A failed request leaves only the mobile entry.
    const QList<BillerCategory> none = prepareBillers({}, entity);
    QCOMPARE(none.size(), 1);
    QVERIFY(none.first().isMobileEntry);
    // The mobile entry carries its own length of 9 and needs no server data for it.
    QCOMPARE(none.first().subscriberLength, std::optional<int>(9));
}

void TestBillerCategory::attach()
{
    QList<BillerCategory> billers{BillerCategory::fromJson(obj(R"({"id":"WATER"})")), BillerCategory::mobileEntry()};
    // WATER is matched by id even though its category differs from the biller's. MTN reaches the
    // mobile entry through its MOBILE category, not its id. The last registration has the mobile
    // entry's id but no category, and must not be attached.
    const QList<BillerRegistration> regs{
        BillerRegistration::fromJson(obj(R"({"billerId":"WATER","categoryType":"POST"})")),
        BillerRegistration::fromJson(obj(R"({"billerId":"MTN","categoryType":"MOBILE"})")),
        BillerRegistration::fromJson(obj(R"({"billerId":"Mobile phone"})")),
    };
    attachRegisteredBillers(billers, regs);
    QCOMPARE(billers[0].registeredBillers.size(), 1);
    QCOMPARE(billers[1].registeredBillers.size(), 1);
    QCOMPARE(billers[1].registeredBillers.first().billerId, std::optional<QString>(QStringLiteral("MTN")));
}

void TestBillerCategory::filters()
{
    const QList<BillerRegistration> regs{
        BillerRegistration::fromJson(obj(R"({"billerId":"A","categoryType":"MOBILE"})")),
        BillerRegistration::fromJson(obj(R"({"billerId":"B","categoryType":"POST"})")),
    };
    // With neither an id list nor a category given, nothing is filtered out.
    QCOMPARE(filterRegisteredBillers(regs, std::nullopt, std::nullopt).size(), 2);
    QCOMPARE(filterRegisteredBillers(regs, QStringList{"B"}, std::nullopt).size(), 1);
    // A category type wins over the id list.
    QCOMPARE(filterRegisteredBillers(regs, QStringList{"B"}, QStringLiteral("MOBILE")).first().billerId,
             std::optional<QString>(QStringLiteral("A")));
}

void TestBillerCategory::writer()
{
    // QJsonObject keeps its keys sorted, which makes the text comparison stable. An unset
    // description is written as null, while the length and the mobile flag are not written.
    QCOMPARE(compact(BillerCategory::mobileEntry().toJson()),
             QStringLiteral(R"({"categoryType":"MOBILE","description":null,"id":"Mobile phone"})"));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillerCategory)
#include "tst_biller_category.moc"
