/*
 * Checks the words written for an amount against tables of whole expected sentences, in English
 * and in Arabic. A row travels from a _data slot through QFETCH into the slot of the same name,
 * which calls the function with a currency code, a name and the amount as typed. The Arabic
 * sentences also pass a spelling scan that knows nothing of the number. Further tables hold input
 * that must give no words, the language codes that pick a path, and the plain digits made from a
 * double.
 */
#include "amount_in_words.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

using namespace zivra;

namespace {

// What an Arabic reader checks in any amount's words, whatever the number.
QString arabicSpellingFault(const QString &words)
{
    // The first hit returns, so the order of the checks decides which fault is named. An empty
    // text passes them all; the caller has to compare the words as well.
    if (words.contains(QStringLiteral("  ")) || words != words.trimmed())
        return QStringLiteral("spaces");
    if (words.contains(QChar(0x06CC)))
        return QStringLiteral("Farsi yeh");
    // Hamza on the alef where it belongs.
    static const QRegularExpression bare(
        QStringLiteral("(^| )و?(الف|الاف|الفا|الفان|اربع|اربعة|احدى|اثنى)( |$)|(^| )احد( |$)"));
    // The pattern takes whole words between blanks or the ends of the text, with an optional
    // leading waw: والف is caught, while ألف with its hamza passes.
    if (bare.match(words).hasMatch())
        return QStringLiteral("hamza or alef");
    if (words.contains(QStringLiteral("مائة")))
        return QStringLiteral("old hundred");
    // A conjunction is written joined to the word it leads.
    if (words.contains(QStringLiteral(" و ")) || words.endsWith(QStringLiteral(" و")))
        return QStringLiteral("loose conjunction");
    return {};
}

} // namespace

class TstAmountInWords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void english_data();
    void english();
    void arabic_data();
    void arabic();
    void noWrongNumber_data();
    void noWrongNumber();
    void languageChoosesPath_data();
    void languageChoosesPath();
    void amountText_data();
    void amountText();
};

void TstAmountInWords::english_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The name comes back unchanged after the number: the English path does not inflect it, so 21
    // still ends in the singular.
    const QString y = QStringLiteral("Yemeni Rial");
    QTest::newRow("21") << "YER" << "21" << "Twenty-one " + y;
    QTest::newRow("105") << "YER" << "105" << "One hundred five " + y;
    QTest::newRow("999") << "YER" << "999" << "Nine hundred ninety-nine " + y;
    QTest::newRow("1000") << "YER" << "1000" << "One thousand " + y;
    QTest::newRow("3456789") << "YER" << "3456789"
                             << "Three million four hundred fifty-six thousand seven hundred eighty-nine " + y;
    QTest::newRow("1e9") << "YER" << "1000000000" << "One billion " + y;
    // Groups of three digits that are zero leave no word: the millions and thousands are empty
    // here, so one follows billion directly.
    QTest::newRow("100000000001") << "YER" << "100000000001" << "One hundred billion one " + y;
    QTest::newRow("Arabic-Indic digits") << "YER" << QStringLiteral("٤٠") << "Forty " + y;
    QTest::newRow("leading zeros") << "YER" << "0021" << "Twenty-one " + y;
    QTest::newRow("trailing point") << "YER" << "21." << "Twenty-one " + y;
    QTest::newRow("hundredths") << "USD" << "12.75" << "Twelve US Dollar and seventy-five cents";
    QTest::newRow("one cent") << "USD" << "3.01" << "Three US Dollar and one cent";
    QTest::newRow("half a dollar") << "USD" << "0.50" << "Fifty cents";
    // A single decimal counts tenths, so .5 is 50 hundredths; with nothing before the point the
    // dollar name is dropped.
    QTest::newRow("point five") << "USD" << ".5" << "Fifty cents";
    QTest::newRow("rial fils") << "YER" << "1000.99" << "One thousand Yemeni Rial and ninety-nine fils";
    QTest::newRow("zero hundredths") << "YER" << "12.00" << "Twelve " + y;
}

void TstAmountInWords::english()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const QString name = code == QLatin1String("USD") ? QStringLiteral("US Dollar") : QStringLiteral("Yemeni Rial");
    QCOMPARE(amountInWordsEnglish(code, name, typed), expected);
}

// The rows walk through the forms of the counted noun: 1 follows the noun, 2 is the dual noun
// alone, 3 to 10 take the plural, 11 to 99 the singular with tanween. In larger amounts the last
// part spoken decides, so 1002 ends in a dual.
void TstAmountInWords::arabic_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1") << "YER" << "1" << QStringLiteral("ريال يمني واحد");
    QTest::newRow("2 dual") << "YER" << "2" << QStringLiteral("ريالان يمنيان");
    QTest::newRow("3 plural") << "YER" << "3" << QStringLiteral("ثلاثة ريالات يمنية");
    QTest::newRow("4 hamza") << "YER" << "4" << QStringLiteral("أربعة ريالات يمنية");
    QTest::newRow("10") << "YER" << "10" << QStringLiteral("عشرة ريالات يمنية");
    QTest::newRow("11") << "YER" << "11" << QStringLiteral("أحد عشر ريالاً يمنياً");
    QTest::newRow("12") << "YER" << "12" << QStringLiteral("اثنا عشر ريالاً يمنياً");
    QTest::newRow("15") << "YER" << "15" << QStringLiteral("خمسة عشر ريالاً يمنياً");
    QTest::newRow("21") << "YER" << "21" << QStringLiteral("واحد وعشرون ريالاً يمنياً");
    QTest::newRow("125") << "YER" << "125" << QStringLiteral("مئة وخمسة وعشرون ريالاً يمنياً");
    QTest::newRow("100") << "YER" << "100" << QStringLiteral("مئة ريال يمني");
    // 200 directly before the noun loses its final nun, مئتا; in 250 more words follow and it
    // stays مئتان. 2000 and 2500 differ in the same way.
    QTest::newRow("200 joined") << "YER" << "200" << QStringLiteral("مئتا ريال يمني");
    QTest::newRow("250") << "YER" << "250" << QStringLiteral("مئتان وخمسون ريالاً يمنياً");
    QTest::newRow("1000") << "YER" << "1000" << QStringLiteral("ألف ريال يمني");
    QTest::newRow("2000 joined dual") << "YER" << "2000" << QStringLiteral("ألفا ريال يمني");
    QTest::newRow("2500") << "YER" << "2500" << QStringLiteral("ألفان وخمسمئة ريال يمني");
    QTest::newRow("3000") << "YER" << "3000" << QStringLiteral("ثلاثة آلاف ريال يمني");
    QTest::newRow("11000") << "YER" << "11000" << QStringLiteral("أحد عشر ألف ريال يمني");
    QTest::newRow("1002") << "YER" << "1002" << QStringLiteral("ألف وريالان يمنيان");
    QTest::newRow("1 million") << "YER" << "1000000" << QStringLiteral("مليون ريال يمني");
    QTest::newRow("10 million") << "YER" << "10000000" << QStringLiteral("عشرة ملايين ريال يمني");
    QTest::newRow("15 million") << "YER" << "15000000" << QStringLiteral("خمسة عشر مليون ريال يمني");
    QTest::newRow("3 billion 4") << "YER" << "3000000004"
                                 << QStringLiteral("ثلاثة مليارات وأربعة ريالات يمنية");
    QTest::newRow("1 trillion") << "YER" << "1000000000000" << QStringLiteral("تريليون ريال يمني");
    QTest::newRow("2 trillion") << "YER" << "2000000000000" << QStringLiteral("تريليونا ريال يمني");
    QTest::newRow("15 digits") << "YER" << "999999999999999"
                               << QStringLiteral("تسعمئة وتسعة وتسعون تريليوناً وتسعمئة وتسعة وتسعون ملياراً وتسعمئة وتسعة وتسعون مليوناً وتسعمئة وتسعة وتسعون ألفاً وتسعمئة وتسعة وتسعون ريالاً يمنياً");
    QTest::newRow("fils") << "YER" << "12.75" << QStringLiteral("اثنا عشر ريالاً يمنياً وخمسة وسبعون فلساً");
    // 05 is five hundredths and takes the plural فلوس, while the single 5 of the next row is fifty
    // and takes فلساً.
    QTest::newRow("five fils") << "YER" << "12.05" << QStringLiteral("اثنا عشر ريالاً يمنياً وخمسة فلوس");
    QTest::newRow("fifty fils") << "YER" << "12.5" << QStringLiteral("اثنا عشر ريالاً يمنياً وخمسون فلساً");
    QTest::newRow("cents alone") << "USD" << "0.50" << QStringLiteral("خمسون سنتاً");
    QTest::newRow("dollars") << "USD" << "20" << QStringLiteral("عشرون دولاراً أمريكياً");
    // Halala is feminine, so its numerals change with it: واحدة for 1, ثلاث for 3, إحدى عشرة for
    // 11, اثنتا عشرة for 12.
    QTest::newRow("halala") << "SAR" << "5.01" << QStringLiteral("خمسة ريالات سعودية وهللة واحدة");
    QTest::newRow("three halalas") << "SAR" << "0.03" << QStringLiteral("ثلاث هللات");
    QTest::newRow("eleven halalas") << "SAR" << "0.11" << QStringLiteral("إحدى عشرة هللة");
    QTest::newRow("twelve halalas") << "SAR" << "0.12" << QStringLiteral("اثنتا عشرة هللة");
    QTest::newRow("Arabic-Indic digits") << "YER" << QStringLiteral("٢٠٠٠") << QStringLiteral("ألفا ريال يمني");
    // Without Arabic forms for the code, the name passed in follows the number as it stands.
    QTest::newRow("unknown currency") << "21G" << "5" << QStringLiteral("خمسة ذهب عيار 21");
}

void TstAmountInWords::arabic()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // The gold name goes in for the known currencies too. Their rows expect no trace of it, which
    // proves that those nouns come from the code.
    const QString words = amountInWordsArabic(code, QStringLiteral("ذهب عيار 21"), typed);
    QCOMPARE(words, expected);
    // By now the words equal the expected text, so the scan guards the table too: a misspelling
    // shared by function and row fails here.
    QCOMPARE(arabicSpellingFault(words), QString());
}

void TstAmountInWords::noWrongNumber_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "YER" << "";
    QTest::newRow("zero") << "YER" << "0";
    QTest::newRow("point") << "YER" << ".";
    QTest::newRow("zero hundredths") << "YER" << "0.00";
    QTest::newRow("not a number") << "YER" << "1a";
    QTest::newRow("two points") << "YER" << "1.2.3";
    // Hundredths are the finest part with a unit; 1000.999 must not be cut to 99 fils or rounded
    // to 1001.
    QTest::newRow("thousandths") << "YER" << "1000.999";
    QTest::newRow("16 digits") << "YER" << "1000000000000000";
    QTest::newRow("gold decimals") << "21G" << "0.5";
}

// Where the amount cannot be named exactly, no words rather than a wrong number.
void TstAmountInWords::noWrongNumber()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QCOMPARE(amountInWordsArabic(code, QStringLiteral("ريال يمني"), typed), QString());
    QCOMPARE(amountInWordsEnglish(code, QStringLiteral("Yemeni Rial"), typed), QString());
    // The English range ends sooner: 10^12 gives nothing, though the Arabic table expects تريليون
    // for it. The arguments are fixed, so the check repeats with every row.
    QCOMPARE(amountInWordsEnglish(QStringLiteral("YER"), QStringLiteral("Yemeni Rial"), QStringLiteral("1000000000000")),
             QString());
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
    // C can appear in the English result alone, since the Arabic noun comes from the YER code; a
    // wrong path shows at once.
    const QString text = amountInWords(QStringLiteral("YER"), QStringLiteral("C"), QStringLiteral("21"), language);
    QCOMPARE(text, arabic ? QStringLiteral("واحد وعشرون ريالاً يمنياً") : QStringLiteral("Twenty-one C"));
}

void TstAmountInWords::amountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 8.0 << "8";
    QTest::newRow("half") << 12.5 << "12.5";
    // Sixteen plain digits are expected, where a short general number format would switch to
    // 1e+15.
    QTest::newRow("large") << 1e15 << "1000000000000000";
    QTest::newRow("hundredths") << 0.05 << "0.05";
}

void TstAmountInWords::amountText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(amountTextOf(value), expected);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstAmountInWords)
#include "tst_amount_in_words.moc"
