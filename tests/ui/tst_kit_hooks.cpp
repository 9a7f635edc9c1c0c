// How the kit follows the application's strings and theme.
#include "kit_palette.h"
#include "kit_text.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

// QObject is its only base, so the kit can reach tr() and the two properties only by name, through
// the meta-object; a renamed member would no longer be found.
class FakeStrings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)
    Q_PROPERTY(QString languageCode READ languageCode CONSTANT)
public:
    explicit FakeStrings(QString code) : m_code(std::move(code)) {}
    bool rightToLeft() const { return m_code == QLatin1String("ar"); }
    QString languageCode() const { return m_code; }
    // The prefix tells which object answered: "Close" comes back as "ar:Close" or "en:Close", and
    // bare when none did.
    Q_INVOKABLE QString tr(const QString &key) const { return m_code + QLatin1Char(':') + key; }

private:
    QString m_code;
};

namespace {

// A theme with a few colours of its own; the rest are the palette's.
ThemeColours theme(bool dark, const QColor &primary)
{
    ThemeColours colours;
    colours.dark = dark;
    colours.fontFamily = QStringLiteral("suisseintl");
    colours.primary = primary;
    colours.surface = dark ? QColor(Qt::black) : QColor(Qt::white);
    return colours;
}

} // namespace

class TstKitHooks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textFollowsTheStringsObject()
    {
        KitText *text = KitText::instance();
        QSignalSpy revised(text, &KitText::revisionChanged);
        auto arabic = std::make_unique<FakeStrings>(QStringLiteral("ar"));
        text->setStrings(arabic.get());
        QCOMPARE(text->tr(QStringLiteral("Close")), QStringLiteral("ar:Close"));
        QVERIFY(text->rightToLeft());
        QCOMPARE(text->languageCode(), QStringLiteral("ar"));
        // Setting the object raises the signal once, and the reads above raise none.
        QCOMPARE(revised.count(), 1);

        // A new language is a new object.
        FakeStrings english(QStringLiteral("en"));
        text->setStrings(&english);
        QVERIFY(!text->rightToLeft());
        QCOMPARE(text->tr(QStringLiteral("Close")), QStringLiteral("en:Close"));

        // A strings object that went away leaves the keys as they are.
        text->setStrings(arabic.get());
        // Destroyed while still set, with no call to tell the kit, which has to notice by itself.
        arabic.reset();
        QCOMPARE(text->tr(QStringLiteral("Close")), QStringLiteral("Close"));
        text->setStrings(nullptr);
        // The last object set was Arabic, so "en" is the default here and not a leftover.
        QCOMPARE(text->languageCode(), QStringLiteral("en"));
    }

    void paletteTakesTheApplicationTheme()
    {
        KitPalette palette(nullptr);
        QSignalSpy changed(&palette, &KitPalette::changed);
        palette.setTheme(theme(false, Qt::red));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(palette.primary(), QColor(Qt::red));
        QCOMPARE(palette.surface(), QColor(Qt::white));
        QCOMPARE(palette.fontFamily(), QStringLiteral("suisseintl"));
        // theme() sets no card colour, so this is the palette's own for a light theme.
        const QColor lightCard = palette.card();
        palette.setTheme(theme(true, Qt::blue));
        QVERIFY(palette.dark());
        QCOMPARE(palette.primary(), QColor(Qt::blue));
        QCOMPARE(palette.surface(), QColor(Qt::black));
        // What the theme leaves out follows its brightness.
        QVERIFY(palette.card() != lightCard);
        palette.setTheme(theme(false, Qt::green));
        // Same card under another primary: it depends on brightness alone, and nothing stays from
        // the dark theme.
        QCOMPARE(palette.card(), lightCard);
        // Back to the toolkit's own colours.
        palette.setDark(false);
        // The theme was already light, so setDark() must drop the application's colours even when
        // the brightness does not change.
        QVERIFY(palette.primary() != QColor(Qt::green));
    }
};

#include "zivra_test_main.h"
// Colours and strings need no window, so a core application is enough.
QTEST_GUILESS_MAIN(TstKitHooks)
#include "tst_kit_hooks.moc"
