// The agent-deposit page's Deposit tab: the service, country, currencies
// and party the server offers (each choice refines the rest), the
// receiving customer account found by its number, the amount the server
// prices with its fee and commission, then the sender's name. The server
// creates the deposit, then completes it with the sender.
#pragma once

#include "agent_deposit_rules.h"
#include "remittance_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::remittances {

// Keeps one deposit's entries in C++ and lets QML edit them through property setters and invokable
// calls. The getters derive ids from a single AgentDepositChoice instead of storing them twice.
// Properties share a few notify signals, so one emit makes QML re-read a whole group, such as
// every option list together with every choice. The tasks do the waiting, while pageState, step
// and the created deposit hold what the page shows between them.
class AgentDepositFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the agent-deposit page")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(QVariantList services READ services NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantList countries READ countries NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantList inCurrencies READ inCurrencies NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantList outCurrencies READ outCurrencies NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantList parties READ parties NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QVariantList customerAccounts READ customerAccounts NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString service READ service WRITE chooseService NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString country READ country WRITE chooseCountry NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString inCurrency READ inCurrency WRITE chooseInCurrency NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString outCurrency READ outCurrency WRITE chooseOutCurrency NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString party READ party WRITE chooseParty NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString customerAccount READ customerAccount WRITE chooseCustomerAccount NOTIFY optionsChanged FINAL)
    // What the closed dropdowns show under their labels: service, country,
    // account currency, party, customer account.
    Q_PROPERTY(QStringList choiceTexts READ choiceTexts NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QString accountNumber READ accountNumber WRITE setAccountNumber NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QStringList senderName READ senderName NOTIFY fieldsChanged FINAL)
    // Each field's message once Continue was pressed, empty when valid, in
    // the order of ErrorField.
    Q_PROPERTY(QStringList errors READ errors NOTIFY fieldsChanged FINAL)
    Q_PROPERTY(QString informationSubtitle READ informationSubtitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString amountSubtitle READ amountSubtitle NOTIFY depositChanged FINAL)
    Q_PROPERTY(QString senderSubtitle READ senderSubtitle NOTIFY depositChanged FINAL)

public:
    // The values start at 0 and serve as positions in errors(), so AmountError is entry 6 and
    // ErrorFieldCount is 11, the number of fields. A new field put in the middle shifts the
    // positions after it, which QML must follow.
    enum ErrorField { ServiceError, CountryError, InCurrencyError, AccountNumberError, PartyError, CustomerAccountError,
                      AmountError, FirstNameError, SecondNameError, ThirdNameError, LastNameError, ErrorFieldCount };
    Q_ENUM(ErrorField)

    // onSuccess runs after a finished deposit, once the form stood back.
    AgentDepositFormController(RemittancePorts ports, std::function<void()> onSuccess, QObject *parent = nullptr);
    ~AgentDepositFormController() override;

    void onStart() override;

    int pageState() const { return m_pageState; }
    int step() const { return m_step; }
    QVariantList services() const;
    QVariantList countries() const;
    QVariantList inCurrencies() const;
    QVariantList outCurrencies() const;
    QVariantList parties() const;
    QVariantList customerAccounts() const;
    QString service() const { return idOf(m_choice.service); }
    QString country() const { return idOf(m_choice.country); }
    QString inCurrency() const { return idOf(m_choice.inCurrency); }
    QString outCurrency() const { return idOf(m_choice.outCurrency); }
    QString party() const { return idOf(m_choice.party); }
    // The customer account is held as an AgentParty, whose branch goes into the create body beside
    // its id.
    QString customerAccount() const;
    QStringList choiceTexts() const;
    // The deposit currency as the amount's suffix shows it.
    QString currencyLabel() const { return outCurrency().isEmpty() ? QString() : tr(outCurrency()); }
    // The setters take the bare id QML knows, while m_choice holds whole items; the other choices
    // follow the same pattern.
    void chooseService(const QString &id);
    void chooseCountry(const QString &id);
    void chooseInCurrency(const QString &id);
    void chooseOutCurrency(const QString &id);
    void chooseParty(const QString &id);
    void chooseCustomerAccount(const QString &id);
    QString accountNumber() const { return m_accountNumber; }
    void setAccountNumber(const QString &number);
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    // Not a property, so QML sees just amountText and amountWords; the number is for C++ callers.
    double amount() const { return m_amount; }
    QString amountWords() const;
    QStringList senderName() const;
    // An invokable because a property setter takes one value, and this needs the position of the
    // name part as well as its text.
    Q_INVOKABLE void setSenderPart(int part, const QString &text);
    QStringList errors() const;
    QString informationSubtitle() const;
    QString amountSubtitle() const;
    QString senderSubtitle() const;

    // A reference into this controller: it shows whatever deposit was stored last, and a default
    // one before the first. Copy it to keep it longer than the controller.
    const AgentDeposit &createdDeposit() const { return m_created; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void continueDeposit();
    Q_INVOKABLE void previous();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadOptions();
    // The choice comes by value because a coroutine keeps its own copy of value parameters in its
    // frame. A reference could dangle once the task suspends and the caller moves on. fetchOptions
    // takes its arguments the same way.
    QCoro::Task<> changeOption(AgentDepositChoice given);
    QCoro::Task<> continueStep();
    // The success dialog's close: the form starts over, then onSuccess.
    void resetForm();

Q_SIGNALS:
    void pageStateChanged();
    // informationSubtitle is refreshed by this signal too, not by optionsChanged, so a new choice
    // alone does not make QML read it again.
    void stepChanged();
    // Any change to m_choice or to the offered lists needs this signal, or the dropdowns and the
    // currency suffix keep their old values.
    void optionsChanged();
    // The errors hang on this signal as well, so switching the messages on or off needs it even
    // when no text changed.
    void fieldsChanged();
    void depositChanged();

private:
    // Gives an empty string both for no choice and for an item with an empty id, so callers cannot
    // tell the two apart.
    static QString idOf(const std::optional<OptionItem> &item) { return item ? item->id : QString(); }
    // Takes a key known at run time. A bare string literal would pick the static tr that Q_OBJECT
    // declares instead, so keys must be passed as QString.
    QString tr(const QString &key) const;
    QVariantList optionRows(const std::optional<QList<OptionItem>> &list, bool byName) const;
    std::optional<OptionItem> findIn(const std::optional<QList<OptionItem>> &list, const QString &id) const;
    QCoro::Task<AgentDepositConfig> fetchOptions(AgentDepositChoice filters, std::optional<QString> accountNumber);
    void setStep(int step);
    bool stepValid();
    QCoro::Task<> findCustomerAccount();
    QCoro::Task<> create();
    QCoro::Task<> complete();

    RemittancePorts m_ports;
    std::function<void()> m_onSuccess;
    // Starts at Loading because m_config is still empty when the form is made.
    int m_pageState = PageState::Loading;
    int m_step = 0;
    // Empty means no options are held yet, which differs from held options whose lists are empty.
    std::optional<AgentDepositConfig> m_config;
    // The one source for the id getters; an empty optional means not chosen.
    AgentDepositChoice m_choice;
    QString m_accountNumber;
    QString m_amountText;
    // Belongs to m_amountText, and the two must change together. The text keeps what a number
    // cannot, such as the trailing point in "12.".
    double m_amount = 0.0;
    PersonName m_sender;
    AgentDeposit m_created;
    bool m_showErrors = false;
};

} // namespace zivra::remittances
