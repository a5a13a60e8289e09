#pragma once

#include "common/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace analytics_test {

// The analytics service on a loopback server: it records every batch and answers each with the
// next of `statuses`, 200 once they run out.
class EventsEndpoint : public LoopbackHttpServer {
public:
    EventsEndpoint()
    {
        setHandler([this](const Request &) {
            Response response;
            response.status = statuses.isEmpty() ? 200 : statuses.takeFirst();
            return response;
        });
    }

    QUrl url(const QString &path = QStringLiteral("/api/v0/events")) const { return QUrl(origin() + path); }

    // Every event received so far, over all batches, in order.
    QList<QJsonObject> events() const
    {
        QList<QJsonObject> all;
        for (const Request &request : requests())
            for (const QJsonValue &event : QJsonDocument::fromJson(request.body).array())
                all.append(event.toObject());
        return all;
    }

    // "name:type" of every event so far, the type being its props' "type".
    QStringList namesAndTypes() const
    {
        QStringList list;
        for (const QJsonObject &event : events())
            list.append(event.value(QStringLiteral("eventName")).toString() + QLatin1Char(':') +
                        event.value(QStringLiteral("props")).toObject().value(QStringLiteral("type")).toString());
        return list;
    }

    QList<int> statuses;
};

inline QJsonArray bodyOf(const LoopbackHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).array();
}

inline QStringList namesOf(const QList<LoopbackHttpServer::Request> &requests)
{
    QStringList names;
    for (const auto &request : requests)
        for (const QJsonValue &event : bodyOf(request))
            names.append(event.toObject().value("eventName").toString());
    return names;
}

} // namespace analytics_test
