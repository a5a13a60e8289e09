/*
 * Runs a loopback HTTP endpoint that collects the JSON events posted to it, so tests can check
 * what the analytics client sent. The server listens on a port chosen at construction, and url()
 * builds the events address from it. Each accepted socket gets its own buffer in m_buffers, where
 * bytes build up until the headers and the declared body have arrived. The body's array elements
 * are then appended to `events` and an empty 200 reply is written. namesAndTypes turns the
 * collected events into "eventName:type" strings for comparison.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A loopback HTTP endpoint for the analytics client that keeps every event it receives.
class AnalyticsRecorder : public QObject {
public:
    AnalyticsRecorder()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &AnalyticsRecorder::accept);
        // No port is given, so the system picks a free one; url() reads it back, which is why it
        // can only be called after this.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/events").arg(m_server.serverPort())); }

    // Every event so far: name and properties.
    QList<QJsonObject> events;

    QStringList namesAndTypes() const
    {
        QStringList list;
        for (const QJsonObject &event : events)
            list.append(event.value(QStringLiteral("eventName")).toString() + QLatin1Char(':') +
                        event.value(QStringLiteral("props")).toObject().value(QStringLiteral("type")).toString());
        return list;
    }

private:
    void accept()
    {
        // Drains every pending connection, because one newConnection signal can stand for several
        // sockets.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // operator[] creates an empty buffer on a socket's first read, and a request that
                // arrives in pieces is kept here between readyRead calls.
                QByteArray &buffer = m_buffers[socket];
                buffer.append(socket->readAll());
                const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                qsizetype length = 0;
                for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
                    // Matched case-insensitively; mid(15) skips the 15 characters of
                    // "content-length:", so "Content-Length: 42\r" gives 42 once trimmed.
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                }
                // With headers ending at offset 100 and a length of 42, the request is complete
                // once 146 bytes are buffered.
                if (buffer.size() < headerEnd + 4 + length)
                    return;
                // A body that is not a JSON array adds no events.
                for (const QJsonValue &event : QJsonDocument::fromJson(buffer.mid(headerEnd + 4, length)).array())
                    events.append(event.toObject());
                buffer.remove(0, headerEnd + 4 + length);
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            });
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
