#pragma once

// A window of one opaque colour holding a family's parts, grabbed for pixel probes, and what
// the panel asks of the compositor: the pieces every family's look test starts from. A clear
// backdrop gives a window prepared as the panel's is, so a compositor shows through where the
// parts leave it clear (a container's rounded corners).
#include "PanelFixtures.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"
#include "common/CopyMarkChecks.h"

#include "features/LookKit/SystemColors.h"
#include "features/ThemeShared/ThemeCopyMarks.h"
#include "windows/UiEngine.h"
#include "windows/WindowEffects.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace theme {

class LookWindow {
public:
    LookWindow(QColor backdrop, QString name) : m_backdrop(backdrop), m_name(std::move(name)) {}

    // A window of `width` × `height` over the backdrop holding `body` (QML in the Quellbox
    // module), shown and grabbed.
    bool show(const QByteArray &body, int width = 900, int height = 360)
    {
        close();
        const QByteArray qml =
            "import QtQuick\nimport QtQuick.Window\nimport Quellbox\nWindow { width: " + QByteArray::number(width) +
            "; height: " + QByteArray::number(height) + "; color: \"" + m_backdrop.name(QColor::HexArgb).toLatin1() +
            "\"\n" + body + "\n}\n";
        m_window.reset(qobject_cast<QQuickWindow *>(load(*UiEngine::shared(), qml, m_name)));
        if (!m_window)
            return false;
        if (m_backdrop.alpha() == 0)
            WindowEffects::prepareWindow(m_window.get());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), 60000))
            return false;
        m_probe = std::make_unique<PixelProbe>(m_window.get());
        return m_probe->grab();
    }

    void close()
    {
        m_probe.reset();
        m_window.reset();
    }

    QQuickWindow *window() const { return m_window.get(); }
    PixelProbe &probe() const { return *m_probe; }
    QQuickItem *part(const char *name) const { return item(m_window.get(), QString::fromLatin1(name)); }
    QColor at(QQuickItem *shown, QPointF point) const { return m_probe->colourAt(shown, point); }

private:
    QColor m_backdrop;
    QString m_name;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PixelProbe> m_probe;
};

// How strongly a shadow of `shadow` (opaque) shows 4 pixels below the middle of `card`'s bottom
// edge in the probe's grab, over the opaque `backdrop`: 0 for none, 1 for the colour itself.
inline qreal shadowStrengthBelow(const PixelProbe &probe, const QQuickItem *card, const QColor &shadow,
                                 const QColor &backdrop)
{
    const QPointF bottom = card->mapToScene(QPointF(card->width() / 2, card->height()));
    const QColor seen = probe.image().pixelColor(QPoint(int(bottom.x()), int(bottom.y()) + 4));
    return (seen.redF() - backdrop.redF()) / (shadow.redF() - backdrop.redF());
}

// Gives a family's card a clip and its state.
inline void setCard(QQuickItem *card, const ClipRecord &clip, bool selected = false, bool hovered = false)
{
    card->setProperty("clipRecord", QVariant::fromValue(clip));
    card->setProperty("isSelected", selected);
    card->setProperty("isHoveringCard", hovered);
}

// The blur-behind region `window` asks the compositor for, as xprop prints it ("CARDINAL"
// with the region, or "not found").
inline QString blurRequest(const QWindow *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The rows of a card's four states in both schemes: scheme, selected, hovered and the scale
// the state gives the card (selection wins over hover). A test with more columns declares them
// in `columns` and appends a state's values to its row in `values`.
inline void addCardStateRows(qreal hoveredScale, qreal selectedScale, const std::function<void()> &columns = {},
                             const std::function<void(QTestData &, bool selected, bool hovered)> &values = {})
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<qreal>("scale");
    if (columns)
        columns();
    struct State {
        const char *name;
        bool selected;
        bool hovered;
    };
    for (const char *scheme : {"light", "dark"}) {
        for (const State &state : {State{"idle", false, false}, State{"hovered", false, true},
                                   State{"selected", true, false}, State{"selected and hovered", true, true}}) {
            const qreal scale = state.selected ? selectedScale : state.hovered ? hoveredScale : 1.0;
            QTestData &row = QTest::addRow("%s %s", scheme, state.name)
                             << QString::fromLatin1(scheme) << state.selected << state.hovered << scale;
            if (values)
                values(row, state.selected, state.hovered);
        }
    }
}

// The rows of a card header's cases in both schemes: scheme, clip, the name shown and whether
// an icon shows.
inline void addCardHeaderRows()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("icon");
    for (const char *scheme : {"light", "dark"}) {
        for (const HeaderCase &header : headerCases())
            QTest::addRow("%s %s", scheme, header.tag)
                << QString::fromLatin1(scheme) << header.clip << header.name << header.icon;
    }
}

// Leaves the panel as a look test found it: bar closed and reset, no folder dialog, hidden.
inline void resetPanel(AppState &state)
{
    resetBar(state);
    if (state.showFolderCreation())
        state.setShowFolderCreation(false);
    if (panel()->isVisible())
        hidePanel();
}

// The start of every case of a family's look test: any engine warning fails it, the copy
// marks last the kit's time, the bar is as a user first sees it.
inline void beginCase(AppState &state)
{
    failOnAnyWarning();
    ThemeCopyMarks::shared().setDuration(ThemeCopyMarks::kDefaultDuration);
    resetBar(state);
}

// The end of every case of `family`'s look test: its windows closed by the test, the panel
// as the case found it, the light scheme back.
inline void endCase(AppState &state, const QString &family)
{
    resetPanel(state);
    setSettings(family, QStringLiteral("light"));
}

// Shows `family` in the scheme of the row (its "scheme" column), and checks that the colours
// took it.
inline void applySchemeRow(const QString &family)
{
    QFETCH(QString, scheme);
    setSettings(family, scheme);
    QCOMPARE(SystemColors::instance()->effectiveDark(), scheme == QLatin1String("dark"));
}

// The start of initTestCase for a family whose pills a test reaches for: the session started as
// startFamilySession() starts it, the folders and clips of storePillFolders() stored, then
// `moreInWork` into Work, and the panel built with the family's view (`viewName`) and all of
// them loaded.
inline PillFolders startPillFamily(AppState &state, const QString &family, const char *viewName,
                                   const QString &sourceApp = QStringLiteral("Notes"),
                                   QList<ClipRecord> moreInWork = {})
{
    PillFolders folders;
    [&] {
        startFamilySession(state, family);
        if (QTest::currentTestFailed())
            return;
        folders = storePillFolders(sourceApp);
        for (ClipRecord &clip : moreInWork) {
            clip.folderId = folders.work;
            store(clip);
        }
        QVERIFY(setUpPanel());
        QVERIFY(inPanel(viewName));
        QTRY_COMPARE(state.folders().size(), 2);
        QTRY_COMPARE(state.clips().size(), 4 + moreInWork.size());
    }();
    return folders;
}

} // namespace theme
