// The kind of customer the home reply describes, by the server's code.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace zivra::home {

enum class CustomerType { unauthenticated, guest, retail, business, agent, corporate };

int customerTypeCode(CustomerType type);
QString customerTypeName(CustomerType type);
// Guests and business customers see their type as a badge in the app bar.
bool customerTypeShowsBadge(CustomerType type);
// "customerType" as text or number; an unknown code is unauthenticated,
// an absent (or null) value none.
std::optional<CustomerType> readCustomerType(const QJsonValue &value);

} // namespace zivra::home
