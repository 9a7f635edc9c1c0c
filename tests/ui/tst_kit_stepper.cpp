// The vertical stepper in a window too short for all its steps: the step
// the screen moves to shows with the buttons under it (a form's Continue
// must not be left below the visible area), a step taller than the view
// shows from its top, and a body that grows keeps the buttons in view.
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

#include "qml_warnings.h"

namespace {
// Four steps whose bodies are plain boxes of the scene's heights; the
// controls a screen would put under the current step are one box.
const char *const kScene = R"(
import QtQuick
import Zivra.Ui
Item {
    id: scene
    property int current: 0
    property var heights: [40, 40, 40, 40]
    component Body: Rectangle {
        property int n
        objectName: "body" + n
        width: 10
        implicitHeight: scene.heights[n]
        color: "grey"
    }
    Component { id: b0; Body { n: 0 } }
    Component { id: b1; Body { n: 1 } }
    Component { id: b2; Body { n: 2 } }
    Component { id: b3; Body { n: 3 } }
    StepFlowView {
        objectName: "stepper"
        anchors.fill: parent
        flow: StepFlow { count: 4; currentStep: scene.current }
        titles: ["One", "Two", "Three", "Four"]
        contents: [b0, b1, b2, b3]
        controls: Component { Rectangle { objectName: "controls"; width: 120; height: 40; color: "blue" } }
    }
}
)";

QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name))
            return found;
    return nullptr;
}
} // namespace

class TstKitStepper : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> show(int height, const QVariantList &heights)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(400, height);
        QQmlComponent component(view->engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/StepperScene.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        root->setProperty("heights", heights);
        view->setContent(QUrl(), &component, root);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // The item's top and bottom in the stepper's own frame (0 is the top
    // of what shows).
    static QPair<qreal, qreal> place(QQuickView &view, const QString &name)
    {
        QQuickItem *stepper = findIn(view.rootObject(), QStringLiteral("stepper"));
        QQuickItem *item = findIn(view.rootObject(), name);
        if (!stepper || !item)
            return {-1e6, -1e6};
        const QPointF top = item->mapToItem(stepper, QPointF(0, 0));
        return {top.y(), top.y() + item->height()};
    }

    // Shows whole inside the stepper.
    static bool inView(QQuickView &view, const QString &name)
    {
        const auto [top, bottom] = place(view, name);
        return top >= 0 && bottom <= view.height();
    }

    static bool withinBounds(QQuickView &view)
    {
        QQuickItem *stepper = findIn(view.rootObject(), QStringLiteral("stepper"));
        const qreal y = stepper->property("contentY").toReal();
        const qreal limit = stepper->property("contentHeight").toReal() - stepper->height();
        return y >= 0 && y <= qMax<qreal>(0, limit) + 0.5;
    }

private Q_SLOTS:
    void initTestCase() { qml_warnings::collectWarnings(); }
    void init() { qml_warnings::warnings().clear(); }

    // Step by step to the third: its body and the controls end in view,
    // though they started below it, and the view does not scroll past its
    // content.
    void nextStepShowsWithItsControls()
    {
        auto view = show(260, {40, 40, 120, 40});
        QVERIFY(view);
        QVERIFY(inView(*view, QStringLiteral("controls")));
        view->rootObject()->setProperty("current", 1);
        QTRY_VERIFY(inView(*view, QStringLiteral("controls")));
        view->rootObject()->setProperty("current", 2);
        QTRY_VERIFY2(inView(*view, QStringLiteral("body2")) && inView(*view, QStringLiteral("controls")),
                     qPrintable(QStringLiteral("body %1, controls %2")
                                    .arg(place(*view, QStringLiteral("body2")).first)
                                    .arg(place(*view, QStringLiteral("controls")).second)));
        QVERIFY(withinBounds(*view));
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    }

    // A body taller than the view: its start shows under the step's header
    // (the buttons are reached by scrolling), not its end.
    void tallStepShowsFromItsTop()
    {
        auto view = show(260, {40, 40, 40, 600});
        QVERIFY(view);
        view->rootObject()->setProperty("current", 3);
        QTRY_VERIFY(findIn(view->rootObject(), QStringLiteral("body3")));
        QTRY_VERIFY2(place(*view, QStringLiteral("body3")).first >= 0 && place(*view, QStringLiteral("body3")).first < 100,
                     qPrintable(QString::number(place(*view, QStringLiteral("body3")).first)));
        // It stays there once opened.
        QTest::qWait(400);
        const qreal top = place(*view, QStringLiteral("body3")).first;
        QVERIFY2(top >= 0 && top < 100, qPrintable(QString::number(top)));
        QVERIFY(withinBounds(*view));
    }

    // The current step's data arrives later and its body grows: the
    // controls under it are brought back into view.
    void grownBodyKeepsControlsInView()
    {
        auto view = show(320, {40, 40, 20, 40});
        QVERIFY(view);
        view->rootObject()->setProperty("current", 2);
        QTRY_VERIFY(inView(*view, QStringLiteral("body2")) && inView(*view, QStringLiteral("controls")));
        QTest::qWait(400);
        view->rootObject()->setProperty("heights", QVariantList{40, 40, 120, 40});
        // Laid out anew, and the step's height has followed (it is animated).
        QTRY_COMPARE(findIn(view->rootObject(), QStringLiteral("body2"))->height(), 120.0);
        QTest::qWait(400);
        QVERIFY2(inView(*view, QStringLiteral("body2")) && inView(*view, QStringLiteral("controls")),
                     qPrintable(QString::number(place(*view, QStringLiteral("controls")).second)));
        QVERIFY(withinBounds(*view));
    }

    // Back to the first step while the view is scrolled down: it shows from
    // its top again.
    void previousStepScrollsBackUp()
    {
        auto view = show(260, {120, 40, 120, 40});
        QVERIFY(view);
        view->rootObject()->setProperty("current", 2);
        QTRY_VERIFY(inView(*view, QStringLiteral("controls")));
        QQuickItem *stepper = findIn(view->rootObject(), QStringLiteral("stepper"));
        stepper->setProperty("contentY", stepper->property("contentHeight").toReal() - stepper->height());
        view->rootObject()->setProperty("current", 0);
        QTRY_VERIFY2(inView(*view, QStringLiteral("body0")) && inView(*view, QStringLiteral("controls")),
                     qPrintable(QString::number(place(*view, QStringLiteral("body0")).first)));
        QVERIFY(withinBounds(*view));
    }
};

#include "zivra_test_main.h"
int main(int argc, char **argv)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    TstKitStepper test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kit_stepper.moc"
