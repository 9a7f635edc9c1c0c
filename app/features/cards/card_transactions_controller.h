#pragma once

// One card's transaction history, grouped by day, with a period filter.

#include "card_services.h"
#include "card_transaction_rows_model.h"
#include "statement_period.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class CardTransactionsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(int pageState READ pageState NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY pageStateChanged FINAL)
    Q_PROPERTY(zivra::cards::CardTransactionRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(zivra::cards::StatementPeriod *period READ period CONSTANT FINAL)

public:
    // The route's card number; not a whole number sends "number" null.
    CardTransactionsController(CardPorts ports, const QString &cardNumber, QObject *parent = nullptr);
    void onStart() override;

    int pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    CardTransactionRowsModel *rows() { return &m_rows; }
    StatementPeriod *period() { return &m_period; }

    Q_INVOKABLE void resetCardTransactionFilter();
    // "Try again": loads only while no day is held.
    Q_INVOKABLE void reloadCardTransactionsIfEmpty();
    Q_INVOKABLE void showStatementPeriodDialog();
    Q_INVOKABLE void pickPeriodDate(const QString &field);
    Q_INVOKABLE void setPickedDate(const QString &field, const QDate &day);
    Q_INVOKABLE void datePickerClosed();
    Q_INVOKABLE void applyStatementPeriod();

    QCoro::Task<> loadVirtualCardTransactions();

Q_SIGNALS:
    void pageStateChanged();
    void datePickRequested(const QString &field, const QDate &initial, const QDate &first, const QDate &last);

protected:
    // The connection is back: loads while no day is held.
    void reload() override;

private:
    QCoro::Task<> openPeriodDialog();
    void setPageState(int state, const QString &error = {});

    CardPorts m_ports;
    std::optional<qint64> m_number;
    CardTransactionRowsModel m_rows;
    StatementPeriod m_period;
    int m_pageState = PageState::Loading;
    QString m_errorText;
    quint64 m_run = 0;
};

} // namespace zivra::cards
