// The transfer forms' payee ports over the real application: the payee
// requests (the domestic network's account check goes through a payee
// registration), the favourite sheet and the save-to-group prompt.
#pragma once

#include "transfer_services.h"

namespace zivra::transfers {

class AppTransferPayees final : public TransferPayees
{
public:
    QCoro::Task<QList<PayeeGroup>> fetchGroups(std::optional<QString> type) override;
    QCoro::Task<ApiResponse> createGroup(PayeeGroup group) override;
    QCoro::Task<ApiResponse> addPayee(QString groupId, Payee payee) override;
    QCoro::Task<ApiResponse> deletePayee(Payee payee) override;
};

// The sheet removes payees through `payees` and shows banks in `locale`'s
// texts; both outlive it.
class AppPayeePrompts final : public PayeePrompts
{
public:
    AppPayeePrompts(TransferPayees &payees, const TransferLocale &locale) : m_payees(payees), m_locale(locale) {}
    QCoro::Task<std::optional<Payee>> pickFavourite(QString payeeType, std::optional<QString> bankCode) override;
    QCoro::Task<> askGroupFor(Payee payee) override;

private:
    TransferPayees &m_payees;
    const TransferLocale &m_locale;
};

} // namespace zivra::transfers
