// Which app-version dialog a home load ends with: "New Update" for notes
// above what the customer has seen, else "What's new in this version".
#pragma once

#include "customer_config.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra::home {

struct VersionDialog
{
    enum Kind { NewUpdate, WhatsNew };
    Kind kind = NewUpdate;
    QString text;            // the notes, joined by blank lines
    // What closing (or "Update now") stores.
    std::optional<QString> storeNewUpdates;
    QString storeHistories;
};

// A note is for this platform when "os_types" is absent or lists "android".
bool noteApplies(const AppVersionNote &note);

// `versionWord` is the translated "Version".
std::optional<VersionDialog> versionDialogFor(const QList<AppVersionNote> &newUpdates, const QList<AppVersionNote> &histories,
                                              const std::optional<QString> &storedNewUpdates,
                                              const std::optional<QString> &storedHistories, int buildNumber,
                                              const QString &versionWord);

} // namespace zivra::home
