// The kind of customer a profile or home reply describes: one table of the
// server's codes, names and badges.
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace zivra {

// The values are the server's numeric codes; what travels is the code.
enum class CustomerType { unauthenticated = 5, guest = 4, retail = 1, business = 6, agent = 3, corporate = 2 };

QString customerTypeName(CustomerType type);
// Guests and business customers see their type as a badge in the app bar.
bool customerTypeShowsBadge(CustomerType type);
// "customerType" as text or number; an unknown code is unauthenticated, an
// absent (or null) value none.
std::optional<CustomerType> readCustomerType(const QJsonValue &value);

} // namespace zivra
