// The values that travel on the engine's channels. Plain C++: the host, the
// plug-ins and the application all use it.
#pragma once

#include <cstdint>
#ifndef Q_MOC_RUN // moc of Qt 6.4 cannot parse the standard <compare>
#include <compare>
#endif
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<Value, Value>;
using Bytes = std::vector<std::uint8_t>;

// null, bool, int (32 and 64 bit), double, string, bytes, list, map.
class Value : public std::variant<std::monostate, bool, std::int32_t, std::int64_t, double,
                                  std::string, Bytes, ValueList, ValueMap>
{
public:
    using variant::variant;
    Value(const char *text) : variant(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }
    template<typename T> bool is() const { return std::holds_alternative<T>(*this); }
    template<typename T> const T *get() const { return std::get_if<T>(this); }
    template<typename T> T *get() { return std::get_if<T>(this); }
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
