// Pictures of a server-described form against the sandbox over real
// loopback HTTPS, through the application's picture hooks and the "remote"
// image provider: a picture that loads, a vector one, one not found, one
// that is not a picture, and a slow one while the window keeps running and
// its ring shows the share of its bytes that has come.
#include "memory_secure_storage.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "app_environment.h"
#include "client_setup.h"
#include "device_info.h"
#include "dynamic_form.h"
#include "kit_text.h"
#include "picture_hooks.h"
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

enum Tile { Books, Vector, Missing, NotAPicture, Slow, FullAddress };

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

class TestRemoteImagesSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<forms::DynamicForm> m_form;
    std::unique_ptr<QObject> m_root;

    QQuickItem *tile(Tile index) const
    {
        auto *window = qobject_cast<QQuickWindow *>(m_root.get());
        return window ? findNamed(window->contentItem(), QStringLiteral("formTile_pics_%1").arg(int(index))) : nullptr;
    }
    QQuickItem *picture(Tile index) const { return findWithPath(tile(index)); }
    QQuickItem *placeholderMark(Tile index) const { return findNamed(tile(index), QStringLiteral("picturePlaceholder")); }
    QQuickItem *loadingRing(Tile index) const { return findNamed(tile(index), QStringLiteral("pictureLoading")); }
    int status(Tile index) const { return picture(index) ? picture(index)->property("status").toInt() : -1; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_sandbox.start());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup);
        runVoid(setUpApiClient(setup));
        AppEnvironment::instance().targetEntity = QString::fromLatin1(kIslamicEntity);
        forms::setRemoteImageHooks(flow::apiPictureHooks());
        KitText::instance()->setTranslator({}, false);
    }

    void picturesLoadOrShowTheirPlaceholder()
    {
        m_sandbox.control(QStringLiteral("/control/pictures/log?clear=1"));
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(QStringLiteral("qrc:/"));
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
        for (Tile t : {Books, Vector, Missing, NotAPicture, Slow, FullAddress})
            QVERIFY2(picture(t), qPrintable(QString::number(int(t))));

        // The window keeps running while the slow picture is on its way: a
        // timer ticks on, and the tile shows its loading ring.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(50);
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(status(Books), 1, 10000); // Image.Ready
        QVERIFY(loadingRing(Slow) && loadingRing(Slow)->isVisible());
        QCOMPARE(status(Slow), 2); // Image.Loading
        // Half its bytes have come: the ring shows that share as an arc.
        QTRY_VERIFY_WITH_TIMEOUT(loadingRing(Slow)->property("value").isValid(), 5000);
        const double fraction = loadingRing(Slow)->property("value").toDouble();
        QVERIFY2(fraction > 0.3 && fraction < 0.7, qPrintable(QString::number(fraction)));
        QVERIFY(findNamed(loadingRing(Slow), QStringLiteral("pictureLoadingArc"))->isVisible());
        QCOMPARE(status(Slow), 2);

        QTRY_COMPARE_WITH_TIMEOUT(status(Vector), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(FullAddress), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(Missing), 3, 10000); // Image.Error
        QTRY_COMPARE_WITH_TIMEOUT(status(NotAPicture), 3, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(status(Slow), 1, 10000);
        QVERIFY(clock.elapsed() >= 1400);
        QVERIFY2(ticks >= int(clock.elapsed() / 50 / 2), qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(clock.elapsed())));

        // The pictures that came show themselves; the others leave a mark in their box.
        QCOMPARE(picture(Books)->property("implicitWidth").toInt(), 24);
        for (Tile t : {Books, Vector, Slow, FullAddress}) {
            QVERIFY(!placeholderMark(t)->isVisible());
            QVERIFY(!loadingRing(t) || !loadingRing(t)->isVisible());
        }
        for (Tile t : {Missing, NotAPicture})
            QVERIFY2(placeholderMark(t)->isVisible(), qPrintable(QString::number(int(t))));

        // Each went to the sandbox once (the full address too), carrying the
        // unit in use; the vector picture too, though its box changed size
        // while the page laid out.
        const QJsonArray log = m_sandbox.control(QStringLiteral("/control/pictures/log")).value(QStringLiteral("requests")).toArray();
        QStringList names;
        for (const QJsonValue &entry : log) {
            names << entry[QStringLiteral("name")].toString();
            QCOMPARE(entry[QStringLiteral("entity")].toString(), QString::fromLatin1(kIslamicEntity));
        }
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("books.png"), QStringLiteral("books.png"), QStringLiteral("missing.png"),
                                     QStringLiteral("not_a_picture.png"), QStringLiteral("ring.svg"), QStringLiteral("slow.png")}));
    }

    void loadedFraction_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction"); // -1: none
        QTest::newRow("half") << qint64(50) << qint64(100) << 0.5;
        QTest::newRow("nothing yet") << qint64(0) << qint64(100) << 0.0;
        QTest::newRow("all") << qint64(100) << qint64(100) << 1.0;
        QTest::newRow("total not known") << qint64(40) << qint64(-1) << -1.0;
        QTest::newRow("total zero") << qint64(0) << qint64(0) << -1.0;
        QTest::newRow("more than announced") << qint64(120) << qint64(100) << -1.0;
    }

    void loadedFraction()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(double, fraction);
        const std::optional<double> shown = forms::loadedFraction(received, total);
        if (fraction < 0) {
            QVERIFY(!shown);
        } else {
            QVERIFY(shown);
            QCOMPARE(*shown, fraction);
        }
    }

    void cleanupTestCase()
    {
        m_root.reset();
        m_form.reset();
        delete m_engine;
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestRemoteImagesSandbox)
#include "tst_remote_images_sandbox.moc"
