// The payee requests through the real API client against the sandbox: the
// groups list and its type filter, payees of every kind added by the groups
// controller (the internal account looked up, the partner bank's check of a
// domestic account), deletion, the refusals the server gives in the
// customer's language, and the favourites with their stored bill payments.
// The controllers' popups and pages are fakes; every request is real.
#include "memory_secure_storage.h"
#include "payee_fakes.h"
#include "sandbox_client.h"
#include "sandbox_process.h"
#include "task_wait.h"

#include "customer_lookup.h"
#include "favorites_controller.h"
#include "payee_requests.h"
#include "process_kinds.h"

#include "device_info.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <list>

using namespace zivra;
using namespace zivra::payees;
using namespace zivra::payees::test;

namespace {

const QString kFamily = QString::fromUtf8("\u0627\u0644\u0639\u0627\u0626\u0644\u0629");

// A reply without a status, message or code gives an empty string, so a comparison with an
// expected code fails plainly instead of reading an absent value.
QString codeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

// Keeps the order of the groups and one entry for each: a group without a name becomes an empty
// string, so positions in the result still match positions in the list.
QStringList namesOf(const QList<PayeeGroup> &groups)
{
    QStringList names;
    for (const PayeeGroup &g : groups)
        names << g.name.value_or(QString());
    return names;
}

} // namespace

// One sandbox process and one API client serve the whole run, while init() resets the server's
// data and signs in again before each case. A case makes a FakeWorld, gets a controller from
// controller(), drives it, and then compares three views: what the controller shows, what the
// world recorded, and what the sandbox reports through its control paths.
class TestPayeesSandbox : public QObject
{
    Q_OBJECT
    SandboxProcess m_sandbox;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    QTemporaryDir m_dir;
    // The header callback set up in initTestCase() reads this member, so assigning it changes the
    // language of later requests without setting up the client again.
    QString m_language = QStringLiteral("en");

    // The real requests, recorded in the fake world.
    class LiveServer final : public FakePayeeServer
    {
    public:
        using FakePayeeServer::FakePayeeServer;
        QCoro::Task<PayeeGroupsReply> fetchGroups(std::optional<QString> type) override
        {
            // Each override records in the world before it sends, so the world tells what was
            // attempted even when the server then refuses it.
            ++w.groupFetches;
            co_return co_await fetchPayeeGroups(std::move(type));
        }
        QCoro::Task<ApiResponse> createGroup(PayeeGroup g) override
        {
            // Recorded as a copy first, because the next line moves the group away.
            w.createdGroups.append(g);
            co_return co_await createPayeeGroup(std::move(g));
        }
        QCoro::Task<ApiResponse> addPayee(QString groupId, Payee p) override
        {
            w.addedPayees.append({groupId, p});
            co_return co_await addPayeeToGroup(std::move(groupId), std::move(p));
        }
        QCoro::Task<ApiResponse> confirmPayee(Payee p) override
        {
            w.confirmed.append(p);
            // The namespace is needed: inside this class the plain name finds this method, which
            // would then call itself without end instead of sending the request.
            co_return co_await payees::confirmPayee(std::move(p));
        }
        QCoro::Task<ApiResponse> deletePayee(Payee p) override
        {
            w.deleted.append(p);
            co_return co_await deletePayeeRequest(std::move(p));
        }
        QCoro::Task<ApiResponse> lookupAccounts(QString number) override
        {
            // This is the number as the controller passes it on, which can be shorter than what
            // was typed: 4020123456YERCUCI001 arrives here as 0123456.
            w.lookups.append(number);
            co_return co_await lookupCustomerAccounts(std::move(number));
        }
    };
    // The ports of every controller made here; they outlive the test's controllers.
    std::list<FakePayeeGroups> m_fakes;
    // A list, not a vector: adding an element leaves the earlier ones where they are, so
    // references taken for one controller stay valid when a case makes another.
    std::list<LiveServer> m_servers;

    // The groups controller over the real requests; its popups and pages are the fake world's.
    std::unique_ptr<PayeeGroupsController> controller(std::shared_ptr<FakeWorld> world)
    {
        // The fakes work on the world by reference, so a share of it is kept here beyond the end
        // of the case that made it.
        m_worlds.push_back(world);
        FakePayeeGroups &fakes = m_fakes.emplace_back(*world);
        LiveServer &server = m_servers.emplace_back(*world);
        // The bank list comes from the fake world, not the sandbox. With a single entry the
        // controller's selected bank is predictable, and the domestic case later finds the same
        // code, KRB-001, in the saved payee.
        BankCode bank;
        bank.value = QStringLiteral("KRB-001");
        bank.bankType = QStringLiteral("LOCALBANK");
        world->banks = {bank};
        return std::make_unique<PayeeGroupsController>(fakes.ports(server));
    }
    std::list<std::shared_ptr<FakeWorld>> m_worlds;

    // Asks the sandbox anew at each call, so a check after a change sees the server's present
    // state and not the controller's own list.
    QJsonObject serverGroups() { return m_sandbox.control(QStringLiteral("/control/payees/groups")); }

    // Returns the first group with the name. To find out whether a name occurs twice, count over
    // serverGroups() instead, as the partner bank case does.
    QJsonObject serverGroup(const QString &name)
    {
        for (const QJsonValue &g : serverGroups().value("groups").toArray()) {
            if (g.toObject().value("name").toString() == name)
                return g.toObject();
        }
        // An empty object stands for a group the server does not hold. Reading listPayees from it
        // also gives an empty array, so test the object itself when the group's absence is the
        // point.
        return {};
    }

    // Counts the logged requests whose method is equal and whose path contains the part. Cases
    // that sent such requests before compare with a count taken earlier, not with a fixed number.
    int requestsTo(const QString &method, const QString &pathPart)
    {
        int count = 0;
        for (const QJsonValue &entry : m_sandbox.control(QStringLiteral("/control/stats")).value("requests").toArray()) {
            const QJsonObject r = entry.toObject();
            // The assignment binds last, so the whole condition is worked out first and adds 1
            // when both parts hold, otherwise 0.
            count += r.value("method").toString() == method && r.value("path").toString().contains(pathPart);
        }
        return count;
    }

    // A failed comparison in here marks the case as failed but returns only from this helper; the
    // calling case goes on with its next line.
    void loaded(PayeeGroupsController &c)
    {
        runVoid(c.loadPayeeGroups());
        QCOMPARE(c.status(), int(PageState::Success));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sandbox must be running before the API setup is built from it, and the client is set
        // up last, once the setup has its headers.
        QVERIFY(m_sandbox.start());
        setDeviceValuesSource([] { return PlatformDeviceValues{"device-1", "Desktop", "Linux", "12"}; });
        ApiSetup setup = sandboxApiSetup(m_sandbox, m_dir, m_storage);
        sendAppHeaders(setup, [this] { return m_language; });
        runVoid(setUpApiClient(setup));
    }

    // Every case starts from the demo customer's own groups.
    void init()
    {
        // A case that ended early may have left Arabic behind, and most expected messages are
        // English.
        m_language = QStringLiteral("en");
        m_sandbox.control(QStringLiteral("/control/reset"));
        // The old session and what was remembered for it go before the new sign-in; clearing
        // afterwards would throw away the session the case needs.
        runVoid(clearSession());
        resetSessionMemory();
        QVERIFY(signInAs());
    }

    void groupsListedAndFilteredByType()
    {
        const PayeeGroupsReply all = run(fetchPayeeGroups());
        QVERIFY(all.reply.isSuccess());
        // Only the first three names and their order are fixed here; the positions 0, 1 and 2 used
        // by the other cases rest on them.
        QCOMPARE(namesOf(all.groups).mid(0, 3), (QStringList{QStringLiteral("Friends"), QString::fromUtf8("\u0627\u0644\u0639\u0645\u0644"),
                                                          QStringLiteral("Rent")}));
        QCOMPARE(all.groups.at(0).listPayees->size(), 2);
        // The domestic payee is read from its nested record.
        const Payee domestic = all.groups.at(1).listPayees->at(1);
        QCOMPARE(domestic.accountNumber, std::optional<QString>(QStringLiteral("1234567890")));
        QCOMPARE(domestic.accountName, std::optional<QString>(QStringLiteral("Fatima Ahmed Ali")));

        // The type filter thins out the payees, not the groups: the number of groups stays, the
        // first goes from two payees to one, and the second is still listed but empty.
        const PayeeGroupsReply wallets = run(fetchPayeeGroups(QStringLiteral("PEERTOPEER")));
        QCOMPARE(wallets.groups.size(), all.groups.size());
        QCOMPARE(wallets.groups.at(0).listPayees->size(), 1);
        QCOMPARE(wallets.groups.at(0).listPayees->first().nickName, std::optional<QString>(QStringLiteral("Mona")));
        QVERIFY(wallets.groups.at(1).listPayees->isEmpty());

        // The controller's page list and its search over the loaded groups.
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        loaded(*c);
        QCOMPARE(c->shownGroups().size(), all.groups.size());
        // The count depends on the demo groups, since a suggestion can drop out once a group has
        // its name, as the family case shows at its end.
        QCOMPARE(c->defaultGroupList().size(), 13);
        c->setSearchMode(true);
        // The text does not occur in the name "Rent", so this match has to come from something
        // else in the group.
        c->setSearchText(QStringLiteral("land"));
        QCOMPARE(c->shownGroups().size(), 1);
        QCOMPARE(c->shownGroups().first().name, QStringLiteral("Rent"));
    }

    void internalPayeeIntoANewFamilyGroup()
    {
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        loaded(*c);
        // The lambda is a coroutine that uses its captures after it is suspended. That works
        // because the lambda object lives to the end of this statement, by which time runVoid has
        // returned. An empty PayeeGroup opens the form for a new group.
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(PayeeGroup(), PayeeType::INTERNAL); }());
        c->selectDefaultGroupName(11);
        QCOMPARE(c->groupName(), kFamily);
        c->setNumber(QStringLiteral("4020123456YERCUCI001"));
        // The check returns before the bank has answered, so the accounts are waited for on the
        // next line.
        c->checkInternalAccount();
        QTRY_COMPARE(c->lookupAccountItems().size(), 4);
        // Of 4020123456YERCUCI001 the first three characters and everything from the currency on
        // are dropped, which leaves the seven digits 0123456.
        QCOMPARE(world->lookups, QStringList{QStringLiteral("0123456")});
        QVERIFY(world->errors.isEmpty());
        // The customer picks the dollar account from the bank's answer.
        c->chooseLookupAccount(2);
        c->setNickName(QStringLiteral("Khaled"));
        c->setAccountName(QStringLiteral("Khaled Saleh"));
        const QVariant result = run(c->savePayee());
        QVERIFY2(world->errors.isEmpty(), qPrintable(world->errors.join('|')));
        const QJsonObject family = serverGroup(kFamily);
        QCOMPARE(result.toString(), family.value("groupId").toString());
        const QJsonArray members = family.value("listPayees").toArray();
        QCOMPARE(members.size(), 1);
        QCOMPARE(members.first().toObject().value("accountNumber").toString(), QStringLiteral("4020123456USDCUCI003"));
        QCOMPARE(members.first().toObject().value("nickName").toString(), QStringLiteral("Khaled"));
        QCOMPARE(members.first().toObject().value("accountName").toString(), QStringLiteral("Khaled Saleh"));
        // An empty pending list shows that the payee was confirmed as well as added.
        QVERIFY(serverGroups().value("pending").toArray().isEmpty());
        // The editor closes exactly once and hands back the same value that savePayee() returned.
        QCOMPARE(world->editorCloses, QList<QVariant>{result});

        // The page reloads: the new group shows with its one payee.
        loaded(*c);
        // Searches the whole list, as the place of the new group among the others is not part of
        // the check.
        bool shown = false;
        for (const PayeeGroupRow &g : c->shownGroups())
            shown = shown || (g.name == kFamily && g.members.size() == 1);
        QVERIFY(shown);
        // The family chip is no longer offered.
        QVERIFY(!namesOf(c->defaultGroupList()).contains(kFamily));
    }

    void lookupRefusals_data()
    {
        // Seven and six digits both reach the server and are refused there, while eight digits are
        // refused before a request is sent. The accounts column is how many rows the lookup lists,
        // which is 1 in the last row although no error is expected.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("accounts");
        QTest::newRow("unknown customer") << "0999999" << "en" << "No customer with this number" << 0;
        QTest::newRow("unknown in Arabic") << "999999" << "ar"
                                           << QString::fromUtf8("\u0644\u0627 \u064a\u0648\u062c\u062f \u0639\u0645\u064a\u0644 \u0628\u0647\u0630\u0627 \u0627\u0644\u0631\u0642\u0645")
                                           << 0;
        QTest::newRow("eight digits") << "01234567" << "en" << "Account number not correct!" << 0;
        // Found, but none of the accounts may receive: listed, nothing refused.
        QTest::newRow("no receiving account") << "0765432" << "en" << "" << 1;
    }
    void lookupRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, language);
        QFETCH(QString, error);
        QFETCH(int, accounts);
        m_language = language;
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(PayeeGroup(), PayeeType::INTERNAL); }());
        const int before = requestsTo(QStringLiteral("GET"), QStringLiteral("customerTransfer"));
        c->setNumber(number);
        c->checkInternalAccount();
        if (error == QLatin1String("Account number not correct!")) {
            QCOMPARE(world->errors, QStringList{error});
            // A request sent late would escape an immediate count, so it gets a moment to appear
            // before the count is compared.
            QTest::qWait(200);
            QCOMPARE(requestsTo(QStringLiteral("GET"), QStringLiteral("customerTransfer")), before);
            return;
        }
        QTRY_COMPARE(requestsTo(QStringLiteral("GET"), QStringLiteral("customerTransfer")), before + 1);
        // The sandbox has logged the request before its answer is handled here. Waiting for the
        // popup to close makes sure the errors and accounts below are final.
        QTRY_VERIFY(world->popupCloses > 0);
        QCOMPARE(world->errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(c->lookupAccountItems().size(), accounts);
        // Without a chosen account the payee is not saved.
        c->setGroupName(QStringLiteral("Work"));
        c->setNickName(QStringLiteral("K"));
        c->setAccountName(QStringLiteral("K"));
        loaded(*c);
        // Cleared after the load, so that the list below holds just what savePayee() reports.
        world->errors.clear();
        QVERIFY(!run(c->savePayee()).isValid());
        QCOMPARE(world->errors, QStringList{QStringLiteral("The entered account not validated")});
        // The refusal comes before anything is created: no empty "Work" group is left behind.
        QVERIFY(serverGroup(QStringLiteral("Work")).isEmpty());
    }

    void walletPayeeIntoAnExistingGroup()
    {
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        loaded(*c);
        PayeeGroup friends = c->groups()->first();
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(friends, PayeeType::PEERTOPEER); }());
        c->setNumber(QStringLiteral("775551234"));
        c->setNickName(QStringLiteral("Samir"));
        const QVariant result = run(c->savePayee());
        QVERIFY2(world->errors.isEmpty(), qPrintable(world->errors.join('|')));
        // The group was given when the form was opened, so the save must add to it without
        // creating one.
        QVERIFY(world->createdGroups.isEmpty());
        QCOMPARE(result.toMap().value("nickName").toString(), QStringLiteral("Samir"));
        const QJsonArray members = serverGroup(QStringLiteral("Friends")).value("listPayees").toArray();
        // The two demo payees and the new one, which the server puts last.
        QCOMPARE(members.size(), 3);
        const QJsonObject wallet = members.last().toObject();
        QCOMPARE(wallet.value("payeeType").toString(), QStringLiteral("PEERTOPEER"));
        QCOMPARE(wallet.value("transferValue").toString(), QStringLiteral("775551234"));
        // The form was given no transfer mode; it follows from saving this kind of payee.
        QCOMPARE(wallet.value("transferMode").toString(), QStringLiteral("MOBILE"));
    }

    void domesticPayeeCheckedByThePartnerBank()
    {
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        // onStart() is used here instead of loaded(), because this case needs the selected bank as
        // well as the groups. Both arrive later and are waited for separately.
        c->onStart();
        QTRY_COMPARE(c->status(), int(PageState::Success));
        QTRY_COMPARE(c->selectedBankValue(), QStringLiteral("KRB-001"));
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(PayeeGroup(), PayeeType::INDIADOMESTIC); }());
        c->setGroupName(QStringLiteral("Partners"));
        c->setNumber(QStringLiteral("1234567890"));
        c->setNickName(QStringLiteral("Fatima"));
        // Deliberately unlike the holder's name at the partner bank, so the last checks can tell
        // which of the two was saved.
        c->setAccountName(QStringLiteral("F Ali"));

        // "No" to the holder's name: the payee does not stay on the server.
        world->answerPartner = false;
        QVERIFY(!run(c->savePayee()).isValid());
        QCOMPARE(world->partnerNames, QStringList{QStringLiteral("Fatima Ahmed Ali")});
        // The payee was already sent when the question came, so "No" has to take it back with a
        // delete request.
        QCOMPARE(world->deleted.size(), 1);
        QVERIFY(serverGroups().value("pending").toArray().isEmpty());
        QVERIFY(serverGroup(QStringLiteral("Partners")).value("listPayees").toArray().isEmpty());

        // "Yes": confirmed into the group made by the first save, with the holder's name.
        world->answerPartner = true;
        // Nothing is typed again: the form still holds its input after the "No".
        const QVariant result = run(c->savePayee());
        QVERIFY2(world->errors.isEmpty(), qPrintable(world->errors.join('|')));
        // One group only: the second save reused the one the first made.
        QCOMPARE(world->createdGroups.size(), 1);
        // Counted over the full list, because serverGroup() stops at the first match and would
        // hide a second group.
        int partnerGroups = 0;
        for (const QJsonValue &g : serverGroups().value("groups").toArray())
            partnerGroups += g.toObject().value("name").toString() == QLatin1String("Partners");
        QCOMPARE(partnerGroups, 1);
        const QJsonArray members = serverGroup(QStringLiteral("Partners")).value("listPayees").toArray();
        QCOMPARE(members.size(), 1);
        QCOMPARE(result.toMap().value("id").toString(), members.first().toObject().value("id").toString());
        const QJsonObject nested = members.first().toObject().value("indiaDomesticPayee").toObject();
        QCOMPARE(nested.value("accountName").toString(), QStringLiteral("Fatima Ahmed Ali"));
        QCOMPARE(nested.value("bankDetails").toObject().value("code").toString(), QStringLiteral("KRB-001"));
        QVERIFY(serverGroups().value("pending").toArray().isEmpty());
    }

    void domesticAccountUnknownToThePartnerBank()
    {
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        c->onStart();
        QTRY_COMPARE(c->status(), int(PageState::Success));
        // Position 2 is "Rent", which has one payee; the last check expects the same one after the
        // refusal.
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(c->groups()->at(2), PayeeType::INDIADOMESTIC); }());
        c->setNumber(QStringLiteral("5555555555"));
        c->setNickName(QStringLiteral("X"));
        c->setAccountName(QStringLiteral("Y"));
        QVERIFY(!run(c->savePayee()).isValid());
        QCOMPARE(world->errors, QStringList{QStringLiteral("This account not found in partner bank!")});
        QVERIFY(world->partnerNames.isEmpty());
        QVERIFY(world->editorCloses.isEmpty());
        // The form keeps its input for another try.
        QCOMPARE(c->number(), QStringLiteral("5555555555"));
        QCOMPARE(serverGroup(QStringLiteral("Rent")).value("listPayees").toArray().size(), 1);
    }

    void duplicateGroupRefusedInTheCustomersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("error");
        QTest::newRow("en") << "en" << "A group with this name already exists";
        QTest::newRow("ar") << "ar"
                            << QString::fromUtf8("\u062a\u0648\u062c\u062f \u0645\u062c\u0645\u0648\u0639\u0629 \u0628\u0647\u0630\u0627 \u0627\u0644\u0627\u0633\u0645");
    }
    void duplicateGroupRefusedInTheCustomersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, error);
        m_language = language;
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        loaded(*c);
        // The blank group makes "Friends" a new name to create, even though the loaded list has
        // such a group. The save must therefore be refused and not quietly add to the existing
        // one.
        runVoid([&]() -> QCoro::Task<> { co_await c->openAddPayee(PayeeGroup(), PayeeType::PEERTOPEER); }());
        c->setGroupName(QStringLiteral("Friends"));
        c->setNumber(QStringLiteral("775551234"));
        c->setNickName(QStringLiteral("Samir"));
        QVERIFY(!run(c->savePayee()).isValid());
        QCOMPARE(world->errors, QStringList{error});
        // Nothing else is sent after the refused group.
        QVERIFY(world->addedPayees.isEmpty());
        QCOMPARE(serverGroup(QStringLiteral("Friends")).value("listPayees").toArray().size(), 2);
        // The busy flag has to fall after a refusal too, or the form could not be told apart from
        // one still saving.
        QVERIFY(!c->saving());
    }

    void deletion()
    {
        auto world = std::make_shared<FakeWorld>();
        auto c = controller(world);
        loaded(*c);
        // One payee has a standing instruction: refused, the list unchanged.
        c->deletePayee(1, 0);
        // deletePayee() returns before the answer is in, so each step waits for its visible effect
        // before it asks the server.
        QTRY_COMPARE(world->errors.size(), 1);
        QCOMPARE(world->errors.first(), QStringLiteral("This payee has a standing instruction and cannot be deleted"));
        QCOMPARE(c->groups()->at(1).listPayees->size(), 2);
        QCOMPARE(serverGroup(QString::fromUtf8("\u0627\u0644\u0639\u0645\u0644")).value("listPayees").toArray().size(), 2);

        // One of two: the group stays with the other.
        c->deletePayee(0, 1);
        QTRY_COMPARE(c->groups()->at(0).listPayees->size(), 1);
        QCOMPARE(serverGroup(QStringLiteral("Friends")).value("listPayees").toArray().size(), 1);
        // The domestic payee goes by its own path word.
        c->deletePayee(1, 1);
        QTRY_COMPARE(c->groups()->at(1).listPayees->size(), 1);
        QCOMPARE(requestsTo(QStringLiteral("DELETE"), QStringLiteral("/payees/domestic/P-104")), 1);
        // The last one: the group goes, here and on the server.
        const int before = c->groups()->size();
        c->deletePayee(2, 0);
        QTRY_COMPARE(c->groups()->size(), before - 1);
        QVERIFY(!namesOf(*c->groups()).contains(QStringLiteral("Rent")));
        QVERIFY(serverGroup(QStringLiteral("Rent")).isEmpty());
        // Still the one error from the standing instruction: the three deletions after it added
        // none.
        QCOMPARE(world->errors.size(), 1);

        // A payee already gone: the server's message, nothing removed here.
        const int groups = c->groups()->size();
        Payee first = c->groups()->at(0).listPayees->first();
        // The request is made directly, so the payee is given the id of its group here.
        first.groupId = c->groups()->at(0).groupId;
        // Goes past the controller, which therefore still lists the payee and can try to delete it
        // a second time.
        const ApiResponse gone = run(deletePayeeRequest(first));
        QVERIFY(gone.isSuccess());
        c->deletePayee(0, 0);
        QTRY_COMPARE(world->errors.size(), 2);
        QCOMPARE(world->errors.last(), QStringLiteral("This payee or group does not exist"));
        QCOMPARE(c->groups()->size(), groups);
    }

    void favouritesAndStoredBills()
    {
        const QList<BillPaymentSubscription> all = run(fetchFavorites());
        // The page below splits these five between its tabs: three on the first and two on the
        // second.
        QCOMPARE(all.size(), 5);
        QCOMPARE(all.at(3).remarks, std::optional<QString>(QStringLiteral("Line one\nline two")));

        const ApiResponse bill = run(fetchBillPayment(QStringLiteral("BP-1")));
        QVERIFY(bill.isSuccess());
        QCOMPARE(bill.transferDetails->billerId, std::optional<QString>(QStringLiteral("YEMENMOBILE")));
        m_language = QStringLiteral("ar");
        const ApiResponse missing = run(fetchBillPayment(QStringLiteral("BP-9")));
        QCOMPARE(codeOf(missing), QStringLiteral("DIGX_BILL_404"));
        QCOMPARE(missing.errorMessage(),
                 QString::fromUtf8("\u0644\u0645 \u062a\u0639\u062f \u0647\u0630\u0647 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 \u0645\u062a\u0627\u062d\u0629"));
        // The page's refusal further down is compared in English.
        m_language = QStringLiteral("en");

        // The page: the tabs filter what was read once; "Pay now" on both bills.
        class LiveFavorites final : public FakeFavoritesServer
        {
        public:
            using FakeFavoritesServer::FakeFavoritesServer;
            // Qualified for the same reason as in LiveServer: the plain name would find the method
            // itself.
            QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites() override { return payees::fetchFavorites(); }
            QCoro::Task<ApiResponse> fetchBillPayment(QString id) override { return payees::fetchBillPayment(std::move(id)); }
        };
        FavoritesWorld world;
        FakeFavorites fakes(world);
        LiveFavorites server(world);
        // References, so the checks below see what the page adds to the world later.
        const QStringList &errors = world.errors;
        const QList<flow::ProcessPtr> &started = world.started;
        FavoritesController page(fakes.ports(server));
        const int reads = requestsTo(QStringLiteral("GET"), QStringLiteral("payments/favorites"));
        runVoid(page.loadFavorites());
        QCOMPARE(page.shownFavorites()->size(), 3);
        page.setSelectedTab(1);
        QCOMPARE(page.shownFavorites()->size(), 2);
        // One read in all: changing the tab filters the list in memory and sends nothing.
        QCOMPARE(requestsTo(QStringLiteral("GET"), QStringLiteral("payments/favorites")), reads + 1);

        // The second bill can no longer be fetched, so the page reports it and starts no process.
        // The first one then starts exactly one.
        runVoid(page.payFavorite(page.shownFavorites()->at(1)));
        QCOMPARE(errors, QStringList{QStringLiteral("This bill payment is no longer available")});
        QVERIFY(started.isEmpty());
        runVoid(page.payFavorite(page.shownFavorites()->at(0)));
        QCOMPARE(started.size(), 1);
        // The cast gives null for another kind of process, so it is checked before its item is
        // read.
        auto process = std::dynamic_pointer_cast<flow::BillPaymentProcess>(started.first());
        QVERIFY(process);
        QCOMPARE(process->item().billerId, std::optional<QString>(QStringLiteral("YEMENMOBILE")));
        // The stored remark has a line break between its two lines; the payment carries a space in
        // its place.
        QCOMPARE(process->item().remarks, std::optional<QString>(QStringLiteral("Line one line two")));
        QCOMPARE(process->item().billNumber, std::optional<QString>(QStringLiteral("771234567")));
    }

    // A paid bill kept as a favourite reaches the server with its kind.
    void billSavedAsFavourite()
    {
        TransactionItem bill;
        bill.billerId = QStringLiteral("YEMENMOBILE");
        bill.relationshipNumber = QStringLiteral("771234567");
        // Here "0" is the code of a successful reply; codeOf() would give an empty string if there
        // were none.
        QCOMPARE(codeOf(run(postFavourite(bill, TransactionTypes::utilityPayment))), QStringLiteral("0"));
        const QJsonArray saved = m_sandbox.control(QStringLiteral("/control/bills")).value("favourites").toArray();
        QCOMPARE(saved.size(), 1);
        // The key is spelled this way in the stored record, so the lookup has to use the same
        // spelling.
        QCOMPARE(saved.first().toObject().value("transctionType").toString(), QStringLiteral("BILLPAYMENT"));
        QCOMPARE(saved.first().toObject().value("relationshipNumber").toString(), QStringLiteral("771234567"));
    }
};

#include "zivra_test_main.h"
QTEST_MAIN(TestPayeesSandbox)
#include "tst_payees_sandbox.moc"
