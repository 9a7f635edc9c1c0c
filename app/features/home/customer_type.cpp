/*
 * Maps customer types to the server's codes, names and badge flags through one table, read in both
 * directions.
 */
#include "customer_type.h"

#include <array>

namespace zivra::home {

namespace {

struct Row
{
    CustomerType type;
    int code;
    const char *name;
    bool badge;
};

// Each type needs a row here, and the first row is also the fallback of rowOf(), so
// unauthenticated must stay first.
constexpr std::array<Row, 6> kRows{{
    {CustomerType::unauthenticated, 5, "unauthenticated", false},
    {CustomerType::guest, 4, "guest", true},
    {CustomerType::retail, 1, "retail", false},
    {CustomerType::business, 6, "business", true},
    {CustomerType::agent, 3, "agent", false},
    {CustomerType::corporate, 2, "corporate", false},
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

int customerTypeCode(CustomerType type) { return rowOf(type).code; }
QString customerTypeName(CustomerType type) { return QString::fromLatin1(rowOf(type).name); }
bool customerTypeShowsBadge(CustomerType type) { return rowOf(type).badge; }

// Numbers become text before comparing: 3 and "3" both give agent. 3.5, a boolean or an object
// match no code and end as unauthenticated.
std::optional<CustomerType> readCustomerType(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    QString text;
    if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 15);
    else if (value.isString())
        text = value.toString();
    for (const Row &row : kRows) {
        if (text == QString::number(row.code))
            return row.type;
    }
    return CustomerType::unauthenticated;
}

} // namespace zivra::home
