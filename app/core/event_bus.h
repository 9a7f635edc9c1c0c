// The app-wide refresh channel: a controller's name or a numeric code,
// delivered at once to every subscriber in the order they subscribed.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace zivra {

namespace RefreshCode {
inline constexpr int HomeLoaded = 1000;      // the home page has set its data
inline constexpr int ShellRefresh = 1002;    // the shell content reloads
inline constexpr int RetryConnection = 1004; // "Try again" after a connection failure
inline constexpr int NetworkBack = 1006;     // the network is available again
inline constexpr int SelectionChanged = 1007;
} // namespace RefreshCode

// One event: either a code or a controller's name.
class RefreshEvent
{
public:
    RefreshEvent(int code) : m_value(code) {}
    RefreshEvent(const QString &name) : m_value(name) {}
    RefreshEvent(const char *name) : m_value(QString::fromUtf8(name)) {}

    bool isCode() const { return m_value.typeId() == QMetaType::Int; }
    bool isName() const { return m_value.typeId() == QMetaType::QString; }
    int code() const { return isCode() ? m_value.toInt() : 0; }
    QString name() const { return isName() ? m_value.toString() : QString(); }
    bool is(int code) const { return isCode() && m_value.toInt() == code; }
    bool is(const QString &name) const { return isName() && m_value.toString() == name; }
    QVariant toVariant() const { return m_value; }

private:
    QVariant m_value;
};

class RefreshSubscriber
{
public:
    virtual ~RefreshSubscriber() = default;
    virtual void onRefreshEvent(const RefreshEvent &event) = 0;
};

class EventBus
{
public:
    // The application's bus. Only the composition root names it: everyone
    // else is handed the refresh events port.
    static EventBus &instance();

    // A subscriber added twice hears each event twice.
    void subscribe(RefreshSubscriber *subscriber);
    // Removes one occurrence; nothing when absent.
    void unsubscribe(RefreshSubscriber *subscriber);
    EventBus &broadcast(const RefreshEvent &event);
    qsizetype subscriberCount() const { return m_subscribers.size(); }

private:
    QList<RefreshSubscriber *> m_subscribers;
};

} // namespace zivra
