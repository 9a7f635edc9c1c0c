#include "frame_reader.h"

#include "qr_export.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace zivra::cards {

FrameReader::FrameReader(QObject *parent)
    : FrameReader(Read(&readCodes), parent)
{
}

FrameReader::FrameReader(Read read, QObject *parent)
    : QObject(parent)
    , m_read(std::move(read))
{
}

bool FrameReader::offer(const QImage &frame)
{
    if (m_busy)
        return false;
    // Nothing to read in a picture without pixels; the next one may have.
    if (frame.isNull() || frame.format() == QImage::Format_Invalid)
        return true;
    m_busy = true;
    read(frame);
    return true;
}

QCoro::Task<> FrameReader::read(QImage frame)
{
    QPointer<FrameReader> self(this);
    // The job holds its own copies: it may outlive this reader.
    QFuture<QStringList> job = QtConcurrent::run(m_read, frame);
    const QStringList codes = co_await job;
    if (!self)
        co_return;
    m_busy = false;
    QStringList fresh;
    for (const QString &code : codes) {
        if (code.isEmpty() || m_told.contains(code))
            continue;
        m_told.insert(code);
        fresh << code;
    }
    if (!fresh.isEmpty())
        Q_EMIT codesRead(fresh);
}

} // namespace zivra::cards
