#pragma once

#include "Contrast.h"
#include "PixelProbe.h"
#include "TestWaits.h"
#include "ThemeFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Whether the texts a window shows can be read against what lies behind them, as the user sees
// it. The window is drawn as it is and again with the texts that carry information faded out
// (each one's opacity held at 0 by a Binding, which gives the text its own opacity back after;
// texts whose boxes meet fade in different frames), so those frames hold the very pixels behind
// each glyph. The pixels a text changes between the frames are its glyphs; each glyph pixel as
// drawn is measured against the ground pixel behind it, and the text reads at its strongest
// ink: a thin or small face may never reach its set colour, and what it does reach is what the
// eye has to go on. An effect that draws a copy of a text (a glow made from it) fades with it.
// A text that changes no pixel (drawn in its ground's own colour, white on a white picture) is
// found by drawing it once more in black or white, and read in its own colour against the
// ground there.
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
    QColor colour;    // the text's set colour at its effective opacity
    QColor ink;       // its strongest glyph pixel as drawn
    QColor ground;    // the ground behind that pixel
    double ratio = 0; // of that ink against that ground
    double needed = 4.5;
    int glyphPixels = 0;

    bool readable() const { return ratio >= needed; }
    QString describe() const
    {
        return QStringLiteral("\"%1\" (%2): drawn %3 on %4, %5:1 (set %6; needs %7:1, %8 glyph pixels)")
            .arg(text.left(40), path, theme::describe(ink), theme::describe(ground))
            .arg(ratio, 0, 'f', 2)
            .arg(theme::describe(colour))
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
        m_failure.clear();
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
        m_engine = qmlEngine(root);
        QList<QQuickItem *> texts;
        collect(root, texts);
        texts = withoutCopiesUnderneath(texts);
        QList<QPointer<QQuickItem>> watched(texts.cbegin(), texts.cend());
        const auto anyGone = [&] {
            textWent = std::any_of(watched.cbegin(), watched.cend(), [](const auto &text) { return text.isNull(); });
            return textWent;
        };
        const QList<QList<QQuickItem *>> rounds = apart(texts);
        // A caret blinks on its own clock, so it is hidden while the frames are taken.
        QList<QQuickItem *> editable;
        std::copy_if(texts.cbegin(), texts.cend(), std::back_inserter(editable), [](const QQuickItem *text) {
            return text->inherits("QQuickTextInput") || text->inherits("QQuickTextEdit");
        });
        std::vector<std::unique_ptr<QObject>> carets;
        const auto showCaretsAgain = qScopeGuard([&] { release(carets); });
        if (!holdInto(carets, editable, "cursorVisible", false))
            return {};
        // Frames are taken again until nothing moved while they were taken (a strip easing to
        // the selected card, a hover fading): readings from frames that disagree would set one
        // card's glyphs against another's ground.
        QDeadlineTimer deadline(kQuellboxTryTimeoutMs);
        for (bool steady = false; !steady;) {
            if (deadline.hasExpired()) {
                m_failure = QStringLiteral("the texts never held still for the frames of one reading");
                return {};
            }
            QImage shown, again;
            QList<QImage> bare;
            if (!grab(shown))
                return {};
            // Each frame without a round's texts is taken twice and must agree with the next: on
            // a busy machine a single frame of the software renderer has shown the panel's ground
            // where a card lies in the frames around it, which is no ground to read against.
            bool bareSteady = true;
            for (const QList<QQuickItem *> &round : rounds) {
                QImage image, next;
                if (anyGone())
                    return {};
                if (!hold(round, "opacity", 0) || !grab(image) || !grab(next) || !restore())
                    return {};
                bareSteady = bareSteady && sameAround(round, image, next);
                bare.append(next);
            }
            if (!grab(again) || anyGone())
                return {};
            m_shown = shown;
            m_bare = bare;
            steady = bareSteady && sameAround(texts, shown, again);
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
                        measure(text, marked, m_shown, m_bare.at(roundOf.value(text)), false))
                    readings.append(*reading);
            }
        }
        return readings;
    }

    // Why the last read() measured nothing, when it is known.
    const QString &failure() const { return m_failure; }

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

    // A frame as PixelProbe::grab() takes it: none that shows a kit layer's old pixels. The
    // software renderer can keep showing a layer's old pixels for a text faded out inside it (a
    // pill or a card that casts a shadow): the kit's layers are drawn anew whole first, so the
    // frame shows the texts as they are held.
    bool grab(QImage &image)
    {
        if (ThemeRenderer *renderer = rendererOf(m_engine))
            renderer->redrawLayers();
        theme::PixelProbe frames(m_window);
        if (!frames.grab()) {
            m_failure = QStringLiteral("no frame came with every layer of the kit drawn live");
            return false;
        }
        image = frames.image().convertToFormat(QImage::Format_ARGB32);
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
        return holdInto(m_bindings, texts, property, value);
    }

    bool holdInto(std::vector<std::unique_ptr<QObject>> &bindings, const QList<QQuickItem *> &texts,
                  const char *property, const QVariant &value)
    {
        if (texts.isEmpty())
            return true;
        QQmlEngine *engine = qmlEngine(texts.first());
        if (!engine)
            return false;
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
            bindings.emplace_back(binding);
        }
        return true;
    }

    // Gives each held property its own binding, or its value, back.
    bool restore() { return release(m_bindings); }

    static bool release(std::vector<std::unique_ptr<QObject>> &bindings)
    {
        for (const std::unique_ptr<QObject> &binding : bindings)
            binding->setProperty("when", false);
        bindings.clear();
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

    // The contrast of `ink` against `ground`, each as seen over the desktop (the worse of a
    // black and a white one where either is translucent).
    static double seenRatio(const QColor &ink, const QColor &ground)
    {
        double worst = 100;
        for (const QColor desktop : {QColor(Qt::black), QColor(Qt::white)}) {
            worst = std::min(worst, contrast::ratio(seenOver(ink, desktop), seenOver(ground, desktop)));
            if (ink.alpha() == 255 && ground.alpha() == 255)
                break;
        }
        return worst;
    }

    // The text's glyphs are the pixels that differ between `with` and `without`. Its ink is the
    // darkest of them as the window shows it (the one furthest from its own ground), read
    // against the ground behind each glyph pixel in `ground`: a text over a ground that changes
    // reads at the ratio met by nine in ten of them. None when nothing of the text shows
    // (covered, cut away or outside the window). A text found only by drawing it marked
    // (`asDrawn` false) showed no pixel of its own in the frame as shown: it is read in its
    // colour over the ground.
    std::optional<Reading> measure(QQuickItem *text, const QImage &with, const QImage &without, const QImage &ground,
                                   bool asDrawn = true) const
    {
        Reading reading;
        reading.item = text;
        reading.text = text->property("text").toString();
        reading.path = pathOf(text);
        reading.colour = text->property("color").value<QColor>();
        reading.colour.setAlphaF(float(reading.colour.alphaF() * effectiveOpacity(text)));
        reading.needed = neededFor(text);
        struct Glyph {
            QColor drawn;
            QColor behind;
            double ratio;
        };
        std::vector<Glyph> glyphs;
        const QRect box = boxOf(text)
                              .intersected(with.rect())
                              .intersected(without.rect())
                              .intersected(ground.rect())
                              .intersected(m_shown.rect());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (theme::closeTo(with.pixelColor(x, y), without.pixelColor(x, y), 6))
                    continue;
                const QColor behind = ground.pixelColor(x, y);
                const QColor drawn = asDrawn ? m_shown.pixelColor(x, y) : seenOver(reading.colour, behind);
                glyphs.push_back({drawn, behind, seenRatio(drawn, behind)});
            }
        }
        reading.glyphPixels = int(glyphs.size());
        if (glyphs.empty())
            return std::nullopt;
        // A glyph pixel lies nearer its text's colour than the ground behind it does; one that
        // does not changed for another reason (a caret that blinked between the frames).
        const auto isInk = [&](const Glyph &glyph) {
            const double colour = theme::luma(seenOver(reading.colour, glyph.behind));
            return std::abs(theme::luma(glyph.drawn) - colour) < std::abs(theme::luma(glyph.behind) - colour);
        };
        const auto firstInk = std::stable_partition(glyphs.begin(), glyphs.end(), isInk);
        const auto inksEnd = firstInk == glyphs.begin() ? glyphs.end() : firstInk;
        const Glyph &strongest = *std::max_element(glyphs.begin(), inksEnd,
                                                   [](const Glyph &a, const Glyph &b) { return a.ratio < b.ratio; });
        reading.ink = strongest.drawn;
        std::vector<std::pair<double, QColor>> against;
        against.reserve(glyphs.size());
        for (const Glyph &glyph : glyphs)
            against.emplace_back(seenRatio(strongest.drawn, glyph.behind), glyph.behind);
        std::sort(against.begin(), against.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        const auto &met = against[against.size() / 10];
        reading.ratio = met.first;
        reading.ground = met.second;
        return reading;
    }

    static ThemeRenderer *rendererOf(QQmlEngine *engine)
    {
        const int typeId = qmlTypeId("Quellbox", 1, 0, "ThemeRenderer");
        return engine && typeId >= 0 ? engine->singletonInstance<ThemeRenderer *>(typeId) : nullptr;
    }

    QQuickWindow *m_window;
    QPointer<QQmlEngine> m_engine;
    QString m_failure;
    QImage m_shown;
    QList<QImage> m_bare;
    std::vector<std::unique_ptr<QObject>> m_bindings;
};

} // namespace contrast
