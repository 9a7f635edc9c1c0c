// Fakes of the cardless and wallet pages' ports, beside the card fakes.
#pragma once

#include "card_fakes.h"
#include "cardless_services.h"

#include "history_list_controller.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <deque>

namespace zivra::cards::test {

class FakeCustomerAccounts final : public CustomerAccounts
{
public:
    QList<Account> accounts;
    int fetched = 0;
    QCoro::Task<QList<Account>> fetchAccounts() override
    {
        ++fetched;
        // A copy: the member stays for the next fetch.
        co_return QList<Account>(accounts);
    }
};

// Answers each page from a queue of bodies ("[]" once empty); a started
// list loads its first page at once.
class FakeCardHistory final : public CardHistory
{
public:
    struct Call
    {
        QString path;
        HistoryQuery query;
        QString param(const QString &key) const
        {
            for (const auto &p : query) {
                if (p.first == key)
                    return p.second;
            }
            return QStringLiteral("<absent>");
        }
    };
    QList<Call> calls;
    std::deque<QByteArray> bodies;
    int started = 0;

    QCoro::Task<HistoryReply> request(QString path, HistoryQuery query) override
    {
        calls.append({path, query});
        QByteArray body = QByteArrayLiteral("[]");
        if (!bodies.empty()) {
            body = bodies.front();
            bodies.pop_front();
        }
        co_return HistoryReply{200, body};
    }
    void start(HistoryListController *list) override
    {
        ++started;
        list->loadPage(0, 20, true);
    }
};

class FakePhoneContacts final : public PhoneContacts
{
public:
    std::optional<QString> number;
    QCoro::Task<std::optional<QString>> pickPhone() override { co_return std::optional<QString>(number); }
};

class FakeProfile final : public SignedInProfile
{
public:
    std::optional<UserProfile> user;
    QCoro::Task<std::optional<UserProfile>> profile() override { co_return std::optional<UserProfile>(user); }
};

// An account of the demo kind: number (its type code tells a cash account),
// balance, status, services.
inline Account accountOf(const QString &number, std::optional<double> balance, const QString &status = QStringLiteral("ACTIVE"),
                         const QStringList &services = {QStringLiteral("cl")}, const QString &nickname = {})
{
    QJsonObject obj{{"id", QJsonObject{{"displayValue", number}, {"value", number}}},
                    {"status", status},
                    {"availableServices", QJsonArray::fromStringList(services)}};
    if (balance)
        obj.insert("availableBalance", QJsonObject{{"amount", *balance}, {"currency", number.mid(10, 3)}});
    if (!nickname.isEmpty())
        obj.insert("accountNickname", nickname);
    return Account::fromJson(obj);
}

} // namespace zivra::cards::test
