// Fake ports of the payee groups and favourites controllers: every request
// and popup is recorded in a world, every answer set by the test.
#pragma once

#include "favorites_controller.h"
#include "payee_groups_controller.h"

#include "clock.h"
#include "fakes/core_fakes.h"
#include "ports.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <QDate>

#include <functional>
#include <memory>

namespace zivra::payees::test {

// QCoro moves whatever a coroutine returns: the world's answers go out as copies.
template<class T>
T copyOf(const T &value)
{
    // The parameter is a const reference, so this return has to copy: the world's field keeps its
    // value and can answer the next request too.
    return value;
}

// An empty id leaves groupId at its default instead of storing an empty string, so a test can
// build a group that has no id yet.
inline PayeeGroup group(QString id, QString name, QList<Payee> payees)
{
    PayeeGroup g;
    if (!id.isEmpty())
        g.groupId = id;
    g.name = name;
    g.listPayees = payees;
    return g;
}

// An empty name leaves accountName untouched. The account number is the same for each payee built
// here, so tests have to tell payees apart by id or nick name.
inline Payee payee(QString id, QString nick, QString name = {}, QString type = QStringLiteral("INTERNAL"))
{
    Payee p;
    p.id = id;
    p.nickName = nick;
    if (!name.isEmpty())
        p.accountName = name;
    p.payeeType = type;
    p.accountNumber = QStringLiteral("4020077777YERCUCI001");
    return p;
}

// The code "0" marks the reply as accepted. A reference travels in the status, which is how
// createReply hands out "G-NEW" as the id of a created group.
inline ApiResponse success(std::optional<QString> reference = std::nullopt)
{
    ApiResponse r;
    ResponseStatus s;
    ApiProblem p;
    p.code = QStringLiteral("0");
    s.message = p;
    s.referenceNumber = reference;
    r.status = s;
    return r;
}

// Has the same shape as success(), with the code and title in the status message, but no reference
// number is set.
inline ApiResponse refusal(QString code, QString title)
{
    ApiResponse r;
    ResponseStatus s;
    ApiProblem p;
    p.code = code;
    p.title = title;
    s.message = p;
    r.status = s;
    return r;
}

// Holds both the answers a test sets beforehand and the records it checks afterwards. The fakes
// keep references to it, so it must stay alive and in place as long as they do.
struct FakeWorld
{
    bool online = true;
    bool popupOpen = false;
    PayeeGroupsReply groupsReply{success(), {}};
    int groupFetches = 0;

    QList<PayeeGroup> createdGroups;
    ApiResponse createReply = success(QStringLiteral("G-NEW"));
    QList<QPair<QString, Payee>> addedPayees;
    // A test queues one reply per expected addPayee call. With a single refusal queued, the first
    // call is refused and the second succeeds.
    QList<ApiResponse> addReplies; // taken in order; success when empty
    QList<Payee> confirmed;
    QList<Payee> deleted;
    ApiResponse deleteReply = success();
    QStringList lookups;
    ApiResponse lookupReply = success();
    QList<BankCode> banks;

    QStringList errors;
    int pleaseWaits = 0;
    int popupCloses = 0;
    bool answerDelete = true;
    bool answerPartner = true;
    QStringList partnerNames;
    int editorOpens = 0;
    // Stays an invalid QVariant unless the test sets it, so by default the editor page returns no
    // result.
    QVariant editorResult;
    QList<QVariant> editorCloses;
    QString saveChoice;
    QStringList promptTitles;
    bool sheetChoose = true;
    int sheetIndex = 0;
    int sheets = 0;
    QList<int> waits;
    // Left empty, the contact picker answers with no contact.
    std::optional<flow::ContactPick> contact;
    // Holds the code of a broadcast event, or -1 for an event that carries no code.
    QList<int> broadcasts;
};

// The shared popups over a world's own records: please-waits, closes,
// error texts, whether one is open.
class RecordingPopups final : public Popups
{
public:
    // Takes references to single fields instead of a whole world, so FakeWorld and FavoritesWorld
    // can share this class although they are unrelated types.
    RecordingPopups(QStringList &errors, int &pleaseWaits, int &closes, bool &open)
        : m_errors(errors), m_pleaseWaits(pleaseWaits), m_closes(closes), m_open(open)
    {
    }
    using Popups::showErrorAlert;
    // Only counts. popupOpen does not follow the please-wait or the closes, so a test that needs
    // an open popup sets that flag itself.
    void showPleaseWait() override { ++m_pleaseWaits; }
    void closePopups(const QVariant &) override { ++m_closes; }
    bool isPopupOpen() const override { return m_open; }
    // Records the text and finishes without suspending, so a controller awaiting the alert goes
    // straight on with an invalid QVariant, as if it were dismissed with no choice.
    QCoro::Task<QVariant> showErrorAlert(QString message, AlertOptions) override
    {
        m_errors.append(message);
        co_return QVariant();
    }
    // This popup and the next three finish at once with no result and leave no record; a test
    // cannot see from the world that they were shown.
    QCoro::Task<QVariant> showCustomAlert(AlertOptions, QUrl) override { co_return QVariant(); }
    QCoro::Task<QVariant> showSuccessDialog(SuccessDialogOptions) override { co_return QVariant(); }
    QCoro::Task<QVariant> showInfoDialog(QString, InfoDialogOptions) override { co_return QVariant(); }
    QCoro::Task<QVariant> showBottomSheet(QUrl, BottomSheetOptions) override { co_return QVariant(); }

private:
    QStringList &m_errors;
    int &m_pleaseWaits;
    int &m_closes;
    bool &m_open;
};

// The server's answers are the world's; every request is recorded. The
// sandbox tests override the requests with the real ones.
class FakePayeeServer : public PayeeServer
{
public:
    explicit FakePayeeServer(FakeWorld &w) : w(w) {}
    bool isOnline() const override { return w.online; }
    // Counts the fetch and ignores the argument, so the same groupsReply comes back whatever was
    // asked for.
    QCoro::Task<PayeeGroupsReply> fetchGroups(std::optional<QString>) override
    {
        ++w.groupFetches;
        co_return copyOf(w.groupsReply);
    }
    QCoro::Task<ApiResponse> createGroup(PayeeGroup g) override
    {
        w.createdGroups.append(g);
        co_return copyOf(w.createReply);
    }
    // The payee is recorded before the reply is chosen, so addedPayees shows it as the controller
    // sent it, without the id given below.
    QCoro::Task<ApiResponse> addPayee(QString groupId, Payee p) override
    {
        w.addedPayees.append({groupId, p});
        ApiResponse r = w.addReplies.isEmpty() ? success() : w.addReplies.takeFirst();
        // A successful reply that names no payee gets the sent one with the id "P-NEW". A queued
        // reply with its own payee, or a refusal, goes out unchanged.
        if (r.isSuccess() && !r.payee) {
            p.id = QStringLiteral("P-NEW");
            r.payee = p;
        }
        co_return r;
    }
    // Has no settable answer: it succeeds and returns the payee it was given, id included.
    QCoro::Task<ApiResponse> confirmPayee(Payee p) override
    {
        w.confirmed.append(p);
        ApiResponse r = success();
        r.payee = p;
        co_return r;
    }
    QCoro::Task<ApiResponse> deletePayee(Payee p) override
    {
        w.deleted.append(p);
        co_return copyOf(w.deleteReply);
    }
    QCoro::Task<ApiResponse> lookupAccounts(QString number) override
    {
        w.lookups.append(number);
        co_return copyOf(w.lookupReply);
    }
    QCoro::Task<QList<BankCode>> fetchBanks() override { co_return copyOf(w.banks); }

protected:
    // Protected, so that a derived server overriding some requests can still reach the same
    // records.
    FakeWorld &w;
};

// Answers each question at once from the world. The names and titles shown are recorded, while the
// delete confirmation and the sheet's choice are plain flags.
class FakePayeeDialogs final : public PayeeDialogs
{
public:
    explicit FakePayeeDialogs(FakeWorld &w) : w(w) {}
    QCoro::Task<bool> confirmDelete() override { co_return w.answerDelete; }
    QCoro::Task<bool> confirmPartnerName(QString name) override
    {
        w.partnerNames.append(name);
        co_return w.answerPartner;
    }
    QCoro::Task<QString> askSaveChoice(QString, QString title, QString) override
    {
        w.promptTitles.append(title);
        co_return copyOf(w.saveChoice);
    }
    QCoro::Task<bool> showGroupsSheet() override
    {
        ++w.sheets;
        co_return w.sheetChoose;
    }

private:
    FakeWorld &w;
};

class FakePayeeEditorPage final : public PayeeEditorPage
{
public:
    explicit FakePayeeEditorPage(FakeWorld &w) : w(w) {}
    // The result is returned immediately, not when close() is called; close() only records what
    // the controller passed to it.
    QCoro::Task<QVariant> open() override
    {
        ++w.editorOpens;
        co_return copyOf(w.editorResult);
    }
    void close(const QVariant &result) override { w.editorCloses.append(result); }
    void dismissKeyboard() override {}

private:
    FakeWorld &w;
};

class FakePhoneContacts final : public PhoneContacts
{
public:
    explicit FakePhoneContacts(FakeWorld &w) : w(w) {}
    QCoro::Task<std::optional<flow::ContactPick>> pickPhone() override { co_return copyOf(w.contact); }

private:
    FakeWorld &w;
};

class FakeRefreshCodes final : public RefreshEvents
{
public:
    explicit FakeRefreshCodes(FakeWorld &w) : w(w) {}
    void broadcast(const RefreshEvent &event) override { w.broadcasts.append(event.isCode() ? event.code() : -1); }
    // Subscribers are dropped, so a broadcast is recorded but reaches nobody.
    void subscribe(RefreshSubscriber *) override {}
    void unsubscribe(RefreshSubscriber *) override {}

private:
    FakeWorld &w;
};

class FakeWaits final : public Clock
{
public:
    explicit FakeWaits(FakeWorld &w) : w(w) {}
    // Returns without waiting. The requested milliseconds are kept in call order, so delays can be
    // checked without slowing the test.
    QCoro::Task<> sleep(int ms) override
    {
        w.waits.append(ms);
        co_return;
    }

private:
    FakeWorld &w;
};

// The fakes of one groups controller over one world; they outlive it.
struct FakePayeeGroups
{
    // The popups are wired to four separate fields of the world, and the two counters are both
    // int&: swapping them would compile and mix up the records.
    explicit FakePayeeGroups(FakeWorld &world)
        : server(world), popups(world.errors, world.pleaseWaits, world.popupCloses, world.popupOpen),
          dialogs(world), editor(world), contacts(world), events(world), clock(world)
    {
    }
    PayeeGroupsPorts ports() { return ports(server); }
    // Replaces only the server and keeps the other fakes, so a test can run its own server against
    // the same records. The braces follow the order of the PayeeGroupsPorts members.
    PayeeGroupsPorts ports(PayeeServer &over) { return {over, popups, dialogs, editor, contacts, events, clock}; }

    FakePayeeServer server;
    RecordingPopups popups;
    FakePayeeDialogs dialogs;
    FakePayeeEditorPage editor;
    FakePhoneContacts contacts;
    FakeRefreshCodes events;
    FakeWaits clock;
};

// --- the favourites page ---

struct FavoritesWorld
{
    bool online = true;
    QList<BillPaymentSubscription> favorites;
    int fetches = 0;
    QStringList billReads;
    ApiResponse billReply;
    QList<flow::ProcessPtr> started;
    // The completion callback of the latest start(). It is kept and not called, so the test
    // decides when the payment flow ends.
    std::function<void()> lastDone;
    bool startAccepted = true;
    QStringList errors;
    int pleaseWaits = 0;
    int closes = 0;
    bool popupOpen = false;
    QList<QPair<QString, QVariant>> routes;
    int backs = 0;
    // A fixed day keeps dates built from today() predictable, for example a bill date of
    // "2026-12-16".
    QDate today = QDate(2026, 12, 16);
};

class FakeFavoritesServer : public FavoritesServer
{
public:
    explicit FakeFavoritesServer(FavoritesWorld &w) : w(w) {}
    bool isOnline() const override { return w.online; }
    QCoro::Task<QList<BillPaymentSubscription>> fetchFavorites() override
    {
        ++w.fetches;
        co_return copyOf(w.favorites);
    }
    QCoro::Task<ApiResponse> fetchBillPayment(QString id) override
    {
        w.billReads.append(id);
        co_return copyOf(w.billReply);
    }

protected:
    FavoritesWorld &w;
};

class FakeFavoritePayments final : public FavoritePayments
{
public:
    explicit FakeFavoritePayments(FavoritesWorld &w) : w(w) {}
    // The process and callback are recorded even when startAccepted is false, so a refused start
    // still appears in the started list.
    bool start(flow::ProcessPtr process, std::function<void()> onDone) override
    {
        w.started.append(process);
        w.lastDone = onDone;
        return w.startAccepted;
    }
    void openForm(const QString &route, const QVariant &argument) override { w.routes.append({route, argument}); }
    void leavePage() override { ++w.backs; }
    QDate today() const override { return w.today; }

private:
    FavoritesWorld &w;
};

struct FakeFavorites
{
    explicit FakeFavorites(FavoritesWorld &world)
        : server(world), payments(world), popups(world.errors, world.pleaseWaits, world.closes, world.popupOpen)
    {
    }
    FavoritesPorts ports() { return ports(server); }
    // As with the groups fakes, only the server can be swapped; payments, popups and events stay
    // the ones held here.
    FavoritesPorts ports(FavoritesServer &over) { return {over, payments, popups, events}; }

    FakeFavoritesServer server;
    FakeFavoritePayments payments;
    RecordingPopups popups;
    zivra::fakes::FakeRefreshEvents events;
};

} // namespace zivra::payees::test
