// The "Favorite list" sheet of the transfer forms: the saved payees of all
// groups in one searchable radio list, a remove button per row, and the
// current choice that "Choose" returns.
#pragma once

#include "api_response.h"
#include "payee.h"
#include "transfer_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::transfers {

class FavouritePayeeSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the favourite picker")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    // `bankChips`: every row shows its bank (the domestic form's sheet);
    // otherwise only network payees do. The ports outlive the sheet.
    FavouritePayeeSheetController(QList<Payee> payees, bool bankChips, TransferPayees &payeesPort,
                                  const TransferLocale &locale, QObject *parent = nullptr);
    ~FavouritePayeeSheetController() override;

    // The payees of the groups in group order, each knowing its group; with
    // a bank code only those of that bank.
    static QList<Payee> payeesOf(const QList<PayeeGroup> &groups, const std::optional<QString> &bankCode = std::nullopt);

    QVariantList rows() const;
    int currentIndex() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString errorText() const { return m_errorText; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void choose(int shownIndex);
    // Removes the row once the server has deleted its payee; a refusal
    // keeps it and shows the server's message.
    Q_INVOKABLE void remove(int shownIndex);
    QCoro::Task<> removePayee(int shownIndex);

    // What "Choose" returns: the current choice, none when no payee is left.
    std::optional<Payee> chosen() const;
    const QList<Payee> &shownPayees() const { return m_shown; }

Q_SIGNALS:
    void rowsChanged();
    void errorTextChanged();
    void busyChanged();

private:
    void applyQuery();
    void setBusy(bool busy);

    QList<Payee> m_all;
    QList<Payee> m_shown;
    std::optional<Payee> m_current;
    bool m_bankChips = false;
    TransferPayees &m_payeesPort;
    const TransferLocale &m_locale;
    QString m_query;
    QString m_errorText;
    bool m_busy = false;
};

} // namespace zivra::transfers
