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
    static std::unique_ptr<Shown> makePad(QSize size = QSize(420, 600))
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
        s->window.resize(size);
        item->setParentItem(s->window.contentItem());
        item->setSize(QSizeF(size));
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

    // The pad in the box the flow gives it in a 600 by 900 window (and in
    // a shorter one), after a wrong PIN: every key lies between the dots
    // and "forgot PIN", none over another.
    void keysStayBetweenDotsAndForgot_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("600x900 window") << QSize(404, 552);
        QTest::newRow("short window") << QSize(404, 460);
        QTest::newRow("tall box") << QSize(420, 800);
    }
    void keysStayBetweenDotsAndForgot()
    {
        QFETCH(QSize, size);
        auto s = makePad(size);
        QVERIFY(s);
        QCoro::waitFor(s->controller->start());
        QTRY_COMPARE(s->view->opacity(), 1.0);
        for (int digit : {1, 1, 1, 1})
            s->controller->addPinDigit(digit);
        QTRY_VERIFY(!s->controller->error().isEmpty());
        QQuickItem *error = findNamed(s->view.get(), QStringLiteral("pinPadError"));
        QVERIFY(error);
        QTRY_VERIFY(error->isVisible());
        QQuickItem *dots = findNamed(s->view.get(), QStringLiteral("pinPadDots"));
        QQuickItem *forgot = findNamed(s->view.get(), QStringLiteral("pinPadForgot"));
        QVERIFY(dots);
        QVERIFY(forgot);
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const qreal dotsBottom = sceneRect(dots).bottom();
        const qreal forgotTop = sceneRect(forgot).top();
        QList<QRectF> placed;
        for (const QString key : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "del", "0"}) {
            QQuickItem *item = findNamed(s->view.get(), QStringLiteral("pinKey_") + key);
            QVERIFY(item);
            const QRectF box = sceneRect(item);
            QVERIFY2(box.top() >= dotsBottom, qPrintable(QStringLiteral("%1 at %2 over the dots ending at %3").arg(key).arg(box.top()).arg(dotsBottom)));
            QVERIFY2(box.bottom() <= forgotTop, qPrintable(QStringLiteral("%1 ending at %2 over forgot at %3").arg(key).arg(box.bottom()).arg(forgotTop)));
            QVERIFY(box.width() >= 32);
            for (const QRectF &other : placed)
                QVERIFY(!other.intersects(box));
            placed.append(box);
        }
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPinPadView)

#include "tst_pin_pad_view.moc"
