// The party profile: the customer's own record as rows.
#pragma once

#include "base_controller.h"
#include "party_rows_model.h"
#include "page_state.h"
#include "ports.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the profile page needs of the application, owned by compose.
struct ProfilePorts
{
    ProfileApi &api;
    ShellSession &session;
    ShellTexts &texts;
    RefreshEvents &events;
};

class ProfileController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the profile page route")
    Q_PROPERTY(int status READ status NOTIFY changed FINAL)
    Q_PROPERTY(zivra::shell::PartyRowsModel *rows READ rows CONSTANT FINAL)
public:
    explicit ProfileController(ProfilePorts ports, QObject *parent = nullptr);
    void onStart() override;

    int status() const { return m_status; }
    // The party's rows, their labels translated.
    PartyRowsModel *rows() const { return m_rows; }
    const std::optional<Party> &party() const { return m_party; }

    QCoro::Task<std::optional<Party>> loadMyParty();
    Q_INVOKABLE void reloadPartyIfEmpty();

Q_SIGNALS:
    void changed();

private:
    ProfilePorts m_ports;
    PartyRowsModel *m_rows;
    std::optional<Party> m_party;
    bool m_loading = false;
    int m_status = PageState::Loading;
};

} // namespace zivra::shell
