#pragma once

#include "PanelFixtures.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"
#include "common/CopyMarkChecks.h"

#include "features/ThemeShared/FolderPillBehaviorBase.h"
#include "features/ThemeShared/FolderPillViewModel.h"

#include <QTest>

#include <X11/keysym.h>

#include <functional>

// What the tests of a styled family reach for beyond the panel and its look window: its pills
// and their kit parts, the rename a pill's menu starts, the pointer's shape, and counts of the
// pixels a part shows.
namespace theme {

// The pills of a control bar, the all-folders pill first.
inline QList<QQuickItem *> pillsOf(QQuickItem *bar)
{
    return visualChildren(bar, QStringLiteral("allFolderPill")) + visualChildren(bar, QStringLiteral("folderPill"));
}

// The pill of `bar` whose stored name is `name` (the all-folders pill's is the bar's label).
inline QQuickItem *pillNamed(QQuickItem *bar, const QString &name)
{
    for (QQuickItem *pill : pillsOf(bar)) {
        if (pill->property("name").toString() == name)
            return pill;
    }
    return nullptr;
}

// The first item named `name` below `root`.
inline QQuickItem *partOf(QQuickItem *root, const char *name)
{
    return item(root, QString::fromLatin1(name));
}

inline QColor colorOf(QQuickItem *item, const char *property = "color")
{
    return item->property(property).value<QColor>();
}

inline FolderPillViewModel *lookOf(QQuickItem *pill)
{
    return pill->findChild<FolderPillViewModel *>();
}

// The kit's menu and drop target laid over a pill.
inline FolderPillBehaviorBase *behaviourOf(QQuickItem *pill)
{
    for (QQuickItem *child : pill->childItems()) {
        if (auto *behaviour = qobject_cast<FolderPillBehaviorBase *>(child))
            return behaviour;
    }
    return nullptr;
}

// The kit's motion a family card or pill mixes its looks with, or nullptr.
inline QObject *motionOf(QQuickItem *item)
{
    for (QObject *child : item->findChildren<QObject *>()) {
        if (QLatin1String(child->metaObject()->className()).startsWith(QLatin1String("ThemeCardMotion")))
            return child;
    }
    return nullptr;
}

// Whether the card's motion has come to rest at the looks of its state, once it has.
inline bool cardAtRest(QQuickItem *card, bool selected, bool hovered)
{
    QObject *motion = card ? motionOf(card) : nullptr;
    return motion && QTest::qWaitFor(
                         [motion, selected, hovered] {
                             return motion->property("selection").toReal() == (selected ? 1.0 : 0.0) &&
                                    motion->property("hover").toReal() == (hovered ? 1.0 : 0.0);
                         },
                         kQuellboxTryTimeoutMs);
}

// Whether the pill's selection has come to rest at its look, once it has.
inline bool pillAtRest(QQuickItem *pill)
{
    return QTest::qWaitFor(
        [pill] { return pill->property("selection").toReal() == (lookOf(pill)->isSelected() ? 1.0 : 0.0); },
        kQuellboxTryTimeoutMs);
}

// Counts the pixels of `item`'s box within `tolerance` of `colour` in every channel.
inline int pixelsLike(const PixelProbe &probe, QQuickItem *item, const QColor &colour, int tolerance = 40)
{
    int count = 0;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x) {
            const QColor seen = probe.colourAt(item, QPointF(x + 0.5, y + 0.5));
            if (std::abs(seen.red() - colour.red()) <= tolerance &&
                std::abs(seen.green() - colour.green()) <= tolerance &&
                std::abs(seen.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// Renames the folder `folderId` from `pill`'s menu, as a user does, confirming the name the
// dialog starts from unchanged: it starts from the stored `name`, and the store keeps it.
inline void renameUnchanged(const AppState &state, QQuickItem *pill, qint64 folderId, const QString &name)
{
    QVERIFY(chooseFromMenu(pill, QStringLiteral("Rename")));
    QTRY_VERIFY(state.showFolderRename());
    QCOMPARE(state.folderToRenameName(), name);
    QQuickItem *field = nullptr;
    // The rename dialog's field holds the keyboard.
    QTRY_VERIFY((field = panel()->activeFocusItem()) && field->objectName() == QLatin1String("folderNameField"));
    QCOMPARE(field->property("text").toString(), name);
    FakeInput::key(XK_Return);
    QTRY_VERIFY(!state.showFolderRename());
    QCOMPARE(storedFolderName(folderId), name);
}

// Moves the pointer over `item` in the panel, once the item stands still where the panel shows
// it; true once the panel shows `expected`.
inline bool cursorOver(QQuickItem *item, Qt::CursorShape expected)
{
    if (!waitUntilStill(item))
        return false;
    FakeInput::moveTo(screenCentreOf(item));
    return QTest::qWaitFor([expected] { return panel()->cursor().shape() == expected; }, kQuellboxTryTimeoutMs);
}

// A text clip of `lines` numbered lines: more than any card shows.
inline ClipRecord manyLinesClip(int lines = 40)
{
    QStringList text;
    for (int line = 1; line <= lines; ++line)
        text << QStringLiteral("Line %1 of the long text").arg(line);
    return textClip(text.join(QLatin1Char('\n')));
}

// Checks that `card` shows a long text as whole lines above its badge, the last ending in "…".
// `show` puts a clip on the card, lets its look settle and grabs `probe`'s window. Below the
// top of the badge ("cardBadge") the card must look as it does with a one-word text, the badge
// itself aside: no line runs on under the badge or half into a fade.
inline void verifyLongTextEndsAboveBadge(PixelProbe &probe, QQuickItem *card,
                                         const std::function<bool(const ClipRecord &)> &show)
{
    const ClipRecord word = textClip(QStringLiteral("word"));
    ClipRecord longText = manyLinesClip();
    // One identity, so whatever a card picks from it (a ribbon, a colour) is the same in both.
    longText.uuid = word.uuid;
    QVERIFY(show(word));
    const QImage plain = probe.image();
    QVERIFY(show(longText));
    const QImage shown = probe.image();

    QQuickItem *text = item(card, QStringLiteral("cardText"));
    QQuickItem *badge = item(card, QStringLiteral("cardBadge"));
    QVERIFY(text && badge);
    QVERIFY(text->property("truncated").toBool());
    QVERIFY(text->property("shownLineCount").toInt() >= 2);
    QVERIFY2(item(text, QStringLiteral("clipTextLabel"))->property("truncated").toBool(),
             "the last line shown ends in an ellipsis");
    const qreal textBottom = text->mapToScene(QPointF(0, text->property("shownHeight").toReal())).y();
    QVERIFY2(textBottom <= badge->mapToScene(QPointF()).y(),
             qPrintable(QStringLiteral("the text ends at %1, below the badge's top").arg(textBottom)));

    // The band under the text's box, from the badge's top to a few pixels above the card's
    // bottom edge (its border), across the text's width; the badge (and its stroke) aside.
    const QPoint from(probe.pixelOf(text, QPointF()).x(), probe.pixelOf(badge, QPointF()).y());
    const QPoint to(probe.pixelOf(text, QPointF(text->width(), 0)).x(),
                    probe.pixelOf(card, QPointF(0, card->height())).y() - 4);
    const QRect badgeBox =
        QRect(probe.pixelOf(badge, QPointF()), probe.pixelOf(badge, QPointF(badge->width(), badge->height())))
            .adjusted(-3, -3, 3, 3);
    int differing = 0;
    for (int y = from.y(); y < to.y(); ++y) {
        for (int x = from.x(); x < to.x(); ++x) {
            if (badgeBox.contains(x, y))
                continue;
            if (!closeTo(shown.pixelColor(x, y), plain.pixelColor(x, y), 10))
                ++differing;
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels of text below the badge's top; the window is saved as %2")
                            .arg(differing)
                            .arg(probe.save())));
}

} // namespace theme
