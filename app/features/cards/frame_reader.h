#pragma once

// The codes of a camera's pictures, read away from the UI thread. One
// picture is read at a time: those that come meanwhile are dropped, as a
// camera gives far more than a reader needs. Each code is told once for
// as long as the reader lives (one capture), whatever the pictures that
// show it.

#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

namespace zivra::cards {

class FrameReader : public QObject
{
    Q_OBJECT

public:
    // What reads a picture's codes; called on a worker thread.
    using Read = std::function<QStringList(const QImage &picture)>;

    // The kit's code reader by default.
    explicit FrameReader(QObject *parent = nullptr);
    explicit FrameReader(Read read, QObject *parent = nullptr);

    // False when the picture was dropped: one is still being read.
    bool offer(const QImage &frame);
    bool busy() const { return m_busy; }

Q_SIGNALS:
    // The codes a picture showed that none before it did, in its order.
    void codesRead(const QStringList &codes);

private:
    QCoro::Task<> read(QImage frame);

    Read m_read;
    bool m_busy = false;
    QSet<QString> m_told;
};

} // namespace zivra::cards
