/*
 * Decides when to ask for a rating from four values kept in the preferences store. Each change
 * reads the counters into a copy, alters it and writes it back, so no counter is cached between
 * calls. Nothing is due until countLaunch or remindLater has set the starting day; a decline
 * outweighs every other counter.
 */
#include "rate_prompt.h"

#include "preferences.h"

namespace zivra {

namespace {

// The prompt's own keys in the preferences store.
const QString kSince = QStringLiteral("rate_prompt_since");
const QString kLaunches = QStringLiteral("rate_prompt_launches");
const QString kAsked = QStringLiteral("rate_prompt_asked");
const QString kDeclined = QStringLiteral("rate_prompt_declined");

} // namespace

bool ratePromptDue(const RatePromptCounters &counters, const QDateTime &now, const RatePromptSettings &settings)
{
    if (counters.declined || !counters.since || !counters.since->isValid())
        return false;
    // With the default settings, a first launch on 1 March and ten launches make the prompt due
    // from 8 March. After a reminder on that day it takes fifteen new launches and waits until 18
    // March. daysTo counts date changes, not full 24-hour spans.
    const int days = counters.asked ? settings.remindDays : settings.minDays;
    const int launches = counters.asked ? settings.remindLaunches : settings.minLaunches;
    // A clock set back before the first day counts no days.
    return counters.since->daysTo(now) >= days && counters.launches >= launches;
}

RatePrompt::RatePrompt(Preferences &store, const WallTime &time, RatePromptSettings settings)
    : m_store(store)
    , m_time(time)
    , m_settings(settings)
{
}

RatePromptCounters RatePrompt::counters() const
{
    RatePromptCounters c;
    if (const std::optional<QString> since = m_store.string(kSince)) {
        const QDateTime read = QDateTime::fromString(*since, Qt::ISODate);
        // A date that does not parse counts as none, so the next countLaunch starts the days again
        // while the launches stay.
        if (read.isValid())
            c.since = read;
    }
    c.launches = qMax(0, m_store.integer(kLaunches).value_or(0));
    c.asked = m_store.boolean(kAsked).value_or(false);
    c.declined = m_store.boolean(kDeclined).value_or(false);
    return c;
}

void RatePrompt::store(const RatePromptCounters &c)
{
    // Without a starting day the stored one is left untouched, as when decline comes before any
    // counted launch.
    if (c.since)
        m_store.setString(kSince, c.since->toString(Qt::ISODate));
    m_store.setInteger(kLaunches, c.launches);
    m_store.setBoolean(kAsked, c.asked);
    m_store.setBoolean(kDeclined, c.declined);
}

void RatePrompt::countLaunch()
{
    RatePromptCounters c = counters();
    if (c.declined)
        return;
    if (!c.since)
        c.since = m_time.now();
    // Past any threshold the count stops growing.
    if (c.launches < 1000000)
        ++c.launches;
    store(c);
}

bool RatePrompt::isDue() const
{
    return ratePromptDue(counters(), m_time.now(), m_settings);
}

void RatePrompt::remindLater()
{
    RatePromptCounters c = counters();
    c.asked = true;
    c.since = m_time.now();
    c.launches = 0;
    store(c);
}

void RatePrompt::decline()
{
    RatePromptCounters c = counters();
    c.declined = true;
    store(c);
}

} // namespace zivra
