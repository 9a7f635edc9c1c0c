/*
 * Maps customer types to names, badges and server codes through one table, which both the lookups
 * by type and the reading of a reply search from the top.
 */
#include "customer_type.h"

#include "json_fields.h"

#include <array>

namespace zivra {

namespace {

struct Row
{
    CustomerType type;
    const char *name;
    bool badge;
};

// The first row doubles as the fallback of rowOf(), so unauthenticated must stay first.
constexpr std::array<Row, 6> kRows{{
    {CustomerType::unauthenticated, "unauthenticated", false},
    {CustomerType::guest, "guest", true},
    {CustomerType::retail, "retail", false},
    {CustomerType::business, "business", true},
    {CustomerType::agent, "agent", false},
    {CustomerType::corporate, "corporate", false},
}};

const Row &rowOf(CustomerType type)
{
    for (const Row &row : kRows) {
        if (row.type == type)
            return row;
    }
    return kRows[0];
}

} // namespace

QString customerTypeName(CustomerType type) { return QString::fromLatin1(rowOf(type).name); }
bool customerTypeShowsBadge(CustomerType type) { return rowOf(type).badge; }

std::optional<CustomerType> readCustomerType(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Comparing as text lets 4 and "4" both give guest; a value with no text form matches no row
    // and ends as unauthenticated.
    const QString code = json::textForm(value).value_or(QString());
    for (const Row &row : kRows) {
        if (code == QString::number(int(row.type)))
            return row.type;
    }
    return CustomerType::unauthenticated;
}

} // namespace zivra
