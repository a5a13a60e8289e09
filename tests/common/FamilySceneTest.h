#pragma once

// The base of a styled family's look test, with the scheme's colours and the clips such tests
// read and show.
#include "FamilyFixtures.h"
#include "LookWindow.h"
#include "PanelFixtures.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"

#include "features/LookKit/SystemColors.h"

#include <QObject>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace theme {

inline bool dark()
{
    return SystemColors::instance()->effectiveDark();
}

// The system colour `name` in the scheme shown now.
inline QColor named(SystemColors::Name name)
{
    return SystemColors::color(name, dark());
}

// The label colour at `opacity` of its own alpha.
inline QColor primary(qreal opacity)
{
    const QColor label = named(SystemColors::Name::Label);
    return withAlpha(label, label.alphaF() * opacity);
}

// The family's view `viewName` in the panel, once `probe` has grabbed the panel with the view
// `height` high; nullptr once a check has failed.
inline QQuickItem *grabbedPanelView(PixelProbe &probe, const char *viewName, qreal height)
{
    QQuickItem *view = inPanel(viewName);
    [&] {
        QVERIFY(view);
        QCOMPARE(view->height(), height);
        QVERIFY(probe.grab());
    }();
    return QTest::currentTestFailed() ? nullptr : view;
}

// The clips a family's strip shows, oldest first: `first` from no application, `second` from
// Mail and a line of code from Terminal.
inline QList<ClipRecord> stripClips(const QString &first,
                                    const QString &second = QStringLiteral("Meeting moved to Thursday"))
{
    return {textClip(first), textClip(second, QStringLiteral("Mail")),
            textClip(QStringLiteral("print(42)"), QStringLiteral("Terminal"))};
}

// What the test class of a family's look builds on: the state the panel shows, a scene of the
// family's parts alone in a look window (over the test's backdrop, on another colour, or on a
// clear window prepared as the panel's is) with what a test reads from it, the family in the
// panel, and the steps every case starts and ends with.
class FamilySceneTest : public QObject {
    Q_OBJECT

protected:
    // `sceneSize` is the window show() puts a scene in when given no size of its own.
    FamilySceneTest(QString family, QColor backdrop, const char *strip, QSize sceneSize = QSize(900, 360))
        : m_family(std::move(family)), m_backdrop(backdrop), m_strip(strip), m_sceneSize(sceneSize)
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
    // Shows `body` over the backdrop in a window of `width` × `height`, or of the scene's size.
    bool show(const QByteArray &body) { return showScene(body, m_sceneSize); }
    bool show(const QByteArray &body, int width, int height) { return showScene(body, QSize(width, height)); }
    void closeScene() { m_shown.reset(); }

    // Shows two cards of `type` side by side over the backdrop, "card" with its top-left corner
    // at `first` and "rebuilt" at `second`, each `size` large (a width of 0 keeps the card's
    // own), in a window of `window`.
    bool showCardAndRebuilt(const QByteArray &type, QPointF first, QPointF second, QSizeF size, QSize window)
    {
        const auto cardAt = [&](const char *name, QPointF at) {
            QByteArray qml = "    " + type + " { objectName: \"" + name + "\"; x: " + QByteArray::number(at.x()) +
                             "; y: " + QByteArray::number(at.y());
            if (size.width() > 0)
                qml += "; width: " + QByteArray::number(size.width());
            return qml + "; height: " + QByteArray::number(size.height()) + " }\n";
        };
        return showScene("Item {\n" + cardAt("card", first) + cardAt("rebuilt", second) + "}\n", window);
    }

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

    // Shows the family's control bar `bar` with the state holding no folders, in a window of
    // `size` over the backdrop (or on `background`); its "All" pill once that shows with no
    // folder's pill beside it, or nullptr once a check has failed.
    QQuickItem *showAllPillAlone(const QByteArray &bar, QSize size, std::optional<QColor> background = std::nullopt)
    {
        m_state.setFolders({});
        QQuickItem *all = nullptr;
        [&] {
            QVERIFY(showSceneOn(bar, size, background.value_or(m_backdrop)));
            QTRY_VERIFY((all = item("allFolderPill")));
            QVERIFY(visualChildren(m_shown->window()->contentItem(), QStringLiteral("folderPill")).isEmpty());
        }();
        return QTest::currentTestFailed() ? nullptr : all;
    }

    // A case of the header rows (theme::addCardHeaderRows(), theme::addHeaderRows()): the card's
    // name label and source icon, the name the row expects and whether its icon reads.
    struct HeaderRow {
        QQuickItem *label = nullptr;
        QQuickItem *sourceIcon = nullptr;
        QString name;
        bool icon = false;
    };

    // Puts up the card by `showCard` and shows the row's clip on it, through `showOn` where the
    // family waits for its look (else showClip()): the row once the label reads its name and the
    // icon shows just when it reads; a label of nullptr once a check has failed.
    HeaderRow showHeaderRow(const std::function<bool()> &showCard,
                            const std::function<void(const ClipRecord &)> &showOn = {})
    {
        QFETCH(ClipRecord, clip);
        QFETCH(QString, name);
        QFETCH(bool, icon);
        HeaderRow row{nullptr, nullptr, name, icon};
        [&] {
            QVERIFY(showCard());
            if (showOn)
                showOn(clip);
            else
                showClip(clip);
            if (QTest::currentTestFailed())
                return;
            QQuickItem *label = cardPart("cardSourceName");
            QVERIFY(label);
            QVERIFY((row.sourceIcon = cardPart("cardSourceIcon")));
            QCOMPARE(label->property("text").toString(), name);
            QCOMPARE(row.sourceIcon->isVisible(), icon);
            row.label = label;
        }();
        if (QTest::currentTestFailed())
            row.label = nullptr;
        return row;
    }

    // Shows `clip` on the card in the state given, once its looks have come to rest there, and
    // grabs the scene; false when they never came to rest or nothing was grabbed.
    bool showSettled(const ClipRecord &clip, bool selected = false, bool hovered = false)
    {
        showClip(clip, selected, hovered);
        return cardAtRest(card(), selected, hovered) && m_shown->probe().grab();
    }

    // Waits until the looks of the card named `name` have come to rest at its state's, and
    // grabs the scene; the card first put on whole pixels where settleOnWholePixelsAt() asks.
    void settle(bool selected, bool hovered, const char *name = "card")
    {
        if (m_wholePixelBox && qstrcmp(name, "card") == 0) {
            settleOnWholePixels(selected, hovered, m_wholePixelBox->topLeft(), m_wholePixelBox->size());
            return;
        }
        waitForCardMotion(item(name), selected, hovered);
        QVERIFY(m_shown->probe().grab());
    }
    // For a family whose card stands at `box` and is probed pixel by pixel: settle() moves the
    // card as settleOnWholePixels() does.
    void settleOnWholePixelsAt(QRectF box) { m_wholePixelBox = box; }

    // Waits until the card's own `selection` and `hover` have come to rest at its state's, and
    // grabs the scene.
    void waitForLook(bool selected, bool hovered)
    {
        QTRY_VERIFY(card()->property("selection").toReal() == (selected ? 1.0 : 0.0) &&
                    card()->property("hover").toReal() == (hovered ? 1.0 : 0.0));
        QVERIFY(m_shown->probe().grab());
        // What is drawn from the state (a layer, a band's own colour change) can show its last
        // step a frame or two after the state has come to rest: grab until two frames agree, a
        // few frames at most, for a look that never rests (a twinkle) would never agree.
        for (int frame = 0; frame < 5; ++frame) {
            const QImage before = m_shown->probe().image();
            QVERIFY(m_shown->probe().grab());
            if (m_shown->probe().image() == before)
                break;
        }
    }

    // Waits until the card has grown to `scale` and its look has come to rest, and grabs the
    // scene.
    void waitForLook(qreal scale) { waitForCardScale(m_shown->probe(), card(), scale); }

    // Shows `clip` on the card in the state opposite to (`selected`, `hovered`) and, once a
    // frame has drawn it, turns the card to that state: every look then has to move. False
    // when no frame came.
    bool showFromOtherEnd(const ClipRecord &clip, bool selected, bool hovered)
    {
        showClip(clip, !selected, !hovered);
        if (!waitForFrame(card()->window()))
            return false;
        turnCard(selected, hovered);
        return true;
    }
    // As showFromOtherEnd(), the card turned once the family's `rest` has waited for its look in
    // the opposite state. False once a check has failed.
    bool showFromOtherEnd(const ClipRecord &clip, bool selected, bool hovered, const std::function<void()> &rest)
    {
        showClip(clip, !selected, !hovered);
        rest();
        if (QTest::currentTestFailed())
            return false;
        turnCard(selected, hovered);
        return true;
    }
    void turnCard(bool selected, bool hovered)
    {
        card()->setProperty("isSelected", selected);
        card()->setProperty("isHoveringCard", hovered);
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

    // Shows `image` on the card: the picture shows, inset by `inset` and rounded by `radius`,
    // the text hides, and the badge reads `badge`. False once a check has failed.
    bool showsPicture(qreal inset, qreal radius, const ClipRecord &image = imageClip(),
                      const QString &badge = QStringLiteral("1 KB"))
    {
        [&] {
            showClip(image);
            QVERIFY(cardPart("cardImage")->isVisible());
            QVERIFY(!cardPart("cardText")->isVisible());
            QCOMPARE(cardPart("cardImage")->property("padding").toReal(), inset);
            QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), badge);
            QQuickItem *rounded = nullptr;
            QTRY_VERIFY((rounded = cardPart("cardPicture")) && rounded->isVisible());
            QCOMPARE(rounded->property("radius").toReal(), radius);
        }();
        return !QTest::currentTestFailed();
    }

    // Shows `missing`, an image clip whose picture is missing, on the card; the part named
    // `standIn` that shows in its place, once it does, or nullptr.
    QQuickItem *showsWhilePictureMissing(const char *standIn = "cardImageSpinner",
                                         const ClipRecord &missing = missingImageClip())
    {
        showClip(missing);
        QQuickItem *shown = nullptr;
        return QTest::qWaitFor([&] { return (shown = cardPart(standIn)) && shown->isVisible(); }, kQuellboxTryTimeoutMs)
                   ? shown
                   : nullptr;
    }

    // Shows three files on the card: the list shows, inset by `inset`, and the badge reads
    // `badge`. False once a check has failed.
    bool showsFiles(qreal inset, const QString &badge = QStringLiteral("3 files"))
    {
        [&] {
            showClip(threeFilesClip());
            QVERIFY(cardPart("cardFiles")->isVisible());
            QCOMPARE(cardPart("cardFiles")->property("padding").toReal(), inset);
            QCOMPARE(cardPart("cardBadgeText")->property("text").toString(), badge);
        }();
        return !QTest::currentTestFailed();
    }

    bool probe(QQuickItem *on, QPointF point, const QColor &expected, int tolerance = 3)
    {
        return m_shown->probe().matches(on, point, expected, tolerance);
    }
    // As probe(), with the looser default of gradients and edges.
    bool matches(QQuickItem *on, QPointF point, const QColor &expected, int tolerance = 4)
    {
        return probe(on, point, expected, tolerance);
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

    // As startFamily(), with "Work" stored first (its id in m_workId) holding the clips at
    // `inWork`, and the panel's first load of the folders waited for.
    void startFamilyWithWork(QList<ClipRecord> clipsOldestFirst, const QList<int> &inWork = {})
    {
        startFamily([&] {
            m_workId = storeFolder(QStringLiteral("Work"));
            for (int index : inWork)
                clipsOldestFirst[index].folderId = m_workId;
            return clipsOldestFirst;
        });
        QTRY_COMPARE(m_state.folders().size(), 1);
    }

    // The start of initTestCase for a family whose pills a test reaches for, as
    // theme::startPillFamily() starts it; the folders' ids in m_workId and m_emptyId.
    void startPillFamily(const char *viewName, const QString &sourceApp = QStringLiteral("Notes"),
                         const QList<ClipRecord> &moreInWork = {})
    {
        const PillFolders folders = theme::startPillFamily(m_state, m_family, viewName, sourceApp, moreInWork);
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
    // Every case ends with the folder dialogs it opened closed, the folders kept by keepFolders()
    // back, its scene closed and the panel as theme::endCase() leaves it.
    void endCase()
    {
        m_state.setShowFolderRename(false);
        m_state.setShowFolderDelete(false);
        restoreFolders();
        closeScene();
        theme::endCase(m_state, m_family);
    }

    // The folders the state lists now are put back after every case, for cases that hand the
    // state folders of their own.
    void keepFolders() { m_keptFolders = m_state.folders(); }
    void restoreFolders()
    {
        if (m_keptFolders)
            m_state.setFolders(*m_keptFolders);
    }

    AppState m_state;
    QList<ClipRecord> m_clips; // newest first
    qint64 m_workId = 0;
    qint64 m_emptyId = 0;
    std::unique_ptr<LookWindow> m_shown;

private slots:
    // A family's test class declares its own to do more.
    void init() { beginCase(); }
    void cleanup() { endCase(); }
    void cleanupTestCase() { theme::endSession(); }

private:
    std::optional<QList<FolderWithCount>> m_keptFolders;
    std::optional<QRectF> m_wholePixelBox;
    QString m_family;
    QColor m_backdrop;
    const char *m_strip;
    QSize m_sceneSize;
};

} // namespace theme
