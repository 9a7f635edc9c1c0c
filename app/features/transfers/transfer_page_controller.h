// The fund-transfer page: which form the route asks for, the open tab
// ("Transfer" or "History"), the history's search, and the forms and the
// history list it keeps, with their state, until its route closes.
#pragma once

#include "domestic_transfer_controller.h"
#include "internal_transfer_controller.h"
#include "self_transfer_controller.h"
#include "transfer_page_services.h"

#include "base_controller.h"
#include "history_list_controller.h"
#include "receipt.h"
#include "transfer_kind.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

class TransferPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(QString kind READ kind CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(bool searchVisible READ searchVisible WRITE setSearchVisible NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged FINAL)
    // The one form of the route's kind; the others are null.
    Q_PROPERTY(zivra::transfers::InternalTransferController *internalForm READ internalForm CONSTANT FINAL)
    Q_PROPERTY(zivra::transfers::SelfTransferController *selfForm READ selfForm CONSTANT FINAL)
    Q_PROPERTY(zivra::transfers::DomesticTransferController *domesticForm READ domesticForm CONSTANT FINAL)
    // The purchases tab's sections (null for the other kinds) and their view.
    Q_PROPERTY(QObject *purchases READ purchases CONSTANT FINAL)
    Q_PROPERTY(QUrl purchasesView READ purchasesView CONSTANT FINAL)
    // Starts loading the first time the History tab opens.
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)

public:
    // The route's "type", "code" and "service" choose the form, made here;
    // a route argument that is a saved favourite refills it once it loads.
    TransferPageController(TransferPagePorts ports, QVariantMap parameters, QVariant argument = {},
                           QObject *parent = nullptr);
    ~TransferPageController() override;

    // The form starts loading.
    void onStart() override;
    void onClose() override;

    // The route's word for the kind ("internal", "self", ...).
    QString kind() const { return m_kindWord; }
    TransferKind transferKind() const { return m_kind; }
    QString title() const;
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool searchVisible() const { return m_searchVisible; }
    Q_INVOKABLE void setSearchVisible(bool visible);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // "Search" of the field: the first page with the text.
    Q_INVOKABLE void search();

    InternalTransferController *internalForm() const { return m_internal; }
    SelfTransferController *selfForm() const { return m_self; }
    DomesticTransferController *domesticForm() const { return m_domestic; }
    QObject *purchases() const;
    QUrl purchasesView() const;
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    // The success handler of every form: the history reloads and shows.
    void showHistoryAfterSuccess();

    // What a history card shows of its record.
    Q_INVOKABLE QVariantMap historyCard(const QVariant &record) const;
    // "Duplicate" of a card: back to the form, refilled from the record.
    Q_INVOKABLE void duplicateTransfer(const QVariant &record);
    Q_INVOKABLE void showTransferReceipt(const QVariant &record);

    // A saved favourite (its JSON) as the record the internal form repeats.
    static TransferRecord recordOfFavourite(const BillPaymentSubscription &favourite);

    // The receipt of a record as History opens it.
    Receipt receiptOf(const TransferRecord &record) const;

Q_SIGNALS:
    void tabIndexChanged();
    void searchChanged();

private:
    QString tr(const QString &key) const;
    // The history's first load, once.
    void startHistory();

    TransferPagePorts m_ports;
    QVariantMap m_parameters;
    QString m_kindWord;
    TransferKind m_kind;
    int m_tabIndex = 0;
    bool m_searchVisible = false;
    QString m_searchText;
    // The form of the kind (none for purchases), the page's children.
    InternalTransferController *m_internal = nullptr;
    SelfTransferController *m_self = nullptr;
    DomesticTransferController *m_domestic = nullptr;
    TransferFormController *m_form = nullptr;
    QPointer<BaseController> m_purchases;
    HistoryListController *m_history = nullptr;
    bool m_historyStarted = false;
};

} // namespace zivra::transfers
