// The Classic Mac family in the pop-up panel, as the root view shows it, on a real X display
// and driven by real pointer and key input: the control bar's search box, buttons and pills,
// and the window the container draws around them.
#include "common/PanelFixtures.h"
#include "common/PixelProbe.h"

#include "windows/WindowEffects.h"

#include <QSignalSpy>
#include <QtTest>

#include <X11/keysym.h>

using namespace theme;

namespace {

const char *const kStrip = "ClassicMacClipItem";

} // namespace

class ClassicMacPanelTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    QList<ClipRecord> m_clips; // newest first
    qint64 m_workId = 0;

    QQuickItem *list() const { return inPanel(kStrip); }

    QQuickItem *cardAt(int row) const { return theme::cardAt(list(), row); }

    QQuickItem *workPill() const
    {
        const QList<QQuickItem *> pills = theme::visualChildren(panel()->rootObject(), QStringLiteral("folderPill"));
        return pills.isEmpty() ? nullptr : pills.first();
    }

private slots:
    void initTestCase()
    {
        theme::startSession(m_state);
        theme::setSettings(QStringLiteral("classicmac"), QStringLiteral("light"));
        m_state.setUiTheme(QStringLiteral("classicmac"));

        m_workId = theme::storeFolder(QStringLiteral("work"));
        m_clips = theme::storeOldestFirst({theme::textClip(QStringLiteral("alpha one")),
                                           theme::textClip(QStringLiteral("beta two")),
                                           theme::textClip(QStringLiteral("gamma three"))});

        QVERIFY(theme::setUpPanel());
        QVERIFY(inPanel("ClassicMacThemeView"));
        QVERIFY(list());
    }

    void init()
    {
        theme::beginPanelCase(m_state, kStrip, m_clips.size());
        QTRY_VERIFY(workPill());
    }

    void cleanup() { theme::endPanelCase(m_state); }

    void cleanupTestCase() { theme::endSession(); }

    // "FIND" opens the 300-wide box with the caret in its field and nothing behind the caret;
    // what the user types filters the list.
    void findOpensTheBoxWithTheCaretAndNoPrompt()
    {
        click(inPanel("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = inPanel("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QCOMPARE(inPanel("searchField")->width(), 300.0);
        QCOMPARE(inPanel("searchFindLabel")->property("text").toString(), QStringLiteral("Find:"));
        QVERIFY(!inPanel("searchButton"));
        // Nothing is drawn in the empty field past the caret.
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        for (qreal x = 4; x < input->width(); x += 1) {
            for (qreal y = 1; y < input->height() - 1; y += 1)
                QVERIFY2(probe.matches(input, {x + 0.5, y + 0.5}, Qt::white), qPrintable(probe.message()));
        }

        FakeInput::key(XK_b);
        FakeInput::key(XK_e);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("be"));
        QTRY_COMPARE(m_state.clips().size(), 1);
        QCOMPARE(m_state.clips().first().uuid, m_clips[1].uuid);
    }

    // The pills show the pointing hand, as the card's copy button does.
    void pillsAndCopyShowThePointingHand()
    {
        FakeInput::moveTo(screenCentreOf(workPill()));
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);

        QQuickItem *copy = nullptr;
        QTRY_VERIFY(cardAt(0) && (copy = theme::item(cardAt(0), QStringLiteral("cardCopyButton"))));
        FakeInput::moveTo(screenCentreOf(copy));
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);
    }

    // "NEW" opens the new-folder dialog; pressed again while it is open it changes nothing.
    void newOpensTheDialogOnce()
    {
        QQuickItem *button = inPanel("newFolderButton");
        click(button);
        QTRY_VERIFY(m_state.showFolderCreation());
        QObject *dialog = panel()->rootObject()->findChild<QObject *>(QStringLiteral("newFolderDialog"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QSignalSpy changed(&m_state, &AppState::showFolderCreationChanged);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_state.showFolderCreation());
        QVERIFY(dialog->property("visible").toBool());
    }

    // The window fills the panel's height, 2 in from its sides with a compositor and to them
    // without; the bar sits 8 below the title bar, the cards 16 below the bar, and the cards
    // end 16 above the window's bottom border.
    void windowInThePanel()
    {
        QQuickItem *window = inPanel("classicMacWindow");
        const qreal left = WindowEffects::shared().isCompositing() ? 2 : 0;
        QCOMPARE(window->mapToScene(QPointF()), QPointF(left, 0));
        QCOMPARE(window->height(), 248.0);
        QCOMPARE(qreal(panel()->height()), 248.0);
        QCOMPARE(window->width(), panel()->width() - 2 * left);
        QCOMPARE(inPanel("ClassicMacControlBarView")->mapToScene(QPointF()).y(), 28.0);
        QCOMPARE(inPanel("searchButton")->mapToScene(QPointF()).x(), left + 24.0);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = cardAt(0)));
        QCOMPARE(card->mapToScene(QPointF()), QPointF(left + 24, 72));
        const qreal cardFoot = card->mapToScene(QPointF(0, card->height())).y();
        QVERIFY2(cardFoot <= 247 - 16, qPrintable(QString::number(cardFoot)));
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(window, {0.5, 100.5}, Qt::black), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {1.5, 100.5}, Qt::white), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {100.5, 19.5}, Qt::black), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {100.5, 247.5}, Qt::black), qPrintable(probe.message()));
        // Below the card and its shadow only the window's white, down to the border.
        for (int y = int(cardFoot) + 2; y < 247; ++y) {
            for (const qreal x : {2.5, 100.5, 199.5})
                QVERIFY2(probe.matches(card, {x, y - card->mapToScene(QPointF()).y() + 0.5}, Qt::white),
                         qPrintable(probe.message()));
        }
    }

    // Without a compositor nothing around the window could be clear: no pixel of the panel on or
    // outside the window's frame shows the opaque fallback ground, in either scheme.
    void noFallbackGroundAroundTheWindow_data() { theme::addSchemeRows(); }
    void noFallbackGroundAroundTheWindow()
    {
        if (WindowEffects::shared().isCompositing())
            QSKIP("with a compositor the panel is clear around the window");
        QFETCH(QString, scheme);
        theme::setSettings(QStringLiteral("classicmac"), scheme);
        QTRY_VERIFY(cardAt(0));
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        const QImage &image = probe.image();
        // Inside the frame the window's own grays may come near it (a letter's edge): only its
        // frame and what lies outside count.
        QQuickItem *window = inPanel("classicMacWindow");
        const QRect inside(probe.pixelOf(window, {1, 1}),
                           probe.pixelOf(window, {window->width() - 1, window->height() - 1}) - QPoint(1, 1));
        QPoint fallback(-1, -1);
        for (int y = 0; y < image.height() && fallback.x() < 0; ++y) {
            for (int x = 0; x < image.width() && fallback.x() < 0; ++x) {
                if (!inside.contains(x, y) && theme::closeTo(image.pixelColor(x, y), QColor(0xEC, 0xEC, 0xEC), 2))
                    fallback = QPoint(x, y);
            }
        }
        if (fallback.x() >= 0)
            QFAIL(qPrintable(QStringLiteral("#ECECEC at (%1, %2); saved as %3")
                                 .arg(fallback.x())
                                 .arg(fallback.y())
                                 .arg(probe.save())));
        theme::setSettings(QStringLiteral("classicmac"), QStringLiteral("light"));
    }

    // Text is antialiased in grays, never in coloured sub-pixel fringes: black card text on
    // white and the selected pill's white name on black.
    void textIsGray()
    {
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = cardAt(0)));
        QQuickItem *label = theme::item(theme::item(card, QStringLiteral("cardText")), QStringLiteral("clipTextLabel"));
        QQuickItem *pillName = theme::item(inPanel("allFolderPill"), QStringLiteral("folderPillName"));
        QVERIFY(label && pillName);
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        for (QQuickItem *text : {label, pillName}) {
            const QPoint from = probe.pixelOf(text, QPointF());
            const QPoint to = probe.pixelOf(
                text, QPointF(text->property("contentWidth").toReal(), text->property("contentHeight").toReal()));
            int inked = 0;
            int widest = 0;
            QPoint coloured;
            for (int y = from.y(); y < to.y(); ++y) {
                for (int x = from.x(); x < to.x(); ++x) {
                    const QColor seen = probe.image().pixelColor(x, y);
                    const int spread = std::max({seen.red(), seen.green(), seen.blue()}) -
                                       std::min({seen.red(), seen.green(), seen.blue()});
                    if (spread > widest) {
                        widest = spread;
                        coloured = QPoint(x, y);
                    }
                    inked += seen.value() > 32 && seen.value() < 224;
                }
            }
            if (widest > 8)
                QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3) in %4; saved as %5")
                                     .arg(probe.image().pixelColor(coloured).name())
                                     .arg(coloured.x())
                                     .arg(coloured.y())
                                     .arg(text->objectName(), probe.save())));
            // Edges in between black and white: the text is antialiased, not drawn bare.
            QVERIFY2(inked > 5, qPrintable(text->objectName()));
        }
    }
};

QTEST_MAIN(ClassicMacPanelTest)
#include "tst_classicmac_panel.moc"
