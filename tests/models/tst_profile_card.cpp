/*
 * Checks how customer profiles, parties, cards, customer settings, login flows and version notes
 * are read from JSON and written back. The inputs mix wrong types, alternative keys and missing
 * values to show which are converted, which are dropped and which get a default. The writers are
 * checked mainly by key counts and by telling a key that is null from one that is left out. Tests
 * with a _data() partner run once per row, with "-" or -1 standing for an absent value in several
 * tables.
 */
#include "card.h"
#include "customer_config.h"
#include "model_test_helpers.h"
#include "user_profile.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestProfileCard : public QObject {
    Q_OBJECT

private slots:
    void profileReading();
    void profileWriter();
    void customerType_data();
    void customerType();
    void cardInfoNames_data();
    void cardInfoNames();
    void party();
    void cardReading_data();
    void cardReading();
    void cardWriter_data();
    void cardWriter();
    void cardFunctions();
    void config_data();
    void config();
    void loginFlows();
    void versionNotes();
};

void TestProfileCard::profileReading()
{
    // Mixes usable and wrong types. The entity in firstName is decoded and the number 123 becomes
    // text, while the 5 in roles, the text in emailId and the "yes" for a flag are dropped without
    // failing the whole record.
    const UserProfile p = UserProfile::fromJson(obj(R"({"firstName": "Ali &amp; Co", "userName": 123,
        "roles": ["Customer", 5, "Retail"], "partyId": {"value": "P1"}, "emailId": "not-an-object",
        "pwdExpiryWarningDays": 7, "forceChangePassword": "yes"})"));
    QCOMPARE(*p.firstName, QStringLiteral("Ali & Co"));
    QCOMPARE(*p.userName, QStringLiteral("123"));
    QCOMPARE(*p.roles, (QStringList{QStringLiteral("Customer"), QStringLiteral("Retail")}));
    QCOMPARE(*p.partyId->value, QStringLiteral("P1"));
    QVERIFY(!p.emailId);
    QCOMPARE(*p.pwdExpiryWarningDays, 7);
    QVERIFY(!p.forceChangePassword);
    // transactions is a plain list, not an optional one: a missing key gives an empty list, so it
    // can be used without a check.
    QVERIFY(p.transactions.isEmpty());
}

void TestProfileCard::profileWriter()
{
    const QJsonObject w = UserProfile::init(QStringLiteral("u1")).toJson();
    // Unset fields are left out, but transactions is written even when empty.
    QCOMPARE(test::compact(w), QStringLiteral(R"({"id":"u1","transactions":[]})"));

    // The entity is decoded on reading and not encoded again on writing, so "Block &amp; 4" comes
    // back as "Block & 4".
    const UserProfile p = UserProfile::fromJson(obj(R"({"address": {"line1": "Block &amp; 4"}, "customerType": 2})"));
    const QJsonObject out = p.toJson();
    QCOMPARE(out.value(QLatin1String("address")).toObject().value(QLatin1String("line1")).toString(),
             QStringLiteral("Block & 4"));
    // Written back as the same code.
    QCOMPARE(out.value(QLatin1String("customerType")).toInt(), 2);
    QVERIFY(p.customerType == CustomerType::corporate);
}

void TestProfileCard::customerType_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("expected"); // -1 absent
    // A missing key must stay absent, whereas a code outside the known ones turns into
    // unauthenticated; the rows for 7, 0 and 99 cover the latter.
    QTest::newRow("absent") << "{}" << -1;
    QTest::newRow("retail") << R"({"customerType": 1})" << int(CustomerType::retail);
    QTest::newRow("corporate") << R"({"customerType": 2})" << int(CustomerType::corporate);
    QTest::newRow("agent") << R"({"customerType": 3})" << int(CustomerType::agent);
    // A code given as text counts like the number.
    QTest::newRow("guest as text") << R"({"customerType": "4"})" << int(CustomerType::guest);
    QTest::newRow("visitor") << R"({"customerType": 5})" << int(CustomerType::unauthenticated);
    QTest::newRow("business as text") << R"({"customerType": "6"})" << int(CustomerType::business);
    QTest::newRow("no such code") << R"({"customerType": 7})" << int(CustomerType::unauthenticated);
    QTest::newRow("zero is no code") << R"({"customerType": 0})" << int(CustomerType::unauthenticated);
    QTest::newRow("unknown code") << R"({"customerType": 99})" << int(CustomerType::unauthenticated);
}

void TestProfileCard::customerType()
{
    QFETCH(QString, json);
    QFETCH(int, expected);
    const auto t = UserProfile::fromJson(obj(json)).customerType;
    QCOMPARE(t ? int(*t) : -1, expected);
}

void TestProfileCard::cardInfoNames_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The names depend on email: without it, or with a null one, both stay unset even though they
    // are in the JSON.
    QTest::newRow("names without email are not read") << R"({"firstName": "Ali", "lastName": "Saleh"})" << "-" << "-";
    QTest::newRow("with email, trimmed") << R"({"firstName": "  Ali ", "lastName": "Saleh\t", "email": "a@b.c"})"
                                         << "Ali" << "Saleh";
    QTest::newRow("null email counts as none") << R"({"firstName": "Ali", "email": null})" << "-" << "-";
}

void TestProfileCard::cardInfoNames()
{
    QFETCH(QString, json);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const CardInfo c = CardInfo::fromJson(obj(json));
    QCOMPARE(c.firstName.value_or(QStringLiteral("-")), first);
    QCOMPARE(c.lastName.value_or(QStringLiteral("-")), last);
    // Holds for the rows with and without names, so unset fields do not shorten the written
    // object.
    QCOMPARE(c.toJson().size(), 14);
}

void TestProfileCard::party()
{
    // The first contact has an array where a phone object belongs, the second a proper one. One
    // bad phone must cost neither its contact nor the next one.
    const Party p = Party::fromJson(obj(R"({"id": {"value": "P"}, "personalDetails": {"birthDate": "1990-05-06T07:08:09"},
        "contacts": [{"contactType": "M", "phone": [1]}, {"contactType": "H", "phone": {"number": "777"}}]})"));
    // The T between date and time becomes a space on writing, while the digits stay the same.
    QCOMPARE(p.personalDetails->toJson().value(QLatin1String("birthDate")).toString(), QStringLiteral("1990-05-06 07:08:09"));
    QCOMPARE(p.personalDetails->toJson().size(), 8);
    QVERIFY(!p.contacts->at(0).phone);
    QVERIFY(!p.contacts->at(0).toJson().contains(QLatin1String("phone")));
    QCOMPARE(*p.contacts->at(1).phone->number, QStringLiteral("777"));
    // A missing list stays unset instead of becoming empty, and is then left out by the writer.
    QVERIFY(!p.addresses);
    const QJsonObject w = p.toJson();
    QVERIFY(!w.contains(QLatin1String("addresses")));
    QCOMPARE(w.value(QLatin1String("id")).toObject().value(QLatin1String("value")).toString(), QStringLiteral("P"));
}

void TestProfileCard::cardReading_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("classification");

    // deviceNumber is used when cardNumber is missing; the next row shows that cardNumber wins
    // when both are there.
    QTest::newRow("device number") << R"({"deviceNumber": 1234})" << "1234" << "-" << "-" << int(CardClassification::UNKNOWN);
    QTest::newRow("card number wins") << R"({"cardNumber": "55", "deviceNumber": 1234})" << "55" << "-" << "-" << int(CardClassification::UNKNOWN);
    // The text must be a number as a whole: "12a4" gives no card number, not 12.
    QTest::newRow("letter in number") << R"({"cardNumber": "12a4"})" << "-" << "-" << "-" << int(CardClassification::UNKNOWN);
    // Sixteen digits do not fit in 32 bits, so a narrower type for cardNumber would fail here.
    QTest::newRow("16 digits") << R"({"cardNumber": "5123456789012346"})" << "5123456789012346" << "-" << "-" << int(CardClassification::UNKNOWN);
    QTest::newRow("embossed name") << R"({"embossedName": "E"})" << "-" << "E" << "-" << int(CardClassification::UNKNOWN);
    QTest::newRow("name wins") << R"({"name": "N", "embossedName": "E", "classification": "CSC"})" << "-" << "N" << "-" << int(CardClassification::CSC);
    // balance fills amount when there is no amount key. Classification is matched with case: "CSC"
    // is known, "csc" gives UNKNOWN.
    QTest::newRow("balance as amount") << R"({"balance": {"amount": 9}, "classification": "csc"})" << "-" << "-" << "9" << int(CardClassification::UNKNOWN);
}

void TestProfileCard::cardReading()
{
    QFETCH(QString, json);
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(int, classification);
    const Card c = Card::fromJson(obj(json));
    QCOMPARE(c.cardNumber ? QString::number(*c.cardNumber) : QStringLiteral("-"), number);
    QCOMPARE(c.name.value_or(QStringLiteral("-")), name);
    // The inner amount is dereferenced without a check, so a row with a balance or amount block
    // must also give it a number.
    QCOMPARE(c.amount ? QString::number(*c.amount->amount) : QStringLiteral("-"), amount);
    QCOMPARE(int(c.classification), classification);
    // No row supplies product or provider, so these two are defaults the reader sets.
    QCOMPARE(c.product, QStringLiteral("Prepaid"));
    QCOMPARE(c.provider, QStringLiteral("mastercard"));
}

void TestProfileCard::cardWriter_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("walletCurrency");
    // The writer swaps the letters USD for "840". A value already in that form, or a currency with
    // no known code such as EUR, passes through unchanged.
    QTest::newRow("USD becomes its code") << R"({"walletCurrency": "USD"})" << "840";
    QTest::newRow("code itself is kept") << R"({"walletCurrency": "840"})" << "840";
    QTest::newRow("currency without a code is kept") << R"({"walletCurrency": "EUR"})" << "EUR";
    QTest::newRow("absent") << "{}" << "null";
}

void TestProfileCard::cardWriter()
{
    QFETCH(QString, json);
    QFETCH(QString, walletCurrency);
    const QJsonObject w = Card::fromJson(obj(json)).toJson();
    QCOMPARE(w.size(), 18);
    const QJsonValue v = w.value(QLatin1String("walletCurrency"));
    // A missing key would be Undefined, not null, and would show up as an empty text. The "absent"
    // row thus passes only if the key is written as null.
    QCOMPARE(v.isNull() ? QStringLiteral("null") : v.toString(), walletCurrency);
    QCOMPARE(w.value(QLatin1String("product")).toString(), QStringLiteral("Prepaid"));
    // classification is read from the JSON but never written back, so it does not survive a round
    // trip.
    QVERIFY(!w.contains(QLatin1String("classification")));
}

void TestProfileCard::cardFunctions()
{
    // "fly" is not a known function. It keeps its place as an empty entry, so the list still has
    // three items and "delete" stays at index 2; callers must check an entry before using it.
    const Card c = Card::fromJson(obj(R"({"functions": ["reload", "fly", "delete"], "deviceNumber": 1234, "balance": {"amount": 2}})"));
    QCOMPARE(c.functions->size(), 3);
    QCOMPARE(*c.functions->at(0), CardFunctions::reload);
    QVERIFY(!c.functions->at(1));
    QCOMPARE(*c.functions->at(2), CardFunctions::delete_);
    const QJsonObject w = c.toJson();
    // The number came in as deviceNumber and goes out as cardNumber; likewise balance goes out as
    // amount.
    QCOMPARE(w.value(QLatin1String("cardNumber")).toInteger(), 1234);
    QVERIFY(w.value(QLatin1String("amount")).isObject());
}

void TestProfileCard::config_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tesa and remote")
        << R"({"dormantActivateType": "tesa", "reportType": "remote"})" << R"({"dormantActivateType":"tesa","reportType":"remote"})";
    // Matching is case-sensitive, and anything unknown becomes "none". dormantActivateType is
    // written even if it was not given, reportType only when it was.
    QTest::newRow("capitals give none") << R"({"dormantActivateType": "TESA"})" << R"({"dormantActivateType":"none"})";
    QTest::newRow("unknown report type is local") << R"({"reportType": "cloud"})"
                                                  << R"({"dormantActivateType":"none","reportType":"local"})";
    // Zero is a real value and must not be treated as unset. The text "1" for allowTesaWeb is not
    // accepted as a number, so that key disappears.
    QTest::newRow("zero flag is written back") << R"({"allowGuest": 0, "allowTesaWeb": "1"})"
                                               << R"({"allowGuest":0,"dormantActivateType":"none"})";
}

void TestProfileCard::config()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(test::compact(CustomerConfig::fromJson(obj(json)).toJson()), expected);
}

void TestProfileCard::loginFlows()
{
    // The first entry has little more than a version, the second a nested step, which shows both
    // forms of the writer in one list.
    const auto flows = LoginFlowConfig::listFromJson(QJsonDocument::fromJson(R"([
        {"version": 1}, {"configPackageId": "c", "loginConfigDTO": {"uiComponentName": "FORCE_CHANGE_PASSWORD", "dependentTasks": ["A"]}}])").array());
    const QJsonObject bare = flows->at(0).toJson();
    // Unset plain fields are written as null and counted here, but an unset loginConfigDTO is left
    // out altogether.
    QCOMPARE(bare.size(), 4);
    QVERIFY(bare.value(QLatin1String("configPackageId")).isNull());
    QVERIFY(!bare.contains(QLatin1String("loginConfigDTO")));
    const QJsonObject step = flows->at(1).toJson().value(QLatin1String("loginConfigDTO")).toObject();
    QCOMPARE(step.size(), 9);
    QCOMPARE(step.value(QLatin1String("dependentTasks")).toArray().size(), 1);
    // Like transactions in the profile, the task list is empty rather than unset when the key is
    // missing.
    QCOMPARE(LoginConfigStep::fromJson(obj("{}")).dependentTasks.size(), 0);
}

void TestProfileCard::versionNotes()
{
    // A number in os_types is turned into text, unlike in the roles of a profile, where it is
    // dropped.
    const AppVersionNote n = AppVersionNote::fromJson(obj(R"({"version": 12.0, "os_types": ["android", 5]})"));
    QCOMPARE(*n.version, 12);
    QCOMPARE(*n.os_types, (QStringList{QStringLiteral("android"), QStringLiteral("5")}));
    // The fraction is cut off, not rounded: 12.7 gives 12. A version given as text is not read at
    // all.
    QCOMPARE(*AppVersionNote::fromJson(obj(R"({"version": 12.7})")).version, 12);
    QVERIFY(!AppVersionNote::fromJson(obj(R"({"version": "12"})")).version);
    QCOMPARE(test::compact(AppVersionNote::fromJson(obj(R"({"name": "x"})")).toJson()), QStringLiteral(R"({"name":"x"})"));
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestProfileCard)
#include "tst_profile_card.moc"
