// The one road of every money movement: eligible accounts (or why there is
// none), preparation, review sheet, PIN, confirmation, success dialog or the
// kind's receipt, then the starter's callback. One instance for the whole
// run of the application, found by type.
#pragma once

#include "transaction_process.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace zivra::flow {

using FlowCallback = std::function<void(const ApiResponse &)>;

struct FlowStartOptions
{
    bool runFinishHook = false;
    FlowCallback onFail;
};

class TransactionFlowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application, found by type")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool addToFavourites READ addToFavourites WRITE setAddToFavourites NOTIFY addToFavouritesChanged FINAL)
    Q_PROPERTY(bool showFavouriteOption READ showFavouriteOption NOTIFY sheetChanged FINAL)
    Q_PROPERTY(bool useGivenAccount READ useGivenAccount NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QStringList accountLabels READ accountLabels NOTIFY sheetChanged FINAL)
    // The chooser's rows: { value: index, text: label }.
    Q_PROPERTY(QVariantList accountItems READ accountItems NOTIFY sheetChanged FINAL)
    Q_PROPERTY(int selectedAccountIndex READ selectedAccountIndex NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QString selectedAccountLabel READ selectedAccountLabel NOTIFY sheetChanged FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY sheetChanged FINAL)
    Q_PROPERTY(bool goldTheme READ goldTheme NOTIFY sheetChanged FINAL)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged FINAL)
public:
    enum class Step { Idle, LoadingAccounts, Explaining, Preparing, Reviewing, Pin, Confirming, Succeeded, Finishing };
    Q_ENUM(Step)

    using Callback = FlowCallback;
    using StartOptions = FlowStartOptions;

    // The ports outlive the controller (compose owns them).
    explicit TransactionFlowController(FlowServices services, QObject *parent = nullptr);
    ~TransactionFlowController() override;

    // Starts a run. A run that is preparing or at its review is superseded
    // (its late replies are dropped); while a confirmation is in flight the
    // new start is refused and false returned.
    bool startTransaction(bool showFavouriteOption, Callback onDone, ProcessPtr process, StartOptions options = {});

    bool busy() const { return m_busy; }
    bool addToFavourites() const { return m_addToFavourites; }
    void setAddToFavourites(bool value);
    bool showFavouriteOption() const { return m_showFavouriteOption; }
    bool useGivenAccount() const;
    QStringList accountLabels() const;
    QVariantList accountItems() const;
    int selectedAccountIndex() const;
    QString selectedAccountLabel() const;
    QVariantList rows() const;
    bool goldTheme() const;
    Step step() const { return m_step; }
    const std::optional<PreparedTransaction> &prepared() const { return m_prepared; }
    ProcessPtr process() const { return m_process; }

    // The payment PIN pad alone, for the forms that send their own
    // confirmation (standing instructions, group transfers): onVerified runs
    // after an accepted PIN; a pad closed without one runs nothing. False
    // when the pad could not be shown.
    // amountText: what the pad confirms, shown above it; empty for none.
    bool askPaymentPin(std::function<void()> onVerified, const QString &amountText = QString());

    // The review sheet's account chooser.
    Q_INVOKABLE void chooseAccount(int index);
    // The success dialog's reference line.
    Q_INVOKABLE void copyReference(const QString &reference);

    // Views of the flow, for the render helper and the window tests.
    static QUrl sheetUrl();
    static QUrl successContentUrl();

Q_SIGNALS:
    void busyChanged();
    void addToFavouritesChanged();
    void sheetChanged();
    void stepChanged();
    // The reference id reached the clipboard.
    void referenceCopied();

private:
    using ReadyHandler = std::function<void(PreparedTransaction)>;

    QCoro::Task<> run(quint64 run);
    QCoro::Task<> explainMissingAccount(quint64 run);
    QCoro::Task<> prepareTransaction(quint64 run, ReadyHandler onReady, bool showLoading);
    void showTransactionConfirmation(quint64 run);
    QCoro::Task<> openSheet(quint64 run);
    QCoro::Task<> confirmPressed(quint64 run);
    void askPin(quint64 run);
    QCoro::Task<> submitTransaction(quint64 run, bool showLoading);
    QCoro::Task<> finishSuccess(quint64 run, ApiResponse reply);
    void succeed(quint64 run, const ApiResponse &reply);
    void showConfirmationFailure(quint64 run, const ApiResponse &reply);
    // Reads a payment whose confirmation went unanswered back; while its
    // outcome stays unknown, "Try again" reads it back again.
    QCoro::Task<> readBackUnsure(quint64 run, QString id, ApiResponse reply);
    void showSuccess(quint64 run, const ApiResponse &reply);

    bool current(quint64 run) const { return run == m_run && !m_ended; }
    void setStep(Step step);
    void setBusy(bool busy);
    // Ends the run once: the failure reaches onFail when the starter gave one.
    void fail(quint64 run, const QString &code, const QString &text);
    void fail(quint64 run, const ApiResponse &reply);
    void cancelled(quint64 run);

    FlowServices m_services;
    quint64 m_run = 0;
    bool m_ended = true;
    bool m_confirmed = false; // the review's Confirm was taken
    bool m_sheetOpen = false;
    quint64 m_sheetSerial = 0;
    Step m_step = Step::Idle;
    bool m_busy = false;
    bool m_addToFavourites = false;
    bool m_showFavouriteOption = false;
    bool m_runFinishHook = false;
    Callback m_onDone;
    Callback m_onFail;
    ProcessPtr m_process;
    std::optional<PreparedTransaction> m_prepared;
    QPointer<QObject> m_pad;
};

// The failure a starter's onFail receives: only a status with a code and a text.
ApiResponse failureResponse(const QString &code, const QString &text);

} // namespace zivra::flow
