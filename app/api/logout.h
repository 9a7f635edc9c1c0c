// Ends a session on the server and in the application.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace zivra {

// What logout needs of the application shell; the start-up wires these.
struct LogoutHooks
{
    std::function<void()> showPleaseWait;
    std::function<bool()> isAuthenticated;
    std::function<void(bool)> setAuthenticated;
    // Forgets the cached accounts, loan accounts and user profile.
    std::function<void()> forgetCachedData;
    // Removes "targetEntity", resets the unit and the themes.
    std::function<void()> resetUnitAndTheme;
    std::function<void()> closePopups;
    std::function<void()> goToApp;
};

void setLogoutHooks(LogoutHooks hooks);

// DELETE "session"; its reply is not looked at.
QCoro::Task<> endServerSession();
QCoro::Task<> logout();
// The session-expired callback: logs out when signed in.
QCoro::Task<> sessionExpiredHandler();

} // namespace zivra
