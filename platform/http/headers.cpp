/*
 * Keeps header entries in a list and finds them by linear search. The methods that insert look the
 * name up first, so a name has at most one entry and the first match is the only one.
 */
#include "http/headers.h"

namespace http {

qsizetype Headers::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Headers::contains(const QString &name) const { return indexOf(name) >= 0; }

// An absent name and one with no values look alike here; contains() tells them apart.
QString Headers::value(const QString &name) const
{
    const auto i = indexOf(name);
    return i < 0 || m_entries[i].second.isEmpty() ? QString() : m_entries[i].second.first();
}

QStringList Headers::values(const QString &name) const
{
    const auto i = indexOf(name);
    return i < 0 ? QStringList() : m_entries[i].second;
}

void Headers::set(const QString &name, const QString &value) { setValues(name, {value}); }

void Headers::setValues(const QString &name, const QStringList &values)
{
    const auto i = indexOf(name);
    if (i < 0)
        m_entries.append({name, values});
    else
        m_entries[i].second = values;
}

void Headers::add(const QString &name, const QString &value)
{
    const auto i = indexOf(name);
    if (i < 0)
        m_entries.append({name, {value}});
    else
        m_entries[i].second.append(value);
}

void Headers::remove(const QString &name)
{
    const auto i = indexOf(name);
    if (i >= 0)
        m_entries.removeAt(i);
}

// Replaces rather than appends: accept with a and b, merged with Accept holding c, leaves accept
// with c alone.
void Headers::merge(const Headers &other)
{
    for (const auto &entry : other.m_entries)
        setValues(entry.first, entry.second);
}

} // namespace http
