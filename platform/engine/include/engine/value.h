// The values that travel on the engine's channels. Plain C++: the host, the
// plug-ins and the application all use it.
#pragma once

#include <cstdint>
#ifndef Q_MOC_RUN // moc of Qt 6.4 cannot parse the standard <compare>
#include <compare>
#endif
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<Value, Value>;
using Bytes = std::vector<std::uint8_t>;

namespace detail {

// A string, byte array, list or map kept on the heap, so that a Value is
// two words whatever it holds (a decoded list of small values costs 16 bytes
// an element, not the size of the largest kind), and an empty one allocates
// nothing.
template<typename T> class Boxed
{
public:
    Boxed() = default;
    Boxed(T &&value)
    {
        if (!value.empty())
            m_value = std::make_unique<T>(std::move(value));
    }
    Boxed(const T &value)
    {
        if (!value.empty())
            m_value = std::make_unique<T>(value);
    }
    Boxed(const Boxed &other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    Boxed(Boxed &&) noexcept = default;
    Boxed &operator=(const Boxed &other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    Boxed &operator=(Boxed &&) noexcept = default;

    const T &get() const
    {
        static const T empty;
        return m_value ? *m_value : empty;
    }
    T &get()
    {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }

private:
    std::unique_ptr<T> m_value;
};

template<typename T> struct Stored { using type = T; };
template<> struct Stored<std::string> { using type = Boxed<std::string>; };
template<> struct Stored<Bytes> { using type = Boxed<Bytes>; };
template<> struct Stored<ValueList> { using type = Boxed<ValueList>; };
template<> struct Stored<ValueMap> { using type = Boxed<ValueMap>; };

using ValueStorage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, Boxed<std::string>,
                                  Boxed<Bytes>, Boxed<ValueList>, Boxed<ValueMap>>;

} // namespace detail

// null, bool, int (32 and 64 bit), double, string, bytes, list, map.
class Value : public detail::ValueStorage
{
public:
    using detail::ValueStorage::ValueStorage;
    Value(const char *text) : detail::ValueStorage(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }
    template<typename T> bool is() const { return std::holds_alternative<typename detail::Stored<T>::type>(*this); }
    template<typename T> const T *get() const
    {
        const auto *stored = std::get_if<typename detail::Stored<T>::type>(this);
        if constexpr (std::is_same_v<typename detail::Stored<T>::type, T>)
            return stored;
        else
            return stored ? &stored->get() : nullptr;
    }
    template<typename T> T *get()
    {
        auto *stored = std::get_if<typename detail::Stored<T>::type>(this);
        if constexpr (std::is_same_v<typename detail::Stored<T>::type, T>)
            return stored;
        else
            return stored ? &stored->get() : nullptr;
    }
    // An int of either width, or nothing.
    bool toInt64(std::int64_t &out) const;

    // A total order (values of different kinds order by kind; NaN equals
    // NaN), so that values can be map keys. Declared here because the
    // variant's own comparisons cannot be resolved for a recursive type.
#ifndef Q_MOC_RUN
    friend std::weak_ordering operator<=>(const Value &a, const Value &b);
    friend bool operator<(const Value &a, const Value &b) { return (a <=> b) < 0; }
    friend bool operator==(const Value &a, const Value &b) { return (a <=> b) == 0; }
#endif
};

} // namespace engine
