#pragma once

// The "Add card" dialog's form: the kind of card, the name on it and its
// number, checked by the chosen kind's length and prefixes.

#include "card_rules.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::cards {

class AddCardForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by VirtualCardController")
    Q_PROPERTY(QStringList kinds READ kinds NOTIFY changed FINAL)
    Q_PROPERTY(int kindIndex READ kindIndex WRITE selectKind NOTIFY changed FINAL)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed FINAL)
    Q_PROPERTY(QString number READ number WRITE setNumber NOTIFY changed FINAL)
    Q_PROPERTY(int numberLength READ numberLength NOTIFY changed FINAL)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed FINAL)
    Q_PROPERTY(QString numberError READ numberError NOTIFY changed FINAL)

public:
    // Texts in the customer's language.
    explicit AddCardForm(std::function<QString(const QString &)> translate, QObject *parent = nullptr);

    QStringList kinds() const;
    int kindIndex() const { return m_kind; }
    void selectKind(int index);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString number() const { return m_number; }
    // Digits only, at most the kind's length.
    void setNumber(const QString &text);
    // 0: no limit.
    int numberLength() const;
    QString nameError() const { return m_nameError; }
    QString numberError() const { return m_numberError; }

    // A new dialog: the kinds, the first chosen, name and number empty.
    void reset(QList<BillerCategory> kinds);
    const BillerCategory *kind() const;
    // Shows the messages; true when the form may be sent. Once checked, it
    // checks again as the customer types.
    bool validate();

Q_SIGNALS:
    void changed();

private:
    void recheck();

    std::function<QString(const QString &)> m_translate;
    QList<BillerCategory> m_kinds;
    int m_kind = 0;
    QString m_name;
    QString m_number;
    QString m_nameError;
    QString m_numberError;
    bool m_checked = false;
};

} // namespace zivra::cards
