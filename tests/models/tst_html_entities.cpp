/*
 * Runs decodeHtmlEntities over a table of inputs, with decode_data filling the rows and decode
 * comparing one row at a time. The rows fix three things: which names work without a semicolon,
 * what unusable numbers turn into, and that unrecognised text passes through unchanged.
 */
#include "html_entities.h"

#include <QTest>

using zivra::decodeHtmlEntities;

class TestHtmlEntities : public QObject {
    Q_OBJECT

private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain text") << "Sana'a branch" << "Sana'a branch";
        QTest::newRow("named") << "Tom &amp; Jerry" << "Tom & Jerry";
        QTest::newRow("named quote") << "&quot;x&quot;" << "\"x\"";
        QTest::newRow("capital legacy name") << "&AMP;" << "&";
        QTest::newRow("legacy without semicolon") << "a &amp b" << "a & b";
        // The longest old-style name at the start wins: "&not" is decoded and "it;" stays as text.
        QTest::newRow("legacy prefix of a longer word") << "&notit;" << QString(QChar(0xAC)) + "it;";
        QTest::newRow("semicolon-only name needs its semicolon") << "&hellip" << "&hellip";
        QTest::newRow("semicolon-only name") << "&hellip;" << QString(QChar(0x2026));
        // One name can yield two code points, so the result may be longer than a single character.
        QTest::newRow("two code points") << "&NotEqualTilde;" << QString::fromUcs4(U"\u2242\u0338");
        QTest::newRow("astral") << "&Afr;" << QString::fromUcs4(U"\U0001D504");
        QTest::newRow("unknown name kept") << "&nosuchname; &" << "&nosuchname; &";
        QTest::newRow("decimal") << "&#1610;&#1605;&#1606;" << QString::fromUtf8("\xd9\x8a\xd9\x85\xd9\x86");
        // The first character that is not a digit ends the number: 65 gives "A" and the "B" is
        // kept.
        QTest::newRow("decimal without semicolon") << "&#65B" << "AB";
        QTest::newRow("hex lower") << "&#x41;" << "A";
        QTest::newRow("hex upper X") << "&#X6a;" << "j";
        QTest::newRow("zero becomes replacement") << "&#0;" << QString(QChar(0xFFFD));
        QTest::newRow("surrogate becomes replacement") << "&#xD800;" << QString(QChar(0xFFFD));
        QTest::newRow("beyond unicode") << "&#x110000;" << QString(QChar(0xFFFD));
        // The value is far beyond any integer type, so it must end as the replacement character
        // and not wrap round to some valid code.
        QTest::newRow("huge number") << "&#99999999999999999999999999;" << QString(QChar(0xFFFD));
        // Numbers 128 to 159 follow the windows-1252 table as HTML prescribes, so 128 is the euro
        // sign and not a control character.
        QTest::newRow("windows-1252 range") << "&#128;&#x99;" << QString::fromUcs4(U"\u20AC\u2122");
        QTest::newRow("hash without digits") << "&#; &#x;" << "&#; &#x;";
        // Decoded output is not scanned again; a second pass would turn this into "<".
        QTest::newRow("no double decoding") << "&amp;lt;" << "&lt;";
        QTest::newRow("lone ampersand at end") << "a&" << "a&";
        QTest::newRow("empty") << "" << "";
    }

    void decode()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(decodeHtmlEntities(input), expected);
    }
};

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestHtmlEntities)
#include "tst_html_entities.moc"
