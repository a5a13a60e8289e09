#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ThemeClipCollectionCoordinator;

// The four things a card can ask of its strip, bound to the card's clip by uuid. Each one
// looks the clip up again when it runs, so an action of a card whose clip has left the list
// does nothing.
class ThemeClipCardActions {
    Q_GADGET
    QML_VALUE_TYPE(themeClipCardActions)

public:
    ThemeClipCardActions() = default;
    ThemeClipCardActions(QString uuid, ThemeClipCollectionCoordinator *coordinator);

    Q_INVOKABLE void onPaste() const;
    Q_INVOKABLE void onCopy() const;
    Q_INVOKABLE void onDelete() const;
    // Selects the clip; additive while Ctrl is held at the event that runs it.
    Q_INVOKABLE void onSelect() const;

    QString uuid() const { return m_uuid; }
    bool operator==(const ThemeClipCardActions &other) const
    {
        return m_uuid == other.m_uuid && m_coordinator == other.m_coordinator;
    }

private:
    QString m_uuid;
    QPointer<ThemeClipCollectionCoordinator> m_coordinator;
};
