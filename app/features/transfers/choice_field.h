// A choice field of a form (the purposes, the frequencies): its items, the
// chosen row and the error it shows. An item has a `description`, the text
// its row shows in the customer's language.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::transfers {

template<typename Item>
class ChoiceField
{
public:
    // New items, the first chosen (none when there are none).
    void offer(QList<Item> items)
    {
        m_items = std::move(items);
        m_index = m_items.isEmpty() ? -1 : 0;
        m_error.clear();
    }
    const QList<Item> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }
    // -1 while none is chosen.
    int index() const { return m_index; }
    // Chooses the row and clears the error; false when there is no such row.
    bool choose(int index)
    {
        if (index < 0 || index >= m_items.size())
            return false;
        m_index = index;
        m_error.clear();
        return true;
    }
    // Chooses the first item `accepts` takes; false (the choice kept) when
    // none does.
    template<typename Accepts>
    bool chooseWhere(Accepts accepts)
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (accepts(m_items.at(i)))
                return choose(i);
        }
        return false;
    }
    void clearChoice() { m_index = -1; }
    std::optional<Item> current() const
    {
        return m_index >= 0 && m_index < m_items.size() ? std::optional<Item>(m_items.at(m_index)) : std::nullopt;
    }
    QStringList labels(const std::function<QString(const QString &)> &translate) const
    {
        QStringList out;
        for (const Item &item : m_items)
            out.append(translate(item.description.value_or(QString())));
        return out;
    }
    // The rows a dropdown shows: each label with its place as the value
    // (two labels may read the same).
    QVariantList rows(const std::function<QString(const QString &)> &translate) const
    {
        QVariantList out;
        const QStringList texts = labels(translate);
        for (int i = 0; i < texts.size(); ++i)
            out.append(QVariantMap{{QStringLiteral("text"), texts.at(i)}, {QStringLiteral("value"), i}});
        return out;
    }
    QString error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }

private:
    QList<Item> m_items;
    int m_index = -1;
    QString m_error;
};

} // namespace zivra::transfers
