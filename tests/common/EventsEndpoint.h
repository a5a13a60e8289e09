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
