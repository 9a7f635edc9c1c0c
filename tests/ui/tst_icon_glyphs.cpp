// Every icon the application draws is a code point of the icon font, and
// the font has a glyph for it: no box ever shows in place of an icon.
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

#include "common/icon_names.h"

namespace {

struct Use
{
    uint codePoint;
    QString where;
    bool brand = false; // drawn with the brands font, not the icon font
};

bool privateUse(uint c) { return c >= 0xE000 && c <= 0xF8FF; }

// Icon code points written in the sources: "\ue5c4" in QML, QChar(0xE5C4)
// or an icon or glyph field set to 0xE5C4 in C++.
QList<Use> iconUses(const QString &root)
{
    static const QRegularExpression qmlEscape(QStringLiteral(R"(\\u([0-9a-fA-F]{4}))"));
    static const QRegularExpression cppCode(QStringLiteral(R"(0x([0-9a-fA-F]{4})\b)"));
    QList<Use> uses;
    QDirIterator it(root, {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const bool qml = path.endsWith(QLatin1String(".qml"));
        int lineNo = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw);
            if (!qml && !line.contains(QLatin1String("QChar")) && !line.contains(QLatin1String("lyph"))
                && !line.contains(QLatin1String("con")))
                continue;
            // A brand mark names its font on the same line.
            const bool brand = line.contains(QLatin1String("\"FontAwesome\""));
            auto matches = (qml ? qmlEscape : cppCode).globalMatch(line);
            while (matches.hasNext()) {
                const uint c = matches.next().captured(1).toUInt(nullptr, 16);
                if (privateUse(c))
                    uses.append({c, QStringLiteral("%1:%2").arg(QDir(root).relativeFilePath(path)).arg(lineNo), brand});
            }
        }
    }
    return uses;
}

// A Lottie document (its format version, a frame size and layers to draw),
// or, where the view shows a still in its place, the drawn stand-in beside
// the name.
bool isAnimation(const QString &path)
{
    if (!QImage(path.left(path.size() - 4) + QStringLiteral("svg")).isNull())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    return doc.value(QLatin1String("v")).isString() && doc.value(QLatin1String("w")).toDouble() > 0
        && doc.value(QLatin1String("h")).toDouble() > 0 && !doc.value(QLatin1String("layers")).toArray().isEmpty();
}

} // namespace

class TestIconGlyphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyIconHasAGlyph()
    {
        // The family the views name, as the application maps it.
        QFont font(QStringLiteral("Material Icons"));
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Material Icons")),
                 "the icon font is not installed (scripts/setup installs it)");
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));

        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("FontAwesome")),
                 "the brands font is not installed (scripts/setup installs it)");
        const QRawFont brands = QRawFont::fromFont(QFont(QStringLiteral("FontAwesome")));
        QCOMPARE(brands.familyName(), QStringLiteral("FontAwesome"));

        const QList<Use> uses = iconUses(QStringLiteral(ZIVRA_SOURCE_DIR "/app"));
        QVERIFY2(uses.size() > 20, "the scan found the icons of the views");
        QStringList missing;
        for (const Use &use : uses) {
            if (!(use.brand ? brands : raw).supportsCharacter(use.codePoint))
                missing << QStringLiteral("U+%1 at %2").arg(QString::number(use.codePoint, 16).toUpper(), use.where);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // Every picture a view or table names is in the assets, and draws; an
    // animation is a Lottie document the player reads, or has its drawn
    // stand-in beside it.
    void everyPictureExists()
    {
        static const QRegularExpression named(QStringLiteral("\"((?:packages/zivra/)?assets/[^\"]+\\.(svg|png|json))\""));
        const QString assets = QStringLiteral(ZIVRA_SOURCE_DIR "/assets/");
        QDirIterator it(QStringLiteral(ZIVRA_SOURCE_DIR "/app"),
                        {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList missing;
        int found = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            auto matches = named.globalMatch(QString::fromUtf8(file.readAll()));
            while (matches.hasNext()) {
                const auto match = matches.next();
                QString relative = match.captured(1);
                if (relative.startsWith(QLatin1String("assets/")))
                    relative = relative.mid(7);
                ++found;
                const bool drawn = match.captured(2) == QLatin1String("json") ? isAnimation(assets + relative)
                                                                              : !QImage(assets + relative).isNull();
                if (!drawn)
                    missing << relative + QStringLiteral(" (") + QFileInfo(file.fileName()).fileName() + QLatin1Char(')');
            }
        }
        QVERIFY2(found >= 8, "the scan found the pictures of the views");
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // The icons the views draw for a meaning draw what the font calls them:
    // each line of the kit's table names the glyph it means.
    void namedIconsDrawTheirNames_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("name");
        QFile file(QStringLiteral(ZIVRA_SOURCE_DIR "/app/ui/KitIcons.qml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        static const QRegularExpression entry(
            QStringLiteral(R"re(readonly property string (\w+): "\\u([0-9a-fA-F]{4})"\s*//\s*(\w+))re"));
        int rows = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const auto match = entry.match(QString::fromUtf8(line));
            if (!match.hasMatch())
                continue;
            const char32_t code = char32_t(match.captured(2).toUInt(nullptr, 16));
            QTest::newRow(qPrintable(match.captured(1))) << QString::fromUcs4(&code, 1) << match.captured(3);
            ++rows;
        }
        QVERIFY2(rows >= 30, "the table's lines were read");
    }

    void namedIconsDrawTheirNames()
    {
        QFETCH(QString, icon);
        QFETCH(QString, name);
        QVERIFY2(icon_names::glyphOf(name) != 0, qPrintable(name + QStringLiteral(" is no name of the icon font")));
        QVERIFY2(icon_names::drawsNamed(icon, name),
                 qPrintable(QStringLiteral("U+%1 does not draw %2").arg(QString::number(icon.toUcs4().first(), 16), name)));
    }

    // The check itself tells a glyph from a box.
    void scanTellsBoxesFromGlyphs()
    {
        const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("Material Icons")));
        QVERIFY(raw.supportsCharacter(uint(0xE5C4))); // arrow_back
        QVERIFY(!raw.supportsCharacter(uint(0xF2D7))); // a code point of another icon set
        // And a name from another glyph: the calendar of another icon set
        // draws "location disabled" here.
        QVERIFY(icon_names::drawsNamed(QStringLiteral("\ue935"), QStringLiteral("calendar_today")));
        QVERIFY(!icon_names::drawsNamed(QStringLiteral("\ue1b6"), QStringLiteral("calendar_today")));
        QVERIFY(icon_names::drawsNamed(QStringLiteral("\ue1b6"), QStringLiteral("location_disabled")));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestIconGlyphs)
#include "tst_icon_glyphs.moc"
