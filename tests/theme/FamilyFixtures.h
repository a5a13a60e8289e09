#pragma once

#include "PanelFixtures.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"

#include "features/ThemeShared/FolderPillBehaviorBase.h"
#include "features/ThemeShared/FolderPillViewModel.h"

#include <QTest>

#include <X11/keysym.h>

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

// Moves the pointer over `item` in the panel; true once the panel shows `expected`.
inline bool cursorOver(QQuickItem *item, Qt::CursorShape expected)
{
    FakeInput::moveTo(screenCentreOf(item));
    return QTest::qWaitFor([expected] { return panel()->cursor().shape() == expected; }, 3000);
}

} // namespace theme
