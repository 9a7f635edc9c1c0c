#pragma once

// A cardless withdrawal order: cash paid out at an ATM without a card, for
// the customer himself or for another person. Three steps: the kind (and
// the receiver), the debit account, the amount and note; then the payment
// PIN and the order.

#include "cardless_rules.h"
#include "cardless_services.h"

#include "page_state.h"
#include "state/controller.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::cards {

class CardlessWithdrawalController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route or the cardless page")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(bool forOther READ forOther CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY changed FINAL)
    Q_PROPERTY(bool showsPrevious READ showsPrevious NOTIFY changed FINAL)
    Q_PROPERTY(QStringList subtitles READ subtitles NOTIFY changed FINAL)
    // {label, accountNumber, balance, currency} per eligible account.
    Q_PROPERTY(QVariantList accountRows READ accountRows NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString currency READ currency NOTIFY changed FINAL)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed FINAL)
    Q_PROPERTY(QStringList receiverName READ receiverName NOTIFY changed FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed FINAL)
    // The receiver fields' messages once Continue was pressed: phone, then
    // the four name parts (text keys, empty when fine).
    Q_PROPERTY(QStringList receiverErrors READ receiverErrorTexts NOTIFY changed FINAL)
    // The amount's message while typing, translated.
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)

public:
    // routeType: the route's "type" ("other" orders for another person).
    // onSuccess (may be empty) runs after a finished order; without it the
    // page closes.
    CardlessWithdrawalController(CardlessPorts ports, const QString &routeType, std::function<void()> onSuccess,
                                 QObject *parent = nullptr);

    void onStart() override;

    int pageState() const { return m_pageState; }
    bool forOther() const { return m_entries.kind == CardLessType::other; }
    QString title() const;
    int currentStep() const { return m_step; }
    bool showsPrevious() const { return m_step == 2 || (m_step == 1 && forOther()); }
    QStringList subtitles() const;
    QVariantList accountRows() const;
    int accountIndex() const { return m_accountIndex; }
    QString currency() const;
    QString phone() const { return m_entries.phone; }
    void setPhone(const QString &text);
    QStringList receiverName() const { return m_entries.name; }
    QString amountText() const { return m_entries.amount; }
    void setAmountText(const QString &text);
    QString amountWords() const;
    QString note() const { return m_entries.note; }
    void setNote(const QString &text);
    QStringList receiverErrorTexts() const;
    QString amountError() const;
    const CardlessEntries &entries() const { return m_entries; }

    Q_INVOKABLE void loadCardlessAccounts();
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void setReceiverPart(int part, const QString &text);
    Q_INVOKABLE void pickContactPhone();
    Q_INVOKABLE void continueOrder();
    Q_INVOKABLE void previous();

    // An earlier order copied in by the history's "Duplicate": its
    // receiver, note and amount; the account is chosen again.
    void duplicate(const CardlessWithdrawal &entry);

    // The awaitable forms, for the tests.
    QCoro::Task<> loadAccounts();
    QCoro::Task<> submitCardlessOrder();
    QCoro::Task<> pickContact();

Q_SIGNALS:
    void pageStateChanged();
    void changed();

private:
    QString tr(const QString &key) const;
    int firstStep() const { return forOther() ? 0 : 1; }
    const Account *selected() const;
    bool validate();
    void finishCardlessOrder();
    void clearEntries();

    CardlessPorts m_ports;
    std::function<void()> m_onSuccess;
    QString m_routeType;
    CardlessEntries m_entries;
    bool m_pointRefused = false; // the last edit typed a point
    QList<Account> m_accounts;
    int m_accountIndex = -1;
    int m_pageState = PageState::Loading;
    int m_step = 0;
    bool m_receiverChecked = false;
    bool m_loading = false;
    bool m_sending = false;
};

} // namespace zivra::cards
