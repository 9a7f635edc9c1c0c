// The fund-transfer page: which form the route asks for, the open tab
// ("Transfer" or "History"), the history's search, and the forms and the
// history list it keeps, with their state, until its route closes.
#pragma once

#include "domestic_transfer_controller.h"
#include "internal_transfer_controller.h"
#include "self_transfer_controller.h"

#include "base_controller.h"
#include "history_list_controller.h"
#include "receipt.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

struct TransferPageServices
{
    TransferServices forms;
    // The history list's request; the page binds the list to the app.
    HistoryRequest historyRequest;
    std::function<void(HistoryListController *)> bindHistory;
    // Opens a record's receipt with its download path ("switch/transfer/<id>").
    std::function<void(Receipt receipt, QString downloadPath)> showReceipt;
    // The exchange service the amount step shows.
    QObject *exchange = nullptr;
};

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
    Q_PROPERTY(QObject *internalForm READ internalForm CONSTANT FINAL)
    Q_PROPERTY(QObject *selfForm READ selfForm CONSTANT FINAL)
    Q_PROPERTY(QObject *domesticForm READ domesticForm CONSTANT FINAL)
    Q_PROPERTY(QObject *history READ historyObject CONSTANT FINAL)

public:
    // The route's "type", "code" and "service"; a route argument that is
    // a record refills the form at start.
    TransferPageController(TransferPageServices services, QVariantMap parameters, QVariant argument = {},
                           QObject *parent = nullptr);
    ~TransferPageController() override;

    void onClose() override;

    QString kind() const { return m_kind; }
    QString title() const;
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool searchVisible() const { return m_searchVisible; }
    Q_INVOKABLE void setSearchVisible(bool visible);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // "Search" of the field: the first page with the text.
    Q_INVOKABLE void search();

    // Made on first use (the page shows the tab), kept until the route goes;
    // the same object on every later read.
    InternalTransferController *internalTransfer();
    QObject *internalForm();
    SelfTransferController *selfTransfer();
    QObject *selfForm();
    // The page's own domestic form: made once, kept across tab switches.
    DomesticTransferController *domesticTransfer();
    QObject *domesticForm();
    HistoryListController *history();
    QObject *historyObject() { return history(); }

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

    TransferPageServices m_services;
    QVariantMap m_parameters;
    QVariant m_argument;
    QString m_kind;
    int m_tabIndex = 0;
    bool m_searchVisible = false;
    QString m_searchText;
    QPointer<InternalTransferController> m_internal;
    QPointer<SelfTransferController> m_self;
    QPointer<DomesticTransferController> m_domestic;
    QPointer<HistoryListController> m_history;
};

} // namespace zivra::transfers
