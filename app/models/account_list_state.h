#pragma once

// The eligible-account list that the standing-instruction form's account
// picker shows.

#include "account.h"

#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct AccountListState {
    enum class Status { loading, loaded, empty, error, loadingMore };

    Status status = Status::loading;
    QString errorMessage;
    std::optional<QList<Account>> value;
    std::optional<QList<Account>> kept; // the last non-empty list

    // One load's filtered accounts: offline an empty list changes nothing;
    // a non-empty list is shown as loaded; online an empty list shows the
    // empty state with the kept list as its value.
    void showLoadedItems(const QList<Account> &accounts, bool networkStatus);
};

} // namespace zivra
