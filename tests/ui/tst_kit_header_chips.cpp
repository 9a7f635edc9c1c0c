// The page header bar, the choice chip group and the PIN code field, in a
// window, clicked and typed into as a user would.
#include "choice_chips.h"
#include "page_header_rules.h"
#include "service_item.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QJSValue>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuickControls2/QQuickStyle>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "qml_warnings.h"

using namespace zivra;

namespace {
// Stands in for the page's route record: only its argument matters here.
class FakeRoute : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant argument READ argument CONSTANT)
public:
    // The argument is set once, as CONSTANT promises: a QML binding reads it with no change signal
    // to wait for.
    explicit FakeRoute(QVariant argument) : m_argument(std::move(argument)) {}
    QVariant argument() const { return m_argument; }

private:
    QVariant m_argument;
};

// The link goes in just as given, blanks included, so that the rule under test has to judge it.
// The other fields keep their defaults.
ServiceItem serviceWithHelp(const QString &link)
{
    ServiceItem item;
    item.id = 12;
    item.help_url = link;
    return item;
}
} // namespace

// The tests that need a window build it through show(), look items up by objectName and send mouse
// and key events to the window; each of them ends by requiring that QML raised no warning. The two
// rule tests call the C++ functions directly.
class TstKitHeaderChips : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> show(const QString &body, QObject *route = nullptr, bool rtl = false)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        // Set before the component is created, as the body's bindings read testRoute while it is
        // built. The context does not own the route, so a test declares it before the view and it
        // outlives the view. Without a route the name still exists and is null.
        view->rootContext()->setContextProperty(QStringLiteral("testRoute"), route);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(480, 320);
        // The body lands inside the root Item: properties it declares become the root's, which
        // tests read through rootObject(), and `parent` in its top objects is that root. Both
        // places are filled in one arg() call, so a percent sign and digit in the body are not
        // taken for a place to fill.
        const QString source = QStringLiteral(
            "import QtQuick\nimport QtQuick.Controls.Material\nimport Zivra.Ui\n"
            "Item { LayoutMirroring.enabled: %1; LayoutMirroring.childrenInherit: true\n%2\n}\n")
            .arg(rtl ? QStringLiteral("true") : QStringLiteral("false"), body);
        QQmlComponent component(view->engine());
        component.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create(view->rootContext()));
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer,
        // so a scene that does not build is logged and given back as null, for the caller's
        // QVERIFY(view) to catch.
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

    // By the drawn tree: a repeater's delegates are not its QObject children.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        // Depth first, an item before its children, and the first match wins. Hidden items match
        // too, which lets a test find a button and then check that it is not visible.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    static QQuickItem *find(QQuickView &view, const QString &name) { return findIn(view.rootObject(), name); }

    static void type(QQuickView &view, const QString &text)
    {
        // Each character travels as the event's text with no key code, so characters outside the
        // usual keys can be typed too. The events go to the window, so the field must have focus
        // first.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCoreApplication::processEvents();
    }

    static void click(QQuickView &view, QQuickItem *item)
    {
        // The centre is mapped to the scene, whose coordinates are the window's, so the click
        // passes through normal delivery and an item lying on top would take it.
        QTest::mouseClick(&view, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        qml_warnings::collectWarnings();
    }

    // Runs before each data row as well as each plain test, so a warning counts only against the
    // row that raised it.
    void init() { qml_warnings::warnings().clear(); }

    // The rule alone: a ServiceItem argument with a link, and a title that
    // is not empty (or none at all).
    void helpLinkRule_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QVariant>("title");
        QTest::addColumn<QString>("link");
        const QVariant service = QVariant::fromValue(serviceWithHelp(QStringLiteral("https://video.example/help")));
        QTest::newRow("service, titled") << service << QVariant(QStringLiteral("Bills")) << "https://video.example/help";
        QTest::newRow("service, no title") << service << QVariant() << "https://video.example/help";
        // No title at all leaves the help on, while a title that is an empty string hides it. Both
        // would read as "" once turned into strings, so the rule has to tell them apart as
        // variants.
        QTest::newRow("service, empty title") << service << QVariant(QString()) << "";
        QTest::newRow("service without link") << QVariant::fromValue(ServiceItem{}) << QVariant(QStringLiteral("Bills")) << "";
        // The title is absent, which alone would allow help, so only the two spaces can make the
        // result empty.
        QTest::newRow("blank link") << QVariant::fromValue(serviceWithHelp(QStringLiteral("  "))) << QVariant() << "";
        QTest::newRow("no argument") << QVariant() << QVariant(QStringLiteral("Bills")) << "";
        // The map has the right key and a good link, yet gives nothing: the argument's type
        // decides, not the names of its fields.
        QTest::newRow("a map is no service")
            << QVariant(QVariantMap{{"help_url", "https://video.example/help"}}) << QVariant(QStringLiteral("Bills")) << "";
    }
    void helpLinkRule()
    {
        QFETCH(QVariant, argument);
        QFETCH(QVariant, title);
        QFETCH(QString, link);
        QCOMPARE(PageHeaderRules::instance()->helpLink(argument, title), link);
    }

    void headerShowsHelpOnlyForAServiceWithVideo()
    {
        QStringList opened;
        // Records the link in place of opening it. The recorder sits on the shared rules object
        // and refers to a local list, so it is taken off again at the end of the test.
        PageHeaderRules::instance()->setLinkOpener([&opened](const QString &link) { opened << link; });
        FakeRoute withHelp(QVariant::fromValue(serviceWithHelp(QStringLiteral("https://video.example/help"))));
        auto view = show(QStringLiteral("PageHeader { objectName: \"header\"; width: 480; title: \"Bills\"; route: testRoute }"),
                         &withHelp);
        QVERIFY(view);
        QQuickItem *help = find(*view, QStringLiteral("pageHeaderHelp"));
        QVERIFY(help && help->isVisible());
        QVERIFY(find(*view, QStringLiteral("pageHeaderBack"))->isVisible());
        click(*view, help);
        // Comparing the whole list also shows that one click opens the link once.
        QCOMPARE(opened, QStringList{QStringLiteral("https://video.example/help")});

        // The same page opened without an argument has no help button.
        auto plain = show(QStringLiteral("PageHeader { width: 480; title: \"Bills\"; route: testRoute }"), nullptr);
        QVERIFY(plain);
        QVERIFY(!find(*plain, QStringLiteral("pageHeaderHelp"))->isVisible());

        // An empty title hides it even with a link.
        auto empty = show(QStringLiteral("PageHeader { width: 480; title: \"\"; route: testRoute }"), &withHelp);
        QVERIFY(empty);
        // The route is the one that showed the button above, so the title alone makes the
        // difference.
        QVERIFY(!find(*empty, QStringLiteral("pageHeaderHelp"))->isVisible());
        PageHeaderRules::instance()->setLinkOpener({});
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    }

    void headerBackLeadingAndBadge_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void headerBackLeadingAndBadge()
    {
        QFETCH(bool, rtl);
        auto view = show(QStringLiteral(
            "property int backs: 0\n"
            "PageHeader { objectName: \"header\"; width: 480; title: \"Statement\"; badge: \"NEW\"; onBack: parent.backs++ }"),
            nullptr, rtl);
        QVERIFY(view);
        QQuickItem *back = find(*view, QStringLiteral("pageHeaderBack"));
        QVERIFY(back && back->isVisible());
        click(*view, back);
        QCOMPARE(view->rootObject()->property("backs").toInt(), 1);
        // The back button sits on the start side.
        const qreal backX = back->mapToScene(QPointF(0, 0)).x();
        // 240 is the middle of the 480 wide header: the button's left edge must lie in the right
        // half when mirrored and in the left half otherwise.
        QVERIFY(rtl ? backX > 240 : backX < 240);
        // The badge: 80 from the start edge, 4 above the bottom.
        QQuickItem *header = find(*view, QStringLiteral("header"));
        QQuickItem *badge = find(*view, QStringLiteral("pageHeaderBadge"));
        QVERIFY(badge && badge->isVisible());
        QCOMPARE(badge->y() + badge->height(), header->height() - 4);
        // Mirrored, the 80 is counted from the right: in a 480 wide header the badge's right edge
        // falls at 400, whatever the width of its text.
        if (rtl)
            QCOMPARE(badge->x() + badge->width(), header->width() - 80);
        else
            QCOMPARE(badge->x(), 80.0);

        auto leading = show(QStringLiteral(
            "PageHeader { width: 480; title: \"Home\"; leading: Component { Text { objectName: \"logo\"; text: \"Z\" } } }"));
        QVERIFY(leading);
        // With a leading item of the page's own, the back button stays in the tree but is hidden.
        QVERIFY(!find(*leading, QStringLiteral("pageHeaderBack"))->isVisible());
        QVERIFY(find(*leading, QStringLiteral("logo")));
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    }

    void chooseItemRule()
    {
        QList<ChoiceItem> items{{1, QStringLiteral("All"), {}, {}, false},
                                {2, QStringLiteral("Week"), {}, {}, false},
                                {3, QStringLiteral("Month"), {}, {}, false}};
        // Three items end at index 2, so 3 is the first index out of range: it must be refused and
        // leave the selection untouched.
        QVERIFY(!chooseItem(items, 3));
        QVERIFY(std::none_of(items.cbegin(), items.cend(), [](const ChoiceItem &i) { return i.selected; }));
        QVERIFY(chooseItem(items, 0));
        QVERIFY(chooseItem(items, 2));
        QCOMPARE(items[0].selected, false);
        QCOMPARE(items[2].selected, true);
        // Choosing the selected item again succeeds and does not switch it off, unlike a toggle.
        QVERIFY(chooseItem(items, 2));
        QCOMPARE(items[2].selected, true);
        // The QML form keeps the value, label, sort and operand.
        items[1].sort = QStringLiteral("b");
        items[1].operand = QStringLiteral("2");
        // Only item 1 has a sort and an operand, so the round trip covers items with these fields
        // empty as well as filled.
        QCOMPARE(choiceItemsFromVariant(choiceItemsToVariant(items)), items);
    }

    void chipsSelectExactlyOne()
    {
        // The handler assigns a new array made by concat, since pushing into the old one would not
        // count as a change of the property.
        auto view = show(QStringLiteral(
            "property var picked: []\n"
            "ChoiceChipGroup { objectName: \"chips\"; width: 300;\n"
            "  items: [{ value: 10, label: \"All Amount\" }, { value: 20, label: \"Less than 1000\" },"
            "          { value: 30, label: \"More than 1000\" }, { value: 40, label: \"Custom\" }]\n"
            "  onChosen: (item, index) => parent.picked = parent.picked.concat([item.value]) }"));
        QVERIFY(view);
        auto *chips = find(*view, QStringLiteral("chips"));
        // Lists every index that is on, so comparing with a list of one also proves that no second
        // chip is selected. The property may come out of QML wrapped in a QJSValue, which is
        // unwrapped before it is read as a list.
        auto selected = [&] {
            QList<int> on;
            QVariant value = chips->property("shown");
            if (value.metaType() == QMetaType::fromType<QJSValue>())
                value = value.value<QJSValue>().toVariant();
            const QVariantList shown = value.toList();
            for (int i = 0; i < shown.size(); ++i)
                if (shown[i].toMap().value("selected").toBool())
                    on << i;
            return on;
        };
        QCOMPARE(selected(), QList<int>{});
        click(*view, find(*view, QStringLiteral("choiceChip_0")));
        QCOMPARE(selected(), QList<int>{0});
        click(*view, find(*view, QStringLiteral("choiceChip_2")));
        QCOMPARE(selected(), QList<int>{2});
        // Choosing the selected chip again keeps it and tells again.
        click(*view, find(*view, QStringLiteral("choiceChip_2")));
        QCOMPARE(selected(), QList<int>{2});
        QVariant picked = view->rootObject()->property("picked");
        if (picked.metaType() == QMetaType::fromType<QJSValue>())
            picked = picked.value<QJSValue>().toVariant();
        // These are the items' values and not their indexes: chip 0 gives 10, and chip 2 gives 30
        // for each of its two clicks.
        QCOMPARE(picked.toList(), (QVariantList{10, 30, 30}));
        // Chips flow onto a second line when the row is full; 6 apart.
        QQuickItem *first = find(*view, QStringLiteral("choiceChip_0"));
        QQuickItem *last = find(*view, QStringLiteral("choiceChip_3"));
        // Whether the chips wrap depends on how wide the labels are drawn, so either layout
        // passes: the last chip at least 6 below the first, or at least 6 past its right edge.
        QVERIFY(last->y() >= first->y() + first->height() + 6 || last->x() >= first->x() + first->width() + 6);
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    }

    void pinFieldTypesAndKeepsItsText_data()
    {
        QTest::addColumn<bool>("obscured");
        QTest::newRow("lock screen") << true;
        QTest::newRow("code step") << false;
    }
    void pinFieldTypesAndKeepsItsText()
    {
        QFETCH(bool, obscured);
        // The root owns the code: the field shows parent.code and hands each edit back through
        // onEdited, so `code` holds what the field let through.
        auto view = show(QStringLiteral(
            "property string code\n"
            "property bool locked: %1\n"
            "PinCodeField { objectName: \"pin\"; obscured: parent.locked; text: parent.code;"
            " onEdited: text => parent.code = text }").arg(obscured ? "true" : "false"));
        QVERIFY(view);
        QQuickItem *pin = find(*view, QStringLiteral("pin"));
        click(*view, pin);
        view->requestActivate();
        // An item has active focus only while its window is active, so without this wait the typed
        // keys could miss the field.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        // The middle character is the Arabic-Indic digit two; the code must come back with a plain
        // 2.
        type(*view, QStringLiteral("1٢3"));
        QTRY_COMPARE(view->rootObject()->property("code").toString(), QStringLiteral("123"));
        QString shown;
        // Text has a textFormat property and TextInput has none, so this joins what is drawn and
        // passes over an input of that type, whose own text would add the digits again. It is a
        // std::function because it calls itself.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->metaObject()->indexOfProperty("textFormat") >= 0)
                shown += item->property("text").toString();
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(pin);
        // One bullet for each digit typed, and an empty cell adds no text.
        QCOMPARE(shown, obscured ? QStringLiteral("\u2022\u2022\u2022") : QStringLiteral("123"));
        // The owner's state changes (the dots switched): the typed text stays.
        view->rootObject()->setProperty("locked", !obscured);
        QCOMPARE(find(*view, QStringLiteral("pinCodeInput"))->property("text").toString(), QStringLiteral("123"));
        // Four cells at most.
        type(*view, QStringLiteral("45"));
        // Typing goes on after "123", even though the obscuring was switched: the 4 fills the last
        // cell and the 5 is turned away.
        QTRY_COMPARE(view->rootObject()->property("code").toString(), QStringLiteral("1234"));
        QVERIFY2(qml_warnings::warnings().isEmpty(), qPrintable(qml_warnings::warnings().join(QLatin1Char('\n'))));
    }
};

#include "zivra_test_main.h"
int main(int argc, char **argv)
{
    // The style cannot be changed once QML that imports Qt Quick Controls has been loaded, so it
    // is set before any test builds a scene.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    TstKitHeaderChips test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kit_header_chips.moc"
