#pragma once

#include "Contrast.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// Whether the texts a window shows can be read against what lies behind them, as the user sees
// it. The window is drawn as it is and again with the texts that carry information faded out
// (each one's opacity held at 0 by a Binding, which gives the text its own opacity back after;
// texts whose boxes meet fade in different frames), so those frames hold the very pixels behind
// each glyph. The pixels a text changes between the frames are its glyphs; each is measured as
// the text's own colour (at its opacity and its parents') drawn over the ground pixel behind it.
// Antialiasing only thins a glyph's edge, whose ground is the same, so it cannot lower a reading.
// An effect that draws a copy of a text (a glow made from it) fades with it. A text that changes
// no pixel (drawn in its ground's own colour, white on a white picture) is found by drawing it
// once more in black or white, and read in its own colour as before.
//
//     contrast::Probe probe(window);
//     const QList<contrast::Reading> readings = probe.read(root);
//     for (const contrast::Reading &reading : readings)
//         QVERIFY2(reading.readable(), qPrintable(reading.describe()));
//
// A text carries information when it holds a letter or a digit; a text of symbols only (a star,
// a sparkle, a ribbon, an icon) is decoration, and so is a copy of a text drawn under it (a hard
// shadow, an outline): the copy on top is the one read. On a translucent window (a compositor
// shows the desktop through it) each pixel is taken over both a black and a white desktop, the
// worse of the two counting.
namespace contrast {

// One text as measured.
struct Reading {
    QQuickItem *item = nullptr;
    QString text;
    QString path;     // the item's named ancestors, for a failure's message
    QColor ink;       // the text's colour at its effective opacity
    QColor ground;    // the median ground behind its glyphs
    double ratio = 0; // met by nine in ten of its glyph pixels
    double needed = 4.5;
    int glyphPixels = 0;

    bool readable() const { return ratio >= needed; }
    QString describe() const
    {
        return QStringLiteral("\"%1\" (%2): %3 on %4, %5:1 (needs %6:1, %7 glyph pixels)")
            .arg(text.left(40), path, theme::describe(ink), theme::describe(ground))
            .arg(ratio, 0, 'f', 2)
            .arg(needed)
            .arg(glyphPixels);
    }
};

// True when `text` holds a letter or a digit.
inline bool carriesInformation(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The opacity `item` is drawn at: its own times its parents'.
inline qreal effectiveOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Large text (at least 18.66 px bold, or 24 px) reads at 3:1.
inline double neededFor(const QQuickItem *item)
{
    const QFont font = item->property("font").value<QFont>();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen && screen->logicalDotsPerInch() > 0 ? screen->logicalDotsPerInch() : 96;
    const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72;
    const bool bold = font.weight() >= QFont::Bold;
    return pixels >= 24 || (bold && pixels >= 18.66) ? 3.0 : 4.5;
}

inline QString pathOf(const QQuickItem *item)
{
    QStringList names;
    for (; item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            names.prepend(item->objectName());
    }
    return names.mid(std::max<qsizetype>(0, names.size() - 3)).join(QLatin1Char('/'));
}

// A pixel of a grab as the user sees it over a desktop of `desktop`.
inline QColor seenOver(const QColor &pixel, const QColor &desktop)
{
    return pixel.alpha() == 255 ? pixel : theme::over(pixel, desktop);
}

class Probe {
public:
    explicit Probe(QQuickWindow *window) : m_window(window) {}

    // Every text under `root` that carries information and shows, as measured; none when the
    // window would not draw (a failed check says so).
    QList<Reading> read(QQuickItem *root)
    {
        // A text the view makes anew while frames are drawn (a part loaded on a state change)
        // is measured in a new collection, never through the one that went.
        for (int collection = 0; collection < 5; ++collection) {
            bool textWent = false;
            QList<Reading> readings = readOnce(root, textWent);
            if (!textWent)
                return readings;
        }
        return {};
    }

    // One collection of the texts, measured; `textWent` when one of them was destroyed meanwhile.
    QList<Reading> readOnce(QQuickItem *root, bool &textWent)
    {
        QList<QQuickItem *> texts;
        collect(root, texts);
        texts = withoutCopiesUnderneath(texts);
        QList<QPointer<QQuickItem>> watched(texts.cbegin(), texts.cend());
        const auto anyGone = [&] {
            textWent = std::any_of(watched.cbegin(), watched.cend(), [](const auto &text) { return text.isNull(); });
            return textWent;
        };
        const QList<QList<QQuickItem *>> rounds = apart(texts);
        for (int attempt = 0; attempt < 5; ++attempt) {
            QImage shown, again;
            QList<QImage> bare;
            if (!grab(shown))
                return {};
            for (const QList<QQuickItem *> &round : rounds) {
                QImage image;
                if (anyGone())
                    return {};
                if (!hold(round, "opacity", 0) || !grab(image) || !restore())
                    return {};
                bare.append(image);
            }
            if (!grab(again) || anyGone())
                return {};
            m_shown = shown;
            m_bare = bare;
            // Something moved between the frames (an animation still running): once more.
            if (sameAround(texts, shown, again))
                break;
        }
        QList<Reading> readings;
        QList<QQuickItem *> unseen;
        QHash<QQuickItem *, qsizetype> roundOf;
        for (qsizetype round = 0; round < rounds.size(); ++round) {
            for (QQuickItem *text : rounds.at(round)) {
                roundOf.insert(text, round);
                if (const std::optional<Reading> reading = measure(text, m_shown, m_bare.at(round), m_bare.at(round)))
                    readings.append(*reading);
                else
                    unseen.append(text);
            }
        }
        // A text that changed no pixel is covered, cut away, or drawn in its ground's own
        // colour: drawn once more in black or white, whichever is further from its colour, it
        // shows which it is.
        QList<QQuickItem *> light, dark;
        for (QQuickItem *text : unseen)
            (theme::luma(text->property("color").value<QColor>()) > 127 ? light : dark).append(text);
        QList<QPair<QList<QQuickItem *>, QColor>> marks;
        for (const QList<QQuickItem *> &round : apart(light))
            marks.append({round, QColor(Qt::black)});
        for (const QList<QQuickItem *> &round : apart(dark))
            marks.append({round, QColor(Qt::white)});
        for (const auto &[round, mark] : marks) {
            QImage marked;
            if (anyGone() || !hold(round, "color", mark) || !grab(marked) || !restore() || anyGone())
                return {};
            for (QQuickItem *text : round) {
                if (const std::optional<Reading> reading =
                        measure(text, marked, m_shown, m_bare.at(roundOf.value(text))))
                    readings.append(*reading);
            }
        }
        return readings;
    }

    // Saves the frame as shown and the first without texts in the temporary folder and returns
    // the first path.
    QString save(const QString &stem) const
    {
        const QString path = QDir::temp().filePath(stem + QStringLiteral("-shown.png"));
        m_shown.save(path);
        if (!m_bare.isEmpty())
            m_bare.first().save(QDir::temp().filePath(stem + QStringLiteral("-bare.png")));
        return path;
    }

private:
    static bool isText(const QQuickItem *item)
    {
        return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
    }

    static void collect(QQuickItem *item, QList<QQuickItem *> &texts)
    {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (isText(item) && carriesInformation(item->property("text").toString()) &&
            effectiveOpacity(item) * item->property("color").value<QColor>().alphaF() > 0.02)
            texts.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, texts);
    }

    static QRectF sceneBoxOf(const QQuickItem *text)
    {
        return text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    }

    // The texts in drawing order, less each that a later text holding the same words covers for
    // the most part: a shadow or an outline under the text it copies is left as it is drawn.
    static QList<QQuickItem *> withoutCopiesUnderneath(const QList<QQuickItem *> &texts)
    {
        QList<QQuickItem *> read;
        for (qsizetype index = 0; index < texts.size(); ++index) {
            const QRectF box = sceneBoxOf(texts.at(index));
            const bool copy = std::any_of(texts.begin() + index + 1, texts.end(), [&](const QQuickItem *later) {
                const QRectF shared = box.intersected(sceneBoxOf(later));
                return later->property("text") == texts.at(index)->property("text") &&
                       shared.width() * shared.height() >= 0.5 * box.width() * box.height();
            });
            if (!copy)
                read.append(texts.at(index));
        }
        return read;
    }

    // The texts in rounds whose boxes do not meet, so the pixels a round changes inside a text's
    // box are that text's own (not those of a text above or below it, such as a card's under
    // another one the list keeps for reuse).
    QList<QList<QQuickItem *>> apart(const QList<QQuickItem *> &texts) const
    {
        QList<QList<QQuickItem *>> rounds;
        QList<QList<QRect>> boxes;
        for (QQuickItem *text : texts) {
            const QRect box = boxOf(text);
            qsizetype round = 0;
            while (round < rounds.size() && std::any_of(boxes.at(round).begin(), boxes.at(round).end(),
                                                        [&](const QRect &other) { return other.intersects(box); }))
                ++round;
            if (round == rounds.size()) {
                rounds.append(QList<QQuickItem *>());
                boxes.append(QList<QRect>());
            }
            rounds[round].append(text);
            boxes[round].append(box);
        }
        return rounds;
    }

    bool grab(QImage &image)
    {
        if (!theme::waitForFrame(m_window))
            return false;
        image = m_window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        return !image.isNull();
    }

    // The effects that draw a copy of `text` (a glow or a shadow made from it as their source):
    // they show its glyphs, so they fade with it.
    void copiesOf(QQuickItem *item, const QQuickItem *text, QList<QQuickItem *> &copies) const
    {
        for (const char *name : {"source", "sourceItem"}) {
            if (item != text && item->property(name).value<QObject *>() == text)
                copies.append(item);
        }
        for (QQuickItem *child : item->childItems())
            copiesOf(child, text, copies);
    }

    // Holds `property` of each text at `value` (and, for opacity, of the effects copying it).
    bool hold(const QList<QQuickItem *> &texts, const char *property, const QVariant &value)
    {
        QQmlEngine *engine = qmlEngine(texts.isEmpty() ? nullptr : texts.first());
        if (!engine)
            return texts.isEmpty();
        QQmlComponent component(engine);
        component.setData(QByteArray("import QtQml\nBinding { property: \"") + property + "\" }\n", QUrl());
        QList<QQuickItem *> targets = texts;
        if (qstrcmp(property, "opacity") == 0) {
            for (QQuickItem *text : texts)
                copiesOf(m_window->contentItem(), text, targets);
        }
        for (QQuickItem *target : targets) {
            QObject *binding = component.create();
            if (!binding)
                return false;
            binding->setProperty("value", value);
            binding->setProperty("target", QVariant::fromValue<QObject *>(target));
            m_bindings.emplace_back(binding);
        }
        return true;
    }

    // Gives each held property its own binding, or its value, back.
    bool restore()
    {
        for (const std::unique_ptr<QObject> &binding : m_bindings)
            binding->setProperty("when", false);
        m_bindings.clear();
        return true;
    }

    QRect boxOf(QQuickItem *text) const
    {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        const QRectF scene =
            text->mapRectToScene(text->boundingRect().united(QRectF(0, 0, text->width(), text->height())));
        const QRectF pixels(scene.topLeft() * ratio, scene.size() * ratio);
        // The window's outermost pixels hold its frame, drawn over whatever the strip scrolls
        // under it: a glyph there is seen through the frame, not against it.
        const QRect inside = QRect(QPoint(0, 0), (QSizeF(m_window->size()) * ratio).toSize()).adjusted(4, 4, -4, -4);
        return pixels.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(inside);
    }

    bool sameAround(const QList<QQuickItem *> &texts, const QImage &first, const QImage &second) const
    {
        for (QQuickItem *text : texts) {
            const QRect box = boxOf(text).intersected(first.rect());
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (!theme::closeTo(first.pixelColor(x, y), second.pixelColor(x, y), 2))
                        return false;
                }
            }
        }
        return true;
    }

    // The text's glyphs are the pixels that differ between `with` and `without`; each is read
    // as the text's colour over the same pixel of `ground`. None when nothing of the text shows
    // (covered, cut away or outside the window).
    std::optional<Reading> measure(QQuickItem *text, const QImage &with, const QImage &without,
                                   const QImage &ground) const
    {
        Reading reading;
        reading.item = text;
        reading.text = text->property("text").toString();
        reading.path = pathOf(text);
        reading.ink = text->property("color").value<QColor>();
        reading.ink.setAlphaF(float(reading.ink.alphaF() * effectiveOpacity(text)));
        reading.needed = neededFor(text);
        std::vector<double> ratios;
        std::vector<QRgb> grounds;
        const QRect box = boxOf(text).intersected(with.rect()).intersected(without.rect()).intersected(ground.rect());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (theme::closeTo(with.pixelColor(x, y), without.pixelColor(x, y), 6))
                    continue;
                const QColor behind = ground.pixelColor(x, y);
                double worst = 100;
                for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
                    worst = std::min(worst, contrast::ratio(reading.ink, seenOver(behind, desktop)));
                    if (behind.alpha() == 255)
                        break;
                }
                ratios.push_back(worst);
                grounds.push_back(behind.rgba());
            }
        }
        reading.glyphPixels = int(ratios.size());
        if (ratios.empty())
            return std::nullopt;
        std::sort(ratios.begin(), ratios.end());
        reading.ratio = ratios[ratios.size() / 10];
        std::sort(grounds.begin(), grounds.end(),
                  [](QRgb a, QRgb b) { return theme::luma(QColor(a)) < theme::luma(QColor(b)); });
        reading.ground = QColor::fromRgba(grounds[grounds.size() / 2]);
        return reading;
    }

    QQuickWindow *m_window;
    QImage m_shown;
    QList<QImage> m_bare;
    std::vector<std::unique_ptr<QObject>> m_bindings;
};

} // namespace contrast
