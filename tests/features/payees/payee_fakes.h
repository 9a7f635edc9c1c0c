// Fake ports of the payee groups controller: every request and popup is
// recorded, every answer set by the test.
#pragma once

#include "payee_groups_controller.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>

namespace zivra::payees::test {

// QCoro moves whatever a coroutine returns: the world's answers go out as copies.
template<class T>
T copyOf(const T &value)
{
    return value;
}

inline PayeeGroup group(QString id, QString name, QList<Payee> payees)
{
    PayeeGroup g;
    if (!id.isEmpty())
        g.groupId = id;
    g.name = name;
    g.listPayees = payees;
    return g;
}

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

struct FakeWorld
{
    bool online = true;
    bool popupOpen = false;
    PayeeGroupsReply groupsReply{success(), {}};
    int groupFetches = 0;

    QList<PayeeGroup> createdGroups;
    ApiResponse createReply = success(QStringLiteral("G-NEW"));
    QList<QPair<QString, Payee>> addedPayees;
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
    QVariant editorResult;
    QList<QVariant> editorCloses;
    QString saveChoice;
    QStringList promptTitles;
    bool sheetChoose = true;
    int sheetIndex = 0;
    int sheets = 0;
    QList<int> waits;
    std::optional<ContactPick> contact;
    QList<int> broadcasts;
};

inline PayeeGroupsServices fakeServices(std::shared_ptr<FakeWorld> w)
{
    PayeeGroupsServices s;
    s.fetchGroups = [w](std::optional<QString>) -> QCoro::Task<PayeeGroupsReply> {
        ++w->groupFetches;
        co_return copyOf(w->groupsReply);
    };
    s.createGroup = [w](PayeeGroup g) -> QCoro::Task<ApiResponse> {
        w->createdGroups.append(g);
        co_return copyOf(w->createReply);
    };
    s.addPayee = [w](QString groupId, Payee p) -> QCoro::Task<ApiResponse> {
        w->addedPayees.append({groupId, p});
        ApiResponse r = w->addReplies.isEmpty() ? success() : w->addReplies.takeFirst();
        if (r.isSuccess() && !r.payee) {
            p.id = QStringLiteral("P-NEW");
            r.payee = p;
        }
        co_return r;
    };
    s.confirmPayee = [w](Payee p) -> QCoro::Task<ApiResponse> {
        w->confirmed.append(p);
        ApiResponse r = success();
        r.payee = p;
        co_return r;
    };
    s.deletePayee = [w](Payee p) -> QCoro::Task<ApiResponse> {
        w->deleted.append(p);
        co_return copyOf(w->deleteReply);
    };
    s.lookupAccounts = [w](QString number) -> QCoro::Task<ApiResponse> {
        w->lookups.append(number);
        co_return copyOf(w->lookupReply);
    };
    s.fetchBanks = [w]() -> QCoro::Task<QList<BankCode>> { co_return copyOf(w->banks); };
    s.isOnline = [w] { return w->online; };
    s.isPopupOpen = [w] { return w->popupOpen; };
    s.showPleaseWait = [w] { ++w->pleaseWaits; };
    s.closePopups = [w] { ++w->popupCloses; };
    s.showError = [w](QString m) { w->errors.append(m); };
    s.confirmDelete = [w]() -> QCoro::Task<bool> { co_return w->answerDelete; };
    s.confirmPartnerName = [w](QString name) -> QCoro::Task<bool> {
        w->partnerNames.append(name);
        co_return w->answerPartner;
    };
    s.openEditor = [w]() -> QCoro::Task<QVariant> {
        ++w->editorOpens;
        co_return copyOf(w->editorResult);
    };
    s.closeEditor = [w](QVariant r) { w->editorCloses.append(r); };
    s.askSaveChoice = [w](QString, QString title, QString) -> QCoro::Task<QString> {
        w->promptTitles.append(title);
        co_return copyOf(w->saveChoice);
    };
    s.answerPrompt = [](QString) {};
    s.showGroupsSheet = [w]() -> QCoro::Task<bool> {
        ++w->sheets;
        co_return w->sheetChoose;
    };
    s.wait = [w](int ms) -> QCoro::Task<> {
        w->waits.append(ms);
        co_return;
    };
    s.pickContact = [w]() -> QCoro::Task<std::optional<ContactPick>> { co_return copyOf(w->contact); };
    s.broadcast = [w](int code) { w->broadcasts.append(code); };
    s.dismissKeyboard = [] {};
    return s;
}

} // namespace zivra::payees::test
