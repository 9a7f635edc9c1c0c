// Header lists: names compared without regard to letter case, kept in
// insertion order with the spelling first given; a name may hold several values.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace http {

class Headers
{
public:
    using Entry = QPair<QString, QStringList>;

    bool contains(const QString &name) const;
    // The first value, or an empty text.
    QString value(const QString &name) const;
    QStringList values(const QString &name) const;
    // Replaces every value of the name (its position and spelling stay).
    void set(const QString &name, const QString &value);
    void setValues(const QString &name, const QStringList &values);
    void add(const QString &name, const QString &value);
    void remove(const QString &name);
    // Sets every entry of the other list, later names replacing earlier ones.
    void merge(const Headers &other);
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    qsizetype indexOf(const QString &name) const;
    QList<Entry> m_entries;
};

} // namespace http
