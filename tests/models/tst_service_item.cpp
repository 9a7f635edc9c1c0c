/*
 * Feeds JSON text to the service menu models and checks both the fields that are read and the JSON
 * that is written back. Most tests parse with the shared obj helper, compare members, then call
 * toJson and look at single keys. A slot ending in _data fills a table, and Qt Test runs the slot
 * of the same name once per row. The app build number and the server base URLs live outside the
 * models, so a test sets them before parsing, and cleanup puts them back before the next case
 * runs.
 */
#include "model_environment.h"
#include "model_test_helpers.h"
#include "option_item.h"
#include "service_item.h"

#include <QTest>

using namespace zivra;
using zivra::test::obj;

class TestServiceItem : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void versionAndPlatform_data();
    void versionAndPlatform();
    void nestedItemsFiltered();
    void icons();
    void colours_data();
    void colours();
    void bannerWriter();
    void itemWriter();
    void options_data();
    void options();
    void languageCodes_data();
    void languageCodes();
    void storiesAndCounts();
    void hostileNesting();
};

// Qt Test calls this after each test function and each data row, so a build number or base URL set
// by one case cannot change how the next one parses.
void TestServiceItem::cleanup()
{
    setModelAppBuildNumber(0);
    setModelServerBaseUrls({});
}

void TestServiceItem::versionAndPlatform_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("kept");
    // A status 3 item is held back until the app build reaches app_version: 191 is below 200, so
    // it is dropped, while 200 in the next row is enough.
    QTest::newRow("newer build needed") << R"({"status": "3", "app_version": 200})" << 191 << false;
    QTest::newRow("build reached") << R"({"status": 3, "app_version": 200})" << 200 << true;
    // Status 3 alone does not hide an item; with no app_version it is kept even at build 0.
    QTest::newRow("status 3 without version") << R"({"status": 3})" << 0 << true;
    QTest::newRow("other status ignores version") << R"({"status": 1, "app_version": 999})" << 0 << true;
    // When os_types is present it has to contain "android". An empty list therefore drops the
    // item, while a missing key, as in the rows above, keeps it.
    QTest::newRow("other platform only") << R"({"os_types": ["ios"]})" << 0 << false;
    QTest::newRow("also android") << R"({"os_types": ["ios", "android"]})" << 0 << true;
    QTest::newRow("empty platform list") << R"({"os_types": []})" << 0 << false;
}

void TestServiceItem::versionAndPlatform()
{
    QFETCH(QString, item);
    QFETCH(int, build);
    QFETCH(bool, kept);
    setModelAppBuildNumber(build);
    // The second item has no conditions and must survive as the last entry. A size of 1 then means
    // that just the tested item was filtered, not that the whole list failed to parse.
    const auto list = ServiceItem::listFromJson(QJsonArray{obj(item), obj(R"({"tag": "always"})")});
    QCOMPARE(list->size(), kept ? 2 : 1);
    QCOMPARE(*list->last().tag, QStringLiteral("always"));
}

void TestServiceItem::nestedItemsFiltered()
{
    // The same platform filter applies to child items. "b" is removed and the gap closes, so "c"
    // moves from index 2 to index 1.
    const ServiceItem s = ServiceItem::fromJson(obj(R"({"items": [{"tag": "a"}, {"tag": "b", "os_types": ["web"]}, {"tag": "c"}]})"));
    QCOMPARE(s.items->size(), 2);
    QCOMPARE(*s.items->at(1).tag, QStringLiteral("c"));
}

void TestServiceItem::icons()
{
    setModelServerBaseUrls({QStringLiteral("https://one.example"), QStringLiteral("https://two.example")});
    // Icon text made up of hex digits is kept as text and also read as a code point: "e8b6" gives
    // 0xe8b6.
    const ServiceItem glyph = ServiceItem::fromJson(obj(R"({"icon": "e8b6"})"));
    QCOMPARE(*glyph.icon, QStringLiteral("e8b6"));
    QCOMPARE(*glyph.iconGlyph, char32_t(0xe8b6));
    // The address matches the second base URL, so matching must go beyond the first entry. The
    // base and its slash are cut off, and no glyph is set for a path.
    const ServiceItem url = ServiceItem::fromJson(obj(R"({"icon": "https://two.example/img/icons/a.png"})"));
    QCOMPARE(*url.icon, QStringLiteral("img/icons/a.png"));
    QVERIFY(!url.iconGlyph);

    // With no icon text, the writer derives it from the glyph in lower-case hex.
    ServiceItem onlyGlyph;
    onlyGlyph.iconGlyph = char32_t(0xE8B6);
    QCOMPARE(onlyGlyph.toJson().value(QLatin1String("icon")).toString(), QStringLiteral("e8b6"));
    // Empty text does not count as hex, and one wrong character, here "g", rejects the whole text.
    QVERIFY(!isHexText(QString()));
    QVERIFY(!isHexText(QStringLiteral("12g")));
}

void TestServiceItem::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Colours are written as alpha, red, green, blue. Six digits carry no alpha, so ff is put in
    // front; with eight digits the leading pair, 80 in the next row, is the alpha and is kept.
    QTest::newRow("six digits opaque") << "#1A2B3C" << "#ff1a2b3c";
    QTest::newRow("eight digits with alpha") << "#801A2B3C" << "#801a2b3c";
    QTest::newRow("six without hash") << "1a2b3c" << "#ff1a2b3c";
    // A "-" in the expected column stands for no colour at all, which is what the test substitutes
    // when parseHexColor returns nothing.
    QTest::newRow("not hex") << "#zzzzzz" << "-";
    QTest::newRow("empty") << "" << "-";
    QTest::newRow("too long") << "#1122334455" << "-";
}

void TestServiceItem::colours()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto c = parseHexColor(text);
    QCOMPARE(c ? colorToHex(*c) : QStringLiteral("-"), expected);
}

void TestServiceItem::bannerWriter()
{
    setModelServerBaseUrls({QStringLiteral("https://one.example")});
    // The input mixes forms that the reader must level out: imageWithTitle as text, a title
    // without languages, and short key names inside imageColor.
    const ServiceBanner b = ServiceBanner::fromJson(obj(R"({"backgroundColor": "#000000", "imageWithTitle": "1",
        "imageColor": {"background": "#ffffff", "foreground": "#10203040"}, "title": "Hello",
        "image": {"ar": "https://one.example/a.png", "en": "b.png"}})"));
    const QJsonObject w = b.toJson();
    QCOMPARE(w.value(QLatin1String("backgroundColor")).toString(), QStringLiteral("#ff000000"));
    // A colour that was not received is left out rather than written as null or as a default.
    QVERIFY(!w.contains(QLatin1String("foregroundColor")));
    // The reader takes "background" and "foreground", but the writer uses the longer key names, so
    // the output differs from the input by design of this check.
    QCOMPARE(test::compact(w.value(QLatin1String("imageColor")).toObject()),
             QStringLiteral(R"({"backgroundColor":"#ffffffff","foregroundColor":"#10203040"})"));
    // A plain title is stored under both languages, so later lookups by language find it.
    QCOMPARE(test::compact(w.value(QLatin1String("title")).toObject()), QStringLiteral(R"({"ar":"Hello","en":"Hello"})"));
    QCOMPARE(w.value(QLatin1String("image")).toObject().value(QLatin1String("ar")).toString(), QStringLiteral("a.png"));
    QCOMPARE(w.value(QLatin1String("imageWithTitle")).toInt(), 1);
}

void TestServiceItem::itemWriter()
{
    // Flags may come as text or as numbers: "1" and 0 both end up as integers.
    const ServiceItem s = ServiceItem::fromJson(obj(R"({"allow_more": "1", "quick_access": 0, "id": 4})"));
    const QJsonObject w = s.toJson();
    QCOMPARE(w.value(QLatin1String("allow_more")).toInt(), 1);
    QCOMPARE(w.value(QLatin1String("quick_access")).toInt(), 0);
    QCOMPARE(w.value(QLatin1String("items")).toArray().size(), 0);
    QVERIFY(!w.contains(QLatin1String("tag")));

    const ServiceItem made = ServiceItem::make(QStringLiteral("Pay"));
    QCOMPARE(made.quick_access, 1);
    QCOMPARE(made.allow_more, 0);
    QCOMPARE(made.title->value(QStringLiteral("ar")), QStringLiteral("Pay"));
    // Unlike the flags, id is not converted from text: "4" leaves it empty.
    QVERIFY(!ServiceItem::fromJson(obj(R"({"id": "4"})")).id);
}

void TestServiceItem::options_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<QString>("id");
    QTest::newRow("no enabled") << R"({"id": 5})" << 1 << "5";
    QTest::newRow("enabled text 0") << R"({"id": "x", "enabled": "0"})" << 0 << "x";
    // A value that cannot be read as a number falls back to enabled, the same as a missing key,
    // and a missing id becomes empty text.
    QTest::newRow("enabled not a number") << R"({"enabled": "yes"})" << 1 << "";
}

void TestServiceItem::options()
{
    QFETCH(QString, json);
    QFETCH(int, enabled);
    QFETCH(QString, id);
    const OptionItem o = OptionItem::fromJson(obj(json));
    QCOMPARE(o.enabled, enabled);
    QCOMPARE(o.id, id);
}

void TestServiceItem::languageCodes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("english") << "en_US" << "Offer";
    QTest::newRow("arabic") << "ar_YE" << "عرض";
    // A locale that is neither Arabic nor English gets the English name.
    QTest::newRow("french shows english") << "fr_FR" << "Offer";
}

void TestServiceItem::languageCodes()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    const OptionItem o = OptionItem::fromJson(obj(R"({"name": {"ar": "عرض", "en": "Offer"}, "date": "2024-03-05 10:00:00"})"));
    QCOMPARE(o.localizedName(QLocale(locale)), name);
    // "iw" and "in" are the old codes for Hebrew and Indonesian and must come out as the current
    // ones. With true as the second argument, "de" turns into "en".
    QCOMPARE(currentLanguageCode(QStringLiteral("iw"), false), QStringLiteral("he"));
    QCOMPARE(currentLanguageCode(QStringLiteral("in"), false), QStringLiteral("id"));
    QCOMPARE(currentLanguageCode(QStringLiteral("de"), true), QStringLiteral("en"));
    QCOMPARE(o.toJson().value(QLatin1String("date")).toString(), QStringLiteral("2024-03-05 10:00:00"));
    QVERIFY(OptionItem().localizedName().isEmpty());
    // An option name has to be an object keyed by language; plain text is ignored here, although a
    // banner title accepts it.
    QVERIFY(!OptionItem::fromJson(obj(R"({"name": "plain"})")).name);
}

void TestServiceItem::storiesAndCounts()
{
    const Story s = Story::fromJson(obj(R"({"id": 3, "items": [{"image": "a.png", "duration": "five"}, {"image": 7, "duration": "5"}]})"));
    QCOMPARE(s.id, QStringLiteral("3"));
    // "five" leaves the duration empty but does not discard the entry, and "5" in the next entry
    // becomes 5. Numeric id and image values are turned into text.
    QVERIFY(!s.items->at(0).duration);
    QCOMPARE(*s.items->at(1).duration, 5);
    QCOMPARE(s.items->at(1).image, QStringLiteral("7"));
    QVERIFY(!s.toJson().contains(QLatin1String("icon")));

    const NotificationSummary n = NotificationSummary::fromJson(obj(R"({"items": [{"messageType": "M"}]})"));
    // Parts of the summary that were not received leave no keys behind, so the round trip gives
    // back exactly the input.
    QCOMPARE(test::compact(n.toJson()), QStringLiteral(R"({"items":[{"messageType":"M"}]})"));
}

void TestServiceItem::hostileNesting()
{
    // Items nested far deeper than any menu: read to a bounded depth, no crash.
    QByteArray text = "{\"tag\":\"leaf\"}";
    // Each round adds an object and an array, so the text ends up 1001 levels deep. The JSON
    // parser has a nesting limit of its own; a much larger count would fail there and never reach
    // the model.
    for (int i = 0; i < 500; ++i)
        text = "{\"items\":[" + text + "]}";
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    QVERIFY(doc.isObject());
    ServiceItem s = ServiceItem::fromJson(doc.object());
    int depth = 0;
    while (s.items && !s.items->isEmpty()) {
        // The child is copied out first because it lives inside s.items; assigning it straight to
        // s would overwrite the list that owns the source.
        const ServiceItem next = s.items->first();
        s = next;
        ++depth;
    }
    // The lower bound shows that ordinary nesting is still read, the upper one that reading
    // stopped early: a full read would take 500 steps to reach the leaf.
    QVERIFY(depth > 10);
    QVERIFY(depth < 500);
}

#include "zivra_test_main.h"
QTEST_APPLESS_MAIN(TestServiceItem)
#include "tst_service_item.moc"
