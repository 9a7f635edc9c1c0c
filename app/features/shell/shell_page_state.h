// The state of the first page ("/app"): before the dashboard shows, a short
// content check runs, after which the popups left open from before (a
// sign-in's or a failed start's) close. Event 1002 shows the content again;
// 1004, the retry after a connection failure, runs the check first.
#pragma once

#include "base_controller.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::shell {

struct ShellPageServices
{
    // Remembers the popups open now; the call it returns closes those of
    // them still open (the dashboard's own alerts that came since stay).
    std::function<std::function<void()>()> rememberOpenPopups;
    // The content check's wait.
    int checkMs = 100;
};

} // namespace zivra::shell

namespace zivra {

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
    explicit ShellPageState(shell::ShellPageServices services, QObject *parent = nullptr);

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

    shell::ShellPageServices m_services;
    bool m_checkPending = true;
    bool m_contentReady = false;
    int m_contentVersion = 0;
    quint64 m_run = 0;
};

} // namespace zivra
