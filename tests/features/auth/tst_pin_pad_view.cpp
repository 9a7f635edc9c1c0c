// The payment PIN pad as it is drawn: a press that began before the pad was
// shown (the second click of a double click on the button that opened it)
// types no digit when it is let go over a key; once shown, the keys take
// clicks.
#include "app_auth_services.h"
#include "auth_fakes.h"
#include "locale_strings.h"
#include "pin_pad_controller.h"
#include "pin_store.h"
#include "unlock_controller.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_AuthPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_UiPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_CorePlugin)

using namespace zivra;
using namespace zivra::auth;
using namespace zivra::auth::test;

namespace {

QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestPinPadView : public QObject
{
    Q_OBJECT

    struct Shown
    {
        Fixture fixture;
        std::unique_ptr<UnlockController> unlock;
        std::unique_ptr<PinPadController> controller;
        QQuickWindow window;
        QQmlEngine engine;
        std::unique_ptr<QQuickItem> view;
    };

    // The pad in a window, its controller not started: it is not shown yet.
    static std::unique_ptr<Shown> makePad()
    {
        auto s = std::make_unique<Shown>();
        {
            PinStore store(s->fixture.secure);
            s->fixture.api->storage.insert(QStringLiteral("crtl"), QStringLiteral("jwt"));
            if (!QCoro::waitFor(store.storePin(QStringLiteral("2468"))))
                return nullptr;
        }
        s->unlock = std::make_unique<UnlockController>(s->fixture.context());
        s->controller = std::make_unique<PinPadController>(s->fixture.context(), *s->unlock, [] {});
        s->engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&s->engine, pinPadUrl());
        QObject *made = component.createWithInitialProperties(
            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(s->controller.get())}});
        auto *item = qobject_cast<QQuickItem *>(made);
        if (!item) {
            qWarning() << component.errorString();
            delete made;
            return nullptr;
        }
        s->view.reset(item);
        s->window.resize(420, 600);
        item->setParentItem(s->window.contentItem());
        item->setSize(QSizeF(420, 600));
        s->window.show();
        if (!QTest::qWaitForWindowExposed(&s->window))
            return nullptr;
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
    }

    // Where the press began: before the pad started to show, or while it
    // was still fading in.
    void pressBeforeShownTypesNothing_data()
    {
        QTest::addColumn<bool>("fading");
        QTest::newRow("before it showed") << false;
        QTest::newRow("while it faded in") << true;
    }
    void pressBeforeShownTypesNothing()
    {
        QFETCH(bool, fading);
        auto s = makePad();
        QVERIFY(s);
        QQuickItem *key = findNamed(s->view.get(), QStringLiteral("pinKey_1"));
        QVERIFY(key);
        QTRY_VERIFY(key->width() > 0);
        const QPoint where = centreOf(key);
        if (fading) {
            QCoro::waitFor(s->controller->start());
            // The first steps of the fade: the pad is barely there.
            QElapsedTimer waited;
            waited.start();
            while (s->view->opacity() <= 0 && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QVERIFY2(s->view->opacity() > 0 && s->view->opacity() < 1, qPrintable(QString::number(s->view->opacity())));
        }
        QTest::mousePress(&s->window, Qt::LeftButton, Qt::NoModifier, where);
        if (!fading)
            QCoro::waitFor(s->controller->start());
        // Shown in full, the press is let go over the key.
        QTRY_COMPARE(s->view->opacity(), 1.0);
        QTest::mouseRelease(&s->window, Qt::LeftButton, Qt::NoModifier, where);
        QTest::qWait(50);
        QCOMPARE(s->controller->entered(), 0);

        // A press that begins once the pad shows is a digit.
        QTest::mouseClick(&s->window, Qt::LeftButton, Qt::NoModifier, where);
        QTRY_COMPARE(s->controller->entered(), 1);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPinPadView)

#include "tst_pin_pad_view.moc"
