// The records of a form description: how element objects read and write
// back, and which descriptions are refused (and at which key).
#include "form_records.h"
#include "forms_test_data.h"

#include <QTest>

using namespace zivra;

// Checks that form records survive a trip from JSON to objects and back, and that malformed
// descriptions are refused with the offending key reported. The round trips and refusals run on
// rows from JSON fixtures, fed by the slot with the same name plus _data, while colours, kind
// names and deep nesting use values written here. Readers return something empty on failure and
// name the key through an out parameter, which the tests compare or print. The slots share no
// state, so they can run in any order.
class TestFormRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemReadsAndWrites_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<int>("maxLength");
        for (const QJsonValue &c : forms::test::fixtureList("item_readers.json")) {
            const QJsonObject row = c.toObject();
            // A row without maxLength gets -2, which skips that check. A row with -1 instead
            // expects attributes holding no usable maximum, because the test substitutes -1 for a
            // missing number.
            QTest::newRow(qPrintable(row.value("case").toString()))
                << row.value("item").toObject() << row.value("written").toObject()
                << row.value("maxLength").toInt(-2);
        }
    }

    void itemReadsAndWrites()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QJsonObject, written);
        QFETCH(int, maxLength);
        QString badKey;
        // Header rows take this branch and return early, so a maxLength in such a row is never
        // compared.
        if (item.value("element") == QJsonValue(QStringLiteral("header"))) {
            const auto header = FormHeader::fromJson(item, &badKey);
            QVERIFY2(header, qPrintable(badKey));
            QCOMPARE(header->toJson(), written);
            // As an item its title is the label, written back where the
            // header's reader takes it.
            const auto asItem = FormItem::fromJson(item, &badKey);
            QVERIFY2(asItem, qPrintable(badKey));
            QCOMPARE(asItem->label.value_or(QString()), header->name);
            QVERIFY(!asItem->name);
            const auto back = FormHeader::fromJson(asItem->toJson(), &badKey);
            QVERIFY2(back, qPrintable(badKey));
            QCOMPARE(back->name, header->name);
            return;
        }
        const auto read = FormItem::fromJson(item, &badKey);
        QVERIFY2(read, qPrintable(badKey));
        QCOMPARE(read->toJson(), written);
        // What is written reads back the same.
        const auto again = FormItem::fromJson(read->toJson());
        QVERIFY(again);
        // Compares with the first output rather than the input: writing may normalise an item
        // once, but a second pass must change nothing.
        QCOMPARE(again->toJson(), read->toJson());
        if (maxLength != -2) {
            QVERIFY(read->attributes);
            QCOMPARE(read->attributes->maxLengthNumber().value_or(-1), maxLength);
        }
    }

    void refusedDescriptions_data()
    {
        QTest::addColumn<QJsonValue>("description");
        QTest::addColumn<QString>("key");
        for (const QJsonValue &c : forms::test::fixtureList("refused_descriptions.json")) {
            const QJsonObject row = c.toObject();
            QTest::newRow(qPrintable(row.value("case").toString()))
                << row.value("description") << row.value("key").toString();
        }
    }

    void refusedDescriptions()
    {
        QFETCH(QJsonValue, description);
        QFETCH(QString, key);
        QString badKey;
        QVERIFY(!checkFormDescription(description, &badKey));
        QCOMPARE(badKey, key);
        // The same description as JSON text is refused the same way.
        const QString text = QString::fromUtf8(QJsonDocument(description.toArray()).toJson());
        // Without this, the key left by the first check could satisfy the comparison below even if
        // the text form reported none.
        badKey.clear();
        if (description.isArray()) {
            QVERIFY(!checkFormDescription(QJsonValue(text), &badKey));
            QCOMPARE(badKey, key);
        }
    }

    void headerElementMustNameAKind()
    {
        QString badKey;
        QVERIFY(!FormHeader::fromJson(forms::test::object(R"({"name": "T", "element": "banner"})"), &badKey));
        QCOMPARE(badKey, QStringLiteral("element"));
        QVERIFY(FormHeader::fromJson(forms::test::object(R"({"name": "T", "element": "header"})")));
    }

    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Six digits carry no alpha, so ff is put in front: #1a2B3c becomes #ff1a2b3c, in lower
        // case.
        QTest::newRow("six digits with #") << "#1a2B3c" << "#ff1a2b3c";
        QTest::newRow("six digits without #") << "1a2b3c" << "#ff1a2b3c";
        QTest::newRow("eight digits keep alpha") << "#0A1a2b3c" << "#0a1a2b3c";
        QTest::newRow("not hexadecimal") << "#12345g" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("too long") << "#1234567890" << "";
    }

    void hexColours()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto colour = parseHexColor(text);
        // A refused text gives no colour and is compared as an empty string, which is why the last
        // three rows expect "".
        QCOMPARE(colour ? colorToHex(*colour) : QString(), written);
    }

    void kindNames()
    {
        QCOMPARE(parseFormElementKind(std::nullopt), std::nullopt);
        QCOMPARE(parseFormElementKind(QStringLiteral("creditCard")), FormElementKind::CreditCard);
        // The spelling must match in case: creditcard is not taken for CreditCard but falls back
        // to Input, as an unknown keyboard name falls back to Text.
        QCOMPARE(parseFormElementKind(QStringLiteral("creditcard")), FormElementKind::Input);
        QCOMPARE(parseKeyboardKind(QStringLiteral("emailAddress")), KeyboardKind::EmailAddress);
        QCOMPARE(parseKeyboardKind(QStringLiteral("email")), KeyboardKind::Text);
        QCOMPARE(parseImageSourceKind(QStringLiteral("GALLERY")), ImageSourceKind::Gallery);
    }

    void deepNestingIsRefusedNotOverflowed()
    {
        // Options nesting forms nesting options, far deeper than any real form.
        QString text = QStringLiteral(R"({"element": "input"})");
        // Each pass wraps the previous text in four more JSON levels, about 800 in all. Qt's JSON
        // parser stops at 1024, so a much larger count would fail in parsing instead of reaching
        // the form check.
        for (int i = 0; i < 200; ++i)
            text = QStringLiteral(R"({"element": "radio", "options": [{"id": 1, "name": "a", "fields": [%1]}]})").arg(text);
        QString badKey;
        QVERIFY(!checkFormDescription(forms::test::object(text), &badKey));
        QCOMPARE(badKey, QStringLiteral("fields"));
    }
};

#include "zivra_test_main.h"
// The records are plain data, so the test runs without a GUI application. The moc include below is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestFormRecords)
#include "tst_form_records.moc"
