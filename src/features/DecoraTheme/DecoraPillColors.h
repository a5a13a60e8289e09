#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

// Which of the five pill neons a Decora folder pill wears: the first for the all-folders pill,
// else the one its folder id picks, so a folder keeps its colour across launches.
class DecoraPillColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kColorCount = 5;

    static DecoraPillColors *create(QQmlEngine *, QJSEngine *);

    // 0 without an id; else the id modulo 5 brought into 0 … 4, negative ids included.
    static int colorIndex(std::optional<qint64> folderId);
    // The same for a pill's folderId as QML holds it (null, or a whole number); 0 for anything
    // else.
    Q_INVOKABLE static int indexFor(const QVariant &folderId);

private:
    DecoraPillColors() = default;
};
