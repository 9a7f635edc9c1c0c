// The payee groups controller over fake ports: how loaded lists are taken,
// search and badges, deletion, the editor's preparation and its save
// sequence, the internal-account check and the save-to-group choices.
#include "payee_fakes.h"
#include "task_wait.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zivra;
using namespace zivra::payees;
using namespace zivra::payees::test;

namespace {

// Each test builds its own Fixture, in which a real PayeeGroupsController talks to fakes that
// share one FakeWorld. A test sets the replies and user answers in the world, drives the
// controller, then checks the controller's state and what the world recorded. Coroutines go
// through run or runVoid and are finished when these return. Plain slots such as deletePayee
// return before their work is done, so their results are polled with QTRY_COMPARE, and a short
// qWait comes before checks that nothing happened.
const QString kFamily = QString::fromUtf8("\u0627\u0644\u0639\u0627\u0626\u0644\u0629");

// The order of the members matters: the fakes hold a reference into the world and the controller
// uses the fakes' ports. Members are destroyed in reverse, so the controller goes first and the
// world's owner last.
struct Fixture
{
    std::shared_ptr<FakeWorld> world = std::make_shared<FakeWorld>();
    FakePayeeGroups fakes{*world};
    std::unique_ptr<PayeeGroupsController> controller;

    Fixture() { controller = std::make_unique<PayeeGroupsController>(fakes.ports()); }
    // Sets the reply before starting the load and returns when the load has finished, so callers
    // can check the state at once. Calling it again in a test acts as a reload over the list
    // already held.
    void load(QList<PayeeGroup> groups)
    {
        world->groupsReply = {success(), groups};
        runVoid(controller->loadPayeeGroups());
    }
};

// The sizes are chosen for the deletion tests: Friends keeps a payee after one is removed, while
// Rent has a single payee and disappears with it. P-1 is the one payee given an account name,
// which the search by account name relies on.
QList<PayeeGroup> twoGroups()
{
    return {group(QStringLiteral("G-1"), QStringLiteral("Friends"),
                  {payee(QStringLiteral("P-1"), QStringLiteral("ALI"), QStringLiteral("Ali Saleh")),
                   payee(QStringLiteral("P-2"), QStringLiteral("Mona"))}),
            group(QStringLiteral("G-2"), QStringLiteral("Rent"), {payee(QStringLiteral("P-3"), QStringLiteral("Landlord"))})};
}

// Builds a successful lookup reply with one account per number, in the given order. Tests pick
// accounts by position, so the order of the numbers counts.
ApiResponse lookupWith(QStringList numbers)
{
    ApiResponse r = success();
    QList<Account> accounts;
    for (const QString &n : numbers) {
        Account a;
        AccountId id;
        id.value = n;
        id.label = n;
        a.id = id;
        accounts.append(a);
    }
    r.accounts = accounts;
    return r;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestPayeeGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row starts from the two groups of twoGroups, so an expected count of 2 means the old
    // list survived and 1 means the single new group replaced it.
    void loadedListRule_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("emptyReply");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("groupsShown");
        QTest::newRow("offline empty keeps the list and the state") << false << true << int(PageState::Success) << 2;
        QTest::newRow("online empty is the empty state over the old list") << true << true << int(PageState::Empty) << 2;
        QTest::newRow("a list replaces the old one") << true << false << int(PageState::Success) << 1;
        QTest::newRow("offline with a list shows it") << false << false << int(PageState::Success) << 1;
    }
    void loadedListRule()
    {
        QFETCH(bool, online);
        QFETCH(bool, emptyReply);
        QFETCH(int, status);
        QFETCH(int, groupsShown);
        Fixture f;
        // The first load has to succeed before the connection flag changes, because the rule under
        // test is about what happens to a list that is already shown.
        f.load(twoGroups());
        QCOMPARE(f.controller->status(), int(PageState::Success));
        f.world->online = online;
        // The replacement group has no payees and is still expected to count as one shown group,
        // so a group without members is not dropped when no search or type filter is active.
        f.load(emptyReply ? QList<PayeeGroup>() : QList<PayeeGroup>{group(QStringLiteral("G-9"), QStringLiteral("New"), {})});
        QCOMPARE(f.controller->status(), status);
        QCOMPARE(f.controller->shownGroups().size(), groupsShown);
    }

    // With nothing loaded before, a failed load while offline leaves the page in Loading rather
    // than Error. The same controller must then recover through loadIfEmpty once the connection is
    // back.
    void offlineFirstLoadStaysLoading()
    {
        Fixture f;
        f.world->online = false;
        f.world->groupsReply = {refusal(QStringLiteral("0"), QString()), {}};
        // The refusal is built with code "0", and the message code inside it is then replaced. The
        // dereferences rely on refusal() having filled both the status and its message.
        f.world->groupsReply.reply.status->message->code = QStringLiteral("GENERAL-ERROR-0");
        runVoid(f.controller->loadPayeeGroups());
        QCOMPARE(f.controller->status(), int(PageState::Loading));
        // "Try again" reloads only while nothing is listed.
        f.world->online = true;
        f.world->groupsReply = {success(), twoGroups()};
        f.controller->loadIfEmpty();
        // loadIfEmpty is not awaited here, so the state is polled until the load behind it has
        // finished.
        QTRY_COMPARE(f.controller->status(), int(PageState::Success));
        // The count is taken after the successful load, so the check below measures just the
        // second call and does not depend on how many fetches came before.
        const int fetches = f.world->groupFetches;
        f.controller->loadIfEmpty();
        // Gives the event loop time to run a fetch that might have been queued. Comparing at once
        // could pass even if a reload were on its way.
        QTest::qWait(20);
        QCOMPARE(f.world->groupFetches, fetches);
    }

    // A refusal that is not the offline case moves the page to Error, and the text shown is the
    // message that came with the reply.
    void refusedLoadIsTheErrorState()
    {
        Fixture f;
        f.world->groupsReply = {refusal(QStringLiteral("DIGX_X"), QStringLiteral("Service unavailable")), {}};
        runVoid(f.controller->loadPayeeGroups());
        QCOMPARE(f.controller->status(), int(PageState::Error));
        QCOMPARE(f.controller->errorText(), QStringLiteral("Service unavailable"));
    }

    // Names of loaded groups are taken out of the suggested defaults, and the removal lasts for
    // the life of the controller. Here 13 suggestions become 12 once a group with the name at
    // index 11 is loaded.
    void defaultGroupsShrinkByLoadedNames()
    {
        Fixture f;
        QCOMPARE(f.controller->defaultGroupList().size(), 13);
        QCOMPARE(f.controller->defaultGroupList().at(11).name, kFamily);
        f.load({group(QStringLiteral("G-1"), kFamily, {payee(QStringLiteral("P-1"), QStringLiteral("A"))})});
        QCOMPARE(f.controller->defaultGroupList().size(), 12);
        for (const PayeeGroup &g : f.controller->defaultGroupList())
            QVERIFY(g.name != kFamily);
        // A later list without that group does not bring the name back.
        f.load(twoGroups());
        // Still 12: the missing name has not returned, and neither Friends nor Rent took another
        // suggestion away.
        QCOMPARE(f.controller->defaultGroupList().size(), 12);
    }

    // A search narrows both the groups and the members inside them, and the badge counts the
    // members left. With "ali", Friends shows 1 of its 2 payees and Rent is gone.
    void searchMatchesNamesAndCountsBadges()
    {
        Fixture f;
        f.load(twoGroups());
        f.controller->setSearchMode(true);
        f.controller->setSearchText(QStringLiteral("ali"));
        PayeeGroupsModel *model = f.controller->shownGroupsModel();
        // The tester listens to the model for the rest of the test and reports a failure if a
        // change breaks the item model contract, for instance rows changing without the matching
        // signals.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<PayeeGroupRow> shown = f.controller->shownGroups();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().name, QStringLiteral("Friends"));
        QCOMPARE(shown.first().members.size(), 1);
        // The page reads the same through the model.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0), PayeeGroupsModel::NameRole).toString(), QStringLiteral("Friends"));
        QCOMPARE(model->data(model->index(0), PayeeGroupsModel::CountRole).toInt(), 1);
        QCOMPARE(model->membersAt(0)->rowCount(), 1);
        // By account name too.
        f.controller->setSearchText(QStringLiteral("SALEH"));
        // The text "SALEH" occurs in the account name "Ali Saleh" but not in the nickname "ALI",
        // so this match can come from the account name alone. It also shows that case is ignored.
        QCOMPARE(f.controller->shownGroups().size(), 1);
        // Turning search off clears the text and shows every group with all payees.
        f.controller->setSearchMode(false);
        QCOMPARE(f.controller->searchText(), QString());
        QCOMPARE(f.controller->shownGroups().size(), 2);
        QCOMPARE(f.controller->shownGroups().first().members.size(), 2);
        // The model pointer was taken before the search began and is still the one in use, so
        // pages may keep it while its rows change.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(0), PayeeGroupsModel::CountRole).toInt(), 2);
    }

    // The two kinds of payee fill the same tile roles differently. A domestic payee shows its
    // creation date and a short bank code; a wallet shows its transfer mode in the date chip, no
    // bank, and its transfer value as subtitle.
    void payeeTilesShowChipsAndTitles()
    {
        Fixture f;
        Payee domestic = payee(QStringLiteral("P-7"), QStringLiteral("Fatima"), QStringLiteral("Fatima Ali"), QStringLiteral("DOMESTIC"));
        // The chip is expected to shorten this to "KRB", and the creation date below to its day,
        // "2026-05-20", without the time.
        domestic.bankCode = QStringLiteral("KRB-001");
        domestic.creationDate = QStringLiteral("2026-05-20T08:30:00");
        // No account name is given, so the title is the nickname alone, without the " - " that
        // joins the two names for the domestic payee.
        Payee wallet = payee(QStringLiteral("P-8"), QStringLiteral("Mona"), {}, QStringLiteral("PEERTOPEER"));
        wallet.transferMode = QStringLiteral("MOBILE");
        wallet.transferValue = QStringLiteral("771234567");
        f.load({group(QStringLiteral("G-1"), QStringLiteral("Work"), {domestic, wallet})});
        // The tiles as the panel's delegates read them.
        PayeeMembersModel *tiles = f.controller->shownGroupsModel()->membersAt(0);
        // Stops the test here if the first group has no member model, since the lines below
        // dereference the pointer.
        QVERIFY(tiles);
        QAbstractItemModelTester tester(tiles, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // MembersRole must hand out the same object as membersAt. The role's value is read as a
        // QObject pointer, which is how it is compared here.
        QCOMPARE(f.controller->shownGroupsModel()->data(f.controller->shownGroupsModel()->index(0),
                                                        PayeeGroupsModel::MembersRole)
                     .value<QObject *>(),
                 tiles);
        const auto role = [tiles](int row, PayeeMembersModel::Role r) { return tiles->data(tiles->index(row), r).toString(); };
        QCOMPARE(role(0, PayeeMembersModel::DateChipRole), QStringLiteral("2026-05-20"));
        QCOMPARE(role(0, PayeeMembersModel::BankChipRole), QStringLiteral("KRB"));
        QCOMPARE(role(0, PayeeMembersModel::TitleRole), QStringLiteral("Fatima - Fatima Ali"));
        QCOMPARE(role(1, PayeeMembersModel::DateChipRole), QStringLiteral("MOBILE"));
        QCOMPARE(role(1, PayeeMembersModel::BankChipRole), QString());
        QCOMPARE(role(1, PayeeMembersModel::TitleRole), QStringLiteral("Mona"));
        QCOMPARE(role(1, PayeeMembersModel::SubtitleRole), QStringLiteral("771234567"));
    }

    void typeFilterKeepsOneKind()
    {
        Fixture f;
        // The filter is set before the list arrives and still applies to it. The route spells the
        // type "peerToPeer" while the payee carries "PEERTOPEER", so the match ignores case. Of
        // the two payees, B remains.
        f.controller->setRouteQuery({{"payeeType", "peerToPeer"}});
        f.load({group(QStringLiteral("G-1"), QStringLiteral("Mixed"),
                      {payee(QStringLiteral("P-1"), QStringLiteral("A")),
                       payee(QStringLiteral("P-2"), QStringLiteral("B"), {}, QStringLiteral("PEERTOPEER"))})});
        const QList<PayeeTile> tiles = f.controller->shownGroups().first().members;
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first().title, QStringLiteral("B"));
    }

    // Opening a group or removing one of its payees changes the panel in
    // place; a group that goes replaces the list.
    void groupPanelsChangeInPlace()
    {
        Fixture f;
        f.load(twoGroups());
        PayeeGroupsModel *model = f.controller->shownGroupsModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 2);
        PayeeMembersModel *first = model->membersAt(0);
        QAbstractItemModelTester members(first, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies are attached after the load, so the changes made by loading are not counted
        // and the numbers below belong to the toggles and deletions alone.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        QVERIFY(!model->data(model->index(0), PayeeGroupsModel::ExpandedRole).toBool());
        f.controller->toggleGroup(0);
        QVERIFY(model->data(model->index(0), PayeeGroupsModel::ExpandedRole).toBool());
        QCOMPARE(resets.size(), 0);
        // Opening a panel must report exactly one change, for row 0. A reset instead would make a
        // view rebuild its delegates.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 0);
        f.controller->deletePayee(0, 0);
        // The deletion runs through a confirmation and a server call, so the badge is polled until
        // it falls from 2 to 1.
        QTRY_COMPARE(model->data(model->index(0), PayeeGroupsModel::CountRole).toInt(), 1);
        QCOMPARE(resets.size(), 0);
        // The member model keeps its identity when a payee goes, so a view bound to it stays valid
        // and just loses a row.
        QCOMPARE(model->membersAt(0), first);
        QCOMPARE(first->rowCount(), 1);
        // Rent has a single payee, so this removes the whole group. That is the one step here
        // expected to reset the outer model, which is why the count goes from 0 to 1.
        f.controller->deletePayee(1, 0);
        QTRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(resets.size(), 1);
    }

    void deletingTheLastPayeeRemovesItsGroup()
    {
        Fixture f;
        f.load(twoGroups());
        // The arguments are the group's position and the payee's position inside it: group 1 is
        // Rent and payee 0 is P-3.
        f.controller->deletePayee(1, 0);
        // Waiting here also matters for the next deletion, since both calls address groups by
        // position and the list must have settled first.
        QTRY_COMPARE(f.controller->groups()->size(), 1);
        QCOMPARE(f.world->deleted.size(), 1);
        // The deleted payee reaches the server port with its group's id, not just its own.
        QCOMPARE(f.world->deleted.first().groupId, std::optional<QString>(QStringLiteral("G-2")));
        // One of two: the group stays with the other.
        f.controller->deletePayee(0, 0);
        QTRY_COMPARE(f.controller->groups()->first().listPayees->size(), 1);
        QCOMPARE(f.controller->groups()->first().listPayees->first().id, std::optional<QString>(QStringLiteral("P-2")));
        QCOMPARE(f.world->groupFetches, 1); // no reload
    }

    // Two ways a deletion can fail to happen: the user says no, and nothing is sent; or the server
    // refuses, and its message is shown. In both cases the local list stays as it was, because it
    // changes after a successful reply.
    void refusedOrUnconfirmedDeleteChangesNothing()
    {
        Fixture f;
        f.load(twoGroups());
        f.world->answerDelete = false;
        f.controller->deletePayee(1, 0);
        QTest::qWait(20);
        QVERIFY(f.world->deleted.isEmpty());
        f.world->answerDelete = true;
        f.world->deleteReply = refusal(QStringLiteral("DIGX_PY_PAYEE_IN_USE"), QStringLiteral("In use"));
        f.controller->deletePayee(1, 0);
        QTRY_COMPARE(f.world->errors, QStringList{QStringLiteral("In use")});
        QCOMPARE(f.controller->groups()->size(), 2);
    }

    // Opens the editor three times on one controller, with resetForm between the openings so that
    // the fields of one kind do not leak into the next.
    void openAddPayeePreparesEachKind()
    {
        Fixture f;
        BankCode bank;
        bank.value = QStringLiteral("W-7");
        bank.bankType = QStringLiteral("WALLET");
        bank.text = QStringLiteral("Wallet seven");
        BankCode other;
        other.value = QStringLiteral("B-1");
        other.bankType = QStringLiteral("LOCALBANK");
        // One bank of each type is offered, so the list sizes below tell which filter is active:
        // the local bank at the start, and the wallet bank once a payee names it.
        f.world->banks = {other, bank};
        f.controller->onStart();
        QTRY_COMPARE(f.controller->bankItems().size(), 1); // the local banks

        // A wallet payee: transfer mode "MOBILE", the number in the field, kind fixed.
        Payee wallet;
        wallet.accountNumber = QStringLiteral("771234567");
        // The wrapper coroutine drops the result of openAddPayee so that runVoid can take it.
        // Capturing by reference works because the lambda object lives until the end of this full
        // expression, and runVoid finishes the coroutine within it.
        runVoid([&]() -> QCoro::Task<> {
            co_await f.controller->openAddPayee(group(QStringLiteral("G-1"), QStringLiteral("Friends"), {}),
                                                PayeeType::PEERTOPEER, wallet);
        }());
        QVERIFY(f.controller->payeeTypeFixed());
        QCOMPARE(f.controller->payeeType(), PayeeType::PEERTOPEER);
        QCOMPARE(f.controller->editedPayee()->transferMode, std::optional<QString>(QStringLiteral("MOBILE")));
        QCOMPARE(f.controller->editedPayee()->groupId, std::optional<QString>(QStringLiteral("G-1")));
        QCOMPARE(f.controller->number(), QStringLiteral("771234567"));
        QCOMPARE(f.controller->groupName(), QStringLiteral("Friends"));
        QVERIFY(!f.controller->newGroup());
        // The field takes at most 9 digits.
        f.controller->setNumber(QStringLiteral("77-12 34567890"));
        QCOMPARE(f.controller->number(), QStringLiteral("771234567"));
        f.controller->resetForm();

        // A domestic payee with a known bank: only that bank and its kind.
        Payee domestic;
        // The bank code alone decides the account kind. W-7 is of type WALLET, so the kind
        // switches from the local banks shown at the start to WALLET, with that bank selected.
        domestic.bankCode = QStringLiteral("W-7");
        runVoid([&]() -> QCoro::Task<> {
            co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::INDIADOMESTIC, domestic);
        }());
        QCOMPARE(f.controller->accountKinds(), QStringList{QStringLiteral("WALLET")});
        QCOMPARE(f.controller->selectedAccountKind(), QStringLiteral("WALLET"));
        QCOMPARE(f.controller->bankItems().size(), 1);
        QCOMPARE(f.controller->selectedBankValue(), QStringLiteral("W-7"));
        // The group passed in is empty, without an id, which makes the editor treat the save as
        // one into a new group.
        QVERIFY(f.controller->newGroup());
        f.controller->resetForm();

        // Without a kind the selector shows and the payee takes the current kind.
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), std::nullopt); }());
        QVERIFY(!f.controller->payeeTypeFixed());
        QCOMPARE(f.controller->editedPayee()->payeeType, std::optional<QString>(QStringLiteral("INDIADOMESTIC")));
        QCOMPARE(f.world->editorOpens, 3);
    }

    // An empty "sent" column means the number must be refused; otherwise it is the customer number
    // expected to reach the lookup. Customer numbers are sent with seven digits.
    void internalLookupByLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("6 digits get a leading zero") << "123456" << "0123456";
        QTest::newRow("7 digits as typed") << "0123456" << "0123456";
        // The customer number sits after the first three characters: 402, then 0123456, then the
        // rest of the 20 characters.
        QTest::newRow("20 characters by their customer number") << "4020123456YERCUCI001" << "0123456";
        QTest::newRow("8 digits refused") << "01234567" << "";
        QTest::newRow("9 digits refused") << "771234567" << "";
    }
    void internalLookupByLength()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        Fixture f;
        // The reply is the same for all rows, so the typed text alone decides whether a lookup
        // happens and what it sends.
        f.world->lookupReply = lookupWith({QStringLiteral("4020123456YERCUCI001")});
        f.controller->setNumber(typed);
        f.controller->checkInternalAccount();
        if (sent.isEmpty()) {
            QTRY_COMPARE(f.world->errors, QStringList{QStringLiteral("Account number not correct!")});
            QVERIFY(f.world->lookups.isEmpty());
            // The length is checked before the please-wait popup opens, so a refused number never
            // shows it.
            QCOMPARE(f.world->pleaseWaits, 0);
        } else {
            QTRY_COMPARE(f.world->lookups, QStringList{sent});
            QTRY_COMPARE(f.controller->lookupAccountItems().size(), 1);
            // The please-wait popup has to be closed again after the reply, or it would stay over
            // the page.
            QVERIFY(f.world->popupCloses > 0);
            QVERIFY(f.world->errors.isEmpty());
        }
    }

    // An empty number is ignored silently, unlike one of the wrong length, which gives an error
    // message.
    void emptyNumberIsNotLookedUp()
    {
        Fixture f;
        f.controller->checkInternalAccount();
        QTest::qWait(20);
        QVERIFY(f.world->lookups.isEmpty());
        QVERIFY(f.world->errors.isEmpty());
    }

    void saveCreatesTheGroupFirstWithTheChosenDefaultName()
    {
        Fixture f;
        // The editor answers with no result, so openAddPayee returns at once while the prepared
        // form stays in the controller. The test then fills the form and saves it directly, as the
        // open page would.
        f.world->editorResult = QVariant();
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::INTERNAL); }());
        f.controller->selectDefaultGroupName(11);
        QCOMPARE(f.controller->groupName(), kFamily);
        QVERIFY(f.controller->defaultGroupItems().at(11).toMap().value("selected").toBool());
        f.world->lookupReply = lookupWith({QStringLiteral("4020123456YERCUCI001"), QStringLiteral("4020123456USDCUCI003")});
        f.controller->setNumber(QStringLiteral("4020123456YERCUCI001"));
        f.controller->checkInternalAccount();
        QTRY_COMPARE(f.controller->lookupAccountItems().size(), 2);
        // Choosing the second account replaces the typed YER number with the USD one, which is
        // what the save must send.
        f.controller->chooseLookupAccount(1);
        f.controller->setNickName(QStringLiteral("Khaled"));
        f.controller->setAccountName(QStringLiteral("Khaled Saleh"));
        // A list must have arrived before saving, since an ordinary save does nothing while the
        // page status is Loading.
        f.load(twoGroups());
        const QVariant result = run(f.controller->savePayee());
        QCOMPARE(f.world->createdGroups.size(), 1);
        QCOMPARE(f.world->createdGroups.first().name, kFamily);
        QCOMPARE(f.world->addedPayees.size(), 1);
        // An added payee is recorded as a pair of group id and payee. The id "G-NEW" is the one
        // given to the group just created, so the creation must have finished before the payee was
        // sent.
        QCOMPARE(f.world->addedPayees.first().first, QStringLiteral("G-NEW"));
        const Payee sent = f.world->addedPayees.first().second;
        QCOMPARE(sent.accountNumber, std::optional<QString>(QStringLiteral("4020123456USDCUCI003")));
        QCOMPARE(sent.payeeType, std::optional<QString>(QStringLiteral("INTERNAL")));
        QCOMPARE(sent.groupId, std::optional<QString>(QStringLiteral("G-NEW")));
        QCOMPARE(sent.nickName, std::optional<QString>(QStringLiteral("Khaled")));
        // The page closes with the new group's id and the editor is reset.
        QCOMPARE(result.toString(), QStringLiteral("G-NEW"));
        QCOMPARE(f.world->editorCloses, QList<QVariant>{QVariant(QStringLiteral("G-NEW"))});
        QVERIFY(!f.controller->editedGroup());
        QCOMPARE(f.controller->number(), QString());
    }

    // Group and payee are saved in two server calls, so the second can fail after the first has
    // succeeded. The new group's id must survive in the form, or a retry would create the group
    // twice.
    void groupIdIsKeptAfterAFailedPayeeAdd()
    {
        Fixture f;
        Payee shared;
        shared.accountNumber = QStringLiteral("4020123456YERCUCI001");
        // A verified payee locks the number field and lets an internal account be saved without
        // the lookup that is otherwise required.
        shared.isPreVerified = true;
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::INTERNAL, shared); }());
        QVERIFY(f.controller->numberReadOnly());
        f.controller->setGroupName(QStringLiteral("Work"));
        f.controller->setNickName(QStringLiteral("K"));
        f.controller->setAccountName(QStringLiteral("Khaled"));
        f.load(twoGroups());
        // One refusal is queued, so the first save fails and the second one succeeds.
        f.world->addReplies = {refusal(QStringLiteral("DIGX_PY_1"), QStringLiteral("Payee refused"))};
        QVERIFY(!run(f.controller->savePayee()).isValid());
        QCOMPARE(f.world->errors, QStringList{QStringLiteral("Payee refused")});
        QCOMPARE(f.controller->editedGroup()->groupId, std::optional<QString>(QStringLiteral("G-NEW")));
        // The saving flag must be lowered after a failure too, so that the user can try again from
        // the same form.
        QVERIFY(!f.controller->saving());
        // The second save adds to that group without creating another.
        const QVariant result = run(f.controller->savePayee());
        QCOMPARE(f.world->createdGroups.size(), 1);
        QCOMPARE(f.world->addedPayees.size(), 2);
        QCOMPARE(f.world->addedPayees.at(1).first, QStringLiteral("G-NEW"));
        // Pre-verified: saved without a lookup, with the given number.
        QVERIFY(f.world->lookups.isEmpty());
        QCOMPARE(f.world->addedPayees.at(1).second.accountNumber, std::optional<QString>(QStringLiteral("4020123456YERCUCI001")));
        QCOMPARE(f.world->confirmed.size(), 0); // confirmation is part of the fake's add
        QVERIFY(result.isValid());
    }

    void internalPayeeNeedsAValidatedAccount()
    {
        Fixture f;
        runVoid([&]() -> QCoro::Task<> {
            co_await f.controller->openAddPayee(group(QStringLiteral("G-1"), QStringLiteral("Friends"), {}), PayeeType::INTERNAL);
        }());
        // The number has a valid length, but checkInternalAccount is never called, so no account
        // has been chosen from a lookup. The save must stop before the please-wait popup and
        // before any server call.
        f.controller->setNumber(QStringLiteral("0123456"));
        f.controller->setNickName(QStringLiteral("K"));
        f.controller->setAccountName(QStringLiteral("Khaled"));
        f.load(twoGroups());
        QVERIFY(!run(f.controller->savePayee()).isValid());
        QCOMPARE(f.world->errors, QStringList{QStringLiteral("The entered account not validated")});
        QVERIFY(f.world->addedPayees.isEmpty());
        QCOMPARE(f.world->pleaseWaits, 0);
    }

    // Missing fields are reported together rather than one at a time. The group name is among them
    // because the empty group passed in means a new group, which needs a name.
    void requiredFieldsStopTheSave()
    {
        Fixture f;
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::PEERTOPEER); }());
        f.load(twoGroups());
        QVERIFY(!run(f.controller->savePayee()).isValid());
        const QVariantMap errors = f.controller->fieldErrors();
        QCOMPARE(errors.value("groupName").toString(), QStringLiteral("This field is required"));
        QCOMPARE(errors.value("number").toString(), QStringLiteral("This field is required"));
        QCOMPARE(errors.value("nickName").toString(), QStringLiteral("This field is required"));
        QVERIFY(!errors.contains("accountName")); // wallets have no account name
        QVERIFY(f.world->createdGroups.isEmpty());
    }

    void saveWaitsWhileTheGroupsLoad()
    {
        Fixture f;
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(group("G-1", "F", {}), PayeeType::PEERTOPEER); }());
        f.controller->setNumber(QStringLiteral("771234567"));
        f.controller->setNickName(QStringLiteral("Mona"));
        // No list has been loaded in this test, so the page is still in its first state. The form
        // itself is complete, which leaves the status as the one thing that holds the save back.
        QCOMPARE(f.controller->status(), int(PageState::Loading));
        QVERIFY(!run(f.controller->savePayee()).isValid());
        QVERIFY(f.world->addedPayees.isEmpty());
        // A direct save goes ahead.
        QVERIFY(run(f.controller->savePayee(true)).isValid());
        QCOMPARE(f.world->addedPayees.size(), 1);
        QCOMPARE(f.world->addedPayees.first().second.transferMode, std::optional<QString>(QStringLiteral("MOBILE")));
    }

    // A direct save into a suggested group that the server does not hold
    // yet (a customer without groups): the group is created under its name
    // first, then the payee goes into it, and the saved payee comes back.
    void directSaveCreatesTheNamedGroupFirst()
    {
        Fixture f;
        PayeeGroup parents;
        // The group has a name but no id, and that is what makes the save create it. The suggested
        // flag marks it as one of the offered names.
        parents.name = QStringLiteral("Parents");
        parents.isSuggested = true;
        Payee person;
        person.nickName = QStringLiteral("Salem");
        person.accountNumber = QStringLiteral("773456789");
        // The last argument asks for a direct save: the payee is stored without opening the
        // editor, and the groups need not have been loaded first.
        const QVariant result = run(f.controller->openAddPayee(parents, PayeeType::PEERTOPEER, person, true));
        QCOMPARE(f.world->createdGroups.size(), 1);
        QCOMPARE(f.world->createdGroups.first().name, std::optional<QString>(QStringLiteral("Parents")));
        QCOMPARE(f.world->addedPayees.size(), 1);
        QCOMPARE(f.world->addedPayees.first().first, QStringLiteral("G-NEW"));
        QCOMPARE(f.world->addedPayees.first().second.accountNumber, std::optional<QString>(QStringLiteral("773456789")));
        // The result reads as a map with the new ids of both the payee and its group, so the
        // caller can use the saved payee without reloading.
        QCOMPARE(result.toMap().value("groupId").toString(), QStringLiteral("G-NEW"));
        QCOMPARE(result.toMap().value("id").toString(), QStringLiteral("P-NEW"));
        QCOMPARE(f.world->editorOpens, 0);
        QVERIFY(f.world->errors.isEmpty());
    }

    // What a direct save cannot take is asked in the editor, the field's
    // error under it; nothing goes to the server.
    void directSaveWithoutAGroupNameAsksInTheEditor()
    {
        Fixture f;
        Payee person;
        person.nickName = QStringLiteral("Salem");
        person.accountNumber = QStringLiteral("773456789");
        // The editor's own result must be passed on to the caller when the direct save falls back
        // to it.
        f.world->editorResult = QStringLiteral("G-7");
        const QVariant result = run(f.controller->openAddPayee(PayeeGroup(), PayeeType::PEERTOPEER, person, true));
        QCOMPARE(f.world->editorOpens, 1);
        QCOMPARE(f.controller->fieldErrors().value("groupName").toString(), QStringLiteral("This field is required"));
        QCOMPARE(result.toString(), QStringLiteral("G-7"));
        QVERIFY(f.world->createdGroups.isEmpty());
        QVERIFY(f.world->addedPayees.isEmpty());
    }

    // The server stores a domestic payee first and returns the holder's name; the user then
    // accepts or rejects that name. Confirmation must follow a yes, and a no must delete the
    // stored payee again.
    void domesticPayeeIsConfirmedOnlyAfterYes()
    {
        Fixture f;
        BankCode bank;
        bank.value = QStringLiteral("KRB-001");
        bank.bankType = QStringLiteral("LOCALBANK");
        f.world->banks = {bank};
        f.controller->onStart();
        QTRY_COMPARE(f.controller->selectedBankValue(), QStringLiteral("KRB-001"));
        // onStart also loads the groups, and the world's unchanged reply holds none. Waiting for
        // Empty makes sure the page has left Loading, or the saves below would do nothing.
        QTRY_COMPARE(f.controller->status(), int(PageState::Empty));
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(group("G-1", "F", {}), PayeeType::INDIADOMESTIC); }());
        f.controller->setNumber(QStringLiteral("1234567890"));
        f.controller->setNickName(QStringLiteral("Fatima"));
        f.controller->setAccountName(QStringLiteral("F"));
        ApiResponse read = success();
        Payee returned = payee(QStringLiteral("P-9"), QStringLiteral("Fatima"), QStringLiteral("Fatima Ahmed Ali"), QStringLiteral("INDIADOMESTIC"));
        returned.groupId = QStringLiteral("G-1");
        read.payee = returned;
        // Two replies are queued because the rejected payee is deleted, so the second save has to
        // add it again.
        f.world->addReplies = {read, read};

        f.world->answerPartner = false;
        QVERIFY(!run(f.controller->savePayee()).isValid());
        // The name put to the user is the full one from the reply, not the "F" typed into the
        // form.
        QCOMPARE(f.world->partnerNames, QStringList{QStringLiteral("Fatima Ahmed Ali")});
        QCOMPARE(f.world->addedPayees.first().second.bankCode, std::optional<QString>(QStringLiteral("KRB-001")));
        QVERIFY(f.world->confirmed.isEmpty());
        // Not confirmed: removed again, not left pending.
        QCOMPARE(f.world->deleted.size(), 1);
        QCOMPARE(f.world->deleted.first().id, std::optional<QString>(QStringLiteral("P-9")));
        // After a no the editor stays open with its fields, which lets the second save below run
        // without filling the form again.
        QVERIFY(f.world->editorCloses.isEmpty());

        f.world->answerPartner = true;
        const QVariant result = run(f.controller->savePayee());
        QCOMPARE(f.world->confirmed.size(), 1);
        QCOMPARE(f.world->confirmed.first().id, std::optional<QString>(QStringLiteral("P-9")));
        QCOMPARE(result.toMap().value("id").toString(), QStringLiteral("P-9"));
        QCOMPARE(f.world->editorCloses.size(), 1);
    }

    void partnerBankNotFound()
    {
        Fixture f;
        f.load(twoGroups());
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(group("G-1", "F", {}), PayeeType::INDIADOMESTIC); }());
        f.controller->setNumber(QStringLiteral("999"));
        f.controller->setNickName(QStringLiteral("X"));
        f.controller->setAccountName(QStringLiteral("Y"));
        // This code has its own wording: the user sees the partner bank text and not the "not
        // found" sent with the refusal. The name question is not reached.
        f.world->addReplies = {refusal(QStringLiteral("DIGX_WN_35"), QStringLiteral("not found"))};
        QVERIFY(!run(f.controller->savePayee()).isValid());
        QCOMPARE(f.world->errors, QStringList{QStringLiteral("This account not found in partner bank!")});
        QVERIFY(f.world->partnerNames.isEmpty());
    }

    void refusedGroupCreationStops()
    {
        Fixture f;
        f.load(twoGroups());
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::PEERTOPEER); }());
        // The name equals that of a loaded group, yet the refusal shown is the server's own: the
        // form does not stop the save by itself.
        f.controller->setGroupName(QStringLiteral("Friends"));
        f.controller->setNumber(QStringLiteral("771234567"));
        f.controller->setNickName(QStringLiteral("Mona"));
        f.world->createReply = refusal(QStringLiteral("DIGX_PY_GROUP_EXISTS"), QStringLiteral("Exists"));
        QVERIFY(!run(f.controller->savePayee()).isValid());
        QCOMPARE(f.world->errors, QStringList{QStringLiteral("Exists")});
        QVERIFY(f.world->addedPayees.isEmpty());
        // The form still counts as a new group after the refusal, so a corrected name would be
        // sent as a creation again.
        QVERIFY(f.controller->newGroup());
    }

    void contactPickFillsTheWalletPayee()
    {
        Fixture f;
        runVoid([&]() -> QCoro::Task<> { co_await f.controller->openAddPayee(PayeeGroup(), PayeeType::PEERTOPEER); }());
        f.world->contact = flow::ContactPick{QStringLiteral("Mona Ali"), QStringLiteral("771234567")};
        f.controller->pickContact();
        QTRY_COMPARE(f.controller->number(), QStringLiteral("771234567"));
        QCOMPARE(f.controller->nickName(), QStringLiteral("Mona Ali"));
        // The picked number is written to the edited payee as well as to the text field, so the
        // two do not differ when the payee is saved.
        QCOMPARE(f.controller->editedPayee()->accountNumber, std::optional<QString>(QStringLiteral("771234567")));
        // A cancelled pick keeps the form.
        f.world->contact = std::nullopt;
        f.controller->pickContact();
        QTest::qWait(20);
        QCOMPARE(f.controller->number(), QStringLiteral("771234567"));
    }

    // While a popup is open, leaving the page is refused and the form keeps its content. Once it
    // is closed, leaving is allowed and clears the form.
    void onWillPopWaitsForPopups()
    {
        Fixture f;
        f.controller->setNumber(QStringLiteral("0123456"));
        f.world->popupOpen = true;
        QVERIFY(!f.controller->onWillPop());
        QCOMPARE(f.controller->number(), QStringLiteral("0123456"));
        f.world->popupOpen = false;
        QVERIFY(f.controller->onWillPop());
        QCOMPARE(f.controller->number(), QString());
    }

    // Choosing an existing group with no list in memory triggers a load first. When that also
    // finds none, the message replaces the chooser sheet and the editor, and the caller gets an
    // invalid result.
    void existingGroupWithoutGroupsSaysSoAfterASecond()
    {
        Fixture f;
        f.world->saveChoice = QStringLiteral("existing");
        Payee p;
        p.accountNumber = QStringLiteral("4020123456YERCUCI001");
        const QVariant result = run(f.controller->askGroupForPayee(p, QStringLiteral("Add payee")));
        QVERIFY(!result.isValid());
        QCOMPARE(f.world->groupFetches, 1); // loaded behind the please-wait
        // The requested delay is recorded in milliseconds, so 1000 is the second named in the
        // test.
        QCOMPARE(f.world->waits, QList<int>{1000});
        QCOMPARE(f.world->errors, QStringList{QStringLiteral("You don't have any group!")});
        QCOMPARE(f.world->sheets, 0);
        QCOMPARE(f.world->editorOpens, 0);
    }

    void existingGroupOpensTheEditorForTheChosenGroup()
    {
        Fixture f;
        f.load(twoGroups());
        f.world->saveChoice = QStringLiteral("existing");
        f.world->editorResult = QStringLiteral("done");
        // run does not return until the whole flow has ended, so the choice has to be made from
        // inside a signal. The guard waits until both groups are offered before row 1, which is
        // G-2, is chosen.
        QObject::connect(f.controller.get(), &PayeeGroupsController::chooserChanged, f.controller.get(), [&] {
            if (f.controller->chooserIndex() == 0 && f.controller->chooserGroups().size() == 2)
                f.controller->chooseRow(1);
        });
        Payee p;
        p.accountNumber = QStringLiteral("4020123456YERCUCI001");
        const QVariant result = run(f.controller->askGroupForPayee(p, QStringLiteral("Add payee")));
        QCOMPARE(result.toString(), QStringLiteral("done"));
        QCOMPARE(f.world->broadcasts, QList<int>{1007});
        QCOMPARE(f.controller->editedGroup()->groupId, std::optional<QString>(QStringLiteral("G-2")));
        QCOMPARE(f.controller->editedPayee()->groupId, std::optional<QString>(QStringLiteral("G-2")));
        QVERIFY(f.controller->editedPayee()->isPreVerified);
        // The payee was passed without a type, and the flow settles on INTERNAL and fixes it.
        QCOMPARE(f.controller->editedPayee()->payeeType, std::optional<QString>(QStringLiteral("INTERNAL")));
        QVERIFY(f.controller->payeeTypeFixed());
        QCOMPARE(f.controller->number(), QStringLiteral("4020123456YERCUCI001"));
    }

    void newGroupChoiceMarksThePayeeVerified()
    {
        Fixture f;
        f.world->saveChoice = QStringLiteral("new");
        Payee p;
        p.accountNumber = QStringLiteral("1234567890");
        // A type that is given is kept, in contrast to the payee without one, which ends up
        // INTERNAL.
        p.payeeType = QStringLiteral("INDIADOMESTIC");
        run(f.controller->askGroupForPayee(p, QStringLiteral("Add payee")));
        QCOMPARE(f.world->promptTitles, QStringList{QStringLiteral("Add payee")});
        QVERIFY(f.controller->newGroup());
        QCOMPARE(f.controller->payeeType(), PayeeType::INDIADOMESTIC);
        QVERIFY(f.controller->editedPayee()->isPreVerified);
        // Closing the prompt gives nothing and opens nothing.
        f.world->saveChoice.clear();
        QVERIFY(!run(f.controller->askGroupForPayee(p, QStringLiteral("Add payee"))).isValid());
        // The count is still 1 from the first choice, so the closed prompt did not open the
        // editor.
        QCOMPARE(f.world->editorOpens, 1);
    }

    // Names match whatever their case. "DOMESTIC" gives no type although payees can carry that
    // text, since the domestic type is named INDIADOMESTIC; an empty name gives none either, so
    // callers must handle a missing value.
    void payeeTypeFromNames()
    {
        QCOMPARE(payeeTypeFromName(QStringLiteral("peertopeer")), std::optional<PayeeType>(PayeeType::PEERTOPEER));
        QCOMPARE(payeeTypeFromName(QStringLiteral("INTERNAL")), std::optional<PayeeType>(PayeeType::INTERNAL));
        QVERIFY(!payeeTypeFromName(QStringLiteral("DOMESTIC")));
        QVERIFY(!payeeTypeFromName(QString()));
    }
};

#include "zivra_test_main.h"
// Supplies the program's main function. The moc output is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPayeeGroups)
#include "tst_payee_groups.moc"
