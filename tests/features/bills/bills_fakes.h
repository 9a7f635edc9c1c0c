// Fakes of the bill module's ports: a server that keeps its billers and
// registrations in memory and records what it was sent.
#pragma once

#include "bills_services.h"
#include "core_fakes.h"
#include "favourite_billers_model.h"

#include "contact_phone.h"
#include "response_status.h"

#include <QCoro/QCoroTimer>
#include <QMap>
#include <QStringList>

#include <chrono>

namespace zivra::bills::test {

// Builds a reply whose status carries a problem with the given code. An empty title leaves the
// problem's title unset, so replyWithCode("0") sets nothing but the code.
inline ApiResponse replyWithCode(const QString &code, const QString &title = QString())
{
    ApiProblem problem;
    problem.code = code;
    if (!title.isEmpty())
        problem.title = title;
    ResponseStatus status;
    status.message = problem;
    ApiResponse reply;
    reply.status = status;
    return reply;
}

// These coroutines never await, and a QCoro::Task starts running when called, so the counters and
// lists are already updated when the caller receives the task.
class FakeSubscriberServer final : public SubscriberServer
{
public:
    bool isOnline() const override { return online; }
    QCoro::Task<QList<BillerCategory>> fetchBillers() override
    {
        ++billerFetches;
        co_return billers;
    }
    QCoro::Task<QList<BillerRegistration>> fetchRegisteredBillers() override
    {
        ++registrationFetches;
        co_return registrations;
    }
    QCoro::Task<ApiResponse> registerBiller(BillerRegistration r) override
    {
        registered.append(r);
        // Only the code "0" stores the registration, so a later fetchRegisteredBillers() returns
        // it. With another answer the attempt still shows in `registered`, but the stored list
        // stays as it was. Nothing filters duplicates: registering the same biller twice stores it
        // twice.
        if (answer == QLatin1String("0"))
            registrations.append(r);
        co_return replyWithCode(answer, answerTitle);
    }
    QCoro::Task<ApiResponse> updateBillerRelation(BillerRegistration existing, BillerRegistration changed) override
    {
        // Records the pair of old and new values without touching `registrations`; a fetch after
        // an update still returns what the test put there.
        updated.append({existing, changed});
        co_return replyWithCode(answer, answerTitle);
    }
    QCoro::Task<ApiResponse> deleteBillerRelation(BillerRegistration r) override
    {
        // As with updates, the deletion is only recorded, and the entry remains in
        // `registrations`.
        deleted.append(r);
        co_return replyWithCode(answer, answerTitle);
    }

    bool online = true;
    QList<BillerCategory> billers;
    QList<BillerRegistration> registrations;
    // One code serves registering, updating and deleting alike, so a test that changes it between
    // calls affects whichever write comes next.
    QString answer = QStringLiteral("0");
    QString answerTitle;
    int billerFetches = 0;
    int registrationFetches = 0;
    QList<BillerRegistration> registered;
    QList<QPair<BillerRegistration, BillerRegistration>> updated;
    QList<BillerRegistration> deleted;
};

class FakeBillsSession final : public BillsSession
{
public:
    QString targetUnit() const override { return unit; }
    // A fixed day keeps results that depend on the date the same on every run.
    // FakeSwitchServer::fetchCurrentDate() gives the same day, so the two sources agree.
    QString today() const override { return QStringLiteral("2026-12-16"); }
    bool isNonCustomer() const override { return nonCustomer; }
    QString switchUser() const override { return QStringLiteral("zivlaconv"); }
    QString ownPhone() const override { return phone; }
    QCoro::Task<std::optional<CardInfo>> cardApplicant() override
    {
        ++applicantFetches;
        co_return applicant;
    }
    bool holdsVirtualCard() const override { return holdsCard; }
    QString imageBase() const override { return QStringLiteral("https://bank.test"); }
    // Keys in `texts` read translated; the rest show as themselves.
    QString translate(const QString &key) const override { return texts.value(key, key); }
    QString unit = QStringLiteral("RURE_BU");
    QMap<QString, QString> texts;
    bool nonCustomer = false;
    QString phone;
    std::optional<CardInfo> applicant;
    bool holdsCard = false;
    int applicantFetches = 0;
};

// The flow as far as the details page sees it: the process handed over,
// and the favourite posts.
class FakeBillPayments final : public BillPayments
{
public:
    // The process is recorded even when `accept` is false, so a refused start can still be
    // inspected. onDone is kept and not run: the test calls done() itself to play the end of the
    // flow. A second start replaces the callback and both flags, while `started` keeps every
    // process.
    bool start(flow::ProcessPtr process, bool showFavouriteOption, bool runFinishHook,
               std::function<void()> onDone) override
    {
        started.append(process);
        favouriteOption = showFavouriteOption;
        finishHook = runFinishHook;
        done = std::move(onDone);
        return accept;
    }
    QCoro::Task<ApiResponse> postFavourite(TransactionItem item) override
    {
        favourites.append(item);
        co_return replyWithCode(QStringLiteral("0"));
    }
    bool accept = true;
    QList<flow::ProcessPtr> started;
    bool favouriteOption = false;
    bool finishHook = false;
    std::function<void()> done;
    QList<TransactionItem> favourites;
};

class FakeBillDialogs final : public BillDialogs
{
public:
    QCoro::Task<QString> askNickName() override
    {
        ++nickNameAsked;
        co_return nickName;
    }
    QCoro::Task<bool> acceptVirtualCardTerms() override
    {
        ++termsAsked;
        co_return termsAccepted;
    }
    // Stands in for the user at the sheet. The titles are taken before onSheet runs, so they show
    // the sheet as it was opened, and they are cleared first so that only the latest sheet is
    // kept. onSheet may then act on the model, and the chosen number is read last to pick up that
    // action. With no callback set, the result is whatever the model already holds as chosen.
    QCoro::Task<QString> showFavouritesSheet(FavouriteBillersModel *sheet) override
    {
        sheetTitles.clear();
        for (const FavouriteEntry &e : sheet->shown())
            sheetTitles.append(e.title());
        if (onSheet)
            onSheet(sheet);
        co_return sheet->chosenNumber();
    }
    bool openLink(const QUrl &link) override
    {
        // The link is recorded whether or not canOpen lets the call succeed, so a test of the
        // failing path can still check the address.
        links.append(link);
        return canOpen;
    }
    void dismissKeyboard() override { ++keyboardDismissed; }

    QString nickName;
    int nickNameAsked = 0;
    bool termsAccepted = true;
    int termsAsked = 0;
    QStringList sheetTitles;
    std::function<void(FavouriteBillersModel *)> onSheet;
    QList<QUrl> links;
    bool canOpen = true;
    int keyboardDismissed = 0;
};

class FakeSubscriberDialogs final : public SubscriberDialogs
{
public:
    QCoro::Task<bool> confirmDelete() override
    {
        ++asked;
        co_return yes;
    }
    bool yes = true;
    int asked = 0;
};

// One object fills both the picker and the consent port, which is why the ports() functions below
// pass `contacts` twice. Consent is given from the start, and an empty `next` stands for a pick
// that yields no contact.
class FakeContacts final : public flow::ContactPicker, public flow::ContactConsent
{
public:
    QCoro::Task<std::optional<flow::ContactPick>> pickOne() override { co_return next; }
    bool given() const override { return true; }
    void store() override {}
    QCoro::Task<bool> ask() override { co_return true; }
    std::optional<flow::ContactPick> next;
};

// A switch whose inquiry replies come from a table by number, each after
// its own delay (so replies can overtake one another).
class FakeSwitchServer final : public SwitchServer
{
public:
    QCoro::Task<std::optional<QString>> fetchCatalogueText(QString user) override
    {
        catalogueUsers.append(user);
        co_return catalogue;
    }
    QCoro::Task<std::optional<SubscriberInquiryResponse>> inquire(TopUpActionCode action, Biller biller, QString number,
                                                                  QVariantMap extras) override
    {
        // Each entry reads code/biller id/number, plus the first key of the extras if there are
        // any. Action code 1, biller 42, number "771" and an extra called "area" give
        // "1/42/771/area". QVariantMap is sorted, so with several extras the smallest key is
        // shown; extrasSent holds the full map at the same index.
        inquiries.append(QString::number(action.code) + QLatin1Char('/') + QString::number(biller.id) + QLatin1Char('/')
                         + number + (extras.isEmpty() ? QString() : QLatin1Char('/') + extras.firstKey()));
        extrasSent.append(extras);
        // A number without an entry is answered without suspending. With delays of 50 for one
        // number and 10 for another, the second is answered first although it was asked later.
        // `inquiries` therefore keeps the order of asking, while `answered` counts only the
        // finished ones.
        const int wait = delays.value(number, 0);
        if (wait > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(wait));
        ++answered;
        // The reply is looked up after the wait, so text placed in the table meanwhile is used.
        // The coroutine reads members here, so the fake must outlive any inquiry still waiting.
        co_return SubscriberInquiryResponse::read(replies.value(number));
    }
    QCoro::Task<std::optional<SubscriberInquiryResponse>> sendSwitchRequest(SubscriberInquiryRequest request) override
    {
        switchRequests.append(request.sno);
        // The prefix keeps these replies apart from those of inquire() in the same table: a
        // request with sno "77" reads the entry "switch:77". The delays do not apply here.
        co_return SubscriberInquiryResponse::read(replies.value(QStringLiteral("switch:") + request.sno));
    }
    QCoro::Task<std::optional<QString>> fetchCurrentDate() override
    {
        ++dateFetches;
        co_return QStringLiteral("2026-12-16");
    }

    std::optional<QString> catalogue = QStringLiteral("{\"RC\": 0, \"ExtData\": []}");
    QHash<QString, QString> replies;
    QHash<QString, int> delays;
    QStringList catalogueUsers;
    QStringList inquiries;
    QList<QVariantMap> extrasSent;
    QStringList switchRequests;
    int answered = 0;
    int dateFetches = 0;
};

struct DetailsWorld {
    FakeSwitchServer server;
    FakeBillsSession session;
    BillCatalogueStore store;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeNavigator navigator;
    FakeSubscriberServer subscribers;
    FakeBillPayments payments;
    FakeBillDialogs dialogs;
    FakeContacts contacts;
    QList<Biller> enabled = startUpBillers();

    ServiceDetailsPorts ports()
    {
        // The values are matched by position, so their order must follow the fields of
        // ServiceDetailsPorts. `enabled` starts as the start-up billers; a test that wants another
        // set changes it before calling ports().
        return {server, session, store, popups, navigator, subscribers, payments, dialogs, contacts, contacts, enabled, true};
    }
};

// The ports of one controller, kept together.
struct SubscriberWorld {
    FakeSubscriberServer server;
    FakeBillsSession session;
    FakeSubscriberDialogs dialogs;
    zivra::fakes::FakePopups popups;
    FakeContacts contacts;

    SubscribersPorts ports() { return {server, session, dialogs, popups, contacts, contacts}; }
};

} // namespace zivra::bills::test
