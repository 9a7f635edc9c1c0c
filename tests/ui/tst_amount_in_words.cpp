#include "amount_in_words.h"

#include <QtTest/QTest>

using namespace zivra;

class TstAmountInWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void english_data();
    void english();
    void arabic_data();
    void arabic();
    void languageChoosesPath_data();
    void languageChoosesPath();
};

void TstAmountInWords::english_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    const QString c = QStringLiteral("Yemeni Rial");
    QTest::newRow("zero") << 0.0 << "zero";
    QTest::newRow("21") << 21.0 << "Twenty-one " + c;
    QTest::newRow("105") << 105.0 << "One hundred five " + c;
    QTest::newRow("999") << 999.0 << "Nine hundred ninety-nine " + c;
    QTest::newRow("1000") << 1000.0 << "One thousand " + c;
    QTest::newRow("3456789") << 3456789.0 << "Three million four hundred fifty-six thousand seven hundred eighty-nine " + c;
    QTest::newRow("1e9") << 1e9 << "One billion " + c;
    QTest::newRow("100000000001") << 100000000001.0 << "One hundred billion one " + c;
    QTest::newRow("12.75 drops decimals") << 12.75 << "Twelve " + c;
    QTest::newRow("0.5") << 0.5 << " " + c;
    QTest::newRow("40 without hyphen") << 40.0 << "Forty " + c;
}

void TstAmountInWords::english()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(amountInWordsEnglish(QStringLiteral("Yemeni Rial"), amount), expected);
}

void TstAmountInWords::arabic_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    const QString c = QStringLiteral("ريال يمني");
    QTest::newRow("zero") << 0.0 << QString();
    QTest::newRow("0.5") << 0.5 << QStringLiteral("صفر");
    QTest::newRow("125") << 125.0 << QStringLiteral("مائة و خمسة و عشرون ") + c + " ";
    QTest::newRow("1000 singular") << 1000.0 << QStringLiteral(" الف ") + c + " ";
    QTest::newRow("2000 dual") << 2000.0 << QStringLiteral(" الفان ") + c + " ";
    QTest::newRow("2500") << 2500.0 << QStringLiteral(" الفان وخمسمائة ") + c + " ";
    QTest::newRow("3000 plural") << 3000.0 << QStringLiteral("ثلاثة  الف ") + c + " ";
    QTest::newRow("1 million singular") << 1e6 << QStringLiteral("ملیون ") + c + " ";
    QTest::newRow("2 million dual") << 2e6 << QStringLiteral("مليونان ") + c + " ";
    QTest::newRow("5 million plural") << 5e6 << QStringLiteral("خمسة  مليون ") + c + " ";
    QTest::newRow("1 billion singular") << 1e9 << QStringLiteral(" مليار ") + c + " ";
    QTest::newRow("2 billion dual") << 2e9 << QStringLiteral(" ملياران ") + c + " ";
    QTest::newRow("7 billion plural") << 7e9 << QStringLiteral("سبعة  مليار ") + c + " ";
    QTest::newRow("1 trillion singular") << 1e12 << QStringLiteral(" تریلیون ") + c + " ";
    QTest::newRow("2 trillion dual") << 2e12 << QStringLiteral(" تريليونان ") + c + " ";
    QTest::newRow("1.999 rounds to 2") << 1.999 << QStringLiteral("اثنان ") + c + " ";
    QTest::newRow("12.5 fifty hundredths") << 12.5 << QStringLiteral("اثنى عشر ") + c + QStringLiteral(" و خمسون  ");
    QTest::newRow("12.05 five hundredths") << 12.05 << QStringLiteral("اثنى عشر ") + c + QStringLiteral(" و خمسة  ");
    QTest::newRow("12.75") << 12.75 << QStringLiteral("اثنى عشر ") + c + QStringLiteral(" و خمسة و سبعون  ");
    QTest::newRow("0.99 has no whole part") << 0.99 << QStringLiteral("صفر");
    QTest::newRow("100.25") << 100.25 << QStringLiteral("مائة ") + c + QStringLiteral(" و خمسة و عشرون  ");
}

void TstAmountInWords::arabic()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(amountInWordsArabic(QStringLiteral("ريال يمني"), amount), expected);
}

void TstAmountInWords::languageChoosesPath_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("arabic");
    QTest::newRow("ar") << "ar" << true;
    QTest::newRow("ar_YE") << "ar_YE" << true;
    QTest::newRow("en") << "en" << false;
    QTest::newRow("fr") << "fr" << false;
    QTest::newRow("none") << "" << false;
}

void TstAmountInWords::languageChoosesPath()
{
    QFETCH(QString, language);
    QFETCH(bool, arabic);
    const QString text = amountInWords(QStringLiteral("C"), 21, language);
    QCOMPARE(text, arabic ? amountInWordsArabic(QStringLiteral("C"), 21) : amountInWordsEnglish(QStringLiteral("C"), 21));
    QVERIFY(text != (arabic ? amountInWordsEnglish(QStringLiteral("C"), 21) : amountInWordsArabic(QStringLiteral("C"), 21)));
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstAmountInWords)
#include "tst_amount_in_words.moc"
