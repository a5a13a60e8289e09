#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>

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

    const QList<Request> &requests() const { return m_requests; }
    int connectionCount() const { return m_connections; }

signals:
    void requestReceived();

private:
    void onNewConnection();

    QTcpServer m_server;
    std::function<Response(const Request &)> m_handler;
    QList<Request> m_requests;
    int m_connections = 0;
};
