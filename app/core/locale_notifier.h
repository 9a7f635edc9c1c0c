// What LocaleStrings::notifier() is: it tells when the current tables change.
#pragma once

#include <QObject>

namespace zivra {

class LocaleNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void currentChanged();
};

} // namespace zivra
