#include "features/LookKit/ThemeTextures.h"

#include <QHash>
#include <QMutex>
#include <QQuickWindow>
#include <QSGTexture>

#include <cstring>
#include <utility>
#include <vector>

namespace ThemeTextures {

namespace {

struct Entry {
    QSGTexture *texture = nullptr;
    int users = 0;
    Stretch stretch;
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

// The longest run of equal lines, as the first and last line of it, given which line equals
// the one before it; (0, 0) when none repeats.
std::pair<int, int> longestRun(const std::vector<char> &sameAsBefore)
{
    int bestFirst = 0;
    int bestLast = 0;
    int first = -1;
    for (int line = 1; line < int(sameAsBefore.size()); ++line) {
        if (!sameAsBefore[line]) {
            first = -1;
            continue;
        }
        if (first < 0)
            first = line - 1;
        if (line - first > bestLast - bestFirst) {
            bestFirst = first;
            bestLast = line;
        }
    }
    return {bestFirst, bestLast};
}

// Along an axis whose equal lines run over [first, last]: the lines between the run's two ends
// are left out when they are at least `shortest`.
void cutRun(std::pair<int, int> run, int shortest, int *cut, int *length)
{
    const int between = run.second - run.first - 1;
    *cut = between >= shortest ? run.first + 1 : 0;
    *length = between >= shortest ? between : 0;
}

} // namespace

QImage leaveOutRepeats(const QImage &painting, Stretch *stretch, int shortest)
{
    *stretch = {};
    const QImage image = painting.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    if (width < 3 && height < 3)
        return image;

    std::vector<char> columnsSame(width, 1);
    columnsSame[0] = 0;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 1; x < width; ++x) {
            if (line[x] != line[x - 1])
                columnsSame[x] = 0;
        }
    }
    cutRun(longestRun(columnsSame), shortest, &stretch->cutX, &stretch->lengthX);

    std::vector<char> rowsSame(height, 1);
    rowsSame[0] = 0;
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    for (int y = 1; y < height; ++y)
        rowsSame[y] = std::memcmp(image.constScanLine(y), image.constScanLine(y - 1), rowBytes) == 0;
    cutRun(longestRun(rowsSame), shortest, &stretch->cutY, &stretch->lengthY);

    if (stretch->lengthX == 0 && stretch->lengthY == 0)
        return image;
    QImage kept(width - stretch->lengthX, height - stretch->lengthY, QImage::Format_ARGB32_Premultiplied);
    const size_t headBytes = size_t(stretch->cutX) * sizeof(QRgb);
    const size_t tailBytes = size_t(width - stretch->cutX - stretch->lengthX) * sizeof(QRgb);
    for (int y = 0; y < kept.height(); ++y) {
        const int from = y < stretch->cutY ? y : y + stretch->lengthY;
        const uchar *source = image.constScanLine(from);
        uchar *target = kept.scanLine(y);
        std::memcpy(target, source, headBytes);
        std::memcpy(target + headBytes, source + headBytes + size_t(stretch->lengthX) * sizeof(QRgb), tailBytes);
    }
    return kept;
}

QSGTexture *acquire(QQuickWindow *window, const QByteArray &key, const std::function<QImage()> &paint, Stretch *stretch)
{
    QMutexLocker lock(&mutex());
    Entry &entry = entries()[{window, key}];
    if (!entry.texture) {
        // Runs shorter than this save less than the pieces cost.
        constexpr int kShortestRun = 8;
        // A card-sized painting stays whole: cards move and grow by fractions of a pixel, where
        // pieces drawn apart blend their edges otherwise than one texture does. The broad
        // paintings that cost memory are the panel's.
        constexpr qint64 kFewestPixelsStretched = 256 * 256;
        QImage painting = paint();
        if (stretch && qint64(painting.width()) * painting.height() >= kFewestPixelsStretched)
            painting = leaveOutRepeats(painting, &entry.stretch, kShortestRun);
        entry.texture = window->createTextureFromImage(painting);
    }
    if (stretch)
        *stretch = entry.stretch;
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

qint64 pixelCount(const QQuickWindow *window)
{
    QMutexLocker lock(&mutex());
    qint64 pixels = 0;
    for (auto entry = entries().cbegin(); entry != entries().cend(); ++entry) {
        if (entry.key().first == window) {
            const QSize size = entry->texture->textureSize();
            pixels += qint64(size.width()) * size.height();
        }
    }
    return pixels;
}

} // namespace ThemeTextures
