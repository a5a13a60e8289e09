// The Classic Mac family in the pop-up panel, as the root view shows it, on a real X display
// and driven by real pointer and key input: the control bar's search box, buttons and pills,
// and the window the container draws around them.
#include "PanelFixtures.h"
#include "PixelProbe.h"

#include <QSignalSpy>
#include <QtTest>

#include <X11/keysym.h>

namespace {

using theme::click;
using theme::inPanel;
using theme::panel;
using theme::screenCentreOf;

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
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        FakeInput::moveTo(QPoint(960, 100));
        theme::resetBar(m_state);
        theme::showPanel(kStrip);
        QTRY_COMPARE(m_state.clips().size(), m_clips.size());
        QTRY_VERIFY(workPill());
    }

    void cleanup()
    {
        if (m_state.showFolderCreation())
            m_state.setShowFolderCreation(false);
        theme::hidePanel();
    }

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

    // The window fills the panel's height, 2 in from its sides; the bar sits 8 below the title
    // bar, the cards 16 below the bar.
    void windowInThePanel()
    {
        QQuickItem *window = inPanel("classicMacWindow");
        QCOMPARE(window->mapToScene(QPointF()), QPointF(2, 0));
        QCOMPARE(window->height(), 248.0);
        QCOMPARE(qreal(panel()->height()), 248.0);
        QCOMPARE(window->width(), panel()->width() - 4.0);
        QCOMPARE(inPanel("ClassicMacControlBarView")->mapToScene(QPointF()).y(), 28.0);
        QCOMPARE(inPanel("searchButton")->mapToScene(QPointF()).x(), 2 + 24.0);
        QTRY_VERIFY(cardAt(0));
        QCOMPARE(cardAt(0)->mapToScene(QPointF()), QPointF(2 + 24, 72));
        theme::PixelProbe probe(panel());
        QVERIFY(probe.grab());
        QVERIFY2(probe.matches(window, {0.5, 100.5}, Qt::black), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {1.5, 100.5}, Qt::white), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {100.5, 19.5}, Qt::black), qPrintable(probe.message()));
        QVERIFY2(probe.matches(window, {100.5, 247.5}, Qt::black), qPrintable(probe.message()));
    }
};

QTEST_MAIN(ClassicMacPanelTest)
#include "tst_classicmac_panel.moc"
