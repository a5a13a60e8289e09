/*
 * Records HTTP requests sent to a loopback port for the analytics tests and answers each with a
 * queued status code. The constructor listens, and `accept` counts each connection and gives it
 * its own byte buffer. Each read appends to that buffer and parses as many complete requests as it
 * holds. `bodyOf` and `namesOf` then read event names from the recorded JSON bodies.
 */
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace analytics_test {

// A minimal HTTP/1.1 server on the loopback interface that records every request.
class LoopbackServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    // Listening without a port lets the system pick a free one; url() reads it back.
    LoopbackServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString &path = QStringLiteral("/api/v0/events")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

    QList<Request> requests;
    int connections = 0;
    // Status codes for the next replies, in order; 200 once they run out.
    QList<int> statuses;

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            // Holds the bytes of this connection not yet parsed into a request; freed with the
            // socket on disconnect.
            auto *buffer = new QByteArray;
            connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // One read can carry several requests, or only part of one; the loop stops at the
                // first incomplete request.
                while (handleOne(socket, *buffer)) {
                }
            });
        }
    }

    bool handleOne(QTcpSocket *socket, QByteArray &buffer)
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        // Split at LF only: the CR left on each line is dropped by the trims below.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a name before the colon are skipped; a repeated header name keeps its
            // last value.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // Waits for the whole body: with headers ending at 40 and a length of 10, 54 bytes are
        // needed. A request with no Content-Length has an empty body.
        if (buffer.size() < headerEnd + 4 + length)
            return false;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        requests.append(request);
        // Queued statuses are shared by all connections, one per request in arrival order.
        const int status = statuses.isEmpty() ? 200 : statuses.takeFirst();
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: 0\r\n\r\n");
        return true;
    }

    QTcpServer m_server;
};

// A body that is not a JSON array gives an empty array.
inline QJsonArray bodyOf(const LoopbackServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).array();
}

// Names in request order, then in event order within each body.
inline QStringList namesOf(const QList<LoopbackServer::Request> &requests)
{
    QStringList names;
    for (const auto &request : requests)
        for (const QJsonValue &event : bodyOf(request))
            names.append(event.toObject().value("eventName").toString());
    return names;
}

} // namespace analytics_test
