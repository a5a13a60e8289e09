/*
 * Implements the loopback test server. onNewConnection accepts each client and parses requests out
 * of a buffer kept per socket. It records each request, asks the current handler for a response,
 * and either sends it or parks the socket as silent until answerSilentRequests. send writes the
 * status line and headers, then the body: all at once, one byte per timer tick, or in 64 KiB
 * chunks paced by bytesWritten. It counts body bytes as they go. m_handler stays the empty
 * chat-completions answer until setHandler or respondWith replaces it.
 */
#include "LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

// When a name repeats, the first header in arrival order wins; headerCount says how many share the
// name.
QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

int LoopbackHttpServer::Request::headerCount(const QByteArray &name) const
{
    int count = 0;
    for (const auto &header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

LoopbackHttpServer::LoopbackHttpServer(const QHostAddress &address, QObject *parent) : QObject(parent)
{
    m_handler = [](const Request &) { return answer(QString()); };
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() and origin() read back; a failed
    // listen only leaves isListening() false.
    m_server.listen(address, 0);
}

QString LoopbackHttpServer::origin() const
{
    const QHostAddress address = m_server.serverAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("http://%1:%2").arg(host).arg(port());
}

void LoopbackHttpServer::respondWith(const Response &response)
{
    // The lambda holds its own copy of `response`, so the caller's object need not outlive the
    // call.
    m_handler = [response](const Request &) { return response; };
}

LoopbackHttpServer::Response LoopbackHttpServer::answer(const QString &answer)
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), answer}};
    const QJsonObject reply{{QStringLiteral("id"), QStringLiteral("test")},
                            {QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("index"), 0},
                                                                               {QStringLiteral("message"), message}}}}};
    return Response{200, QJsonDocument(reply).toJson(QJsonDocument::Compact), {}, false};
}

void LoopbackHttpServer::answerSilentRequests(const Response &response)
{
    // The list is emptied before sending, so a socket answered here is not answered again by a
    // later call. A QPointer reads null once its socket has been deleted after disconnecting.
    const QList<QPointer<QTcpSocket>> silent = std::exchange(m_silentSockets, {});
    for (QTcpSocket *socket : silent) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket, response);
    }
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        emit connectionAccepted();
        // Shared by the readyRead lambda across calls, so a request split over several reads
        // accumulates until it is whole.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // A keep-alive connection may carry several requests (a followed redirect).
            for (;;) {
                // The header block ends at the first blank line; until it has arrived, nothing is
                // parsed and the next readyRead tries again.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                Request request;
                request.requestLine = lines.value(0).trimmed();
                qsizetype length = 0;
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    // Lines were split on LF alone, so a trailing CR is dropped here; headerLines
                    // keeps every line, even one without a colon.
                    const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
                    request.headerLines.append(line);
                    const qsizetype colon = line.indexOf(':');
                    if (colon < 0)
                        continue;
                    const QByteArray name = line.left(colon);
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    request.headers.append({name, value});
                    // With several Content-Length headers the last one counts; with none the body
                    // is taken as empty.
                    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                        length = value.toLongLong();
                }
                // With the blank line at end = 100 and a length of 20, the request needs 124
                // buffered bytes. Short of that it returns, and the headers are parsed again on
                // the next read.
                if (buffer->size() < end + 4 + length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                m_requests.append(request);
                const Response response = m_handler(request);
                emit requestReceived();
                // A silent request is recorded but unanswered. The loop still parses any further
                // requests on the same connection.
                if (response.silent) {
                    m_silentSockets.append(socket);
                    continue;
                }
                send(socket, response);
            }
        });
    }
}

void LoopbackHttpServer::send(QTcpSocket *socket, const Response &response)
{
    // A streamed reply announces streamedBytes as its length and uses `body` only as the pattern
    // repeated to fill it.
    const bool streamed = response.streamedBytes > 0;
    const qint64 length = streamed ? response.streamedBytes : response.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    bool hasType = false;
    for (const auto &[name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType)
        out += "Content-Type: application/json\r\n";
    // Without a Content-Length, "Connection: close" and the later disconnect are what mark the
    // body's end.
    if (response.announceLength)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    else
        out += "Connection: close\r\n\r\n";
    if (!streamed && response.dripIntervalMs == 0) {
        socket->write(out + response.body);
        m_bodyBytesSent += response.body.size();
        if (!response.announceLength)
            socket->disconnectFromHost();
        return;
    }
    socket->write(out);

    // The rest goes out piece by piece, never more than a little ahead of the client.
    const QByteArray pattern = response.body.isEmpty() ? QByteArray("x") : response.body;
    // Held in shared pointers so the timer or bytesWritten lambdas, which run after send returns,
    // keep updating the same counters.
    auto remaining = std::make_shared<qint64>(length);
    auto offset = std::make_shared<qint64>(0);
    const auto next = [pattern, offset](qint64 size) {
        QByteArray chunk;
        chunk.reserve(size);
        while (chunk.size() < size) {
            // The offset wraps around the pattern: with "ab" and size 3 from offset 0, the chunk
            // is "ab" then "a", leaving the offset at 3.
            const qint64 start = *offset % pattern.size();
            const QByteArray piece = pattern.mid(start, size - chunk.size());
            chunk += piece;
            *offset += piece.size();
        }
        return chunk;
    };
    const bool announceLength = response.announceLength;
    const auto finish = [socket, announceLength] {
        if (!announceLength)
            socket->disconnectFromHost();
    };
    if (response.dripIntervalMs > 0) {
        // Parented to the socket, so the timer is deleted with it. The tick stops it once the body
        // is done or the client has gone.
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, remaining, next, finish] {
            if (*remaining == 0 || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(next(1));
            --*remaining;
            ++m_bodyBytesSent;
            if (*remaining == 0)
                finish();
        });
        timer->start(response.dripIntervalMs);
        return;
    }
    static constexpr qint64 kChunk = 64 * 1024;
    const auto fill = [this, socket, remaining, next, finish] {
        // At most four chunks (256 KiB) wait unsent; each bytesWritten calls fill again to top the
        // queue up until remaining reaches 0.
        while (*remaining > 0 && socket->bytesToWrite() < 4 * kChunk &&
               socket->state() == QAbstractSocket::ConnectedState) {
            const qint64 size = std::min(kChunk, *remaining);
            socket->write(next(size));
            *remaining -= size;
            m_bodyBytesSent += size;
            if (*remaining == 0)
                finish();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, fill);
    // The first call starts the body; later chunks follow only as bytesWritten reports progress.
    fill();
}
