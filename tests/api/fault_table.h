// The sandbox's fault switch as the payment fault tables use it: the
// faults after the server did the work and the refusal before it, a fault
// armed on a confirmation's road, and the confirmations the sandbox counted.
#pragma once

#include "sandbox_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

namespace fault_table {

// The reply lost, a server error after the work, a reply later than the
// client waits, and the bank's refusal before anything was done.
inline QStringList faults()
{
    return {QStringLiteral("drop-after-commit"), QStringLiteral("500-after-commit"), QStringLiteral("503-after-commit"),
            QStringLiteral("delay"), QStringLiteral("refuse-before-commit")};
}

inline bool commits(const QString &fault)
{
    return fault != QLatin1String("refuse-before-commit");
}

// The client waits this long for a reply; a late one comes after twice that.
constexpr int kReceiveTimeoutMs = 1500;

inline bool arm(SandboxProcess &sandbox, const QString &fault, const QString &method, const QString &path)
{
    QString query = QStringLiteral("/control/fault?mode=%1&method=%2&path=%3").arg(fault, method, path);
    if (fault == QLatin1String("delay"))
        query += QStringLiteral("&seconds=%1").arg(kReceiveTimeoutMs * 2 / 1000.0);
    return sandbox.control(query).value(QStringLiteral("armed")).toString() == fault;
}

// Every confirmation the servers received under the path, duplicates and
// refused ones included.
inline int confirmations(SandboxProcess &sandbox, const QString &path)
{
    return sandbox.control(QStringLiteral("/control/confirmations?path=") + path).value(QStringLiteral("total")).toInt(-1);
}

// The requests under the path as the sandbox logged them, for a failure's
// message.
inline QString requestLog(SandboxProcess &sandbox, const QString &path)
{
    QStringList lines;
    for (const auto &value : sandbox.control(QStringLiteral("/control/stats")).value(QStringLiteral("requests")).toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("path")).toString().startsWith(path))
            lines << QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace fault_table
