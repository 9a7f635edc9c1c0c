/*
 * Loads the party and turns it into translated rows kept in m_rows. onStart starts loadMyParty,
 * which fills the model, sets the status and emits changed(); reloadPartyIfEmpty repeats it while
 * no party is held.
 */
#include "profile_controller.h"

#include <QPointer>

namespace zivra::shell {

ProfileController::ProfileController(ProfilePorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_rows(new PartyRowsModel(this))
{
}

void ProfileController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

QCoro::Task<std::optional<Party>> ProfileController::loadMyParty()
{
    QPointer<ProfileController> self(this);
    // A call during a running load gets the party held so far instead of a second request.
    if (m_loading)
        co_return std::optional<Party>(m_party);
    m_loading = true;
    std::optional<Party> party = co_await m_ports.api.fetchMyParty();
    if (!self)
        co_return std::nullopt;
    m_loading = false;
    // Offline, the answer is dropped: party, rows and status stay as they were.
    if (!m_ports.session.isOnline())
        co_return std::optional<Party>(m_party);
    if (party) {
        m_party = std::move(party);
        QList<PartyRow> rows = partyRows(*m_party, m_ports.texts.languageCode());
        for (PartyRow &row : rows)
            row.label = m_ports.texts.translate(row.label);
        m_rows->setRows(std::move(rows));
        m_status = PageState::Success;
    } else {
        m_status = PageState::Empty;
    }
    Q_EMIT changed();
    co_return std::optional<Party>(m_party);
}

void ProfileController::reloadPartyIfEmpty()
{
    if (!m_party)
        QCoro::connect(loadMyParty(), this, [](std::optional<Party>) {});
}

} // namespace zivra::shell
