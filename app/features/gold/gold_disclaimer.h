// The news disclaimer the feed and the news carousels share: accepted once
// ("news_disclaimer"), then gone from every gold page for good.
#pragma once

#include "gold_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldDisclaimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gold controllers")
    Q_PROPERTY(bool accepted READ accepted NOTIFY acceptedChanged FINAL)

public:
    GoldDisclaimer(GoldPreferences &preferences, QObject *parent = nullptr);

    bool accepted() const { return m_accepted; }
    // "Accept": stored, then every view that shows the panel redraws.
    Q_INVOKABLE void accept();
    // Reads the store again (another page may have accepted it).
    void reread();

Q_SIGNALS:
    void acceptedChanged();

private:
    GoldPreferences &m_preferences;
    bool m_accepted;
};

} // namespace zivra::gold
