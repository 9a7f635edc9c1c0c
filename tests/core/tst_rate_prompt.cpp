// The rate prompt: when it is due (days and launches, first and reminder
// waits, a decline), and its counters kept across starts in a store of
// its own, with a clock the test moves.
#include "preferences.h"
#include "rate_prompt.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zivra;

namespace {

// A fixed origin for the day offsets, so the results do not depend on the date of the machine.
const QDateTime kFirstDay(QDate(2026, 12, 1), QTime(9, 0));

// Stands in for the real clock: now() gives whatever the test last wrote to the public field, so
// time can jump forward or back between starts.
class MovableTime final : public WallTime
{
public:
    QDateTime now() const override { return at; }
    QDateTime at = kFirstDay;
};

} // namespace

class TestRatePrompt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void due_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("launches");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("declined");
        QTest::addColumn<bool>("due");
        // Days and launches must both reach their limit: 7 and 10 for the first prompt, 10 and 15
        // once the user has been asked. The rows sit on each limit and one below it.
        QTest::newRow("first: both reached") << 7 << 10 << false << false << true;
        QTest::newRow("first: a day short") << 6 << 30 << false << false << false;
        QTest::newRow("first: a launch short") << 30 << 9 << false << false << false;
        QTest::newRow("first: well past") << 40 << 50 << false << false << true;
        QTest::newRow("reminder: the first wait is not enough") << 7 << 10 << true << false << false;
        QTest::newRow("reminder: a day short") << 9 << 15 << true << false << false;
        QTest::newRow("reminder: a launch short") << 10 << 14 << true << false << false;
        QTest::newRow("reminder: both reached") << 10 << 15 << true << false << true;
        // A decline outweighs the counts, however high they are.
        QTest::newRow("declined: never") << 400 << 400 << false << true << false;
        QTest::newRow("declined after a reminder") << 400 << 400 << true << true << false;
        // The current time lies three days before the stored start. Twenty launches do not make up
        // for that.
        QTest::newRow("clock set back") << -3 << 20 << false << false << false;
    }
    void due()
    {
        QFETCH(int, days);
        QFETCH(int, launches);
        QFETCH(bool, asked);
        QFETCH(bool, declined);
        RatePromptCounters counters;
        counters.since = kFirstDay;
        counters.launches = launches;
        counters.asked = asked;
        counters.declined = declined;
        // QTEST fetches the "due" column itself and compares it with the result.
        QTEST(ratePromptDue(counters, kFirstDay.addDays(days), RatePromptSettings()), "due");
    }

    void neverBeforeTheFirstLaunch()
    {
        // Default counters hold no recorded start, so even a date a hundred days on must not make
        // the prompt due.
        QVERIFY(!ratePromptDue(RatePromptCounters(), kFirstDay.addDays(100), RatePromptSettings()));
    }

    // Starts counted in the store: due after a week and ten starts; "later"
    // waits ten days and fifteen starts more; a decline ends it for good.
    void countsAcrossStarts()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("prefs.ini");
        MovableTime time;
        // One program start: a new store and prompt over the same file, so counts survive only
        // through what sync() wrote. The launch is counted before the question, so the tenth start
        // already sees ten.
        const auto start = [&] {
            Preferences store(std::make_unique<QSettings>(file, QSettings::IniFormat));
            RatePrompt prompt(store, time);
            prompt.countLaunch();
            const bool due = prompt.isDue();
            store.sync();
            return due;
        };
        // Starts on days 0 to 8. The last two have waited long enough, but nine launches are one
        // too few.
        for (int i = 0; i < 9; ++i) {
            time.at = kFirstDay.addDays(i);
            QVERIFY2(!start(), qPrintable(QString::number(i)));
        }
        // The clock goes back here to test the day limit on its own.
        time.at = kFirstDay.addDays(6);
        QVERIFY(!start()); // ten starts, six days
        time.at = kFirstDay.addDays(7);
        QVERIFY(start());

        {
            Preferences store(std::make_unique<QSettings>(file, QSettings::IniFormat));
            RatePrompt prompt(store, time);
            // The later starts must not have moved the first date.
            QCOMPARE(prompt.counters().since, kFirstDay);
            prompt.remindLater();
            // Both waits begin anew with the reminder, so a prompt that was due a moment ago no
            // longer is.
            QVERIFY(!prompt.isDue());
            store.sync();
        }
        const QDateTime reminded = time.at;
        // Twelve days are past the wait of ten, so only the launches, 1 to 14 of 15, hold the
        // prompt back.
        for (int i = 0; i < 14; ++i) {
            time.at = reminded.addDays(12);
            QVERIFY2(!start(), qPrintable(QString::number(i)));
        }
        time.at = reminded.addDays(9);
        QVERIFY(!start()); // fifteen starts, nine days
        time.at = reminded.addDays(10);
        QVERIFY(start());

        {
            Preferences store(std::make_unique<QSettings>(file, QSettings::IniFormat));
            RatePrompt prompt(store, time);
            prompt.decline();
            store.sync();
        }
        // 400 days and twenty more starts exceed both reminder limits, so only the stored decline
        // can keep the answer at no.
        time.at = reminded.addDays(400);
        for (int i = 0; i < 20; ++i)
            QVERIFY(!start());
    }
};

#include "zivra_test_main.h"
QTEST_GUILESS_MAIN(TestRatePrompt)
#include "tst_rate_prompt.moc"
