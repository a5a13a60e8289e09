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
// the state gives the card (selection wins over hover).
inline void addCardStateRows(qreal hoveredScale, qreal selectedScale)
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<qreal>("scale");
    for (const char *scheme : {"light", "dark"}) {
        const QString s = QString::fromLatin1(scheme);
        QTest::addRow("%s idle", scheme) << s << false << false << 1.0;
        QTest::addRow("%s hovered", scheme) << s << false << true << hoveredScale;
        QTest::addRow("%s selected", scheme) << s << true << false << selectedScale;
        QTest::addRow("%s selected and hovered", scheme) << s << true << true << selectedScale;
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
// startFamilySession() starts it, the folders and clips of storePillFolders() stored, and the
// panel built with the family's view (`viewName`) and all of them loaded.
inline PillFolders startPillFamily(AppState &state, const QString &family, const char *viewName,
                                   const QString &sourceApp = QStringLiteral("Notes"))
{
    PillFolders folders;
    [&] {
        startFamilySession(state, family);
        if (QTest::currentTestFailed())
            return;
        folders = storePillFolders(sourceApp);
        QVERIFY(setUpPanel());
        QVERIFY(inPanel(viewName));
        QTRY_COMPARE(state.folders().size(), 2);
        QTRY_COMPARE(state.clips().size(), 4);
    }();
    return folders;
}

// What the test class of a family's look builds on: the state the panel shows, a scene of the
// family's parts alone in a look window (over the test's backdrop, on another colour, or on a
// clear window prepared as the panel's is) with what a test reads from it, the family in the
// panel, and the steps every case starts and ends with.
class FamilySceneTest : public QObject {
protected:
    FamilySceneTest(QString family, QColor backdrop, const char *strip)
        : m_family(std::move(family)), m_backdrop(backdrop), m_strip(strip)
    {
    }

    // Shows `body` (QML of the Quellbox module) alone in a window of `size`, over the backdrop,
    // or on a clear window prepared as the panel's is.
    bool showScene(const QByteArray &body, QSize size, bool clear = false)
    {
        return showSceneOn(body, size, clear ? QColor(Qt::transparent) : m_backdrop);
    }
    bool showSceneOn(const QByteArray &body, QSize size, const QColor &background)
    {
        closeScene();
        m_shown = std::make_unique<LookWindow>(background, m_family);
        return m_shown->show(body, size.width(), size.height());
    }
    // Shows `body` over the backdrop in a window of `width` × `height`.
    bool show(const QByteArray &body, int width = 900, int height = 360)
    {
        return showScene(body, QSize(width, height));
    }
    void closeScene() { m_shown.reset(); }

    // The first item named `name` in the scene, through the visual tree.
    QQuickItem *item(const char *name) const
    {
        return m_shown && m_shown->window() ? visualChild(m_shown->window()->contentItem(), QString::fromLatin1(name))
                                            : nullptr;
    }
    QQuickItem *card() const { return item("card"); }
    QQuickItem *cardPart(const char *name) const { return theme::item(card(), QString::fromLatin1(name)); }

    // Gives the card named `name` a clip and its state.
    void showClip(const ClipRecord &clip, bool selected = false, bool hovered = false, const char *name = "card")
    {
        setCard(item(name), clip, selected, hovered);
    }

    // Waits until the looks of the card named `name` have come to rest at its state's, and
    // grabs the scene.
    void settle(bool selected, bool hovered, const char *name = "card")
    {
        waitForCardMotion(item(name), selected, hovered);
        QVERIFY(m_shown->probe().grab());
    }

    // Waits until the card's own `selection` and `hover` have come to rest at its state's, and
    // grabs the scene.
    void waitForLook(bool selected, bool hovered)
    {
        QTRY_VERIFY(card()->property("selection").toReal() == (selected ? 1.0 : 0.0) &&
                    card()->property("hover").toReal() == (hovered ? 1.0 : 0.0));
        QVERIFY(m_shown->probe().grab());
    }

    // As settle(), the card moved first so that its box, `size` points large and grown by its
    // state's scale about its centre, starts on whole pixels at `topLeft`.
    void settleOnWholePixels(bool selected, bool hovered, QPointF topLeft, QSizeF size)
    {
        waitForCardMotion(card(), selected, hovered);
        const qreal scale = card()->scale();
        card()->setX(topLeft.x() + size.width() / 2 * (scale - 1));
        card()->setY(topLeft.y() + size.height() / 2 * (scale - 1));
        QVERIFY(m_shown->probe().grab());
    }

    QColor at(QQuickItem *on, QPointF point) const { return m_shown->probe().colourAt(on, point); }

    bool probe(QQuickItem *on, QPointF point, const QColor &expected, int tolerance = 3)
    {
        return m_shown->probe().matches(on, point, expected, tolerance);
    }

    // The card's own point under the centre of the pixel that `point` of `on` falls in.
    QPointF pixelCentreIn(QQuickItem *on, QPointF point) const
    {
        const QPoint pixel = m_shown->probe().pixelOf(on, point);
        return card()->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5));
    }

    QQuickItem *list() const { return inPanel(m_strip); }

    // Shows the panel with the strip holding the keys and every stored clip loaded.
    void showPanel()
    {
        theme::showPanel(m_strip);
        QTRY_COMPARE(m_state.clips().size(), m_clips.size());
    }

    // Shows the panel as showPanel() does, the pointer away from it and the bar reset first.
    void showPanelFromRest()
    {
        FakeInput::moveTo(QPoint(960, 100));
        resetBar(m_state);
        showPanel();
    }

    void applyScheme() { applySchemeRow(m_family); }

    // The start of initTestCase for a family whose strip a test fills: the session started as
    // startFamilySession() starts it, the clips `clipsOldestFirst` gives stored (m_clips holds
    // them newest first), and the panel built with the family's strip in it.
    void startFamily(const std::function<QList<ClipRecord>()> &clipsOldestFirst)
    {
        startFamilySession(m_state, m_family);
        if (QTest::currentTestFailed())
            return;
        m_clips = storeOldestFirst(clipsOldestFirst());
        QVERIFY(setUpPanel());
        QTRY_VERIFY(list());
    }

    // The start of initTestCase for a family whose pills a test reaches for, as
    // theme::startPillFamily() starts it; the folders' ids in m_workId and m_emptyId.
    void startPillFamily(const char *viewName, const QString &sourceApp = QStringLiteral("Notes"))
    {
        const PillFolders folders = theme::startPillFamily(m_state, m_family, viewName, sourceApp);
        m_workId = folders.work;
        m_emptyId = folders.empty;
    }

    // Every case starts from the kit's start (theme::beginCase()) with the pointer away from
    // the scene and the panel.
    void beginCase()
    {
        theme::beginCase(m_state);
        FakeInput::moveTo(QPoint(960, 100));
    }
    void endCase()
    {
        closeScene();
        theme::endCase(m_state, m_family);
    }

    AppState m_state;
    QList<ClipRecord> m_clips; // newest first
    qint64 m_workId = 0;
    qint64 m_emptyId = 0;
    std::unique_ptr<LookWindow> m_shown;

private:
    QString m_family;
    QColor m_backdrop;
    const char *m_strip;
};

} // namespace theme
