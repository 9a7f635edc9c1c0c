// The kit's views that show a caller's components, used from a file whose
// components are bound to it: the page-state view and the stepper make the
// caller's content, which reaches the caller's ids, with its size from the
// moment it exists, and a list in it asks for no more than its first page.
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QTest>

#include <memory>

#include "page_state.h"
#include "qml_warnings.h"

namespace {
// The content lists refer to `outer`, an id of this file. A list of 20
// rows is its first page, taller than the view gives it; it counts every
// time it reaches its end with rows, as a paged list asks for its next
// page. Its rows are a tenth of its width high, as pictures that keep their
// shape: a list made before it has its width shows all its rows at height 0
// and reaches its end at once.
const char *const kScene = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
Item {
    id: scene
    width: 800
    height: 600
    property int pageState: PageState.Loading
    property int step: 0
    property int asks: 0
    // Each object's size as it was completed, by its name.
    property var madeAt: ({})
    function made(name, item) {
        const sizes = scene.madeAt
        sizes[name] = [item.width, item.height]
        scene.madeAt = sizes
    }
    QtObject { id: outer; property color ink: "steelblue" }

    PageStateView {
        objectName: "states"
        width: 400
        height: 300
        pageState: scene.pageState
        online: true
        content: ListView {
            id: rows
            objectName: "content"
            model: 20
            delegate: Rectangle { required property int index; width: rows.width; height: rows.width / 10; color: outer.ink }
            onAtYEndChanged: if (rows.atYEnd && rows.count > 0) scene.asks += 1
            Component.onCompleted: scene.made("content", rows)
        }
        errorView: Rectangle {
            id: failed
            objectName: "error"
            color: outer.ink
            Component.onCompleted: scene.made("error", failed)
        }
    }

    StepFlowView {
        objectName: "stepper"
        x: 400
        width: 400
        height: 600
        flow: StepFlow { count: 2; currentStep: scene.step }
        titles: ["One", "Two"]
        contents: [firstStep, secondStep]
        controls: Rectangle {
            id: buttons
            objectName: "controls"
            height: 40
            color: outer.ink
            Component.onCompleted: scene.made("controls", buttons)
        }
    }
    Component {
        id: firstStep
        ListView {
            id: choices
            objectName: "step0"
            height: 200
            model: 20
            delegate: Rectangle { required property int index; width: choices.width; height: choices.width / 10; color: outer.ink }
            onAtYEndChanged: if (choices.atYEnd && choices.count > 0) scene.asks += 1
            Component.onCompleted: scene.made("step0", choices)
        }
    }
    Component {
        id: secondStep
        Rectangle {
            id: second
            objectName: "step1"
            implicitHeight: 80
            color: outer.ink
            Component.onCompleted: scene.made("step1", second)
        }
    }
}
)";

// Lists whose header and footer are declared in a bound file and reach
// its ids: a list with the kit's ListParts, and its pull-to-refresh list.
const char *const kListScene = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Zivra.Ui
Item {
    id: scene
    width: 800
    height: 600
    QtObject { id: outer; property color ink: "steelblue"; property string note: "the end" }
    ListView {
        id: plain
        objectName: "plain"
        width: 400
        height: 600
        model: 3
        delegate: Rectangle { required property int index; width: 400; height: 40; color: outer.ink }
        ListParts {
            view: plain
            headerContent: Rectangle { objectName: "plainHeader"; height: 30; color: outer.ink }
            footerContent: Text { objectName: "plainFooter"; height: 20; text: outer.note }
        }
    }
    PullToRefreshList {
        objectName: "pulled"
        x: 400
        width: 400
        height: 600
        model: 3
        loadStatus: ListLoadStatus.NoMoreData
        delegate: Rectangle { required property int index; width: 400; height: 40; color: outer.ink }
        headerContent: Rectangle { objectName: "pulledHeader"; height: 30; color: outer.ink }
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

// The objects of that name in the scene.
int countIn(QQuickItem *item, const QString &name)
{
    int count = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += countIn(child, name);
    return count;
}

QSizeF madeAt(QQuickItem *root, const QString &name)
{
    const QVariantList size = root->property("madeAt").toMap().value(name).toList();
    return size.size() == 2 ? QSizeF(size[0].toReal(), size[1].toReal()) : QSizeF(-1, -1);
}

QString joinedWarnings()
{
    return qml_warnings::warnings().join(QLatin1Char('\n'));
}
} // namespace

class TstKitBoundViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> show(int pageState)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->resize(800, 600);
        QQmlComponent component(view->engine());
        component.setData(kScene, QUrl(QStringLiteral("qrc:/test/BoundScene.qml")));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("pageState"), pageState}}));
        if (!root) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        view->setContent(QUrl(), &component, root);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

private Q_SLOTS:
    void initTestCase() { qml_warnings::collectWarnings(); }
    void init() { qml_warnings::warnings().clear(); }

    // Each state's view fills the page-state view, and the caller's own
    // views had that size when they were completed.
    void pageStateViewsHaveTheirSizeFromTheStart_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("loading") << int(zivra::PageState::Loading) << QString() << QSizeF(400, 240);
        QTest::newRow("empty") << int(zivra::PageState::Empty) << QString() << QSizeF(400, 300);
        QTest::newRow("error") << int(zivra::PageState::Error) << QStringLiteral("error") << QSizeF(400, 300);
        QTest::newRow("content") << int(zivra::PageState::Success) << QStringLiteral("content") << QSizeF(400, 300);
    }
    void pageStateViewsHaveTheirSizeFromTheStart()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        auto view = show(state);
        QVERIFY(view);
        QQuickItem *host = findIn(view->rootObject(), QStringLiteral("pageStateHost"));
        QVERIFY(host);
        const QList<QQuickItem *> shown = host->childItems();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->size(), size);
        if (!name.isEmpty()) {
            QCOMPARE(shown.first()->objectName(), name);
            QCOMPARE(madeAt(view->rootObject(), name), size);
        }
        QTest::qWait(50);
        QCOMPARE(view->rootObject()->property("asks").toInt(), 0);
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(joinedWarnings()));
    }

    // From loading to the content, to an error and back: one view at a
    // time, each made at its size, and the list made anew asks for nothing.
    void pageStateChangesReplaceTheView()
    {
        auto view = show(int(zivra::PageState::Loading));
        QVERIFY(view);
        QQuickItem *root = view->rootObject();
        QQuickItem *host = findIn(root, QStringLiteral("pageStateHost"));
        QVERIFY(host);
        QList<QPointer<QQuickItem>> left;
        for (const auto state : {zivra::PageState::Success, zivra::PageState::Error,
                                 zivra::PageState::Success}) {
            left.append(host->childItems().first());
            root->setProperty("madeAt", QVariantMap());
            root->setProperty("pageState", int(state));
            const QString name = state == zivra::PageState::Error ? QStringLiteral("error")
                                                                        : QStringLiteral("content");
            QCOMPARE(madeAt(root, name), QSizeF(400, 300));
            QTRY_COMPARE(host->childItems().size(), 1);
            QCOMPARE(host->childItems().first()->objectName(), name);
        }
        for (const QPointer<QQuickItem> &view : left)
            QTRY_VERIFY(view.isNull());
        QCOMPARE(countIn(root, QStringLiteral("error")), 0);
        QCOMPARE(countIn(root, QStringLiteral("content")), 1);
        QCOMPARE(root->property("asks").toInt(), 0);
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(joinedWarnings()));
    }

    // The current step's body and the controls take the step's width as
    // they are made; the list in the first step asks for nothing, and the
    // step left goes.
    void stepBodiesHaveTheirWidthFromTheStart()
    {
        auto view = show(int(zivra::PageState::Loading));
        QVERIFY(view);
        QQuickItem *root = view->rootObject();
        QQuickItem *body = findIn(root, QStringLiteral("step0"));
        QVERIFY(body);
        const qreal width = body->width();
        QVERIFY(width > 300);
        const QPointer<QQuickItem> first = body;
        QCOMPARE(madeAt(root, QStringLiteral("step0")), QSizeF(width, 200));
        QCOMPARE(madeAt(root, QStringLiteral("controls")), QSizeF(width, 40));

        root->setProperty("madeAt", QVariantMap());
        root->setProperty("step", 1);
        QCOMPARE(madeAt(root, QStringLiteral("step1")), QSizeF(width, 80));
        QCOMPARE(madeAt(root, QStringLiteral("controls")), QSizeF(width, 40));
        QTRY_VERIFY(first.isNull());
        QCOMPARE(countIn(root, QStringLiteral("step0")), 0);
        QCOMPARE(countIn(root, QStringLiteral("controls")), 1);
        QCOMPARE(root->property("asks").toInt(), 0);
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(joinedWarnings()));
    }

    // A list's header and footer from a bound file are made, at the list's
    // width, and reach the file's ids; the pull-to-refresh list keeps its
    // own footer and puts the caller's header under its indicator.
    void listHeadersAndFootersFromABoundFile()
    {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        view.resize(800, 600);
        QQmlComponent component(view.engine());
        component.setData(kListScene, QUrl(QStringLiteral("qrc:/test/BoundLists.qml")));
        std::unique_ptr<QObject> made(component.create());
        auto *root = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, made.release());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QQuickItem *plain = findIn(root, QStringLiteral("plain"));
        QVERIFY(plain);
        auto *header = plain->property("headerItem").value<QQuickItem *>();
        auto *footer = plain->property("footerItem").value<QQuickItem *>();
        QVERIFY(header);
        QVERIFY(footer);
        QQuickItem *plainHeader = findIn(header, QStringLiteral("plainHeader"));
        QQuickItem *plainFooter = findIn(footer, QStringLiteral("plainFooter"));
        QVERIFY(plainHeader);
        QVERIFY(plainFooter);
        QCOMPARE(plainHeader->width(), 400.0);
        QCOMPARE(header->height(), 30.0);
        QCOMPARE(plainHeader->property("color").value<QColor>(), QColor("steelblue"));
        QCOMPARE(plainFooter->property("text").toString(), QStringLiteral("the end"));
        // The footer follows the rows: 30 of header and three rows of 40,
        // each made by its loader.
        QCOMPARE(footer->y() - header->y(), 150.0);

        QQuickItem *pulled = findIn(root, QStringLiteral("pulled"));
        QVERIFY(pulled);
        auto *pulledHead = pulled->property("headerItem").value<QQuickItem *>();
        QVERIFY(pulledHead);
        QVERIFY(findIn(pulledHead, QStringLiteral("pulledHeader")));
        QCOMPARE(pulledHead->height(), 30.0);
        auto *pulledFoot = pulled->property("footerItem").value<QQuickItem *>();
        QVERIFY(pulledFoot);
        QCOMPARE(pulledFoot->property("text").toString(), QStringLiteral("No more data"));
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(joinedWarnings()));
    }
};

#include "zivra_test_main.h"
int main(int argc, char **argv)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    TstKitBoundViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kit_bound_views.moc"
