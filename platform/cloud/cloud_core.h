// The cloud project's core client: applications kept by name, each with its
// options. No network service is reached from here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cloud {

struct AppOptions
{
    std::string apiKey;
    std::string appId;
    std::string messagingSenderId;
    std::string projectId;
    std::string databaseUrl;
    std::string storageBucket;
};

inline constexpr const char *kDefaultAppName = "[DEFAULT]";

class App
{
public:
    const std::string &name() const { return m_name; }
    const AppOptions &options() const { return m_options; }

    // Creates the application under its name, or returns the one that
    // already has it (its options unchanged).
    static App *create(const AppOptions &options, const std::string &name = kDefaultAppName);
    // The application of that name, or null.
    static App *get(const std::string &name = kDefaultAppName);
    static std::vector<App *> all();
    // Forgets every application (the process starts afresh).
    static void resetAll();

private:
    App(std::string name, AppOptions options) : m_name(std::move(name)), m_options(std::move(options)) {}
    std::string m_name;
    AppOptions m_options;
};

} // namespace cloud
