// The Orvo page's Send Money tab: the account the money leaves from, the
// amount and payout currency (a quote brings the fee, the total and the
// receiver's details the network asks for), then those details with a
// note and a message. The transaction flow reviews, asks for the PIN and
// creates the remittance.
#pragma once

#include "orvo_rules.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

class OrvoSendController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Orvo page")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY accountsChanged FINAL)
    Q_PROPERTY(QString accountSubtitle READ accountSubtitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString amountSubtitle READ amountSubtitle NOTIFY quoteChanged FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountChanged FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY amountChanged FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY amountChanged FINAL)
    Q_PROPERTY(QStringList currencies READ currencies NOTIFY currencyChanged FINAL)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged FINAL)
    Q_PROPERTY(QVariantList beneficiaryRows READ beneficiaryRows NOTIFY quoteChanged FINAL)
    Q_PROPERTY(QVariantList receiverErrors READ receiverErrors NOTIFY receiverChanged FINAL)
    Q_PROPERTY(QString mobile READ mobile WRITE setMobile NOTIFY mobileChanged FINAL)
    Q_PROPERTY(QString mobileError READ mobileError NOTIFY mobileChanged FINAL)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged FINAL)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged FINAL)

public:
    // onSent runs after the flow's success, once the form stood back.
    OrvoSendController(RemittancePorts ports, std::function<void()> onSent, QObject *parent = nullptr);
    ~OrvoSendController() override;

    void onStart() override;

    int pageState() const { return m_pageState; }
    int step() const { return m_step; }
    QVariantList accounts() const;
    int accountIndex() const;
    QString accountSubtitle() const;
    QString amountSubtitle() const;
    QString amountText() const { return m_amountText; }
    // Latin digits and one decimal point stay; anything else goes.
    void setAmountText(const QString &text);
    QString amountError() const;
    QString amountWords() const;
    QStringList currencies() const { return m_currencies; }
    QString currency() const { return m_currency; }
    void setCurrency(const QString &code);
    // The beneficiary step's rows in the server's order: "names" (the grid
    // of name fields, each {index, label, value}), "mobile" and "fullName".
    QVariantList beneficiaryRows() const;
    // The message of each receiver field, by its index; empty when valid.
    // A field's message (as the amount's and the mobile's) shows once the
    // customer has typed into it or pressed the step's Next.
    QVariantList receiverErrors() const;
    QString mobile() const { return m_mobile; }
    void setMobile(const QString &mobile);
    QString mobileError() const;
    QString note() const { return m_note; }
    void setNote(const QString &note);
    QString message() const { return m_message; }
    void setMessage(const QString &message);

    const OrvoServiceResponse &quote() const { return m_quote; }
    const OrvoQuoteRequest &quoteRequest() const { return m_quoteRequest; }
    const QList<Field> &receiverFields() const { return m_receiverFields; }

    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void continueSend();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void pickContact();
    // A name field's typed text: letters and blanks stay.
    Q_INVOKABLE void setReceiverValue(int index, const QString &text);

    // The awaitable forms, for the tests.
    QCoro::Task<> loadAccounts();
    QCoro::Task<> chooseAccount(Account account);
    QCoro::Task<> continueStep();
    QCoro::Task<> requestQuote();
    // The flow's success: the form starts over, then onSent.
    void resetSendForm();
    // The history's Duplicate: the amount, currency and receiver again.
    void duplicate(const OrvoMoneyTransfer &transfer);

Q_SIGNALS:
    void pageStateChanged();
    void stepChanged();
    void accountsChanged();
    void quoteChanged();
    void amountChanged();
    void currencyChanged();
    void receiverChanged();
    void mobileChanged();
    void noteChanged();
    void messageChanged();

private:
    void setStep(int step);
    void setPageState(int state);
    QString tr(const QString &key) const;
    QCoro::Task<> fillMobile();
    // The quote's receiver fields with the values of the duplicated
    // transfer, or empty ones.
    void takeReceiverFields();
    bool hasNameGrid() const;
    bool beneficiaryValid() const;
    void startTransfer();
    QString amountProblem() const;
    QString mobileProblem() const;
    QVariantList receiverProblems() const;

    RemittancePorts m_ports;
    std::function<void()> m_onSent;
    int m_pageState = PageState::Loading;
    int m_step = 0;
    QList<Account> m_accounts;
    Account m_account;
    QString m_amountText;
    QStringList m_currencies;
    QString m_currency = QStringLiteral("YER");
    bool m_keepCurrency = false;
    OrvoServiceResponse m_quote;
    OrvoQuoteRequest m_quoteRequest;
    QList<Field> m_receiverFields;
    std::optional<QJsonObject> m_prefill;
    QString m_mobile;
    bool m_amountEdited = false;
    bool m_mobileEdited = false;
    QSet<int> m_namesEdited;
    // The step's Next was pressed: every field of the step says what it lacks.
    bool m_stepChecked = false;
    QString m_note;
    QString m_message;
};

} // namespace zivra::remittances
