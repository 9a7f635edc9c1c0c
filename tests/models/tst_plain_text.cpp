/*
 * Checks the text htmlToPlainText() makes of HTML, one table row per case. The rows expect markup
 * to be handled twice: entities decoded in the first round can form tags that the second round
 * acts on.
 */
#include "plain_text.h"

#include <QTest>

using namespace zivra;

class TestPlainText : public QObject {
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
};

void TestPlainText::convert_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    QTest::newRow("line break and ampersand") << "Terms<br>Fees &amp; charges" << "Terms\nFees & charges";
    // &amp;lt; becomes &lt; in the first round and < in the second. As <open> appears only at the
    // end, it stays as text.
    QTest::newRow("doubly escaped") << "Caf&amp;eacute; &amp;lt;open&amp;gt;" << QStringLiteral("Café <open>");
    QTest::newRow("tags stripped") << "<p>One <b>two</b></p>" << "One two";
    QTest::newRow("head dropped") << "<html><head><title>T</title></head><body><p>Body</p></body></html>" << "Body";
    QTest::newRow("comment dropped") << "a<!-- hidden -->b" << "ab";
    QTest::newRow("lone less-than stays") << "1 < 2" << "1 < 2";
    QTest::newRow("escaped tag is read as a tag the second time") << "&lt;b&gt;bold&lt;/b&gt;" << "bold";
    // The closing h3 gives a line feed just as br does.
    QTest::newRow("heading ends its line")
        << "<h3>Terms and conditions / Privacy policy</h3>This sandbox stands in for the bank.<br>Your data stays here."
        << "Terms and conditions / Privacy policy\nThis sandbox stands in for the bank.\nYour data stays here.";
    // Block ends separate lines, but the last one leaves no trailing line feed.
    QTest::newRow("paragraphs and list items") << "<p>One</p><p>Two</p><ul><li>a</li><li>b</li></ul>" << "One\nTwo\na\nb";
    QTest::newRow("escaped blocks end lines the second time") << "&lt;p&gt;One&lt;/p&gt;Two" << "One\nTwo";
    QTest::newRow("self-closing break") << "a<br/>b<BR />c" << "a\nb\nc";
    QTest::newRow("inline end is no break") << "<b>bold</b> and <span>plain</span>" << "bold and plain";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only markup") << "<div></div>" << "";
}

void TestPlainText::convert()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(htmlToPlainText(html), text);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestPlainText)
#include "tst_plain_text.moc"
