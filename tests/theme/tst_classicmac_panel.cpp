// The Classic Mac family in the pop-up panel, as the root view shows it, on a real X display
// and driven by real pointer and key input: the control bar's search box, buttons and pills,
// and the window the container draws around them.
#include "PixelProbe.h"
#include "ThemeFixtures.h"
#include "windows/FakeInput.h"

#include "app/AppDelegate.h"
#include "core/AppState.h"
#include "core/Database/FolderRecord.h"
#include "core/Settings/SettingsManager.h"
#include "features/ThemeShared/AppStateForeign.h"
#include "windows/PopupPanel.h"
#include "windows/SettingsWindowManager.h"
#include "windows/WindowManager.h"
#include "platform/BackgroundTasks.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <X11/keysym.h>

namespace {

PopupPanel *panel()
{
    return WindowManager::shared().panel();
}

QQuickItem *find(const char *name)
{
    return panel() && panel()->rootObject() ? theme::item(panel()->rootObject(), QString::fromLatin1(name)) : nullptr;
}

// The items named `name` below `root`, through the visual tree (a repeater's items have no
// object parent to find them by).
QList<QQuickItem *> visualChildren(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += visualChildren(child, name);
    }
    return found;
}

QPoint centreOf(QQuickItem *item)
{
    const QPointF scene = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return panel()->mapToGlobal(scene.toPoint());
}

// As a user clicks: the pointer comes to the item first, then presses and releases.
void click(QQuickItem *item)
{
    QVERIFY(item);
    FakeInput::moveTo(centreOf(item));
    QTest::qWait(50);
    FakeInput::click(centreOf(item));
}

} // namespace

class ClassicMacPanelTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    QList<ClipRecord> m_clips; // newest first
    qint64 m_workId = 0;

    QQuickItem *list() const { return find("ClassicMacClipItem"); }

    QQuickItem *cardAt(int row) const
    {
        QQuickItem *cell = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, row));
        return cell ? cell->property("card").value<QQuickItem *>() : nullptr;
    }

    QQuickItem *workPill() const
    {
        const QList<QQuickItem *> pills = visualChildren(panel()->rootObject(), QStringLiteral("folderPill"));
        return pills.isEmpty() ? nullptr : pills.first();
    }

    void showPanel()
    {
        WindowManager::shared().show();
        QTRY_VERIFY(panel()->isVisible());
        QTRY_VERIFY(panel()->isActive());
        QTRY_COMPARE(panel()->activeFocusItem(), list());
        // The panel hands the keyboard to the strip once more on the next turn of the loop.
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
        AppStateForeign::setInstance(&m_state);
        SettingsWindowManager::shared().configure(&m_state);
        SettingsManager::shared().update([](AppSettings &settings) {
            settings.uiTheme = QStringLiteral("classicmac");
            settings.theme = QStringLiteral("light");
        });
        m_state.setUiTheme(QStringLiteral("classicmac"));

        AppDatabase::shared().pool().write([this](db::Connection &db) {
            FolderRecord work;
            work.name = QStringLiteral("work");
            work.createdAt = QDateTime::currentDateTimeUtc();
            work.insert(db);
            m_workId = work.id.value_or(0);
        });
        int minutes = 10;
        for (const char *text : {"alpha one", "beta two", "gamma three"}) {
            ClipRecord clip = theme::textClip(QString::fromLatin1(text));
            clip.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutes--);
            theme::store(clip);
            m_clips.prepend(clip);
        }

        WindowManager::shared().setUp(QUrl(QString::fromLatin1(AppDelegate::kContentViewUrl)));
        QVERIFY(panel() && panel()->rootObject());
        QVERIFY(find("ClassicMacThemeView"));
        QVERIFY(list());
    }

    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
        FakeInput::moveTo(QPoint(960, 100));
        m_state.setShowSearch(false);
        m_state.setSearchQuery(QString());
        m_state.setSelectedFolderId(std::nullopt);
        showPanel();
        QTRY_COMPARE(m_state.clips().size(), m_clips.size());
        QTRY_VERIFY(workPill());
    }

    void cleanup()
    {
        if (m_state.showFolderCreation())
            m_state.setShowFolderCreation(false);
        WindowManager::shared().hide();
        QTRY_VERIFY(!panel()->isVisible());
    }

    void cleanupTestCase()
    {
        if (auto *window = SettingsWindowManager::shared().window())
            window->hide();
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
    }

    // "FIND" opens the 300-wide box with the caret in its field and nothing behind the caret;
    // what the user types filters the list.
    void findOpensTheBoxWithTheCaretAndNoPrompt()
    {
        click(find("searchButton"));
        QTRY_VERIFY(m_state.showSearch());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = find("searchInput")) && input->hasActiveFocus());
        QVERIFY(input->property("cursorVisible").toBool());
        QCOMPARE(find("searchField")->width(), 300.0);
        QCOMPARE(find("searchFindLabel")->property("text").toString(), QStringLiteral("Find:"));
        QVERIFY(!find("searchButton"));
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

    void escapeOrXClosesAndEmpties_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("X") << false;
    }
    void escapeOrXClosesAndEmpties()
    {
        QFETCH(bool, escape);
        click(find("searchButton"));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = find("searchInput")) && input->hasActiveFocus());
        FakeInput::key(XK_q);
        QTRY_COMPARE(m_state.searchQuery(), QStringLiteral("q"));
        QTRY_COMPARE(m_state.clips().size(), 0);

        if (escape)
            FakeInput::key(XK_Escape);
        else
            click(find("searchClearButton"));
        QTRY_VERIFY(!m_state.showSearch());
        QCOMPARE(m_state.searchQuery(), QString());
        QTRY_VERIFY(find("searchButton"));
        QVERIFY(!find("searchInput"));
        QVERIFY(panel()->isVisible());
        QTRY_COMPARE(m_state.clips().size(), m_clips.size());
        QTRY_COMPARE(panel()->activeFocusItem(), list());

        // Opened again, the field is empty.
        click(find("searchButton"));
        QTRY_VERIFY((input = find("searchInput")) && input->hasActiveFocus());
        QCOMPARE(input->property("text").toString(), QString());
    }

    // Pills and the bar's buttons leave the keyboard with the strip; a pill filters the list
    // by its folder; both show the pointing hand, as the card's copy button does.
    void noBarControlTakesTheKeyboard()
    {
        FakeInput::moveTo(centreOf(workPill()));
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);
        click(workPill());
        QTRY_COMPARE(m_state.selectedFolderId(), std::optional<qint64>(m_workId));
        QTRY_COMPARE(m_state.clips().size(), 0);
        QTest::qWait(100);
        QCOMPARE(panel()->activeFocusItem(), list());
        click(find("allFolderPill"));
        QTRY_COMPARE(m_state.selectedFolderId(), std::nullopt);
        QTRY_COMPARE(m_state.clips().size(), m_clips.size());
        QTest::qWait(100);
        QCOMPARE(panel()->activeFocusItem(), list());
        for (const char *name : {"searchButton", "newFolderButton", "settingsButton"})
            QCOMPARE(find(name)->property("focusPolicy").toInt(), int(Qt::NoFocus));

        QQuickItem *copy = nullptr;
        QTRY_VERIFY(cardAt(0) && (copy = theme::item(cardAt(0), QStringLiteral("cardCopyButton"))));
        FakeInput::moveTo(centreOf(copy));
        QTRY_COMPARE(panel()->cursor().shape(), Qt::PointingHandCursor);
    }

    // "NEW" opens the new-folder dialog; pressed again while it is open it changes nothing.
    void newOpensTheDialogOnce()
    {
        QQuickItem *button = find("newFolderButton");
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

    void cfgOpensTheSettings()
    {
        click(find("settingsButton"));
        QTRY_VERIFY(SettingsWindowManager::shared().window());
        QTRY_VERIFY(SettingsWindowManager::shared().window()->isVisible());
        QTRY_VERIFY(!panel()->isVisible());
        SettingsWindowManager::shared().window()->hide();
    }

    // The window fills the panel's height, 2 in from its sides; the bar sits 8 below the title
    // bar, the cards 16 below the bar.
    void windowInThePanel()
    {
        QQuickItem *window = find("classicMacWindow");
        QCOMPARE(window->mapToScene(QPointF()), QPointF(2, 0));
        QCOMPARE(window->height(), 248.0);
        QCOMPARE(qreal(panel()->height()), 248.0);
        QCOMPARE(window->width(), panel()->width() - 4.0);
        QCOMPARE(find("ClassicMacControlBarView")->mapToScene(QPointF()).y(), 28.0);
        QCOMPARE(find("searchButton")->mapToScene(QPointF()).x(), 2 + 24.0);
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
