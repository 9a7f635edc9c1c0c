// The plain preferences store (typed values in the user's configuration
// folder). Nothing secret goes here: secrets live in secure storage.
#pragma once

#include <QPointer>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace zivra {

namespace PreferenceKey {
inline constexpr auto Language = "pref_selected_lang";
inline constexpr auto TargetEntity = "targetEntity";
inline constexpr auto Tenant = "tenant";
inline constexpr auto Theme = "pref_selected_theme";
inline constexpr auto ExpandedSidebar = "expandedNavigationSidebar";
} // namespace PreferenceKey

class Preferences
{
public:
    // The store in the user's configuration folder.
    static std::unique_ptr<Preferences> openUserStore();
    // A store over the given settings (tests use a file of their own).
    explicit Preferences(std::unique_ptr<QSettings> settings);

    std::optional<QString> string(const QString &key) const;
    // A value that is absent or not a whole number gives nothing.
    std::optional<int> integer(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    void setString(const QString &key, const QString &value);
    void setInteger(const QString &key, int value);
    void setBoolean(const QString &key, bool value);
    void remove(const QString &key);
    void sync();

    QSettings *settings() const { return m_settings.get(); }

    // The app-wide store, once the session initialiser has opened it.
    static Preferences *shared();
    static void setShared(Preferences *preferences);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zivra
