#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

#include <functional>

// A small HTTP/1.1 server on a loopback address for the AI client's tests: it records every
// request exactly as it arrived and answers each with what the test's handler returns.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray requestLine;                       // "POST /v1/chat/completions HTTP/1.1"
        QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent, values trimmed
        QList<QByteArray> headerLines;                // the header lines exactly as sent, without CR LF
        QByteArray body;

        QByteArray method() const { return requestLine.split(' ').value(0); }
        QByteArray target() const { return requestLine.split(' ').value(1); }
        // The value of the one header named `name` (any case); empty when absent.
        QByteArray header(const QByteArray &name) const;
        int headerCount(const QByteArray &name) const;
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false; // never answer (the connection stays open)
        // A body made up as it is sent, `streamedBytes` long, taken from `body` repeated (so a
        // huge reply never sits in the test's memory); sent as fast as the client reads it, or
        // one byte every `dripIntervalMs`. Without `announceLength` there is no Content-Length
        // and the body ends when the connection closes.
        qint64 streamedBytes = 0;
        bool announceLength = true;
        int dripIntervalMs = 0;
    };

    explicit LoopbackHttpServer(const QHostAddress &address = QHostAddress::LocalHost, QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT" (or "http://[::1]:PORT").
    QString origin() const;

    // Answers every request; the default answers 200 with an empty chat-completions reply.
    void setHandler(std::function<Response(const Request &)> handler) { m_handler = std::move(handler); }
    // Answers every request with `response`.
    void respondWith(const Response &response);
    // A 200 reply whose first choice's message content is `answer`.
    static Response answer(const QString &answer);
    // Answers with `response` every request left silent so far whose connection is still open.
    void answerSilentRequests(const Response &response);

    const QList<Request> &requests() const { return m_requests; }
    // Forgets the requests so far (a test's events start afresh).
    void clearRequests() { m_requests.clear(); }
    int connectionCount() const { return m_connections; }
    // Body bytes handed to the sockets so far, over all replies.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }

signals:
    void connectionAccepted();
    void requestReceived();

private:
    void onNewConnection();
    void send(QTcpSocket *socket, const Response &response);

    QTcpServer m_server;
    std::function<Response(const Request &)> m_handler;
    QList<Request> m_requests;
    int m_connections = 0;
    qint64 m_bodyBytesSent = 0;
    QList<QPointer<QTcpSocket>> m_silentSockets;
};
