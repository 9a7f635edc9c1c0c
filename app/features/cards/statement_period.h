#pragma once

// The two dates of a statement period ("From date", "To date") as the
// period dialogs edit them: "yyyy-MM-dd" texts, each required, picked
// between 1 January of last year and today.

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class StatementPeriod : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its page's controller")
    Q_PROPERTY(QString fromDate READ fromDate NOTIFY changed FINAL)
    Q_PROPERTY(QString toDate READ toDate NOTIFY changed FINAL)
    Q_PROPERTY(QString fromError READ fromError NOTIFY changed FINAL)
    Q_PROPERTY(QString toError READ toError NOTIFY changed FINAL)

public:
    using QObject::QObject;

    QString fromDate() const { return m_from; }
    QString toDate() const { return m_to; }
    QString fromError() const { return m_fromError; }
    QString toError() const { return m_toError; }

    // The day a text names; none for an empty or unreadable text.
    static std::optional<QDate> dayOf(const QString &text);
    std::optional<QDate> from() const { return dayOf(m_from); }
    std::optional<QDate> to() const { return dayOf(m_to); }
    // What the picker of a field ("start" or "end") opens on, and its bounds.
    QDate initialDay(const QString &field, const QDate &today) const;
    static QDate firstDay(const QDate &today) { return QDate(today.year() - 1, 1, 1); }

    // A tap on a field ("start" or "end"): its page opens the calendar.
    Q_INVOKABLE void requestPick(const QString &field) { Q_EMIT pickRequested(field); }
    void setPicked(const QString &field, const QDate &day);
    void clear();
    // Both set: true; otherwise each empty field shows "This field is required".
    bool validate();

Q_SIGNALS:
    void changed();
    void pickRequested(const QString &field);

private:
    QString m_from;
    QString m_to;
    QString m_fromError;
    QString m_toError;
};

} // namespace zivra::cards
