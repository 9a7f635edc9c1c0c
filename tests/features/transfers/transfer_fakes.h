// Fakes of the transfer ports (transfer_services.h, instruction_services.h,
// transfer_page_services.h): each answers from its fields and records what
// it was asked. The shared ports (popups, events, clock) are the core fakes.
#pragma once

#include "instruction_services.h"
#include "transfer_page_services.h"

#include "base_controller.h"
#include "fakes/core_fakes.h"
#include "history_list_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

namespace zivra::transfers::fakes {

class FakeTransferAccounts final : public TransferAccounts
{
public:
    QCoro::Task<AccountsResult> fetchAccounts() override
    {
        ++fetches;
        AccountsResult result{own, std::nullopt};
        co_return result;
    }
    // The accounts found, with the holder's name when there is one.
    QCoro::Task<ApiResponse> lookupCustomerAccounts(QString number) override
    {
        lookups << number;
        ApiResponse r;
        r.accounts = lookupAccounts;
        if (lookupName) {
            PersonalDetails holder;
            holder.fullName = *lookupName;
            Party party;
            party.personalDetails = holder;
            r.party = party;
        }
        co_return r;
    }

    QList<Account> own;
    int fetches = 0;
    QList<Account> lookupAccounts;
    std::optional<QString> lookupName;
    QStringList lookups;
};

class FakeTransferLists final : public TransferLists
{
public:
    QCoro::Task<AreasResponse> fetchCurrencyAreas() override
    {
        AreasResponse r;
        r.areas = areas;
        co_return r;
    }
    QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode) override
    {
        purposeTasks << taskCode;
        QList<Purpose> list = purposesFor && *purposesFor != taskCode ? QList<Purpose>() : purposes;
        co_return list;
    }
    QCoro::Task<QList<BankCode>> fetchBankCodes() override
    {
        QList<BankCode> list = banks;
        co_return list;
    }
    QCoro::Task<QList<EnumRepresentation>> fetchPaymentFrequencies() override
    {
        QList<EnumRepresentation> list = frequencies;
        co_return list;
    }

    std::optional<QList<ExchangeArea>> areas;
    QList<Purpose> purposes;
    // The purposes are of that task only (other tasks have none).
    std::optional<QString> purposesFor;
    QStringList purposeTasks;
    QList<BankCode> banks;
    QList<EnumRepresentation> frequencies;
};

// Creating a group answers success with the id "G-NEW" unless createReply
// says otherwise; adding a payee answers addReply (success by default)
// with the saved payee, named by the partner bank when it succeeded.
class FakeTransferPayees final : public TransferPayees
{
public:
    QCoro::Task<QList<PayeeGroup>> fetchGroups(std::optional<QString> type) override
    {
        groupTypes << type.value_or(QString());
        QList<PayeeGroup> list = groups;
        co_return list;
    }
    QCoro::Task<ApiResponse> createGroup(PayeeGroup group) override
    {
        created << group;
        if (createReply) {
            ApiResponse r = *createReply;
            co_return r;
        }
        ApiResponse r = codeReply(QStringLiteral("0"));
        r.status->referenceNumber = QStringLiteral("G-NEW");
        co_return r;
    }
    QCoro::Task<ApiResponse> addPayee(QString groupId, Payee payee) override
    {
        added << std::make_pair(groupId, payee);
        ApiResponse r = addReply ? *addReply : codeReply(QStringLiteral("0"));
        Payee saved = payee;
        saved.id = QStringLiteral("P-TEMP");
        saved.groupId = groupId;
        if (r.isSuccess())
            saved.accountName = partnerName;
        r.payee = saved;
        co_return r;
    }
    QCoro::Task<ApiResponse> deletePayee(Payee payee) override
    {
        deleted << payee;
        ApiResponse r = deleteReply ? *deleteReply : codeReply(QStringLiteral("0"));
        co_return r;
    }

    // A reply whose status carries the code (and a title).
    static ApiResponse codeReply(const QString &code, const QString &title = QString())
    {
        ApiResponse r;
        ResponseStatus status;
        ApiProblem problem;
        problem.code = code;
        if (!title.isEmpty())
            problem.title = title;
        status.message = problem;
        r.status = status;
        return r;
    }

    QList<PayeeGroup> groups;
    QStringList groupTypes;
    QList<PayeeGroup> created;
    std::optional<ApiResponse> createReply;
    QList<std::pair<QString, Payee>> added;
    std::optional<ApiResponse> addReply;
    QString partnerName = QStringLiteral("Fatima Ahmed Ali");
    QList<Payee> deleted;
    std::optional<ApiResponse> deleteReply;
};

class FakePayeePrompts final : public PayeePrompts
{
public:
    QCoro::Task<std::optional<Payee>> pickFavourite(QString payeeType, std::optional<QString> bankCode) override
    {
        picked << payeeType + QLatin1Char('|') + bankCode.value_or(QString());
        std::optional<Payee> chosen = favourite;
        co_return chosen;
    }
    QCoro::Task<> askGroupFor(Payee payee) override
    {
        asked << payee;
        co_return;
    }

    std::optional<Payee> favourite;
    QStringList picked; // type|bank code of each favourite sheet
    QList<Payee> asked;
};

// Without `present` the application has no scanner; each scan answers the
// next of `answers` (none when they ran out).
class FakeAccountScanner final : public AccountScanner
{
public:
    bool available() const override { return present; }
    QCoro::Task<std::optional<QString>> scanAccountNumber() override
    {
        ++scans;
        std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
        co_return answer;
    }

    bool present = false;
    QList<std::optional<QString>> answers;
    int scans = 0;
};

// Keeps what the flow was handed; starts while `accepts`. The PIN pad is
// shown while `pinAccepted`, and its verification waits in pinDone.
class FakeTransferFlow final : public TransferFlow
{
public:
    bool start(bool showFavourite, flow::FlowCallback done, flow::ProcessPtr started,
               flow::FlowStartOptions startOptions) override
    {
        showFavouriteOption = showFavourite;
        onDone = std::move(done);
        process = std::move(started);
        options = std::move(startOptions);
        return accepts;
    }
    bool askPin(std::function<void()> onVerified) override
    {
        pinShown = true;
        pinDone = std::move(onVerified);
        return pinAccepted;
    }

    bool accepts = true;
    std::shared_ptr<flow::TransactionProcess> process;
    flow::FlowStartOptions options;
    bool showFavouriteOption = true;
    flow::FlowCallback onDone;
    bool pinAccepted = true;
    bool pinShown = false;
    std::function<void()> pinDone;
};

// No limits; quotes at `quoteRate` (one for one without it), or no rate
// at all. Each limits request records its type, with "|<to account>" of
// `step` when a step is watched.
class FakeExchangeApi final : public flow::ExchangeApi
{
public:
    QCoro::Task<std::optional<TransactionLimits>> fetchLimits(QString type, std::optional<QString>,
                                                              std::optional<QString>) override
    {
        if (step) {
            const Account to = step->toAccount();
            calls << type + QLatin1Char('|') + (to.id ? to.id->value.value_or(QString()) : QStringLiteral("none"));
        } else {
            calls << type;
        }
        co_return std::nullopt;
    }
    QCoro::Task<ApiResponse> fetchRate(std::shared_ptr<ExchangeRate> quote) override
    {
        if (!rate) {
            quote->readReply(QJsonObject());
            co_return ApiResponse::parse(QByteArray(R"({"message": {"code": "DIGX_RATE", "title": "No rate"}})"));
        }
        QJsonObject given{{QStringLiteral("amount"), 1.0}};
        if (quoteRate)
            given = QJsonObject{{QStringLiteral("amount"), quoteRate->amount.value_or(1.0)},
                                {QStringLiteral("currency"), quoteRate->currency}};
        quote->readReply(QJsonObject{{QStringLiteral("rate"), given}});
        co_return ApiResponse::parse(QByteArray(R"({"status": {"message": {"code": "0"}}})"));
    }

    QStringList calls;
    bool rate = true;
    std::optional<CurrencyAmount> quoteRate; // the quote's "rate"
    const flow::ExchangeController *step = nullptr;
};

class FakeFormWindow final : public FormWindow
{
public:
    void dismissKeyboard() override { ++keyboardDismissals; }
    bool isOnline() const override { return online; }
    void showErrorAndLeave(QString message) override { leaveMessages << message; }

    bool online = true;
    int keyboardDismissals = 0;
    QStringList leaveMessages;
};

// A key's text from `texts`, the key itself when it has none; `marked`
// shows every untranslated key as "<key>".
class FakeTransferLocale final : public TransferLocale
{
public:
    QString translate(const QString &key) const override
    {
        if (texts.contains(key))
            return texts.value(key);
        return marked ? QStringLiteral("<") + key + QLatin1Char('>') : key;
    }
    QString languageCode() const override { return language; }

    QHash<QString, QString> texts;
    bool marked = false;
    QString language = QStringLiteral("en");
};

class FakeSignedInUser final : public SignedInUser
{
public:
    QCoro::Task<QString> partyId() override
    {
        QString id = party;
        co_return id;
    }
    QString party = QStringLiteral("2demo");
};

// "Confirm" of the details while confirmDetails; every question answered
// `yes`.
class FakeInstructionDialogs final : public InstructionDialogs
{
public:
    QCoro::Task<bool> showDetails(QVariantList rows) override
    {
        detailRows = rows;
        const bool confirm = confirmDetails;
        co_return confirm;
    }
    QCoro::Task<> showSuccess(QString message) override
    {
        successes << message;
        co_return;
    }
    QCoro::Task<bool> ask(QString question, QString) override
    {
        asked << question;
        const bool answer = yes;
        co_return answer;
    }

    bool confirmDetails = true;
    QVariantList detailRows;
    QStringList successes;
    QStringList asked;
    bool yes = true;
};

class FakeHomeBalances final : public HomeBalances
{
public:
    void reload() override { ++reloads; }
    int reloads = 0;
};

class FakeCalendar final : public Calendar
{
public:
    QDate today() const override { return day; }
    QDate day = QDate(2026, 12, 16);
};

// Every page answers `reply`; a started list starts without the bus.
class FakeTransferHistory final : public TransferHistory
{
public:
    QCoro::Task<HistoryReply> request(QString path, HistoryQuery) override
    {
        paths << path;
        HistoryReply answer = reply;
        co_return answer;
    }
    void start(HistoryListController *list) override
    {
        ++starts;
        list->start({});
    }

    HistoryReply reply{200, QByteArray(R"({"items": []})")};
    QStringList paths;
    int starts = 0;
};

class FakeTransferReceipts final : public TransferReceipts
{
public:
    void show(Receipt receipt, QString downloadPath) override { shown.append({receipt, downloadPath}); }
    QList<std::pair<Receipt, QString>> shown;
};

// The purchases tab's sections: a plain controller that counts its start
// and close.
class FakeSections final : public zivra::BaseController
{
public:
    using BaseController::BaseController;
    void onStart() override { ++starts; BaseController::onStart(); }
    void onClose() override { ++closes; BaseController::onClose(); }
    int starts = 0;
    int closes = 0;
};

class FakeTransferPurchases final : public TransferPurchases
{
public:
    explicit FakeTransferPurchases(zivra::RefreshEvents &events) : m_events(events) {}
    zivra::BaseController *openSections(QObject *owner) override
    {
        ++opened;
        last = new FakeSections(m_events, owner);
        return last;
    }
    QUrl sectionsView() const override { return QUrl(QStringLiteral("qrc:/Sections.qml")); }
    int opened = 0;
    QPointer<FakeSections> last;

private:
    zivra::RefreshEvents &m_events;
};

// One fake of each form port.
struct FormFakes
{
    FakeTransferAccounts accounts;
    FakeTransferLists lists;
    FakeTransferPayees payees;
    FakePayeePrompts prompts;
    FakeAccountScanner scanner;
    FakeTransferFlow flow;
    FakeExchangeApi exchange;
    FakeFormWindow window;
    FakeTransferLocale locale;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeRefreshEvents events;

    TransferPorts ports()
    {
        return TransferPorts{accounts, lists, payees, prompts, scanner, flow, exchange, window, locale, popups, events};
    }
    int popupCalls(const QString &call) const { return int(popups.calls.count(call)); }
};

// The bank's server: records every request; answers the reply of its
// "METHOD path", else fallback() (an empty object unless a test's server
// says more).
class FakeFlowApi : public flow::FlowApi
{
public:
    struct Sent
    {
        QString method;
        QString path;
        std::optional<QJsonObject> body;
    };

    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override
    {
        sent.append({method, path, data});
        const QString key = method + QLatin1Char(' ') + path;
        const QJsonObject reply = replies.contains(key) ? replies.value(key) : fallback(sent.last());
        co_return reply;
    }
    QString address(const QString &path) const override { return QStringLiteral("https://bank.test/") + path; }

    QList<Sent> sent;
    QHash<QString, QJsonObject> replies;

protected:
    virtual QJsonObject fallback(const Sent &) { return QJsonObject(); }
};

// The instructions' ports besides the server.
struct InstructionFakes
{
    FormFakes forms;
    FakeSignedInUser user;
    FakeInstructionDialogs dialogs;
    FakeHomeBalances home;
    // The forms' own: one channel for the whole page.
    zivra::fakes::FakeRefreshEvents &events = forms.events;
    zivra::fakes::InstantClock clock;
    FakeCalendar calendar;

    InstructionPorts ports(flow::FlowApi &api)
    {
        return InstructionPorts{forms.ports(), api, user, dialogs, home, clock, calendar};
    }
    // The names broadcast.
    QStringList broadcasts() const
    {
        QStringList names;
        for (const RefreshEvent &event : events.sent)
            names << event.name();
        return names;
    }
};

} // namespace zivra::transfers::fakes
