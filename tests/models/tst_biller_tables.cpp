/*
 * Pins down the fixed lookup tables for billers: from business unit, numeric code and suffix to a
 * biller identifier, and from an identifier to its category. A failed lookup gives an empty
 * optional, so the expected columns hold optionals too. Spellings are compared exactly, because
 * the tables follow the server's own irregular names.
 */
#include "biller_tables.h"

#include <QTest>

using namespace zivra;

// Lets the optional be used as a test column type and fetched again; it must come before the first
// use in addColumn.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestBillerTables : public QObject {
    Q_OBJECT

private slots:
    void identifiers_data();
    void identifiers();
    void tableSizes();
    void categories_data();
    void categories();
};

void TestBillerTables::identifiers_data()
{
    QTest::addColumn<QString>("entity");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<std::optional<QString>>("expected");

    const QString bu = QString::fromLatin1(kConventionalUnit);
    const QString ibu = QString::fromLatin1(kIslamicUnit);
    // A streamed value must have exactly the column's type, so plain text is wrapped into an
    // optional first.
    const auto id = [](const char *t) { return std::optional<QString>(QString::fromLatin1(t)); };
    QTest::newRow("south variant") << bu << "42101" << "south" << id("SABAFON2");
    // The suffix is not ignored when the unit has no such variant: the result is empty, although
    // the same code without a suffix gives "Sabafon" in the next row.
    QTest::newRow("no south on islamic") << ibu << "42101" << "south" << std::optional<QString>();
    QTest::newRow("islamic spelling") << ibu << "42101" << "" << id("Sabafon");
    QTest::newRow("electricity spelled as the server") << bu << "42108" << "" << id("ELECTRIYBOARD");
    QTest::newRow("adsl conventional") << bu << "42105" << "" << id("POST ADSL");
    QTest::newRow("adsl islamic") << ibu << "42105" << "" << id("ADSL");
    QTest::newRow("adennet south") << bu << "42112" << "south" << id("ADENNET");
    QTest::newRow("unknown code") << bu << "99999" << "" << std::optional<QString>();
    QTest::newRow("wallet islamic") << ibu << "50000" << "" << id("Floosak");
    // Any unit that is not recognised falls back to the conventional table instead of finding
    // nothing.
    QTest::newRow("unknown unit is conventional") << "OTHER" << "1" << "" << id("COMMERCIALELE");
}

void TestBillerTables::identifiers()
{
    QFETCH(QString, entity);
    QFETCH(QString, code);
    QFETCH(QString, suffix);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(billerIdentifier(entity, code, suffix), expected);
}

void TestBillerTables::tableSizes()
{
    // The sizes catch an entry that is added or lost but has no row of its own above.
    QCOMPARE(billerCodeTable(QString::fromLatin1(kConventionalUnit)).size(), 21);
    QCOMPARE(billerCodeTable(QString::fromLatin1(kIslamicUnit)).size(), 11);
}

void TestBillerTables::categories_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("category");

    const auto t = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
    QTest::newRow("YEMENMOBILE2") << t("YEMENMOBILE2") << t("MOBILE");
    QTest::newRow("ELECTRICYBOARD") << t("ELECTRICYBOARD") << t("ELECTRIYBOARD");
    // Lookup is case-sensitive. That matters for "WATER" and "Water" below, which are separate
    // entries with different categories.
    QTest::newRow("lower case") << t("yemenmobile") << std::optional<QString>();
    QTest::newRow("WATER escaped slashes") << t("WATER") << t("ADSL&#x2f;LANDLINE&#x2f;WATER");
    QTest::newRow("Water islamic") << t("Water") << t("POST");
    QTest::newRow("ENTERTAINMENT") << t("ENTERTAINMENT") << t("VARIOUS");
    QTest::newRow("university fee") << t("POSTUNIVERSITYFEE") << t("UNIVERSITY");
    QTest::newRow("Floosak") << t("Floosak") << t("WALLET");
    // An absent identifier is valid input and gives an absent category.
    QTest::newRow("no code") << std::optional<QString>() << std::optional<QString>();
}

void TestBillerTables::categories()
{
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, category);
    QCOMPARE(billerCategoryOf(code), category);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestBillerTables)
#include "tst_biller_tables.moc"
