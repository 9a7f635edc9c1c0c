#pragma once

#include <utility>

namespace zivra {

// Holds one value on the heap so a record can contain a record of a type
// that contains it in turn (a batch result holds an envelope, which holds
// batch results). Copies are deep: records stay values. Copying and
// destroying go through functions captured where the box is made, so code
// that only passes a record along does not need the boxed type's definition.
template <typename T>
class ValueBox {
public:
    explicit ValueBox(T value)
        : m_value(new T(std::move(value)))
        , m_copy([](const T *v) { return new T(*v); })
        , m_delete([](T *v) { delete v; })
    {
    }
    ValueBox(const ValueBox &other)
        : m_value(other.m_value ? other.m_copy(other.m_value) : nullptr), m_copy(other.m_copy), m_delete(other.m_delete)
    {
    }
    ValueBox(ValueBox &&other) noexcept
        : m_value(std::exchange(other.m_value, nullptr)), m_copy(other.m_copy), m_delete(other.m_delete)
    {
    }
    ValueBox &operator=(ValueBox other) noexcept
    {
        std::swap(m_value, other.m_value);
        std::swap(m_copy, other.m_copy);
        std::swap(m_delete, other.m_delete);
        return *this;
    }
    ~ValueBox()
    {
        if (m_value)
            m_delete(m_value);
    }

    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return m_value; }
    const T *operator->() const { return m_value; }

private:
    T *m_value;
    T *(*m_copy)(const T *);
    void (*m_delete)(T *);
};

} // namespace zivra
