// The rows of a sectioned history (a heading per day, a row per record)
// follow the paged list they lay out: a further page, a refresh, a payment's
// new record and a reload change the rows as a fresh layout would, and a
// further page inserts rows rather than resetting the view.
#include "paged_list_controller.h"
#include "section_rows_model.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace zivra;

// A day as the history lists hold it: a gadget with its records.
struct TestDay
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QVariantList transactions MEMBER transactions)
public:
    QString name;
    int count = 0;
    QVariantList transactions;
    bool operator==(const TestDay &o) const { return name == o.name && transactions == o.transactions; }
};

namespace {

// A record "a1" is record 1 of day "a".
QVariantList records(const QStringList &names)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(QVariantMap{{QStringLiteral("id"), name}, {QStringLiteral("day"), name.left(1)}});
    return list;
}

QCoro::Task<PageResult> served(QVariantList page)
{
    co_return PageResult::withRecords(std::move(page));
}

// Groups the records by day in order of first appearance, as the history
// lists do; the page it fetches next is whatever the test put in `next`.
class DayList final : public PagedListController
{
public:
    DayList()
    {
        setFetch([this](int, int) { return served(next); });
    }
    QVariantList next;

protected:
    QVariantList arrangeItems(const QVariantList &all) const override
    {
        QList<TestDay> days;
        for (const QVariant &record : all) {
            const QString day = record.toMap().value(QStringLiteral("day")).toString();
            if (days.isEmpty() || days.last().name != day)
                days.append(TestDay{day, 0, {}});
            days.last().transactions.append(record);
            days.last().count = int(days.last().transactions.size());
        }
        QVariantList items;
        for (const TestDay &day : std::as_const(days))
            items.append(QVariant::fromValue(day));
        return items;
    }
};

// Each row as "a(2)" for the heading of day "a" with 2 records, and "a/a1"
// for its record a1.
QStringList shape(const SectionRowsModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        const TestDay day = model.data(at, SectionRowsModel::SectionRole).value<TestDay>();
        const QString &name = day.name;
        rows.append(model.data(at, SectionRowsModel::HeaderRole).toBool()
                        ? name + "(" + QString::number(day.count) + ")"
                        : name + "/" + model.data(at, SectionRowsModel::EntryRole).toMap().value("id").toString());
    }
    return rows;
}

enum class Step { LoadMore, Refresh, Reload };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestSectionRowsModel : public QObject
{
    Q_OBJECT

private slots:
    void followsItsSource_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("rows");
        // A further page must not reset the view: it would jump to the top.
        QTest::addColumn<bool>("noReset");

        QTest::newRow("first page")
            << QStringList{} << Step::Refresh << QStringList{"a1", "a2", "b1"}
            << QStringList{"a(2)", "a/a1", "a/a2", "b(1)", "b/b1"} << false;
        QTest::newRow("further page, a new day")
            << QStringList{"a1", "a2"} << Step::LoadMore << QStringList{"b1"}
            << QStringList{"a(2)", "a/a1", "a/a2", "b(1)", "b/b1"} << true;
        QTest::newRow("further page goes on with the last day")
            << QStringList{"a1", "a2"} << Step::LoadMore << QStringList{"a3", "b1"}
            << QStringList{"a(3)", "a/a1", "a/a2", "a/a3", "b(1)", "b/b1"} << true;
        QTest::newRow("refresh, a payment's record tops the day")
            << QStringList{"a1", "b1"} << Step::Refresh << QStringList{"a0", "a1", "b1"}
            << QStringList{"a(2)", "a/a0", "a/a1", "b(1)", "b/b1"} << false;
        QTest::newRow("refresh, a new day on top")
            << QStringList{"a1", "b1"} << Step::Refresh << QStringList{"c1", "a1", "b1"}
            << QStringList{"c(1)", "c/c1", "a(1)", "a/a1", "b(1)", "b/b1"} << false;
        QTest::newRow("refresh, fewer days")
            << QStringList{"a1", "a2", "b1"} << Step::Refresh << QStringList{"a1"}
            << QStringList{"a(1)", "a/a1"} << false;
        QTest::newRow("refresh, a shorter day")
            << QStringList{"a1", "a2", "a3", "b1"} << Step::Refresh << QStringList{"a1", "b1"}
            << QStringList{"a(1)", "a/a1", "b(1)", "b/b1"} << false;
        QTest::newRow("reload with the placeholder")
            << QStringList{"a1"} << Step::Reload << QStringList{"b1", "b2"}
            << QStringList{"b(2)", "b/b1", "b/b2"} << false;
    }
    void followsItsSource()
    {
        QFETCH(QStringList, first);
        QFETCH(Step, step);
        QFETCH(QStringList, page);
        QFETCH(QStringList, rows);
        QFETCH(bool, noReset);

        DayList list;
        SectionRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(&list);
        if (!first.isEmpty()) {
            list.next = records(first);
            list.loadPage(0);
            QTRY_VERIFY(!list.busy());
        }
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&model, &SectionRowsModel::countChanged);
        const int before = model.rowCount();

        list.next = records(page);
        switch (step) {
        case Step::LoadMore: list.loadMore(); break;
        case Step::Refresh: list.refresh(); break;
        case Step::Reload: list.reload(); break;
        }
        QTRY_VERIFY(!list.busy());

        QCOMPARE(shape(model), rows);
        // What the rows went through ends where a fresh layout starts.
        SectionRowsModel fresh;
        fresh.setSource(&list);
        QCOMPARE(shape(model), shape(fresh));
        if (noReset)
            QCOMPARE(resets.count(), 0);
        QCOMPARE(counted.isEmpty(), model.rowCount() == before);
    }

    // One heading row per section, then its entries; an empty section is
    // its heading alone; the indexes name the section and the entry.
    void layout()
    {
        DayList list;
        SectionRowsModel model;
        model.setSource(&list);
        list.next = records({"a1", "a2", "c1"});
        list.loadPage(0);
        QTRY_COMPARE(model.rowCount(), 5);
        QCOMPARE(model.data(model.index(4), SectionRowsModel::SectionIndexRole).toInt(), 1);
        QCOMPARE(model.data(model.index(4), SectionRowsModel::EntryIndexRole).toInt(), 0);
        QCOMPARE(model.data(model.index(2), SectionRowsModel::EntryIndexRole).toInt(), 1);
        QCOMPARE(model.data(model.index(3), SectionRowsModel::EntryIndexRole).toInt(), -1);
        QVERIFY(!model.data(model.index(3), SectionRowsModel::EntryRole).isValid());
        QVERIFY(!model.data(model.index(5), SectionRowsModel::HeaderRole).isValid());

        // Entries from a provider's method instead of a key: a section with
        // none is its heading alone.
        model.setEntriesProvider(this);
        model.setEntriesMethod(QStringLiteral("firstOfA"));
        QCOMPARE(shape(model), (QStringList{"a(2)", "a/a1", "c(1)"}));

        // No list, no rows.
        model.setSource(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    // The list goes away before the rows: they empty, nothing dangles.
    void sourceDestroyed()
    {
        SectionRowsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        {
            DayList list;
            model.setSource(&list);
            list.next = records({"a1"});
            list.loadPage(0);
            QTRY_COMPARE(model.rowCount(), 2);
        }
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.source());
    }

    // A list view over one section of many entries builds the rows it
    // shows, not one per entry.
    void aViewBuildsOnlyWhatItShows()
    {
        DayList list;
        QStringList names;
        for (int i = 0; i < 50000; ++i)
            names.append("a" + QString::number(i));
        list.next = records(names);
        list.loadPage(0, int(names.size()));
        SectionRowsModel model;
        model.setSource(&list);
        QTRY_COMPARE(model.rowCount(), 50001);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            ListView {
                property int built: 0
                width: 400; height: 600
                delegate: Text {
                    required property bool header
                    required property var entry
                    height: 50
                    text: header ? "day" : entry.id
                    Component.onCompleted: ListView.view.built++
                }
            })", QUrl());
        std::unique_ptr<QObject> view(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(400, 600);
        qobject_cast<QQuickItem *>(view.get())->setParentItem(window.contentItem());
        window.show();
        QTRY_VERIFY(view->property("built").toInt() > 0);
        QVERIFY2(view->property("built").toInt() < 40, QByteArray::number(view->property("built").toInt()));
    }

public slots:
    QVariantList firstOfA(const QVariant &section) const
    {
        const TestDay day = section.value<TestDay>();
        return day.name == QLatin1String("a") ? day.transactions.mid(0, 1) : QVariantList();
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestSectionRowsModel)
#include "tst_section_rows_model.moc"
