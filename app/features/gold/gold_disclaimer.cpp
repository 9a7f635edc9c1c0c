/*
 * Keeps a cached copy of the stored acceptance; accept() writes the store first and then goes
 * through reread(), which signals only when the cached value changes.
 */
#include "gold_disclaimer.h"

namespace zivra::gold {

GoldDisclaimer::GoldDisclaimer(GoldPreferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_accepted(preferences.newsDisclaimerAccepted())
{
}

void GoldDisclaimer::accept()
{
    m_preferences.acceptNewsDisclaimer();
    reread();
}

void GoldDisclaimer::reread()
{
    const bool accepted = m_preferences.newsDisclaimerAccepted();
    if (accepted == m_accepted)
        return;
    m_accepted = accepted;
    Q_EMIT acceptedChanged();
}

} // namespace zivra::gold
