// The bill module's controllers over fake ports: the service list by kind,
// and the saved subscribers (loading, search, the details dialog's checks,
// saving under the operator of a mobile number, deleting).
#include "bills_fakes.h"
#include "service_details_controller.h"
#include "service_list_controller.h"
#include "subscribers_controller.h"

#include "core_fakes.h"
#include "page_state.h"
#include "task_wait.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::bills;
using namespace zivra::bills::test;
using zivra::fakes::FakeNavigator;

namespace {

// Builds a category the way the controller needs it, with its rules filled in. The rules are
// derived from the id and the type, so they are applied after both are set.
BillerCategory category(const char *id, const char *type)
{
    BillerCategory c;
    c.id = QString::fromUtf8(id);
    c.categoryType = QString::fromUtf8(type);
    applySubscriberRules(c);
    return c;
}

BillerRegistration saved(const char *nick, const char *number, const char *biller, const char *type)
{
    BillerRegistration r;
    // A null nick leaves the optional unset, which differs from an empty name: the row then shows
    // the number as its title and the dialog hides the name field.
    if (nick)
        r.nickName = QString::fromUtf8(nick);
    r.relationshipNumber = QString::fromUtf8(number);
    r.billerId = QString::fromUtf8(biller);
    r.categoryType = QString::fromUtf8(type);
    r.registrationDate = QStringLiteral("2026-10-01");
    return r;
}

// A world with the water biller and the mobile entry, three subscribers.
void fill(SubscriberWorld &w)
{
    // The order matters to the tests: with all panels closed, water is row 0 and the mobile entry
    // is row 1, and toggle() is called with these numbers.
    w.server.billers = {category("WATER", "ADSL&#x2f;LANDLINE&#x2f;WATER"), BillerCategory::mobileEntry()};
    // The mobile entry does not come from category() above, so its rules have to be applied here.
    // Without them the dialog would accept a number such as 701234567.
    applySubscriberRules(w.server.billers.last());
    // The two mobile subscribers carry different operator ids, YEMENMOBILE and MTN. They share one
    // panel because they are grouped by the type MOBILE.
    w.server.registrations = {saved("Home water", "123456", "WATER", "ADSL&#x2f;LANDLINE&#x2f;WATER"),
                              saved("Sabri", "771112223", "YEMENMOBILE", "MOBILE"),
                              saved(nullptr, "731112223", "MTN", "MOBILE")};
}

// Flattens the visible rows to "kind:title" texts, so one comparison covers the order, the kind
// and the label of each row, including which panels are open.
QStringList rowKinds(SubscribersController &c)
{
    QStringList kinds;
    for (int row = 0; row < c.rows()->rowCount(); ++row)
        kinds.append(c.rows()->index(row).data(SubscriberRowsModel::KindRole).toString() + QLatin1Char(':')
                     + c.rows()->index(row).data(SubscriberRowsModel::TitleRole).toString());
    return kinds;
}

// Row numbers shift when a panel opens or a subscriber goes, so tests look up the row by its
// object name just before using it. The result -1 also serves as proof that a row is gone.
int rowNamed(SubscribersController &c, const QString &name)
{
    for (int row = 0; row < c.rows()->rowCount(); ++row) {
        if (c.rows()->index(row).data(SubscriberRowsModel::ObjectNameRole).toString() == name)
            return row;
    }
    return -1;
}

} // namespace

// Each test declares its world or navigator before the controller. Locals are destroyed in reverse
// order, so the controller never outlives the fakes it was given.
class TestBillsControllers : public QObject
{
    Q_OBJECT

private slots:
    void serviceListByKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("phone") << "phone" << int(PageState::Success)
                               << QStringList{"Sabafone", "You", "Yemen Mobile", "Y", "Teleyemen"};
        QTest::newRow("internet") << "internet" << int(PageState::Success) << QStringList{"Internet ADSL", "AdenNet"};
        // A wrong kind is no failure: it gives the Empty status with no tiles, just like a kind
        // that no biller has.
        QTest::newRow("wrong case") << "Phone" << int(PageState::Empty) << QStringList{};
        QTest::newRow("no biller of the kind") << "water" << int(PageState::Empty) << QStringList{};
    }
    void serviceListByKind()
    {
        QFETCH(QString, type);
        QFETCH(int, status);
        QFETCH(QStringList, titles);
        FakeNavigator navigator;
        // The constructor already loads the list, so the status and the rows can be compared
        // without a call to load().
        ServiceListController c(navigator, type);
        // The tester checks the model's indexes and signals against Qt's rules, and in QtTest mode
        // a breach fails the running test.
        QAbstractItemModelTester tester(c.billers(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(c.status(), status);
        QStringList shown;
        for (int row = 0; row < c.billers()->rowCount(); ++row)
            shown.append(c.billers()->index(row).data(BillerListModel::TitleRole).toString());
        QCOMPARE(shown, titles);
    }

    void everyBillerWithoutKind()
    {
        FakeNavigator navigator;
        ServiceListController c(navigator, QString());
        QCOMPARE(c.billers()->rowCount(), 20);
        QVERIFY(c.billers()->index(0).data(BillerListModel::IconRole).toString().endsWith(QLatin1String("sabafon.jpg")));
    }

    // An empty reload keeps the list it had.
    void emptyReloadKeepsTheList()
    {
        FakeNavigator navigator;
        ServiceListController c(navigator, QStringLiteral("wallet"));
        // The spy is attached after the constructor's own load, so it counts only the changes made
        // by the reload below.
        QSignalSpy status(&c, &ServiceListController::statusChanged);
        c.load(QStringLiteral("nothing"));
        QCOMPARE(c.status(), int(PageState::Empty));
        // Exactly one signal means that the status goes straight from Success to Empty, without
        // passing through Loading.
        QCOMPARE(status.count(), 1);
        // The wallet kind has a single biller, so one remaining row is the old list. The status
        // alone tells that the reload found nothing.
        QCOMPARE(c.billers()->rowCount(), 1);
    }

    void tileOpensDetails()
    {
        FakeNavigator navigator;
        ServiceListController c(navigator, QStringLiteral("phone"));
        // Tiles are addressed by row. Row 2 of the phone kind is Yemen Mobile, hence 42103 in the
        // route. The row 99 after it must be ignored, so only one route is opened.
        c.openBiller(2);
        c.openBiller(99); // no such tile
        QCOMPARE(navigator.opened, QStringList{QStringLiteral("/app/service/details/42103")});
        QCOMPARE(c.columns(1199), 4);
        QCOMPARE(c.columns(1200), 6);
        QCOMPARE(c.tileHeight(150), 190.0);
    }

    void subscribersLoadOnceThenKeepBillers()
    {
        SubscriberWorld w;
        fill(w);
        SubscribersController c(w.ports());
        QAbstractItemModelTester tester(c.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        runVoid(c.loadSubscribers());
        QCOMPARE(c.status(), int(PageState::Success));
        // Panels start closed, so three subscribers are loaded but only the two headers are
        // visible.
        QCOMPARE(rowKinds(c), (QStringList{"biller:WATER", "biller:Mobile phone"}));
        QCOMPARE(c.billers().at(1).registeredBillers.size(), 2); // every "MOBILE" registration
        c.toggle(1);
        // Opening row 1 puts the "Add" row directly below its header and the subscribers after it.
        // The last one has no nick name and shows its number.
        QCOMPARE(rowKinds(c), (QStringList{"biller:WATER", "biller:Mobile phone", "add:Add", "subscriber:Sabri",
                                           "subscriber:731112223"}));
        runVoid(c.loadSubscribers());
        // The billers are kept after the first successful load, while the registrations are
        // fetched again each time, since saving and deleting change them.
        QCOMPARE(w.server.billerFetches, 1);
        QCOMPARE(w.server.registrationFetches, 2);
        QVERIFY(c.billers().at(1).expanded); // a reload keeps the open panel
    }

    void subscribersEmptyAndOffline()
    {
        SubscriberWorld w;
        SubscribersController c(w.ports());
        w.server.online = false;
        runVoid(c.loadSubscribers());
        // Without a connection the status stays Loading, as Empty would claim that the user has no
        // billers.
        QCOMPARE(c.status(), int(PageState::Loading)); // offline: no verdict
        w.server.online = true;
        runVoid(c.loadSubscribers());
        QCOMPARE(c.status(), int(PageState::Empty));
        // The offline attempt is counted too, which makes two fetches for two loads. Only a filled
        // list is kept, in contrast to the single fetch in the test before.
        QCOMPARE(w.server.billerFetches, 2); // an empty list is asked again
    }

    void subscribersSearchByNickName()
    {
        SubscriberWorld w;
        fill(w);
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.setSearchText(QStringLiteral("sab"));
        QCOMPARE(c.rows()->rowCount(), 2); // the search is off
        c.setSearchMode(true);
        // The text set before search mode was on filtered nothing, so it is set again now that the
        // mode is active.
        c.setSearchText(QStringLiteral("sab"));
        const QList<BillerCategory> shown = c.rows()->billers();
        // "sab" matches Sabri without regard to case. The water panel has no match and disappears
        // whole, and inside the mobile panel the subscriber without a nick name is dropped as
        // well.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().registeredBillers.size(), 1);
        QCOMPARE(shown.first().registeredBillers.first().nickName.value_or(QString()), QStringLiteral("Sabri"));
        // Leaving search mode clears the text and brings back both panels, so an old filter cannot
        // linger unseen.
        c.setSearchMode(false);
        QCOMPARE(c.searchText(), QString());
        QCOMPARE(c.rows()->billers().size(), 2);
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QString>("biller"); // the panel
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("nickError");
        QTest::addColumn<QString>("numberError");
        QTest::addColumn<QString>("argument");
        // Both fields are checked in one go, so the user sees both errors at once and not one
        // after the other.
        QTest::newRow("nothing typed") << "Mobile phone" << "" << "" << "This field is required" << "This field is required" << "";
        QTest::newRow("70 is no operator") << "Mobile phone" << "Me" << "701234567" << "" << "Number must start with [%s0]" << "71,73,77,78";
        // 77 is a valid start, so the check gets past the prefix and reports the length, with nine
        // as the argument.
        QTest::newRow("short") << "Mobile phone" << "Me" << "77123" << "" << "Number must be at least %s0 digits" << "9";
        QTest::newRow("water has no rule") << "WATER" << "Flat" << "12" << "" << "" << "";
    }
    void dialogChecks()
    {
        QFETCH(QString, biller);
        QFETCH(QString, nick);
        QFETCH(QString, number);
        QFETCH(QString, nickError);
        QFETCH(QString, numberError);
        QFETCH(QString, argument);
        SubscriberWorld w;
        fill(w);
        w.server.billers.first().id = QStringLiteral("WATER");
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        // All panels are still closed here, so the header's row equals the position of the biller.
        // After toggle() the "Add" row is the one right below.
        const int header = biller == QLatin1String("WATER") ? 0 : 1;
        c.toggle(header);
        c.openRow(header + 1); // "Add"
        QVERIFY(c.dialogAdding());
        QVERIFY(c.nickNameVisible());
        c.setDialogNickName(nick);
        c.setDialogNumber(number);
        const bool saved = run(c.saveSubscriber());
        QCOMPARE(c.nickNameError(), nickError);
        QCOMPARE(c.numberError(), numberError);
        QCOMPARE(c.numberErrorArgument(), argument);
        // Saving succeeds only if neither field has an error. The expected value comes from the
        // two error columns, so a row cannot contradict itself.
        QCOMPARE(saved, nickError.isEmpty() && numberError.isEmpty());
    }

    // The panel is the general mobile entry, so the id to save under comes from the number's first
    // digits and from the unit: 77 gives YEMENMOBILE in one unit and Yemen-Mobile in the other.
    void savedUnderTheOperatorOfTheNumber_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("operatorId");
        QTest::newRow("conventional") << "RURE_BU" << "YEMENMOBILE";
        QTest::newRow("islamic") << "RURE_IBU" << "Yemen-Mobile";
    }
    void savedUnderTheOperatorOfTheNumber()
    {
        QFETCH(QString, unit);
        QFETCH(QString, operatorId);
        SubscriberWorld w;
        fill(w);
        w.session.unit = unit;
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.toggle(1);
        // Row 0 is water, row 1 the mobile header, and row 2 the "Add" row of the panel just
        // opened.
        c.openRow(2);
        c.setDialogNickName(QStringLiteral("Office"));
        c.setDialogNumber(QString::fromUtf8("٧٧ 1234567")); // Arabic-Indic digits and a blank
        // The number is cleaned as it is set, not when it is saved, so the field shows exactly
        // what will be sent.
        QCOMPARE(c.dialogNumber(), QStringLiteral("771234567"));
        QVERIFY(run(c.saveSubscriber()));
        QCOMPARE(w.server.registered.size(), 1);
        const BillerRegistration &r = w.server.registered.first();
        QCOMPARE(r.billerId.value_or(QString()), operatorId);
        // The type stays MOBILE although the id is now that of the operator. The type is what
        // brings the subscriber back into the mobile panel after the reload.
        QCOMPARE(r.categoryType.value_or(QString()), QStringLiteral("MOBILE"));
        QCOMPARE(r.registrationDate.value_or(QString()), QStringLiteral("2026-12-16"));
        QVERIFY(!r.billerStatus);
        QVERIFY(!c.dialogOpen());
        // The first fetch belongs to loadSubscribers() and the second follows the save, so the new
        // subscriber appears as the server stored it.
        QCOMPARE(w.server.registrationFetches, 2); // the list reloads
        // The wait popup is closed again and no other popup appears, so a successful save leaves
        // nothing blocking the page.
        QCOMPARE(w.popups.calls, (QStringList{QStringLiteral("wait"), QStringLiteral("close")}));
    }

    void refusedSaveKeepsTheDialog()
    {
        SubscriberWorld w;
        fill(w);
        // The fake server refuses with a code and a title. The user gets the title, as the error
        // list below shows.
        w.server.answer = QStringLiteral("DIGX_PY_BILLER");
        w.server.answerTitle = QStringLiteral("The subscriber is not valid");
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.toggle(0);
        c.openRow(1);
        c.setDialogNickName(QStringLiteral("Flat"));
        c.setDialogNumber(QStringLiteral("654321"));
        QVERIFY(!run(c.saveSubscriber()));
        QCOMPARE(w.popups.errors(), QStringList{QStringLiteral("The subscriber is not valid")});
        // The dialog stays open with the typed number, so the user can correct it instead of
        // typing everything again.
        QVERIFY(c.dialogOpen());
        QCOMPARE(c.dialogNumber(), QStringLiteral("654321"));
    }

    void editChangesOnlyTheNumber()
    {
        SubscriberWorld w;
        fill(w);
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.toggle(1);
        c.openRow(rowNamed(c, QStringLiteral("subscriber_771112223")));
        QVERIFY(!c.dialogAdding());
        QVERIFY(c.nickNameVisible());
        // In editing, the setter ignores the name, so the old one remains even if the page sends a
        // change.
        c.setDialogNickName(QStringLiteral("Changed")); // not editable
        QCOMPARE(c.dialogNickName(), QStringLiteral("Sabri"));
        c.setDialogNumber(QStringLiteral("771112224"));
        QVERIFY(run(c.saveSubscriber()));
        QCOMPARE(w.server.updated.size(), 1);
        // Each update is a pair of the old registration and the changed one. The old number has to
        // go along unchanged, since the number is the very field being edited.
        QCOMPARE(w.server.updated.first().first.relationshipNumber.value_or(QString()), QStringLiteral("771112223"));
        const BillerRegistration &changed = w.server.updated.first().second;
        QCOMPARE(changed.relationshipNumber.value_or(QString()), QStringLiteral("771112224"));
        QCOMPARE(changed.nickName.value_or(QString()), QStringLiteral("Sabri"));
        // The change carries only the number and the nick name. The other fields stay unset
        // instead of being sent back as copies.
        QVERIFY(!changed.billerId && !changed.categoryType && !changed.registrationDate);
        // Without a nick name the field is not shown at all.
        c.openRow(rowNamed(c, QStringLiteral("subscriber_731112223")));
        QVERIFY(!c.nickNameVisible());
    }

    void deleteAfterYesOnly()
    {
        SubscriberWorld w;
        fill(w);
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.toggle(1);
        // The first attempt answers the question with no and must not reach the server; the second
        // answers yes on the same row.
        w.dialogs.yes = false;
        runVoid(c.deleteSubscriber(rowNamed(c, QStringLiteral("subscriber_771112223"))));
        QVERIFY(w.server.deleted.isEmpty());
        w.dialogs.yes = true;
        runVoid(c.deleteSubscriber(rowNamed(c, QStringLiteral("subscriber_771112223"))));
        QCOMPARE(w.server.deleted.size(), 1);
        // The panel held two subscribers and now holds one. The controller takes the entry out of
        // its own list, which is why the fetch count below stays at 1.
        QCOMPARE(c.billers().at(1).registeredBillers.size(), 1);
        QCOMPARE(w.server.registrationFetches, 1); // removed without a reload
        QCOMPARE(rowNamed(c, QStringLiteral("subscriber_771112223")), -1);
    }

    void contactFillsNumberAndName()
    {
        SubscriberWorld w;
        fill(w);
        // The contact carries a name and a number, and both fields of the dialog are filled from
        // it.
        w.contacts.next = flow::ContactPick{QStringLiteral("Mona"), QStringLiteral("781234567")};
        SubscribersController c(w.ports());
        runVoid(c.loadSubscribers());
        c.toggle(1);
        c.openRow(2);
        QVERIFY(c.offersContacts());
        runVoid(c.pickSubscriberContact());
        QCOMPARE(c.dialogNickName(), QStringLiteral("Mona"));
        QCOMPARE(c.dialogNumber(), QStringLiteral("781234567"));
        // An empty pick stands for a closed contact list. It must not wipe the number chosen
        // before.
        w.contacts.next.reset();
        runVoid(c.pickSubscriberContact());
        QCOMPARE(c.dialogNumber(), QStringLiteral("781234567")); // nothing picked: it stays
    }

    void detailsOfAnUnknownServiceSayNoData()
    {
        // 777 is no known biller, so start() ends in Empty before the catalogue is asked for, and
        // the list of catalogue users stays empty.
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("777")}});
        runVoid(c.start());
        QCOMPARE(c.status(), int(PageState::Empty));
        QVERIFY(w.server.catalogueUsers.isEmpty());
    }

    void detailsLoadTheCatalogueOnce()
    {
        // The world outlives both controllers. The inner block destroys the first controller
        // before the second is built, so whatever the second one reuses must come from the shared
        // store and not from the controller.
        DetailsWorld w;
        {
            ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("42103")}});
            runVoid(c.start());
            QCOMPARE(c.status(), int(PageState::Success));
            QVERIFY(!c.detailsVisible()); // a phone shows its details after the lookup
            QCOMPARE(c.title(), QStringLiteral("Mobile phone recharge"));
        }
        ServiceDetailsController again(w.ports(), {{QStringLiteral("service"), QStringLiteral("80001")}});
        runVoid(again.start());
        QVERIFY(again.detailsVisible()); // a card service shows its form at once
        // Two pages were started, yet the catalogue was asked for once and so was the date. A
        // second entry in this list would mean that each page loads it anew.
        QCOMPARE(w.server.catalogueUsers, QStringList{QStringLiteral("zivlaconv")});
        QCOMPARE(w.server.dateFetches, 1);
        QCOMPARE(w.store.currentDate.value_or(QString()), QStringLiteral("2026-12-16"));
    }

    void typedNumberSwitchesOperatorAndInquires()
    {
        DetailsWorld w;
        w.server.replies.insert(QStringLiteral("771234567"), QStringLiteral(R"({"RC": 0, "BAL": "1750.5", "SD": {"Name": "Ali"}})"));
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("42101")}});
        runVoid(c.start());
        // Removing the blanks leaves eleven digits, 77123456799, which are then cut to the fixed
        // length of nine: 771234567.
        c.setSubscriberNumber(QStringLiteral("77 123 4567 99")); // blanks go, the length is nine
        QCOMPARE(c.subscriberNumber(), QStringLiteral("771234567"));
        // The inquiry runs after the setter has returned, so the test waits for the fake's answer
        // before it looks at the page.
        QTRY_COMPARE(w.server.answered, 1);
        QCOMPARE(c.billerId(), QStringLiteral("42103"));
        // The recorded text is action, biller and number. The switch from 42101 to 42103 thus
        // comes before the inquiry, which goes out once, with the action 4006 of the new operator.
        QCOMPARE(w.server.inquiries, QStringList{QStringLiteral("4006/42103/771234567")});
        QVERIFY(c.detailsVisible());
        QVERIFY(!c.querying());
        QCOMPARE(c.amount(), QStringLiteral("1750.5"));
        QCOMPARE(c.summary()->rowCount(), 1); // [Provider | Balance]
        // The summary formats the balance with grouping and two decimals, 1,750.50, while the
        // amount field above keeps the plain 1750.5 that can be edited.
        QCOMPARE(c.summary()->index(0).data(InquirySummaryModel::SecondValueRole).toString(), QStringLiteral("1,750.50"));
    }

    void numberErrorsShowAsAlerts()
    {
        DetailsWorld w;
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("42101")}});
        runVoid(c.start());
        c.setSubscriberNumber(QStringLiteral("701234567"));
        // The prefix 70 belongs to an operator that is not enabled, so the decision is an error.
        // It is shown as a popup, and no inquiry is sent.
        QTRY_COMPARE(w.popups.errors().size(), 1);
        QCOMPARE(w.popups.errors().first(), QStringLiteral("Service provider not supported yet! please enter another phone number."));
        QVERIFY(w.server.inquiries.isEmpty());
    }

    // A late reply of an earlier number never lands on the page.
    void staleInquiryReplyIsIgnored()
    {
        DetailsWorld w;
        w.server.replies.insert(QStringLiteral("771111111"), QStringLiteral(R"({"RC": 0, "BAL": "111", "SD": {"Name": "Old"}})"));
        w.server.replies.insert(QStringLiteral("772222222"), QStringLiteral(R"({"RC": 0, "BAL": "222", "SD": {"Name": "New"}})"));
        // The first reply is held back by 150 ms, so it arrives after the reply to the second
        // number, which is the order this test needs.
        w.server.delays.insert(QStringLiteral("771111111"), 150);
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("42103")}});
        runVoid(c.start());
        c.setSubscriberNumber(QStringLiteral("771111111"));
        c.setSubscriberNumber(QStringLiteral("772222222"));
        // Both replies must have arrived before the checks. Stopping after the first would pass
        // even if the late one overwrote the page afterwards.
        QTRY_COMPARE(w.server.answered, 2);
        // Gives the controller time to handle the last reply, as the counter belongs to the fake
        // server and not to the page.
        QTest::qWait(20);
        // The reply says "222" and the amount reads "222.0", so the balance is turned into a
        // number and written with at least one decimal.
        QCOMPARE(c.amount(), QStringLiteral("222.0"));
        QCOMPARE(c.inquiryResult().sd->name.value_or(QString()), QStringLiteral("New"));
        QVERIFY(!c.querying());
    }

    void unreadableReplyAskedOnceMore()
    {
        DetailsWorld w;
        // This reply is HTML and no JSON, so it cannot be read. The controller then asks a second
        // time by the switch request, which the fake answers under the "switch:" key.
        w.server.replies.insert(QStringLiteral("01234567"), QStringLiteral("<html>busy</html>"));
        // The keys are in lower case here and in upper case in other replies, and both spellings
        // have to be read. The code 3 is not zero, so the reply counts as an error.
        w.server.replies.insert(QStringLiteral("switch:01234567"), QStringLiteral(R"({"rc": 3, "msg": "خطأ"})"));
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("42106")}});
        runVoid(c.start());
        c.setSubscriberNumber(QStringLiteral("01234567"));
        QTRY_COMPARE(w.server.switchRequests.size(), 1);
        // Waits separately from the request above, because the row appears only when the second
        // answer has been handled.
        QTRY_COMPARE(c.summary()->rowCount(), 1);
        QCOMPARE(c.summary()->index(0).data(InquirySummaryModel::KindRole).toString(), QStringLiteral("error"));
        // A failed inquiry leaves the amount empty, so no number from an error reply can be taken
        // for a balance.
        QCOMPARE(c.amount(), QString());
    }

    void commercialElectricityWaitsForQuery()
    {
        DetailsWorld w;
        w.server.replies.insert(QStringLiteral("5501"), QStringLiteral(R"({"rc": 0, "sd": {"Name": "Shop"}})"));
        ServiceDetailsController c(w.ports(), {{QStringLiteral("service"), QStringLiteral("1")}});
        runVoid(c.start());
        QVERIFY(c.showsQueryButton());
        c.setSubscriberNumber(QStringLiteral("5501"));
        // Nothing is expected to happen, so there is no condition to wait for. The short pause
        // gives an unwanted inquiry the time to show up.
        QTest::qWait(20);
        QVERIFY(w.server.inquiries.isEmpty()); // typing does not ask
        // The station is still missing, so query() leads to the form check and not to the server,
        // as in the catalogue row "commercial without item".
        c.query();
        QTest::qWait(20);
        QVERIFY(w.server.inquiries.isEmpty()); // no station chosen yet
        // Choosing the station completes the form and sends the inquiry without a second query().
        // The last part of the recorded text, "item", shows that the choice went along.
        c.chooseStation(QStringLiteral("801"));
        QTRY_COMPARE(w.server.inquiries, QStringList{QStringLiteral("4001/1/5501/item")});
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestBillsControllers)
#include "tst_bills_controllers.moc"
