#pragma once

// What a typed subscriber number leads to: nothing yet, a message, another
// biller, or a subscriber inquiry with its action code.

#include "biller_catalog.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

struct LookupDecision {
    enum class Kind {
        Stop,          // the number does not fit (yet): do nothing
        Error,         // show `message` (a text key) and stop
        ValidateForm,  // commercial electricity without a station: show the form's messages
        Inquire,       // ask the switch with `action`
        ShowDetails,   // no inquiry for this biller: show the details
    };
    Kind kind = Kind::Stop;
    QString message;
    // The biller the number belongs to when it is not the current one.
    std::optional<Biller> switchTo;
    bool dismissKeyboard = false;
    int action = 4001;
};

// The mobile operator that a nine-digit number's first two digits name.
std::optional<Biller> operatorOfNumber(const QString &number);

// `enabled` is the module's biller list (all built-in billers when empty);
// `extras` the page's choices ("sac" or "item" station).
LookupDecision decideLookup(const Biller &current, const QString &number, const QList<Biller> &enabled,
                            const QVariantMap &extras);

} // namespace zivra::bills
