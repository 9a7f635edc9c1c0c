// Pictures of a server-described form against the sandbox over real
// loopback HTTPS, through the application's picture hooks and the "remote"
// image provider: a picture that loads, a vector one, one not found, one
// that is not a picture, and a slow one while the window keeps running and
// its ring shows the share of its bytes that has come; a loaded picture's
// rounded box, colour filter and clipping drawn as the window shows them.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_environment.h"
#include "client_setup.h"
#include "device_info.h"
#include "dynamic_form.h"
#include "kit_text.h"
#include "api_picture_source.h"
#include "remote_image.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

namespace {

// The host window declares both properties as required, so creation fails unless they are passed
// in with createWithInitialProperties. The form view fills the window, which gives the tiles real
// sizes and lets their pictures load.
const char *kScene = R"(
import QtQuick
import QtQuick.Controls.Material
import Zivra.Forms
ApplicationWindow {
    required property DynamicForm hostForm
    required property var hostDefinition
    width: 600
    height: 900
    visible: true
    DynamicFormView {
        anchors.fill: parent
        form: hostForm
        definition: hostDefinition
    }
}
)";

// The form's one grid: a tile per picture, in this order.
const char *kGrid = R"([{"element": "grid", "id": "pics", "name": "pics", "helper": {"maxLength": "3"}, "options": [
    {"id": "a", "name": "Books", "image": "images/forms/books.png"},
    {"id": "b", "name": "Vector", "image": "images/forms/ring.svg"},
    {"id": "c", "name": "Missing", "image": "images/forms/missing.png"},
    {"id": "d", "name": "Not a picture", "image": "images/forms/not_a_picture.png"},
    {"id": "e", "name": "Slow", "image": "images/forms/slow.png"},
    {"id": "f", "name": "Full address", "image": "FULL/images/forms/books.png"}]}])";

// The values are the positions of the options in kGrid and go as numbers into the tiles' object
// names: Slow is 4, so its tile is "formTile_pics_4". Reordering one list without the other makes
// the checks look at the wrong picture.
enum Tile { Books, Vector, Missing, NotAPicture, Slow, FullAddress };

// One picture at (40, 40) on a white window; %1..%7: path, width, height,
// fill mode, corner radius, colour filter, whether it may leave its box.
const char *kFinishScene = R"(
import QtQuick
import Zivra.Forms
Window {
    width: 120
    height: 120
    visible: true
    color: "white"
    RemoteImage {
        objectName: "finishedPicture"
        x: 40
        y: 40
        width: %2
        height: %3
        path: "%1"
        fillMode: %4
        borderRadius: %5
        colorFilter: "%6"
        drawOutsideViewBox: %7
    }
}
)";

// The finish window's background: reading it at a probe means that nothing of the picture was
// drawn there.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kGreen(0x2E, 0x7D, 0x32); // books.png
const QColor kBlue(0x15, 0x65, 0xC0); // ring.svg's circle
// The filter colour of the finish rows, handed to QML by name and compared with the pixel read
// back.
const QColor kRed(0xC6, 0x28, 0x28);

// The tolerance of 40 per channel absorbs smoothing and rendering differences and still keeps the
// four colours apart. Green and blue, the closest pair, differ by 142 in the blue channel (50
// against 192).
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 40 && qAbs(a.green() - b.green()) <= 40 && qAbs(a.blue() - b.blue()) <= 40;
}

// Depth-first search through the visual tree, root included; the first match wins. A null root
// gives null, so a lookup can take the result of another lookup that found nothing.
QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findNamed(child, name))
            return hit;
    }
    return nullptr;
}

// Recognises the picture item by the two properties it declares, "path" and "failed", since
// property() returns an invalid value for a name an item doesn't have. No object name is needed
// inside the tile.
QQuickItem *findWithPath(QQuickItem *root)
{
    if (!root)
        return nullptr;
    if (root->property("path").isValid() && root->property("failed").isValid())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findWithPath(child))
            return hit;
    }
    return nullptr;
}

} // namespace

// The first test builds the form window and leaves it open in the members; pictureFinish borrows
// its engine but makes a small window of its own per row, and loadedFraction needs neither. The
// sandbox and the API client are set up once for the whole class.
class TestRemoteImagesSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    // Has the test object as parent, yet cleanupTestCase deletes it by hand, so that it goes after
    // the window but before the test object. A deleted child leaves its parent's list, so it isn't
    // deleted twice.
    QQmlEngine *m_engine = nullptr;
    // The window gets this as a plain pointer, so the form has to outlive m_root. The order of
    // declaration gives the same result, as members are destroyed last to first.
    std::unique_ptr<forms::DynamicForm> m_form;
    std::unique_ptr<QObject> m_root;

    // Null until the window exists and the grid has made the tile, so the helpers below can be
    // polled while the page is still being built.
    QQuickItem *tile(Tile index) const
    {
        auto *window = qobject_cast<QQuickWindow *>(m_root.get());
        return window ? findNamed(window->contentItem(), QStringLiteral("formTile_pics_%1").arg(int(index))) : nullptr;
    }
    QQuickItem *picture(Tile index) const { return findWithPath(tile(index)); }
    QQuickItem *placeholderMark(Tile index) const { return findNamed(tile(index), QStringLiteral("picturePlaceholder")); }
    QQuickItem *loadingRing(Tile index) const { return findNamed(tile(index), QStringLiteral("pictureLoading")); }
    // Gives the number of QML's Image status: 1 ready, 2 loading, 3 error. A picture that can't be
    // found gives -1, which equals none of them, so a polling check goes on waiting instead of
    // crashing.
    int status(Tile index) const { return picture(index) ? picture(index)->property("status").toInt() : -1; }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first because the API setup below is made from the running sandbox.
        QVERIFY(m_sandbox.start());
        // Qt Quick Controls reads the style when its types are first loaded, so it has to be set
        // before an engine loads a scene.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        // The picture log is compared with this value later, which shows that the requests carry
        // the unit in use.
        AppEnvironment::instance().targetEntity = QString::fromLatin1(kIslamicEntity);
        KitText::instance()->setTranslator({}, false);
    }

    void picturesLoadOrShowTheirPlaceholder()
    {
        // Empties the sandbox's log, so that the list read at the end holds this test's requests
        // alone.
        m_sandbox.control(QStringLiteral("/control/pictures/log?clear=1"));
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // The provider has to be in place before the scene is created, because the pictures ask
        // for their sources as soon as their tiles exist.
        forms::installRemoteImages(*m_engine, ApiPictureSource::instance());
        // The translator hands every text back unchanged.
        m_form = std::make_unique<forms::DynamicForm>([](const QString &t) { return t; });
        QString grid = QString::fromLatin1(kGrid);
        grid.replace(QLatin1String("FULL"), m_sandbox.baseUrls().last()); // another address: not the cached one
        QQmlComponent component(m_engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/PictureScene.qml")));
        m_root.reset(component.createWithInitialProperties(
            {{QStringLiteral("hostForm"), QVariant::fromValue(m_form.get())},
             {QStringLiteral("hostDefinition"), QJsonDocument::fromJson(grid.toUtf8()).array().toVariantList()}}));
        QVERIFY2(m_root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(m_root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Checks that the six tiles hold a picture item before any status is polled; otherwise a
        // missing tile would show up as a status of -1 after a long timeout.
        for (Tile t : {Books, Vector, Missing, NotAPicture, Slow, FullAddress})
            QVERIFY2(picture(t), qPrintable(QString::number(int(t))));

        // The window keeps running while the slow picture is on its way: a
        // timer ticks on, and the tile shows its loading ring.
        int ticks = 0;
        // Runs on the same thread as the window, so a load that blocked this thread would show as
        // missing ticks.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        QElapsedTimer clock;
        clock.start();
        // Waiting for the quick picture first gives a moment when one tile is done and the slow
        // one isn't; the checks on the loading state below depend on that order.
        QTRY_COMPARE_WITH_TIMEOUT(status(Books), 1, 10000); // Image.Ready
        QVERIFY(loadingRing(Slow) && loadingRing(Slow)->isVisible());
        QCOMPARE(status(Slow), 2); // Image.Loading
        // Half its bytes have come: the ring shows that share as an arc.
        QTRY_VERIFY_WITH_TIMEOUT(loadingRing(Slow)->property("value").isValid(), 5000);
        // The ring has no valid value until a share is known, which is why the check above waits
        // for validity first. The band from 0.3 to 0.7 leaves room around one half for the way the
        // bytes arrive.
        const double fraction = loadingRing(Slow)->property("value").toDouble();
        QVERIFY2(fraction > 0.3 && fraction < 0.7, qPrintable(QString::number(fraction)));
        QVERIFY(findNamed(loadingRing(Slow), QStringLiteral("pictureLoadingArc"))->isVisible());
        // The status is read again after the ring, to make sure the share belonged to a picture
        // still loading and not to a finished one.
        QCOMPARE(status(Slow), 2);

        QTRY_COMPARE_WITH_TIMEOUT(status(Vector), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(FullAddress), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(Missing), 3, 10000); // Image.Error
        QTRY_COMPARE_WITH_TIMEOUT(status(NotAPicture), 3, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(Slow), 1, 10000);
        // Shows that the slow picture really was slow; had it come at once, the checks on the
        // running window would prove little. The clock started after the window was exposed, when
        // the requests could already be on their way.
        QVERIFY(clock.elapsed() >= 1400);
        // Asks for half the ticks an idle thread would give, to allow for a busy machine: after
        // 1500 ms that is 1500 / 50 / 2 = 15.
        QVERIFY2(ticks >= int(clock.elapsed() / 50 / 2), qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(clock.elapsed())));

        // The pictures that came show themselves; the others leave a mark in their box.
        QCOMPARE(picture(Books)->property("implicitWidth").toInt(), 24);
        for (Tile t : {Books, Vector, Slow, FullAddress}) {
            QVERIFY(!placeholderMark(t)->isVisible());
            // A ring that is gone and one that is merely hidden both count as finished. For the
            // slow tile, whose ring was visible above, this shows that it goes away.
            QVERIFY(!loadingRing(t) || !loadingRing(t)->isVisible());
        }
        for (Tile t : {Missing, NotAPicture})
            QVERIFY2(placeholderMark(t)->isVisible(), qPrintable(QString::number(int(t))));

        // Each went to the sandbox once (the full address too), carrying the
        // unit in use; the vector picture too, though its box changed size
        // while the page laid out.
        const QJsonArray log = m_sandbox.control(QStringLiteral("/control/pictures/log")).value(QStringLiteral("requests")).toArray();
        // The log is read after all six statuses have settled, so no request is still to come.
        QStringList names;
        for (const QJsonValue &entry : log) {
            names << entry[QStringLiteral("name")].toString();
            QCOMPARE(entry[QStringLiteral("entity")].toString(), QString::fromLatin1(kIslamicEntity));
        }
        // The requests run side by side and may arrive in any order, so the names are sorted
        // before comparing. "books.png" stands twice: once for the path and once for the full
        // address, which isn't served from the first one's cached copy.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("books.png"), QStringLiteral("books.png"), QStringLiteral("missing.png"),
                                     QStringLiteral("not_a_picture.png"), QStringLiteral("ring.svg"), QStringLiteral("slow.png")}));
    }

    // A loaded picture's corner radius (raster only), colour filter and, for
    // vector ones, whether drawing may leave the box, read back from the
    // window's pixels.
    void pictureFinish_data()
    {
        // The picture's corner is at (40, 40) in the window, so the square box covers 40 to 79
        // both ways and the wide one covers 40 to 59 in height. The probes below are chosen
        // against these edges.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("filter"); // "" or "transparent": none
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QPoint>("probe"); // in the window
        QTest::addColumn<QColor>("expected");
        const QString raster = QStringLiteral("images/forms/books.png");
        const QString vector = QStringLiteral("images/forms/ring.svg");
        const QString none = QStringLiteral("transparent");
        const QString red = kRed.name();
        const QSize square(40, 40);
        const QSize wide(40, 20);
        const QString stretch = QStringLiteral("Image.Stretch");
        const QString fit = QStringLiteral("Image.PreserveAspectFit");
        const QString crop = QStringLiteral("Image.PreserveAspectCrop");
        QTest::newRow("raster, no radius: corner drawn") << raster << square << stretch << 0 << none << false << QPoint(41, 41) << kGreen;
        // With radius 12 the corner's arc is centred at (52, 52). The probed pixel's middle is
        // 10.5 away in both directions, about 14.8 in a straight line, so it lies outside the arc
        // and shows the window.
        QTest::newRow("raster, radius: corner left out") << raster << square << stretch << 12 << none << false << QPoint(41, 41) << kWhite;
        // The same distance seen from the opposite corner, whose arc is centred at (68, 68); it
        // would fail if the rounding used the wrong width or height.
        QTest::newRow("raster, radius: far corner left out") << raster << square << stretch << 12 << none << false << QPoint(78, 78) << kWhite;
        QTest::newRow("raster, radius: middle drawn") << raster << square << stretch << 12 << none << false << QPoint(60, 60) << kGreen;
        // One pixel below the top edge but between the two arcs, which end at x 52 and start again
        // at x 68, so the rounding must not touch it.
        QTest::newRow("raster, radius: edge drawn") << raster << square << stretch << 12 << none << false << QPoint(60, 41) << kGreen;
        // The filter replaces the picture's colour and doesn't multiply it: green times red would
        // give about (36, 20, 8), far outside the tolerance around red.
        QTest::newRow("raster, filter: tinted") << raster << square << stretch << 0 << red << false << QPoint(60, 60) << kRed;
        QTest::newRow("raster, filter: corner tinted") << raster << square << stretch << 0 << red << false << QPoint(41, 41) << kRed;
        // Both finishes at once: the cut corner has to stay clear and not be filled with the tint.
        QTest::newRow("raster, filter and radius: corner") << raster << square << stretch << 12 << red << false << QPoint(41, 41) << kWhite;
        QTest::newRow("raster, filter and radius: middle") << raster << square << stretch << 12 << red << false << QPoint(60, 60) << kRed;
        QTest::newRow("vector, no filter") << vector << square << fit << 0 << none << false << QPoint(60, 60) << kBlue;
        QTest::newRow("vector, filter: tinted") << vector << square << fit << 0 << red << false << QPoint(60, 60) << kRed;
        // The tint follows the picture's own transparency. Filling the whole box with red would
        // pass the row above but fail here, where the circle doesn't reach.
        QTest::newRow("vector, filter: clear parts stay clear") << vector << square << fit << 0 << red << false << QPoint(41, 41) << kWhite;
        QTest::newRow("vector cropped: inside its box") << vector << wide << crop << 0 << none << false << QPoint(60, 50) << kBlue;
        // The probe is 5 pixels above the box. A square picture cropped into 40 by 20 is drawn 40
        // high, from y 30 to 70, so it would show here if it weren't clipped. The next row probes
        // the same point with clipping off.
        QTest::newRow("vector cropped: clipped to its box") << vector << wide << crop << 0 << none << false << QPoint(60, 35) << kWhite;
        QTest::newRow("vector cropped: drawn outside its box") << vector << wide << crop << 0 << none << true << QPoint(60, 35) << kBlue;
    }

    void pictureFinish()
    {
        QFETCH(QString, path);
        QFETCH(QSize, box);
        QFETCH(QString, fill);
        QFETCH(int, radius);
        QFETCH(QString, filter);
        QFETCH(bool, outside);
        QFETCH(QPoint, probe);
        QFETCH(QColor, expected);
        // Makes the engine when this function is run by itself; after the first test the existing
        // one is used, with the provider already installed.
        if (!m_engine) {
            m_engine = new QQmlEngine(this);
            m_engine->addImportPath(QStringLiteral("qrc:/"));
            forms::installRemoteImages(*m_engine, ApiPictureSource::instance());
        }
        // Each arg() fills the lowest-numbered marker left, so the order of the calls has to
        // follow %1 to %7 in the scene. The fill mode goes in without quotes, as a QML expression.
        const QString scene = QString::fromLatin1(kFinishScene)
                                  .arg(path)
                                  .arg(box.width())
                                  .arg(box.height())
                                  .arg(fill)
                                  .arg(radius)
                                  .arg(filter, outside ? QStringLiteral("true") : QStringLiteral("false"));
        QQmlComponent component(m_engine);
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/test/FinishScene.qml")));
        // Owned by this row, so its window is gone before the next row opens one.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE_WITH_TIMEOUT(findNamed(window->contentItem(), QStringLiteral("finishedPicture"))->property("status").toInt(), 1,
                                  10000);
        // The finish paints once its copy of the picture is there: wait for
        // the expected pixel, then make sure it stays.
        QColor seen;
        // The macro evaluates its expression anew on every try, so each try grabs a fresh frame.
        // The assignment inside keeps the last colour seen for the failure message.
        QTRY_VERIFY2_WITH_TIMEOUT(near(seen = window->grabWindow().pixelColor(probe), expected),
                                  qPrintable(QStringLiteral("%1 at (%2, %3), expected %4")
                                                 .arg(seen.name())
                                                 .arg(probe.x())
                                                 .arg(probe.y())
                                                 .arg(expected.name())),
                                  10000);
        // A row expecting white can match before the finish has been painted at all; the second
        // grab after 100 ms catches a picture that appears there late.
        QTest::qWait(100);
        seen = window->grabWindow().pixelColor(probe);
        QVERIFY2(near(seen, expected), qPrintable(seen.name()));
    }

    void loadedFraction_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction"); // -1: none
        QTest::newRow("half") << qint64(50) << qint64(100) << 0.5;
        QTest::newRow("nothing yet") << qint64(0) << qint64(100) << 0.0;
        QTest::newRow("all") << qint64(100) << qint64(100) << 1.0;
        // A negative total stands for a length that isn't known: bytes have come, but no share can
        // be given.
        QTest::newRow("total not known") << qint64(40) << qint64(-1) << -1.0;
        // Zero of zero must give no value and not a division by zero.
        QTest::newRow("total zero") << qint64(0) << qint64(0) << -1.0;
        // 120 of 100 would be a share of 1.2, which an arc can't show, so it counts as not known.
        QTest::newRow("more than announced") << qint64(120) << qint64(100) << -1.0;
    }

    void loadedFraction()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(double, fraction);
        const std::optional<double> shown = forms::loadedFraction(received, total);
        // The table holds plain numbers, so a negative fraction stands for the empty optional;
        // real shares run from 0 to 1.
        if (fraction < 0) {
            QVERIFY(!shown);
        } else {
            QVERIFY(shown);
            QCOMPARE(*shown, fraction);
        }
    }

    void cleanupTestCase()
    {
        // The window goes first, as it uses the form and was made by the engine; the engine goes
        // last.
        m_root.reset();
        m_form.reset();
        delete m_engine;
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestRemoteImagesSandbox)
#include "tst_remote_images_sandbox.moc"
