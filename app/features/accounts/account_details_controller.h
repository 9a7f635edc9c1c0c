// One demand-deposit account: its nickname, holder, number, balances,
// branch and status; naming it, opening an account in another currency
// funded from it and activating it when it is dormant.
#pragma once

#include "accounts_services.h"
#include "choice_list_model.h"
#include "detail_rows_model.h"

#include "base_controller.h"
#include "page_state.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// The nickname request body: one entry with the party, nickname, number
// and type of the account.
QJsonObject nicknameBody(const Account &account, const QString &nickname);
// The currencies an account may open: its open ones without its excluded ones.
QList<CurrencyInfo> openableCurrenciesOf(const Account &account, bool withoutExcluded = true);
// "Activate Now" is offered for a dormant cash account while activation is
// possible (local or through the partner).
bool offersActivation(const Account &account, const std::optional<CustomerConfig> &config);

class AccountDetailsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString nickname READ nickname NOTIFY accountChanged FINAL)
    Q_PROPERTY(QString nicknameText READ nicknameText NOTIFY accountChanged FINAL)
    Q_PROPERTY(zivra::accounts::DetailRowsModel *basics READ basicsModel CONSTANT FINAL)
    Q_PROPERTY(zivra::accounts::DetailRowsModel *details READ detailsModel CONSTANT FINAL)
    Q_PROPERTY(zivra::accounts::DetailRowsModel *balances READ balancesModel CONSTANT FINAL)
    Q_PROPERTY(bool canActivate READ canActivate NOTIFY accountChanged FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *openableCurrencies READ openableModel CONSTANT FINAL)
public:
    AccountDetailsController(AccountsPorts ports, QString accountNumber, QObject *parent = nullptr);

    void onStart() override;

    PageState::Value status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    const std::optional<Account> &account() const { return m_account; }
    QString nickname() const;
    QString nicknameText() const;
    QList<AccountDetailRow> basics() const;
    QList<AccountDetailRow> details() const;
    QList<AccountDetailRow> balances() const;
    DetailRowsModel *basicsModel() const { return m_basics; }
    DetailRowsModel *detailsModel() const { return m_details; }
    DetailRowsModel *balancesModel() const { return m_balances; }
    bool canActivate() const;
    const QList<CurrencyInfo> &openableCurrencies() const { return m_openable; }
    // One row per currency: its code as the key, its full name.
    QList<ChoiceRow> openableCurrencyChoices() const;
    ChoiceListModel *openableModel() const { return m_openableModel; }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void openCurrencyAccount(const QString &code);
    Q_INVOKABLE void editNickname();
    Q_INVOKABLE void saveNickname(const QString &text);
    Q_INVOKABLE void activateNow();

    QCoro::Task<> loadAccountDetails();
    QCoro::Task<> runCurrencyOpening(QString code);
    QCoro::Task<> runNicknameSave(QString text);
    // The activation prompt finished: reload the home and this account.
    QCoro::Task<> activationDone();

Q_SIGNALS:
    void statusChanged();
    void accountChanged();

protected:
    void reload() override;

private:
    void setStatus(PageState::Value status, const QString &error = {});
    QString tr(const QString &key) const;
    QString amountRowText(const std::optional<CurrencyAmount> &amount) const;
    QCoro::Task<std::optional<Account>> cachedEntry(QString number);
    void refreshRows();

    AccountsPorts m_ports;
    QString m_number;
    std::optional<Account> m_account;
    QList<CurrencyInfo> m_openable;
    DetailRowsModel *m_basics;
    DetailRowsModel *m_details;
    DetailRowsModel *m_balances;
    ChoiceListModel *m_openableModel;
    PageState::Value m_status = PageState::Loading;
    QString m_errorText;
};

} // namespace zivra::accounts
