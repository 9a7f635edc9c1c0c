#pragma once

// The kinds of fund transfer: the word a route names each by and the
// bank's payment type of each, in one table.

#include <QString>

#include <array>
#include <optional>

namespace zivra {

enum class TransferKind { Internal, Self, Domestic, External };

struct TransferKindRow {
    TransferKind kind;
    const char *routeName;
    const char *paymentType;
};

inline constexpr std::array<TransferKindRow, 4> kTransferKinds{{
    {TransferKind::Internal, "internal", "INTERNALFT"},
    {TransferKind::Self, "self", "SELFFT"},
    {TransferKind::Domestic, "domestic", "INDIADOMESTICFT"},
    {TransferKind::External, "external", "EXTERNALFT"},
}};

inline const TransferKindRow &transferKindRow(TransferKind kind)
{
    for (const TransferKindRow &row : kTransferKinds) {
        if (row.kind == kind)
            return row;
    }
    return kTransferKinds.front();
}

// "INTERNALFT", "SELFFT", "INDIADOMESTICFT", "EXTERNALFT".
inline QString paymentTypeOf(TransferKind kind)
{
    return QString::fromLatin1(transferKindRow(kind).paymentType);
}

// "internal", "self", "domestic", "external".
inline QString transferRouteName(TransferKind kind)
{
    return QString::fromLatin1(transferKindRow(kind).routeName);
}

inline std::optional<TransferKind> transferKindNamed(const QString &routeName)
{
    for (const TransferKindRow &row : kTransferKinds) {
        if (routeName == QLatin1String(row.routeName))
            return row.kind;
    }
    return std::nullopt;
}

inline std::optional<TransferKind> transferKindOfPaymentType(const QString &paymentType)
{
    for (const TransferKindRow &row : kTransferKinds) {
        if (paymentType == QLatin1String(row.paymentType))
            return row.kind;
    }
    return std::nullopt;
}

} // namespace zivra
