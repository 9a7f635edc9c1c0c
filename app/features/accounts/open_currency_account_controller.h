// Opening an account in another currency (or of another product) funded
// from one of the customer's cash accounts: a three-step form, "From
// Account", "Currency to open", "New account information", then one request.
#pragma once

#include "accounts_services.h"
#include "choice_list_model.h"

#include "base_controller.h"
#include "page_state.h"
#include "step_flow.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::accounts {

// The accounts that may fund the opening: cash accounts that can open the
// currency (not already in it, or not of the product), or, without a
// currency, that can open any currency at all.
QList<Account> currencySourcesOf(const QList<Account> &accounts, const std::optional<CurrencyInfo> &currency,
                                 const std::optional<QString> &product);
// The opening request's body: {"currency", "product" when set}.
QJsonObject currencyOpeningBody(const std::optional<CurrencyInfo> &currency, const std::optional<QString> &product);

class OpenCurrencyAccountController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    // The state of each of the three steps (StepState values).
    Q_PROPERTY(QList<int> stepStates READ stepStates NOTIFY stepChanged FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *sources READ sourcesModel CONSTANT FINAL)
    Q_PROPERTY(QString sourceAccount READ sourceNumber NOTIFY sourceChanged FINAL)
    Q_PROPERTY(zivra::accounts::ChoiceListModel *currencyOptions READ currencyModel CONSTANT FINAL)
    Q_PROPERTY(QString selectedCurrency READ selectedCurrencyCode NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString currencySubtitle READ currencySubtitle NOTIFY stepChanged FINAL)
    Q_PROPERTY(QString previewBranch READ previewBranch NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString previewProduct READ previewProduct NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool showPrevious READ showPrevious NOTIFY stepChanged FINAL)
public:
    // currency: a code of the currency table or "NONE" (any other text
    // counts as "NONE"); product and account: the optional parameters.
    OpenCurrencyAccountController(AccountsPorts ports, QString currency, std::optional<QString> product,
                                  std::optional<QString> account, QObject *parent = nullptr);

    void onStart() override;

    PageState::Value status() const { return m_status; }
    int step() const { return m_step; }
    QList<int> stepStates() const;
    // One row per account: its number as the key, its label, its balance
    // as the detail.
    QList<ChoiceRow> sources() const;
    QString sourceNumber() const;
    // One row per currency: its code as the key.
    QList<ChoiceRow> currencyOptions() const;
    ChoiceListModel *sourcesModel() const { return m_sourcesModel; }
    ChoiceListModel *currencyModel() const { return m_currencyModel; }
    QString selectedCurrencyCode() const { return m_selected ? m_selected->code : QString(); }
    QString currencySubtitle() const;
    QString previewBranch() const;
    QString previewProduct() const;
    bool showPrevious() const { return m_step > 0 && !m_account; }
    const std::optional<AccountId> &newAccountId() const { return m_newAccountId; }

    Q_INVOKABLE zivra::StepState::Value stepStateOf(int index) const { return zivra::stepStateOf(m_step, index); }
    Q_INVOKABLE bool isStepActive(int index) const { return zivra::isStepActive(m_step, index); }
    Q_INVOKABLE void selectCurrencyAccountSource(const QString &number);
    Q_INVOKABLE void chooseCurrency(const QString &code);
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void retry();

    QCoro::Task<> loadCurrencyAccountSources();
    QCoro::Task<> openCurrency();

Q_SIGNALS:
    void statusChanged();
    void stepChanged();
    void sourceChanged();

private:
    void setStep(int step);
    void select(const Account &account);
    QString tr(const QString &key) const;
    void refreshChoices();

    AccountsPorts m_ports;
    std::optional<QString> m_product;
    std::optional<QString> m_account;
    std::optional<CurrencyInfo> m_fixed;
    std::optional<CurrencyInfo> m_selected;
    QList<Account> m_sources;
    Account m_source;
    QList<CurrencyInfo> m_options;
    ChoiceListModel *m_sourcesModel;
    ChoiceListModel *m_currencyModel;
    std::optional<AccountId> m_newAccountId;
    int m_step = 0;
    PageState::Value m_status = PageState::Loading;
    bool m_opening = false;
};

} // namespace zivra::accounts
