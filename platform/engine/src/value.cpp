/*
 * Reads integers from a Value whichever width they were stored in, and orders Values by content.
 * The ordering calls itself for the elements of lists and maps, so nested values compare to any
 * depth.
 */
#include "engine/value.h"

#include <algorithm>

namespace engine {

// Leaves out untouched when it returns false; a double is not converted.
bool Value::toInt64(std::int64_t &out) const
{
    if (const auto *small = get<std::int32_t>()) {
        out = *small;
        return true;
    }
    if (const auto *large = get<std::int64_t>()) {
        out = *large;
        return true;
    }
    return false;
}

namespace {

// Needs only <, so doubles, whose own <=> yields a partial_ordering, fit too.
template<typename T> std::weak_ordering plain(const T &a, const T &b)
{
    if (a < b)
        return std::weak_ordering::less;
    if (b < a)
        return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

} // namespace

std::weak_ordering operator<=>(const Value &a, const Value &b)
{
    // Type decides before content: an int32 1 and an int64 1 are not equivalent, though toInt64
    // gives 1 for both.
    if (a.index() != b.index())
        return plain(a.index(), b.index());
    if (const auto *x = a.get<bool>())
        return plain(*x, *b.get<bool>());
    if (const auto *x = a.get<std::int32_t>())
        return plain(*x, *b.get<std::int32_t>());
    if (const auto *x = a.get<std::int64_t>())
        return plain(*x, *b.get<std::int64_t>());
    if (const auto *x = a.get<double>())
        return plain(*x, *b.get<double>());
    if (const auto *x = a.get<std::string>())
        return plain(*x, *b.get<std::string>());
    if (const auto *x = a.get<Bytes>())
        return plain(*x, *b.get<Bytes>());
    if (const auto *x = a.get<ValueList>()) {
        const auto *y = b.get<ValueList>();
        // A list that is a prefix of the other sorts first: [1, 2] before [1, 2, 0].
        return std::lexicographical_compare_three_way(x->begin(), x->end(), y->begin(), y->end(),
                                                      [](const Value &l, const Value &r) { return l <=> r; });
    }
    if (const auto *x = a.get<ValueMap>()) {
        const auto *y = b.get<ValueMap>();
        return std::lexicographical_compare_three_way(
            x->begin(), x->end(), y->begin(), y->end(), [](const auto &l, const auto &r) {
                // Values count only when keys tie.
                const auto keys = l.first <=> r.first;
                return keys != 0 ? keys : l.second <=> r.second;
            });
    }
    return std::weak_ordering::equivalent; // both null
}

} // namespace engine
