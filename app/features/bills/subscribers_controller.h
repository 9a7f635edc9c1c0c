// The saved subscribers page ("Favorites"): the billers with the
// customer's subscribers under each, a search over nick names, and the
// "Favorite details" dialog that adds or edits one.
#pragma once

#include "bills_services.h"
#include "subscriber_rules.h"
#include "subscriber_rows_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::bills {

class SubscribersController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the subscribers route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::bills::SubscriberRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(bool searchMode READ searchMode WRITE setSearchMode NOTIFY searchModeChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged FINAL)
    Q_PROPERTY(bool dialogAdding READ dialogAdding NOTIFY dialogChanged FINAL)
    Q_PROPERTY(bool nickNameVisible READ nickNameVisible NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString dialogNickName READ dialogNickName WRITE setDialogNickName NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString dialogNumber READ dialogNumber WRITE setDialogNumber NOTIFY dialogChanged FINAL)
    Q_PROPERTY(int numberLength READ numberLength NOTIFY dialogChanged FINAL)
    Q_PROPERTY(bool offersContacts READ offersContacts NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString nickNameError READ nickNameError NOTIFY dialogChanged FINAL)
    // The number's message key and the value its "%s0" stands for.
    Q_PROPERTY(QString numberError READ numberError NOTIFY dialogChanged FINAL)
    Q_PROPERTY(QString numberErrorArgument READ numberErrorArgument NOTIFY dialogChanged FINAL)

public:
    explicit SubscribersController(SubscribersPorts ports, QObject *parent = nullptr);

    int status() const { return m_status; }
    SubscriberRowsModel *rows() { return &m_rows; }
    bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    bool dialogOpen() const { return m_dialog.has_value(); }
    bool dialogAdding() const { return m_dialog && !m_dialog->existing; }
    bool nickNameVisible() const;
    QString dialogNickName() const { return m_dialog ? m_dialog->nickName : QString(); }
    void setDialogNickName(const QString &name);
    QString dialogNumber() const { return m_dialog ? m_dialog->number : QString(); }
    void setDialogNumber(const QString &number);
    int numberLength() const; // 0: no limit
    bool offersContacts() const;
    QString nickNameError() const { return m_dialog ? m_dialog->nickError : QString(); }
    QString numberError() const { return m_dialog ? m_dialog->numberError.key : QString(); }
    QString numberErrorArgument() const { return m_dialog ? m_dialog->numberError.argument : QString(); }

    // Loads once when the page opens; again when the page asks while the list is empty.
    QCoro::Task<> loadSubscribers();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void retryWhenEmpty();
    // A biller's header opens or closes its subscribers.
    Q_INVOKABLE void toggle(int row);
    // "Add" under a biller, or a subscriber's tile: the dialog.
    Q_INVOKABLE void openRow(int row);
    Q_INVOKABLE void closeDialog();
    Q_INVOKABLE void pickContact();
    Q_INVOKABLE void save();
    Q_INVOKABLE void deleteRow(int row);

    QCoro::Task<bool> saveSubscriber();
    QCoro::Task<> pickSubscriberContact();
    QCoro::Task<> deleteSubscriber(int row);
    // The loaded billers with all their subscribers.
    const QList<BillerCategory> &billers() const { return m_billers; }

Q_SIGNALS:
    void statusChanged();
    void searchModeChanged();
    void searchTextChanged();
    void dialogChanged();

private:
    struct Dialog {
        int biller = -1; // in m_billers
        std::optional<BillerRegistration> existing;
        QString nickName;
        QString number;
        std::optional<QString> billerId;
        QString nickError;
        RuleMessage numberError;
    };

    QCoro::Task<> load();
    void setStatus(int status);
    void publish();
    int fullIndexOf(const BillerCategory &shown) const;
    bool validateDialog();

    SubscribersPorts m_ports;
    QList<BillerCategory> m_billers;
    bool m_billersFetched = false;
    SubscriberRowsModel m_rows;
    int m_status;
    bool m_searchMode = false;
    QString m_searchText;
    std::optional<Dialog> m_dialog;
};

// The billers shown for a search: every one with all its subscribers when
// the search is off or empty, else those with a subscriber whose nick name
// holds the text (any case), each with only those subscribers.
QList<BillerCategory> shownBillers(const QList<BillerCategory> &billers, bool searchMode, const QString &text);

} // namespace zivra::bills
