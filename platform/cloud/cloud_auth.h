// The cloud project's authentication client. Nobody signs in to the cloud
// project on this system, so there is never a current user.
#pragma once

#include <optional>
#include <string>

namespace cloud {

class App;

struct User
{
    std::string uid;
};

class Auth
{
public:
    explicit Auth(App *app) : m_app(app) {}
    App *app() const { return m_app; }
    std::optional<User> currentUser() const { return std::nullopt; }

private:
    App *m_app;
};

} // namespace cloud
