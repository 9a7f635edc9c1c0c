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

namespace {

// The sections of a history: one row each, in the role "item".
class SectionsModel final : public QAbstractListModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::UserRole + 1 && index.row() < m_rows.size() ? QVariant(m_rows.at(index.row())) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole + 1, "item"}}; }

    void reset(QList<QVariantMap> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void append(QVariantMap row)
    {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
        m_rows.append(std::move(row));
        endInsertRows();
    }
    void replace(int row, QVariantMap next)
    {
        m_rows[row] = std::move(next);
        Q_EMIT dataChanged(index(row), index(row));
    }

private:
    QList<QVariantMap> m_rows;
};

QVariantMap day(const QString &name, int entries)
{
    QVariantList list;
    for (int i = 0; i < entries; ++i)
        list.append(name + QString::number(i));
    return {{"name", name}, {"transactions", list}};
}

// Each row as "name" for a header and "name/entry" for an entry.
QStringList shape(const SectionRowsModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        const QString section = model.data(at, SectionRowsModel::SectionRole).toMap().value("name").toString();
        rows.append(model.data(at, SectionRowsModel::HeaderRole).toBool()
                        ? section
                        : section + "/" + model.data(at, SectionRowsModel::EntryRole).toString());
    }
    return rows;
}

} // namespace

class TestSectionRowsModel : public QObject
{
    Q_OBJECT

private slots:
    // One header row per section, then its entries; an empty section is its
    // header alone; the indexes name the section and the entry.
    void layout()
    {
        SectionsModel sections;
        sections.reset({day("a", 2), day("b", 0), day("c", 1)});
        SectionRowsModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setSource(&sections);
        QCOMPARE(shape(rows), (QStringList{"a", "a/a0", "a/a1", "b", "c", "c/c0"}));
        QCOMPARE(rows.data(rows.index(5), SectionRowsModel::SectionIndexRole).toInt(), 2);
        QCOMPARE(rows.data(rows.index(5), SectionRowsModel::EntryIndexRole).toInt(), 0);
        QCOMPARE(rows.data(rows.index(3), SectionRowsModel::EntryIndexRole).toInt(), -1);
        QVERIFY(!rows.data(rows.index(3), SectionRowsModel::EntryRole).isValid());
    }

    // A further page keeps the rows shown: sections appended at the end and
    // a section that goes on with more entries insert rows, never reset.
    void pagesInsertRows()
    {
        SectionsModel sections;
        sections.reset({day("a", 2)});
        SectionRowsModel rows;
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        rows.setSource(&sections);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&rows, &SectionRowsModel::countChanged);
        sections.replace(0, day("a", 3));
        sections.append(day("b", 1));
        QCOMPARE(shape(rows), (QStringList{"a", "a/a0", "a/a1", "a/a2", "b", "b/b0"}));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(inserted.at(0).at(1).toInt(), 3);
        QCOMPARE(inserted.at(1).at(1).toInt(), 4);
        QCOMPARE(counted.count(), 2);
        sections.replace(0, day("a", 1));
        QCOMPARE(shape(rows), (QStringList{"a", "a/a0", "b", "b/b0"}));
        sections.reset({});
        QCOMPARE(rows.rowCount(), 0);
    }

    // Entries may come from a provider's method instead of a key.
    void entriesFromAProvider()
    {
        SectionsModel sections;
        sections.reset({day("a", 5)});
        SectionRowsModel rows;
        rows.setEntriesProvider(this);
        rows.setEntriesMethod(QStringLiteral("firstTwo"));
        rows.setSource(&sections);
        QCOMPARE(shape(rows), (QStringList{"a", "a/a0", "a/a1"}));
    }

    // A list view over one section of many entries builds the rows it
    // shows, not one per entry.
    void aViewBuildsOnlyWhatItShows()
    {
        SectionsModel sections;
        sections.reset({day("a", 50000)});
        SectionRowsModel rows;
        rows.setSource(&sections);
        QCOMPARE(rows.rowCount(), 50001);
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
                    text: header ? "day" : entry
                    Component.onCompleted: ListView.view.built++
                }
            })", QUrl());
        std::unique_ptr<QObject> view(component.createWithInitialProperties({{"model", QVariant::fromValue(&rows)}}));
        QVERIFY2(view, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(400, 600);
        qobject_cast<QQuickItem *>(view.get())->setParentItem(window.contentItem());
        window.show();
        QTRY_VERIFY(view->property("built").toInt() > 0);
        QVERIFY2(view->property("built").toInt() < 40, QByteArray::number(view->property("built").toInt()));
    }

public slots:
    QVariantList firstTwo(const QVariant &section) const
    {
        return section.toMap().value("transactions").toList().mid(0, 2);
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestSectionRowsModel)
#include "tst_section_rows_model.moc"
