/*
 * Fills the biller grid for one kind and turns a tapped tile into a details route. Loading runs in
 * the constructor, so a status signal sent then comes before any caller can connect; the status
 * property holds the result.
 */
#include "service_list_controller.h"

#include "service_page_rules.h"

#include "page_state.h"
#include "ports.h"

namespace zivra::bills {

ServiceListController::ServiceListController(Navigator &navigator, const QString &type, QObject *parent)
    : QObject(parent)
    , m_navigator(navigator)
    , m_status(PageState::Loading)
{
    load(type);
}

void ServiceListController::load(const QString &type)
{
    const QList<Biller> found = billersOfKind(type);
    const int status = found.isEmpty() ? PageState::Empty : PageState::Success;
    if (!found.isEmpty())
        m_billers.setBillers(found);
    // A second load with the same outcome can replace the rows without this signal.
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
}

void ServiceListController::openBiller(int row)
{
    if (row < 0 || row >= m_billers.billers().size())
        return;
    m_navigator.open(QStringLiteral("/app/service/details/") + QString::number(m_billers.billers().at(row).id));
}

int ServiceListController::columns(double width) const
{
    return serviceGridColumns(width);
}

double ServiceListController::tileHeight(double tileWidth) const
{
    // Width over the aspect gives the height: a tile 150 wide is 190 high.
    return tileWidth / kServiceTileAspect;
}

} // namespace zivra::bills
