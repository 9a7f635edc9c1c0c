// The gold account's transactions report: as the History tab of the tabs
// page (no title) or as the page of "/app/gold/history/:id" ("Gold
// Platform"). The report itself is the accounts' one, reached by a port.
#pragma once

#include "gold_services.h"

#include "base_controller.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldHistoryController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(QObject *report READ report CONSTANT FINAL)
    Q_PROPERTY(QUrl reportView READ reportView CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)

public:
    // The report the route bound, shown under the platform's title.
    GoldHistoryController(GoldPorts ports, QObject *parent = nullptr);

    QObject *report() const { return m_report; }
    QUrl reportView() const { return m_ports.reports.reportView(); }
    QString title() const { return m_ports.text.translate(QStringLiteral("Gold Platform")); }

private:
    GoldPorts m_ports;
    QPointer<QObject> m_report;
};

} // namespace zivra::gold
