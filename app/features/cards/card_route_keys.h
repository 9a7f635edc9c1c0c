// Card pages are opened by a key, never by the card's number: a route is
// logged and kept in the navigation stack. A location that names a card by
// its number (the home's service links do) opens under the key the number
// gets here; the page's controller is given the number by its key.
#pragma once

#include "state/route.h"

#include <QHash>
#include <QString>

#include <optional>

namespace zivra::cards {

class CardRouteKeys final : public state::RouteMiddleware
{
public:
    // The location with its last path segment, a card's number, replaced
    // by that card's key; nothing when it names a key already.
    std::optional<QString> redirect(const QString &name) override;
    // The number a key stands for; empty for a key never given.
    QString numberOf(const QString &key) const;
    // The key of a number, given on first use; the same for the same
    // number while the application runs.
    QString keyOf(const QString &number);

private:
    QHash<QString, QString> m_numbers; // by key
    QHash<QString, QString> m_keys;    // by number
};

} // namespace zivra::cards
