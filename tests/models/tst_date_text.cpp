/*
 * Checks the date readers and writers against fixed texts. Most tests are tables: a _data slot
 * fills the rows and Qt Test runs the slot of the same name once per row. Rejected texts are
 * listed with an invalid QDateTime, which stands for the empty optional of the readers. The format
 * checks change the process-wide default locale, so cleanup() puts the C locale back after each
 * run.
 */
#include "date_text.h"

#include <QLocale>
#include <QTest>

using namespace zivra;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void serverDate_data();
    void serverDate();
    void isoDate_data();
    void isoDate();
    void formats_data();
    void formats();
    void recordDates();
};

void TestDateText::cleanup() { QLocale::setDefault(QLocale::c()); }

void TestDateText::serverDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("day gives midnight") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("day and time") << "2024-03-05 14:07:09" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("other pattern") << "05/03/2024" << QDateTime();
    QTest::newRow("T is not the server form") << "2024-03-05T14:07:09" << QDateTime();
    // Fits the pattern but names no real day, so it must be rejected and not rolled over to 1
    // March.
    QTest::newRow("impossible day") << "2024-02-30" << QDateTime();
}

void TestDateText::serverDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto dt = parseServerDate(text);
    QCOMPARE(dt.value_or(QDateTime()), expected);
}

void TestDateText::isoDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("day gives midnight") << "2024-03-05" << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    QTest::newRow("day T time") << "2024-03-05T14:07:09" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    QTest::newRow("milliseconds") << "2024-03-05T14:07:09.250" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 250));
    QTest::newRow("utc zone") << "2024-03-05T14:07:09Z" << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    QTest::newRow("space is not this form") << "2024-03-05 14:07:09" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("garbage") << "yesterday: noon" << QDateTime();
}

void TestDateText::isoDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto dt = parseIsoDateTime(text);
    // Presence is compared first; the values are then compared as instants, so the Z row also
    // depends on the zone being honoured.
    QCOMPARE(dt.has_value(), expected.isValid());
    if (dt)
        QCOMPARE(dt->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void TestDateText::formats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("english") << "en_US";
    QTest::newRow("arabic") << "ar_YE";
}

void TestDateText::formats()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    // Both locales must give the same texts, so the writers may not follow the default locale,
    // whose digits can differ.
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(formatDate(dt), QStringLiteral("2024-03-05"));
    QCOMPARE(formatDateTimeMinutes(dt), QStringLiteral("2024-03-05 14:07"));
    QCOMPARE(formatDateTime(dt), QStringLiteral("2024-03-05 14:07:09"));
    QCOMPARE(formatIsoDateTime(dt), QStringLiteral("2024-03-05T14:07:09.000"));
}

void TestDateText::recordDates()
{
    // This reader takes the form with a space, which parseIsoDateTime() rejects in the table
    // above.
    QCOMPARE(readIsoDateTime(QJsonValue(QStringLiteral("2024-03-05 14:07:09")))->time(), QTime(14, 7, 9));
    QCOMPARE(readIsoDateTime(QJsonValue(QStringLiteral("2024-03-05")))->date(), QDate(2024, 3, 5));
    QVERIFY(!readIsoDateTime(QJsonValue(12)));
    QVERIFY(!readIsoDateTime(QJsonValue(QStringLiteral("soon"))));
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestDateText)
#include "tst_date_text.moc"
