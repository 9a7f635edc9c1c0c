// How the kit follows the application's strings and theme objects.
#include "kit_palette.h"
#include "kit_text.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

class FakeStrings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT)
    Q_PROPERTY(QString languageCode READ languageCode CONSTANT)
public:
    explicit FakeStrings(QString code) : m_code(std::move(code)) {}
    bool rightToLeft() const { return m_code == QLatin1String("ar"); }
    QString languageCode() const { return m_code; }
    Q_INVOKABLE QString tr(const QString &key) const { return m_code + QLatin1Char(':') + key; }

private:
    QString m_code;
};

class FakeTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
public:
    bool dark() const { return m_dark; }
    QColor primary() const { return m_primary; }
    void set(bool dark, const QColor &primary)
    {
        m_dark = dark;
        m_primary = primary;
        Q_EMIT changed();
    }
Q_SIGNALS:
    void changed();

private:
    bool m_dark = false;
    QColor m_primary = Qt::red;
};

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
        QCOMPARE(revised.count(), 1);

        // A new language is a new object.
        FakeStrings english(QStringLiteral("en"));
        text->setStrings(&english);
        QVERIFY(!text->rightToLeft());
        QCOMPARE(text->tr(QStringLiteral("Close")), QStringLiteral("en:Close"));

        // A strings object that went away leaves the keys as they are.
        text->setStrings(arabic.get());
        arabic.reset();
        QCOMPARE(text->tr(QStringLiteral("Close")), QStringLiteral("Close"));
        text->setStrings(nullptr);
        QCOMPARE(text->languageCode(), QStringLiteral("en"));
    }

    void paletteFollowsTheThemeObject()
    {
        KitPalette *palette = KitPalette::instance();
        FakeTheme theme;
        palette->follow(&theme);
        QCOMPARE(palette->primary(), QColor(Qt::red));
        const QColor lightCard = palette->card();
        theme.set(true, Qt::blue);
        QVERIFY(palette->dark());
        QCOMPARE(palette->primary(), QColor(Qt::blue));
        // What the theme leaves out follows its brightness.
        QVERIFY(palette->card() != lightCard);
        theme.set(false, Qt::green);
        QCOMPARE(palette->card(), lightCard);
        palette->follow(nullptr);
        QCOMPARE(palette->source(), nullptr);
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TstKitHooks)
#include "tst_kit_hooks.moc"
