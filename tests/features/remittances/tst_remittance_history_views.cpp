// The History tabs as they are drawn, over a day of 10,000 records in a
// window 600 by 900: each builds the few cards in sight, not a card per
// record, and the day's last record is there when the list is scrolled to
// its end.
#include "agent_deposit_page_controller.h"
#include "app_context.h"
#include "app_controller.h"
#include "davel_page_controller.h"
#include "locale_strings.h"
#include "orvo_page_controller.h"
#include "qml_warnings.h"
#include "remittance_fakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// Loads 10,000 fake records through a real page controller, draws the matching History view in a
// shown window and counts cards by walking the item tree. The same test body runs once for each
// tab, with the view, list and card names coming from its data table. The record builders give the
// fake port its JSON, the controller turns it into day groups, and the view gets controller and
// list as initial properties. The plugins are imported here because statically linked QML modules
// are otherwise not registered with the engine.
Q_IMPORT_QML_PLUGIN(Zivra_RemittancesPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_UiPlugin)
Q_IMPORT_QML_PLUGIN(Zivra_CorePlugin)

using namespace zivra;
using namespace zivra::remittances;
using namespace zivra::remittances::test;

namespace {

constexpr int kRecords = 10000;
// One date for all the records, so they fall into a single day group and every card's name has 0
// as its first number.
const QString kDay = QStringLiteral("2026-12-05T");

QString timeOf(int i)
{
    // Sixty records in a row share a minute, and the hour stays between 08 and 19. Record 9999
    // gives hour 8 + 2 and minute 166 % 60, so 10:46.
    return kDay + QStringLiteral("%1:%2:00").arg(8 + i / 3600 % 12, 2, 10, QChar('0')).arg(i / 60 % 60, 2, 10, QChar('0'));
}

// The remittance's details sit in a transaction inside the record. The ids start at 1 outside and
// 10 inside, and the tracking code ends in the index, so record 42 has 731542.
QJsonObject davelRecord(int i)
{
    return QJsonObject{{"pass_id", i + 1},
                       {"type", "payment"},
                       {"date", timeOf(i)},
                       {"received", 0},
                       {"transactions", QJsonArray{QJsonObject{{"pass_id", (i + 1) * 10},
                                                               {"type", "payment"},
                                                               {"tracking_code", QString("7315%1").arg(i)},
                                                               {"amount", QJsonObject{{"amount", 10000}, {"currency", "YER"}}}}}}};
}

// The amounts are texts but the fee is a number. Only the id, the reference and the time change
// with the index.
QJsonObject orvoRecord(int i)
{
    return QJsonObject{{"id", i + 1},
                       {"refNo", QString("ORV%1").arg(i)},
                       {"payin_Data", QJsonObject{{"payin_Amount", "10000"}, {"payin_Currency_Code", "YER"},
                                                  {"payout_Amount", "5000"}, {"payout_Currency_Code", "USD"}}},
                       {"trx_Info", QJsonObject{{"fee_Amount", 250}, {"fee_Currency_Code", "YER"}}},
                       {"receiver_Info", QJsonObject{{"receiver_Full_Name", "Omar Ali Saleh Hassan"},
                                                     {"receiver_First_Name", "Omar"},
                                                     {"receiver_Surname", "Hassan"},
                                                     {"receiver_Mobile", "771000333"}}},
                       {"sender_Info", QJsonObject{{"sender_Account_No", "4020012345YERCUCI001"}}},
                       {"check_status", 2},
                       {"check_enabled", 1},
                       {"created_at", timeOf(i)}};
}

// The amount grows with the index, from 100 to 10099, so the cards differ in more than their
// reference.
QJsonObject depositRecord(int i)
{
    return QJsonObject{{"id", i + 1},
                       {"customerAccountId", QJsonObject{{"displayValue", "Fuad Saeed Ali"}, {"value", "7001002003YER"}}},
                       {"amount", QJsonObject{{"amount", 100 + i}, {"currency", "YER"}}},
                       {"senderName", "Salem Nasser"},
                       {"reference_id", QString("AGD%1").arg(i)},
                       {"date", timeOf(i)}};
}

enum class Tab { Davel, Orvo, AgentDeposit };

// Searches depth first through childItems(), the visual tree, because list delegates hang there
// and need not be QObject children of the view. The name must match exactly; null means the item
// is not built, or not yet.
QQuickItem *findNamed(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// The cards shown (built and visible) whose name starts so.
int shownCards(QQuickItem *root, const QString &prefix)
{
    // isVisible() also takes the ancestors into account, so a card inside a hidden parent is not
    // counted.
    int count = root->isVisible() && root->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem *child : root->childItems())
        count += shownCards(child, prefix);
    return count;
}

} // namespace

// Lets the enum travel through the test's data table. It stands outside the unnamed namespace
// because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Tab)

class TestRemittanceHistoryViews : public QObject
{
    Q_OBJECT

    fakes::AppControllerFakes appPorts;
    // Declared after the ports it uses and before the context that holds a plain pointer to it.
    // Members are destroyed in reverse, so the context goes first.
    std::unique_ptr<AppController> appController;
    std::unique_ptr<AppContext> app;

private slots:
    void initTestCase()
    {
        // Collecting starts before any QML is loaded, so that early warnings are caught too.
        qml_warnings::collectWarnings();
        // The style has to be chosen before the first QML that imports Qt Quick Controls is
        // loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        LocaleStrings::setCurrent(new LocaleStrings(QStringLiteral("en")));
        appController = std::make_unique<AppController>(appPorts.services());
        AppContext::Parts parts;
        parts.controller = appController.get();
        app = std::make_unique<AppContext>(parts);
    }

    void aLongDayBuildsTheCardsInSight_data()
    {
        QTest::addColumn<Tab>("tab");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("card");
        // The last column is a prefix: the day's and the card's index follow it, as in
        // davelCard_0_0.
        QTest::newRow("Davel") << Tab::Davel << "DavelHistoryView" << "davelHistoryList" << "davelCard_";
        QTest::newRow("Orvo") << Tab::Orvo << "OrvoHistoryView" << "orvoHistoryList" << "orvoCard_";
        QTest::newRow("agent deposits") << Tab::AgentDeposit << "AgentDepositHistoryView" << "agentDepositHistoryList"
                                        << "agentDepositCard_";
    }
    void aLongDayBuildsTheCardsInSight()
    {
        QFETCH(Tab, tab);
        QFETCH(QString, view);
        QFETCH(QString, list);
        QFETCH(QString, card);

        // Starts each row with an empty list, so one tab's warnings can't fail the next.
        qml_warnings::warnings().clear();
        RemittanceFakes fakes;
        QJsonArray records;
        for (int i = 0; i < kRecords; ++i)
            records.append(tab == Tab::Davel ? davelRecord(i) : tab == Tab::Orvo ? orvoRecord(i) : depositRecord(i));
        // All the records go out as a single page.
        fakes.history.pages = {QJsonDocument(records).toJson(QJsonDocument::Compact)};

        // Owns whichever controller the tab needs. It is declared before the engine and the view,
        // so it outlives both.
        std::unique_ptr<QObject> page;
        HistoryListController *history = nullptr;
        switch (tab) {
        case Tab::Davel: {
            auto *davel = new DavelPageController(fakes.ports());
            page.reset(davel);
            // Selecting the History tab is the only step taken here before the records are
            // awaited. It is index 2 on this page and 1 on the other two.
            davel->setTabIndex(2);
            history = davel->history();
            break;
        }
        case Tab::Orvo: {
            auto *orvo = new OrvoMoneyPageController(fakes.ports());
            page.reset(orvo);
            orvo->setTabIndex(1);
            history = orvo->history();
            break;
        }
        case Tab::AgentDeposit: {
            auto *deposits = new AgentDepositPageController(fakes.ports());
            page.reset(deposits);
            deposits->setTabIndex(1);
            history = deposits->history();
            break;
        }
        }
        // The records arrive through the event loop, so this waits instead of checking once.
        QTRY_COMPARE(history->recordCount(), kRecords);
        QCOMPARE(history->dayGroups().size(), 1);

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl("qrc:/Zivra/Remittances/" + view + ".qml"));
        // Both properties are set during creation, so the view's first bindings already see them.
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{"pageController", QVariant::fromValue(page.get())},
             {"list", QVariant::fromValue<QObject *>(history)}}));
        // Null when the view failed to load; the component's error text then explains the failure.
        auto *item = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(600, 900);
        // This sets only the visual parent; the item still belongs to the pointer above. It gets
        // its size by hand because the window does not resize it.
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(600, 900));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTRY_VERIFY(findNamed(item, card + "0_0"));
        const int shown = shownCards(item, card);
        // A card is some 100 pixels high: a window of 900 shows ten or so.
        QVERIFY2(shown < 40, qPrintable(QString::number(shown) + " cards built"));

        QQuickItem *listView = findNamed(item, list);
        QVERIFY(listView);
        // Called by name because the list's C++ class is not part of Qt's public API.
        QMetaObject::invokeMethod(listView, "positionViewAtEnd");
        // Card 0_9999 can be found only once the list has built its end.
        QTRY_VERIFY(findNamed(item, card + "0_" + QString::number(kRecords - 1)));
        // Counted again after the jump, since cards left behind at the top would add up.
        QVERIFY(shownCards(item, card) < 40);
        // The heading rows and the card rows draw without a complaint.
        const QStringList complaints = qml_warnings::ownWarnings();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join('\n')));
    }
};

#include "zivra_test_main.h"
// A window is shown, so this test needs a GUI application.
QTEST_MAIN(TestRemittanceHistoryViews)
#include "tst_remittance_history_views.moc"
