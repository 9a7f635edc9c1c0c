// A tiny HTTP/1.1 server for the transport tests: answers each path with a
// canned raw reply, records what it received, or stays silent.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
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
    const QList<Received> &received() const { return m_received; }

    static QByteArray reply(int status, const QByteArray &headers, const QByteArray &body)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + headers + "Content-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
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
        const QByteArray path = head.split(' ').value(1);
        const QByteArray pathOnly = path.split('?').value(0);
        if (m_replies.contains(pathOnly)) {
            socket->write(m_replies.value(pathOnly));
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QList<QTcpSocket *> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QByteArray> m_replies;
    QList<Received> m_received;
};
