// The state of the first page ("/app"): before the dashboard shows, a short
// content check runs, after which the popups left open from before (a
// sign-in's or a failed start's) close. Event 1002 shows the content again;
// 1004, the retry after a connection failure, runs the check first.
#pragma once

#include "base_controller.h"
#include "clock.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::shell {

// What the first page needs of the application, owned by compose.
struct ShellPagePorts
{
    StalePopups &popups;
    // The content check's wait.
    Clock &clock;
    RefreshEvents &events;
};

class ShellPageState : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the first page")
    Q_PROPERTY(bool checkPending READ checkPending NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool contentReady READ contentReady NOTIFY contentChanged FINAL)
    // Rises each time the content is shown anew.
    Q_PROPERTY(int contentVersion READ contentVersion NOTIFY contentChanged FINAL)

public:
    explicit ShellPageState(ShellPagePorts ports, QObject *parent = nullptr);

    bool checkPending() const { return m_checkPending; }
    bool contentReady() const { return m_contentReady; }
    int contentVersion() const { return m_contentVersion; }

    void onStart() override;
    void onRefreshEvent(const RefreshEvent &event) override;

Q_SIGNALS:
    void contentChanged();

private:
    void refreshContent();
    QCoro::Task<> refreshShellContent(quint64 run);
    void showContent();

    ShellPagePorts m_ports;
    bool m_checkPending = true;
    bool m_contentReady = false;
    int m_contentVersion = 0;
    quint64 m_run = 0;
};

} // namespace zivra::shell
