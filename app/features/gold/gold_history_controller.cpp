/*
 * Fetches the routed report once, at construction, and holds it through a QPointer.
 */
#include "gold_history_controller.h"

namespace zivra::gold {

GoldHistoryController::GoldHistoryController(GoldPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_report(ports.reports.routeReport())
{
}

} // namespace zivra::gold
