// A tiny HTTP/1.1 server for the transport tests: answers each path with a
// canned raw reply, records what it received, stays silent, or closes the
// connection as soon as a request has arrived (the reply lost on the way).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

class CannedHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Received
    {
        QByteArray head;
        QByteArray body;
    };

    CannedHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    quint16 port() const { return m_server.serverPort(); }
    // A raw reply (status line, headers, body) for a path; paths without one
    // get no answer at all.
    void answer(const QByteArray &path, const QByteArray &raw) { m_replies.insert(path, raw); }
    // The same, but the connection stays open for the next request.
    void answerKeepingAlive(const QByteArray &path, const QByteArray &raw)
    {
        m_replies.insert(path, raw);
        m_keptAlive.insert(path);
    }
    // A request for the path is read whole, then its connection is closed.
    void dropAfterReading(const QByteArray &path) { m_dropped.insert(path); }
    const QList<Received> &received() const { return m_received; }

    static QByteArray reply(int status, const QByteArray &headers, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + headers + "Content-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray keptAliveReply(int status, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: keep-alive\r\n\r\n" + body;
    }

private:
    void onData(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        m_received.append({head, buffer.mid(end + 4, length)});
        buffer.remove(0, end + 4 + length);
        const QByteArray path = head.split(' ').value(1);
        const QByteArray pathOnly = path.split('?').value(0);
        if (m_dropped.contains(pathOnly)) {
            socket->abort();
            return;
        }
        if (m_replies.contains(pathOnly)) {
            socket->write(m_replies.value(pathOnly));
            if (!m_keptAlive.contains(pathOnly))
                socket->disconnectFromHost();
        }
        if (!buffer.isEmpty())
            onData(socket);
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QByteArray> m_replies;
    QSet<QByteArray> m_keptAlive;
    QSet<QByteArray> m_dropped;
    QList<Received> m_received;
};
