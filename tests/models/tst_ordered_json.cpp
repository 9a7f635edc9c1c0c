// JSON texts read in their written order: the keys and members of an
// object, the elements of an array, nested values given whole, and texts
// that are no such container.
#include "ordered_json.h"

#include <QTest>

using namespace zivra;

class TestOrderedJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("written order") << R"({"z": 1, "a": 2, "m": 3})" << QStringList{"z", "a", "m"};
        // Neither the keys inside b nor the q inside a's text value count, since that value is a
        // string that merely looks like an object.
        QTest::newRow("nested keys are not top-level") << "{\"b\": {\"y\": 1, \"x\": [{\"k\": 2}]}, \"a\": \"{\\\"q\\\": 1}\"}"
                                                       << QStringList{"b", "a"};
        // The key is returned unescaped, and the comma inside the text value does not start a new
        // member.
        QTest::newRow("escaped quote in a key") << "{\"a\\\"b\": 1, \"c\": \"d,e\"}" << QStringList{"a\"b", "c"};
        // A repeated key keeps the place of its first appearance.
        QTest::newRow("a repeated key once") << R"({"b": 1, "a": 2, "b": 3})" << QStringList{"b", "a"};
        QTest::newRow("blanks and new lines") << "{\n  \"y\" : true ,\n  \"x\":null\n}" << QStringList{"y", "x"};
        QTest::newRow("an array") << "[1, 2]" << QStringList{};
        // Invalid text gives the same empty list as an array or an empty object, so a caller
        // cannot tell these cases apart by the result.
        QTest::newRow("not JSON") << "{a: 1}" << QStringList{};
        QTest::newRow("empty object") << "{}" << QStringList{};
    }
    void keys()
    {
        QFETCH(QString, text);
        // QTEST compares with the named column of the current row, so the expected list needs no
        // QFETCH.
        QTEST(json::objectKeysInOrder(text), "keys");
    }

    void membersKeepTheirValuesText()
    {
        // Values come back as slices of the source text: inner blanks survive and the comma in
        // "2,3" does not split the array.
        const auto members = json::objectMembersInOrder(R"({"b": {"y": 1, "x": 2}, "a": [1, "2,3"], "c": "t", "d": -1.5})");
        QCOMPARE(members.size(), 4);
        QCOMPARE(members.at(0), (std::pair<QString, QString>{"b", R"({"y": 1, "x": 2})"}));
        QCOMPARE(members.at(1), (std::pair<QString, QString>{"a", R"([1, "2,3"])"}));
        // A text value keeps its quotes, which tells the text "t" from a bare word such as null.
        QCOMPARE(members.at(2), (std::pair<QString, QString>{"c", R"("t")"}));
        QCOMPARE(members.at(3), (std::pair<QString, QString>{"d", "-1.5"}));
    }

    void arrayElements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("objects") << R"([{"b": 1, "a": 2}, {"c": [3]}])" << QStringList{R"({"b": 1, "a": 2})", R"({"c": [3]})"};
        // Blanks around an element are dropped, while the quotes of a text element stay.
        QTest::newRow("mixed") << R"([ "x" , 2,null ])" << QStringList{R"("x")", "2", "null"};
        QTest::newRow("empty") << "[]" << QStringList{};
        // An object is no array, so it yields no elements, mirroring the array row in keys_data.
        QTest::newRow("an object") << R"({"a": 1})" << QStringList{};
    }
    void arrayElements()
    {
        QFETCH(QString, text);
        QTEST(json::arrayElementsInOrder(text), "elements");
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestOrderedJson)
#include "tst_ordered_json.moc"
