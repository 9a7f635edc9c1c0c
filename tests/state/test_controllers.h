// Controllers and guards for the state layer's tests.
#pragma once

#include "state/controller.h"
#include "state/route.h"

#include <QStringList>

class ProbeController : public state::Controller
{
    Q_OBJECT
public:
    // The journal is borrowed and written to again on close, so it must outlive the controller.
    explicit ProbeController(QStringList *journal, QString name)
        : m_journal(journal), m_name(std::move(name)) {}
    void onStart() override { m_journal->append(QStringLiteral("start ") + m_name); }
    void onClose() override { m_journal->append(QStringLiteral("close ") + m_name); }
    QString name() const { return m_name; }

private:
    QStringList *m_journal;
    QString m_name;
};

// A second controller type without a journal, for checking that entries of different classes are
// kept apart.
class OtherController : public state::Controller
{
    Q_OBJECT
};

// Answers from a fixed table and notes every question it was asked.
class TableGuard : public state::RouteMiddleware
{
public:
    TableGuard(QString label, QStringList *asked, QMap<QString, QString> answers)
        : m_label(std::move(label)), m_asked(asked), m_answers(std::move(answers)) {}
    std::optional<QString> redirect(const QString &name) override
    {
        // Noted before the table is consulted, so questions that lead to no redirect show up too,
        // for example "shop:/shop".
        m_asked->append(m_label + QLatin1Char(':') + name);
        auto it = m_answers.constFind(name);
        // A name missing from the table means no objection, and the route may open.
        if (it == m_answers.constEnd())
            return std::nullopt;
        return *it;
    }

private:
    QString m_label;
    QStringList *m_asked;
    QMap<QString, QString> m_answers;
};
