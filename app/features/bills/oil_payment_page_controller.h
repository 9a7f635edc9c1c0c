// The oil payment page: the open tab ("Pay" or "History"), the history's
// search, the form and the history list, kept with their state until the
// route closes. The History tab's list starts the first time it shows.
#pragma once

#include "oil_payment_form_controller.h"

#include "base_controller.h"
#include "history_list_controller.h"
#include "page_state.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::bills {

class OilPaymentPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(bool searchVisible READ searchVisible WRITE setSearchVisible NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged FINAL)
    Q_PROPERTY(zivra::bills::OilPaymentFormController *form READ form CONSTANT FINAL)
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)
    // The list's state as the tab shows it: a search without results is an
    // empty list, not the empty notice.
    Q_PROPERTY(zivra::PageState::Value historyState READ historyState NOTIFY historyStateChanged FINAL)

public:
    OilPaymentPageController(OilPagePorts ports, QObject *parent = nullptr);
    ~OilPaymentPageController() override;

    // The form starts loading.
    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool searchVisible() const { return m_searchVisible; }
    Q_INVOKABLE void setSearchVisible(bool visible);
    QString searchText() const { return m_searchText; }
    // Each edit searches again from the first page.
    void setSearchText(const QString &text);

    OilPaymentFormController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }
    PageState::Value historyState() const;

    // A day group's header: the day in the long form of the language.
    Q_INVOKABLE QString dayTitle(const QDateTime &day) const;
    // What a history card shows of its payment.
    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    // "Duplicate" of a card: back to the "Pay" tab, the form refilled.
    Q_INVOKABLE void duplicatePayment(const QVariant &record);
    Q_INVOKABLE void showPaymentReceipt(const QVariant &record);

    // The receipt of a listed payment.
    Receipt receiptOf(const OilPaymentOrder &order) const;

Q_SIGNALS:
    void tabIndexChanged();
    void searchChanged();
    void historyStateChanged();

private:
    QString tr(const QString &key) const;
    void startHistory();

    OilPagePorts m_ports;
    int m_tabIndex = 0;
    bool m_searchVisible = false;
    QString m_searchText;
    OilPaymentFormController *m_form;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

// The download path of a payment's receipt.
QString oilReceiptPath(const OilPaymentOrder &order);

} // namespace zivra::bills
