// "/app/gift/request": asking a person for a gift, in three steps: who (a
// new person by name and phone, or a favourite), the group a new person is
// saved into (or none), and the proposed amount with the occasion. Opened
// with an earlier request as its argument ("Re Request") it starts filled
// in at its last step.
#pragma once

#include "gift.h"
#include "gift_services.h"
#include "page_state.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gifts {

// Backs the request form in QML. Form fields share formChanged instead of having a signal apiece,
// so one emission makes QML re-read the lists, texts, indexes and error messages together; state
// held for the form must therefore be consistent before it is emitted. The chosen payee lives in
// m_payee, which nickName, phone and payeeHasGroup read directly. The step and the page state have
// signals of their own.
class GiftRequestController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route's binding")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(bool goldMode READ goldMode CONSTANT FINAL)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(int payeeKind READ payeeKind NOTIFY formChanged FINAL)
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName NOTIFY formChanged FINAL)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY formChanged FINAL)
    Q_PROPERTY(int groupIndex READ groupIndex NOTIFY formChanged FINAL)
    Q_PROPERTY(bool payeeHasGroup READ payeeHasGroup NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantList favourites READ favourites NOTIFY formChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantList currencyItems READ currencyItems NOTIFY formChanged FINAL)
    Q_PROPERTY(int currencyIndex READ currencyIndex NOTIFY formChanged FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY formChanged FINAL)
    // The chosen currency, in which the amount is typed.
    Q_PROPERTY(QString amountCurrency READ amountCurrency NOTIFY formChanged FINAL)
    Q_PROPERTY(QVariantList occasionItems READ occasionItems CONSTANT FINAL)
    Q_PROPERTY(int occasion READ occasion WRITE setOccasion NOTIFY formChanged FINAL)
    Q_PROPERTY(QString occasionName READ occasionName WRITE setOccasionName NOTIFY formChanged FINAL)
    Q_PROPERTY(QStringList summaries READ summaries NOTIFY formChanged FINAL)
    // A field's message under it, by field name; empty when it passes.
    Q_PROPERTY(QString nickNameError READ nickNameError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY formChanged FINAL)
    Q_PROPERTY(QString occasionNameError READ occasionNameError NOTIFY formChanged FINAL)
public:
    // The request and account come by value and may be absent, so the controller keeps its own
    // copies and doesn't depend on the caller's.
    GiftRequestController(GiftPorts ports, std::optional<GiftRequest> prefill, std::optional<AccountId> giftsAccount,
                          QObject *parent = nullptr);
    ~GiftRequestController() override;

    PageState::Value pageState() const { return m_pageState; }
    // Has no signal of its own: pageStateChanged announces it, so a new text needs that signal
    // even when the state stays the same.
    QString errorText() const { return m_errorText; }
    // Declared CONSTANT, so QML isn't told of a later change; the answer has to be settled once
    // construction ends.
    bool goldMode() const;
    int currentStep() const { return m_step; }
    int payeeKind() const { return int(m_payeeKind); }
    // An absent name reads as an empty string, so QML can't tell "not set" from "cleared"; C++
    // code that needs the difference must look at m_payee.
    QString nickName() const { return m_payee.nickName.value_or(QString()); }
    void setNickName(const QString &name);
    QString phone() const { return m_payee.transferValue.value_or(QString()); }
    void setPhone(const QString &phone);
    QVariantList groups() const;
    int groupIndex() const;
    // Reads the payee's own group id, not m_selectedGroup. An absent id and an empty one both mean
    // no group.
    bool payeeHasGroup() const { return m_payee.groupId && !m_payee.groupId->isEmpty(); }
    QVariantList favourites() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QVariantList currencyItems() const;
    int currencyIndex() const { return m_currencyIndex; }
    QString amountText() const { return m_amountText; }
    QString amountCurrency() const;
    void setAmountText(const QString &text);
    QVariantList occasionItems() const;
    // The enum crosses to QML as a plain int, and setOccasion takes an int back, so reordering
    // GiftType's values changes what QML sees.
    int occasion() const { return int(m_occasion); }
    void setOccasion(int occasion);
    QString occasionName() const { return m_occasionName.value_or(QString()); }
    void setOccasionName(const QString &name);
    QStringList summaries() const;
    QVariantMap fieldErrors() const { return m_errors; }
    // A key missing from m_errors yields an invalid variant, whose text is empty, so a field
    // passes simply by having no entry. The key here must match the one used when the error is
    // stored.
    QString nickNameError() const { return m_errors.value(QStringLiteral("nickName")).toString(); }
    QString phoneError() const { return m_errors.value(QStringLiteral("phone")).toString(); }
    QString amountError() const { return m_errors.value(QStringLiteral("amount")).toString(); }
    QString occasionNameError() const { return m_errors.value(QStringLiteral("occasionName")).toString(); }

    // The start; also the loading view's "Try again" until the page is ready.
    Q_INVOKABLE void load();
    Q_INVOKABLE void onContinue();
    Q_INVOKABLE void onPrevious();
    Q_INVOKABLE void selectPayeeKind(int kind);
    Q_INVOKABLE void chooseGroup(int index);
    Q_INVOKABLE void choosePayee(int index);
    Q_INVOKABLE void chooseCurrency(int index);
    Q_INVOKABLE void addGroup();
    Q_INVOKABLE void pickContact();

    // The request as it is posted (tests).
    GiftRequest buildRequest() const;

Q_SIGNALS:
    void pageStateChanged();
    void currentStepChanged();
    // Covers everything typed or chosen in the form, including the error texts.
    void formChanged();
    void closeRequested();

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runContinue();
    // The item is taken by value because a coroutine copies such parameters into its frame; a
    // reference could dangle after the first suspension.
    QCoro::Task<> reloadPeerGroups(bool reload, QVariant item);
    QCoro::Task<> sendGiftRequest(GiftRequest request);
    QCoro::Task<> runAddGroup();
    QCoro::Task<> runPickContact();
    bool validate();
    void setStep(int step);
    // Overloads the tr that Q_OBJECT adds. A QString goes to the window's translation, but a bare
    // string literal would pick Qt's own tr instead, so keys are wrapped in QStringLiteral.
    QString tr(const QString &key) const { return m_ports.window.translate(key); }
    bool selectGroupOfPhone(const QString &phone);

    GiftPorts m_ports;
    std::optional<GiftRequest> m_prefill;
    std::optional<AccountId> m_giftsAccount;
    PageState::Value m_pageState = PageState::Loading;
    QString m_errorText;
    int m_step = 0;
    GiftPayeeType m_payeeKind = GiftPayeeType::newPayee;
    QList<PayeeGroup> m_groups;
    PayeeGroup m_selectedGroup;
    Payee m_payee;
    QString m_searchText;
    QList<CurrencyInfo> m_currencies;
    // Stays -1 while no currency is chosen, so check it before indexing m_currencies.
    int m_currencyIndex = -1;
    QString m_amountText;
    // Sits beside the typed text; being optional, it keeps "no amount" apart from an amount of
    // zero.
    std::optional<double> m_amount;
    GiftType m_occasion = GiftType::other;
    std::optional<QString> m_occasionName;
    QVariantMap m_errors;
    bool m_loading = false;
    // Neither this nor m_loading is a property, so QML can't see them or bind to them.
    bool m_busy = false;
};

} // namespace zivra::gifts
