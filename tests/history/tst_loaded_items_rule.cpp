/*
 * Checks decideLoadedItems() against a table in which each row is one combination of rule, online
 * flag, presence and emptiness. decide_data() fills the rows and Qt Test runs decide() once per
 * row, pairing the two by name. decide() folds the returned outcome into a short string, so one
 * comparison covers the state, the storing and the selection.
 */
#include "loaded_items_rule.h"

#include <QTest>

using namespace zivra;

class TestLoadedItemsRule : public QObject {
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
};

void TestLoadedItemsRule::decide_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("empty");
    // "-": nothing changes; else the state and whether the result is stored.
    QTest::addColumn<QString>("outcome");

    // The rule column is an int, so the enumerators are converted here and cast back in decide().
    const int plain = int(LoadedItemsRule::Plain);
    const int first = int(LoadedItemsRule::SelectFirst);
    const int single = int(LoadedItemsRule::SingleObject);
    const int online = int(LoadedItemsRule::OnlineOnly);
    const int never = int(LoadedItemsRule::NeverEmpty);
    const int keep = int(LoadedItemsRule::KeepLast);
    const int guard = int(LoadedItemsRule::AbsentOnlyGuard);

    // Offline, Plain leaves the page alone when there are no items; online, the same input moves
    // it to Empty without storing.
    QTest::newRow("plain offline empty") << plain << false << true << true << "-";
    QTest::newRow("plain offline absent") << plain << false << false << true << "-";
    QTest::newRow("plain offline items") << plain << false << true << false << "success stored";
    QTest::newRow("plain online empty") << plain << true << true << true << "empty kept";
    QTest::newRow("plain online absent") << plain << true << false << true << "empty kept";
    QTest::newRow("select first items") << first << true << true << false << "success stored first";
    QTest::newRow("select first empty") << first << true << true << true << "empty kept";
    // Presence decides here, not emptiness: a present object flagged empty is still stored as a
    // success.
    QTest::newRow("single offline absent") << single << false << false << true << "-";
    QTest::newRow("single offline present") << single << false << true << true << "success stored";
    QTest::newRow("single online absent") << single << true << false << true << "empty kept";
    QTest::newRow("online-only offline present") << online << false << true << false << "-";
    QTest::newRow("online-only online absent") << online << true << false << true << "empty kept";
    QTest::newRow("online-only online present") << online << true << true << true << "success stored";
    QTest::newRow("never empty online empty") << never << true << true << true << "success stored";
    QTest::newRow("never empty offline empty") << never << false << true << true << "-";
    QTest::newRow("never empty offline items") << never << false << true << false << "success stored";
    // An absent result online counts as success but is not stored.
    QTest::newRow("keep last absent") << keep << true << false << true << "success kept";
    QTest::newRow("keep last present offline") << keep << false << true << false << "success stored";
    QTest::newRow("guard offline absent") << guard << false << false << true << "-";
    // Present but empty offline gives Empty here, where Plain changes nothing; only the absent
    // case above is held back.
    QTest::newRow("guard offline empty") << guard << false << true << true << "empty kept";
    QTest::newRow("guard online items") << guard << true << true << false << "success stored";
}

void TestLoadedItemsRule::decide()
{
    QFETCH(int, rule);
    QFETCH(bool, online);
    QFETCH(bool, present);
    QFETCH(bool, empty);
    QFETCH(QString, outcome);
    const LoadedItemsOutcome o = decideLoadedItems(LoadedItemsRule(rule), online, present, empty);
    // The other fields are read only when changes is set, so a "-" row says nothing about them.
    QString got = QStringLiteral("-");
    if (o.changes) {
        // Built in the order state, storing, selection, for example "success stored first". No row
        // expects "other", so an unforeseen state fails the comparison.
        got = (o.state == PageState::Success ? QStringLiteral("success") : o.state == PageState::Empty ? QStringLiteral("empty") : QStringLiteral("other"))
            + (o.stores ? QStringLiteral(" stored") : QStringLiteral(" kept")) + (o.selectsFirst ? QStringLiteral(" first") : QString());
    }
    QCOMPARE(got, outcome);
}

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestLoadedItemsRule)
#include "tst_loaded_items_rule.moc"
