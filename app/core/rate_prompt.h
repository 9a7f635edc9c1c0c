// The prompt that asks the customer to rate the application: its counters
// (first day, launches, a reminder, a decline) in the preferences store,
// and the rule of when it is due.
#pragma once

#include <QDateTime>

#include <optional>

namespace zivra {

class Preferences;

// The time of day, as a port: tests give one of their own.
class WallTime
{
public:
    virtual ~WallTime() = default;
    virtual QDateTime now() const = 0;
};

class SystemWallTime final : public WallTime
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

struct RatePromptSettings
{
    int minDays = 7;
    int minLaunches = 10;
    int remindDays = 10;
    int remindLaunches = 15;
};

// What the store holds: since when and over how many launches the prompt
// has waited (both start again at a reminder), whether it has asked once,
// and whether the customer declined.
struct RatePromptCounters
{
    std::optional<QDateTime> since;
    int launches = 0;
    bool asked = false;
    bool declined = false;
};

// Never once declined; else after the first wait (days and launches both
// reached) or, once it has asked, after the reminders' wait.
bool ratePromptDue(const RatePromptCounters &counters, const QDateTime &now, const RatePromptSettings &settings);

class RatePrompt
{
public:
    // Both outlive the prompt.
    RatePrompt(Preferences &store, const WallTime &time, RatePromptSettings settings = {});

    // The start-up's count: the first day is kept once, every start is a launch.
    void countLaunch();
    bool isDue() const;
    // "Later": the reminders' wait starts now.
    void remindLater();
    // "No thanks": never again.
    void decline();
    RatePromptCounters counters() const;

private:
    void store(const RatePromptCounters &counters);

    Preferences &m_store;
    const WallTime &m_time;
    RatePromptSettings m_settings;
};

} // namespace zivra
