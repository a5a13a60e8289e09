#include "features/LookKit/ThemeTextures.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGTexture>

namespace ThemeTextures {

namespace {

struct Entry {
    QSGTexture *texture = nullptr;
    int users = 0;
};

QHash<QPair<QQuickWindow *, QByteArray>, Entry> &entries()
{
    static QHash<QPair<QQuickWindow *, QByteArray>, Entry> all;
    return all;
}

QMutex &mutex()
{
    static QMutex lock;
    return lock;
}

} // namespace

QSGTexture *acquire(QQuickWindow *window, const QByteArray &key, const std::function<QImage()> &paint)
{
    QMutexLocker lock(&mutex());
    Entry &entry = entries()[{window, key}];
    if (!entry.texture)
        entry.texture = window->createTextureFromImage(paint());
    ++entry.users;
    return entry.texture;
}

void release(QQuickWindow *window, const QByteArray &key)
{
    QMutexLocker lock(&mutex());
    const auto found = entries().find({window, key});
    if (found == entries().end() || --found->users > 0)
        return;
    delete found->texture;
    entries().erase(found);
}

int count(const QQuickWindow *window)
{
    QMutexLocker lock(&mutex());
    int textures = 0;
    for (auto entry = entries().cbegin(); entry != entries().cend(); ++entry)
        textures += entry.key().first == window ? 1 : 0;
    return textures;
}

} // namespace ThemeTextures
