// "/app/gift/send": a gift of money from one account to a person (typed or
// saved) or to the payees of a group, now or later, in four steps (account,
// amount, receiver kind or group, receivers); then the review of the created
// gift and its confirmation behind the payment PIN. Opened with a
// "giftRequestId" it answers that request and passes the person step.
#pragma once

#include "exchange_controller.h"
#include "gift_services.h"
#include "page_state.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace zivra::gifts {

class GiftSendController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route's binding")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(bool goldMode READ goldMode CONSTANT FINAL)
    Q_PROPERTY(QString title READ title NOTIFY payeeKindChanged FINAL)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(int payeeKind READ payeeKind NOTIFY payeeKindChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountIndexChanged FINAL)
    Q_PROPERTY(QVariantList quickAmountItems READ quickAmountItems NOTIFY amountChanged FINAL)
    Q_PROPERTY(int quickAmountIndex READ quickAmountIndex NOTIFY amountChanged FINAL)
    Q_PROPERTY(bool freeAmount READ freeAmount NOTIFY amountChanged FINAL)
    Q_PROPERTY(zivra::AmountExchange *exchange READ amountExchange CONSTANT FINAL)
    Q_PROPERTY(bool sendLater READ sendLater WRITE setSendLater NOTIFY sendDateChanged FINAL)
    Q_PROPERTY(QString sendDateText READ sendDateText NOTIFY sendDateChanged FINAL)
    Q_PROPERTY(QDate firstSendDate READ firstSendDay NOTIFY sendDateChanged FINAL)
    Q_PROPERTY(QDate lastSendDate READ lastSendDay NOTIFY sendDateChanged FINAL)
    Q_PROPERTY(QVariantList occasionItems READ occasionItems CONSTANT FINAL)
    Q_PROPERTY(int occasion READ occasion WRITE setOccasion NOTIFY occasionChanged FINAL)
    Q_PROPERTY(QString remarks READ remarks WRITE setRemarks NOTIFY occasionChanged FINAL)
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName NOTIFY payeeChanged FINAL)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY payeeChanged FINAL)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged FINAL)
    Q_PROPERTY(int groupIndex READ groupIndex NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QVariantList groupPayees READ groupPayees NOTIFY groupsChanged FINAL)
    // The sending account's currency, in which each payee's amount is typed.
    Q_PROPERTY(QString amountCurrency READ currency NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QVariantList favourites READ favourites NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY groupsChanged FINAL)
    Q_PROPERTY(bool hasReceivers READ hasReceivers NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QString totalText READ totalText NOTIFY groupsChanged FINAL)
    Q_PROPERTY(QStringList summaries READ summaries NOTIFY summariesChanged FINAL)
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY reviewChanged FINAL)
    Q_PROPERTY(QVariantList reviewRows READ reviewRows NOTIFY reviewChanged FINAL)
    Q_PROPERTY(QString reviewTotal READ reviewTotal NOTIFY reviewChanged FINAL)
    Q_PROPERTY(bool confirming READ confirming NOTIFY reviewChanged FINAL)
    Q_PROPERTY(QString explanationLines READ explanationLines NOTIFY groupsChanged FINAL)
    // The message under a field the step's Next found wanting, by field:
    // "sendDate", "remarks", "nickName", "phone"; an edit clears its own.
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrors NOTIFY fieldErrorsChanged FINAL)
public:
    // The route's query ("giftPayeeType", "giftRequestId") and the gifts
    // home's account, when it has one.
    GiftSendController(GiftPorts ports, QVariantMap parameters, std::optional<AccountId> giftsAccount,
                       QObject *parent = nullptr);
    ~GiftSendController() override;

    PageState::Value pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    bool goldMode() const;
    QString title() const;
    int currentStep() const { return m_step; }
    int payeeKind() const { return int(m_payeeKind); }
    QVariantList accounts() const;
    int accountIndex() const { return m_accountIndex; }
    // {text, value}: the value is the entry's index.
    QVariantList quickAmountItems() const;
    int quickAmountIndex() const { return m_quickIndex; }
    bool freeAmount() const;
    flow::ExchangeController *exchange() const { return m_exchange; }
    AmountExchange *amountExchange() const { return m_exchange; }
    bool sendLater() const { return m_sendLater; }
    void setSendLater(bool later);
    QString sendDateText() const;
    QDate firstSendDay() const;
    QDate lastSendDay() const;
    QVariantList occasionItems() const;
    int occasion() const { return int(m_occasion); }
    void setOccasion(int occasion);
    QString remarks() const { return m_remarks.value_or(QString()); }
    void setRemarks(const QString &remarks);
    QString nickName() const { return m_payee.nickName.value_or(QString()); }
    void setNickName(const QString &name);
    QString phone() const { return m_payee.transferValue.value_or(QString()); }
    void setPhone(const QString &phone);
    QVariantList groups() const;
    int groupIndex() const;
    QVariantList groupPayees() const;
    QVariantList favourites() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool hasReceivers() const { return !m_receivers.isEmpty(); }
    QString totalText() const;
    QStringList summaries() const;
    bool reviewing() const { return !m_transactions.isEmpty(); }
    QVariantList reviewRows() const;
    QString reviewTotal() const;
    bool confirming() const { return m_confirming; }
    QString explanationLines() const;
    QVariantMap fieldErrors() const { return m_fieldErrors; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void onContinue();
    Q_INVOKABLE void onPrevious();
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void chooseQuickAmount(int index);
    // The send date field's tap: the date picker, then the time picker.
    Q_INVOKABLE void pickSendDate();
    Q_INVOKABLE void setSendDate(const QDate &day, int hour, int minute);
    Q_INVOKABLE void selectPayeeKind(int kind);
    Q_INVOKABLE void pickContact();
    Q_INVOKABLE void chooseGroup(int index);
    Q_INVOKABLE void chooseGroupForPerson(int index);
    Q_INVOKABLE void choosePayee(int index);
    Q_INVOKABLE void togglePayee(bool on, int index);
    Q_INVOKABLE void setPayeeAmount(int index, const QString &text);
    Q_INVOKABLE void addGroup();
    Q_INVOKABLE void addGroupPayee();
    // The explanation's "Continue": the create request.
    Q_INVOKABLE void sendGift();
    Q_INVOKABLE void cancelReview();
    Q_INVOKABLE void confirmGift();
    // The header's back: the wizard again during the review, else the page closes.
    Q_INVOKABLE void back();

    // The receivers chosen (tests).
    const QList<Payee> &receivers() const { return m_receivers; }
    const PayeeGroup &selectedGroup() const { return m_selectedGroup; }
    std::optional<CurrencyAmount> giftAmount() const { return m_giftAmount; }
    const std::optional<GiftRequest> &giftRequest() const { return m_giftRequest; }
    QString createdGiftId() const { return m_giftId; }

    // The added item of the payee editor (a Payee's JSON, a group id text
    // or nothing), with or without a reload of the groups.
    QCoro::Task<> applyAddedPayee(QVariant item, bool reload);

Q_SIGNALS:
    void pageStateChanged();
    void currentStepChanged();
    void payeeKindChanged();
    void accountsChanged();
    void accountIndexChanged();
    void amountChanged();
    void sendDateChanged();
    void occasionChanged();
    void payeeChanged();
    void groupsChanged();
    void summariesChanged();
    void reviewChanged();
    void fieldErrorsChanged();
    // The page asks for the send date (the date, then the time picker).
    void sendDateRequested(QDate initial, QDate first, QDate last);
    void closeRequested();

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> loadGiftRequest(QList<Account> accounts);
    QCoro::Task<> runContinue();
    QCoro::Task<> runPrevious();
    QCoro::Task<> runSelectPayeeKind(GiftPayeeType kind);
    QCoro::Task<> runPickContact();
    QCoro::Task<> runAddGroup(bool person);
    QCoro::Task<> runAddGroupPayee();
    QCoro::Task<> runSend();
    QCoro::Task<> runConfirm();
    QCoro::Task<> finishConfirm();
    QCoro::Task<QList<PayeeGroup>> fetchGroups();
    void publishAccounts(const QList<Account> &accounts);
    void setPageState(PageState::Value state, const QString &error = QString());
    void setStep(int step);
    void prepareExchange();
    void onExchangeChanged();
    bool selectGroupOfPhone(const QString &phone);
    void giveGroupAmounts();
    void alert(const QString &key);
    // Shows the message (a translation key) under the field; an empty key clears it.
    void setFieldError(const QString &field, const QString &key);
    QString currency() const;
    QString payeeAmountText(const Payee &payee) const;
    std::optional<CurrencyAmount> inCurrency(double value) const;
    const Account *selectedAccount() const;
    bool groupSelected() const;
    void changed();

    GiftPorts m_ports;
    QVariantMap m_parameters;
    std::optional<AccountId> m_giftsAccount;
    flow::ExchangeController *m_exchange = nullptr;
    PageState::Value m_pageState = PageState::Loading;
    QString m_errorText;
    QVariantMap m_fieldErrors;
    int m_step = 0;
    QList<Account> m_accounts;
    int m_accountIndex = -1;
    QList<CurrencyAmount> m_quickAmounts;
    int m_quickIndex = 0;
    double m_amount = 0;
    std::optional<CurrencyAmount> m_giftAmount;
    std::optional<QString> m_remarks;
    GiftType m_occasion = GiftType::other;
    bool m_sendLater = false;
    std::optional<QDateTime> m_atDate;
    GiftPayeeType m_payeeKind = GiftPayeeType::newPayee;
    QList<PayeeGroup> m_serverGroups;
    QList<PayeeGroup> m_groups;
    PayeeGroup m_selectedGroup;
    // Each payee's amount as typed ("12." stays "12."), by payee id.
    QHash<QString, QString> m_payeeAmountTexts;
    QList<Payee> m_receivers;
    Payee m_payee;
    QString m_searchText;
    std::optional<QString> m_giftRequestId;
    std::optional<GiftRequest> m_giftRequest;
    QString m_giftId;
    QList<GiftDetails> m_transactions;
    bool m_confirming = false;
    bool m_loading = false;
    bool m_busy = false;
};

} // namespace zivra::gifts
