// Loads the panel's whole QML tree, as the program builds it, for every theme identifier (and
// for identifiers no theme has), with clips of every kind and folders in the store (an image
// whose picture is missing among them), and draws it in both colour schemes, with the search
// open and a card selected: any QML warning fails.
#include "common/EventLoopWaits.h"
#include "common/ThemeFixtures.h"

#include "app/AppDelegate.h"
#include "app/AppStateForeign.h"
#include "core/AppState.h"
#include "core/Settings/SettingsManager.h"
#include "core/Theme/ThemeFamilies.h"
#include "features/ThemeShared/ThemeFamilyViews.h"
#include "platform/BackgroundTasks.h"
#include "windows/UiEngine.h"

#include <QQuickView>
#include <QThreadPool>
#include <QtTest>

#include <memory>

class ThemeSelfTest : public QObject {
    Q_OBJECT

private:
    AppState m_state;
    std::unique_ptr<QQuickView> m_view;

    static void setTheme(AppState &state, const QString &identifier, const QString &scheme = QStringLiteral("light"))
    {
        SettingsManager::shared().update([&](AppSettings &settings) {
            settings.uiTheme =
                ThemeFamilies::identifiers().contains(identifier) ? identifier : QStringLiteral("default");
            settings.theme = scheme;
        });
        state.setUiTheme(identifier);
    }

    // Draws the view once more and waits until it is on screen.
    bool drawn() { return theme::waitForFrame(m_view.get()) && !m_view->grabWindow().isNull(); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.AppDatabase.info=false"));
        AppStateForeign::setInstance(&m_state);
        ThemeFamilyViews::registerBuiltFamilies();
        setTheme(m_state, QStringLiteral("default"));

        ClipRecord text = theme::textClip(
            QStringLiteral("Grüße — 東京 🌤️ ") + QString(400, QLatin1Char('x')), QStringLiteral("Mail"));
        text.sourceIcon = QString::fromLatin1(theme::pngBytes(QSize(64, 64), Qt::darkBlue).toBase64());
        ClipRecord broken = theme::textClip(QStringLiteral("no icon"), QStringLiteral("Terminal"));
        broken.sourceIcon = QStringLiteral("not base64");
        ClipRecord image = theme::imageClip(QSize(640, 400));
        // Its picture can be found nowhere: the card keeps its placeholder (a spinner in some
        // families).
        ClipRecord missing = theme::imageClip();
        missing.content.clear();
        ClipRecord files = theme::fileClip({QStringLiteral("a.pdf"), QStringLiteral("b.txt"), QStringLiteral("c.png"),
                                            QStringLiteral("d.zip"), QStringLiteral("e.md")});
        for (const char *name : {"Work", "Ideas"})
            theme::storeFolder(QString::fromLatin1(name));
        for (ClipRecord *clip : {&missing, &files, &image, &broken, &text})
            theme::store(*clip);

        m_view = std::make_unique<QQuickView>(UiEngine::shared(), nullptr);
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->resize(1904, 270);
        theme::failOnAnyWarning();
        m_view->setSource(AppDelegate::contentViewUrl());
        QCOMPARE(m_view->status(), QQuickView::Ready);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get(), 60000));
        QTRY_COMPARE(m_state.clips().size(), 5);
        QTRY_COMPARE(m_state.folders().size(), 2);
    }

    void init() { theme::failOnAnyWarning(); }

    void cleanupTestCase()
    {
        m_view.reset();
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
    }

    void everyThemeLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("identifier");
        for (const QString &identifier : ThemeFamilies::identifiers())
            QTest::newRow(qPrintable(identifier)) << identifier;
        QTest::newRow("unknown") << QStringLiteral("no-such-theme");
        QTest::newRow("empty") << QString();
    }

    void everyThemeLoadsWithoutWarnings()
    {
        QFETCH(QString, identifier);
        setTheme(m_state, identifier);
        const QString view = ThemeFamilies::prefixFor(identifier) + QStringLiteral("ThemeView");
        // Families not built yet are drawn by the default family.
        QQuickItem *root = nullptr;
        QTRY_VERIFY((root = theme::item(m_view->rootObject(), view)) ||
                    (root = theme::item(m_view->rootObject(), QStringLiteral("DefaultSystemThemeView"))));
        QVERIFY(drawn());

        m_state.setShowSearch(true);
        if (!m_state.clips().isEmpty())
            m_state.setSelectedClipIds({m_state.clips().first().uuid});
        QVERIFY(drawn());
        setTheme(m_state, identifier, QStringLiteral("dark"));
        QVERIFY(drawn());

        m_state.setShowSearch(false);
        m_state.setSelectedClipIds({});
        setTheme(m_state, identifier);
        QVERIFY(drawn());
    }

    void aPanelNeverShownRunsNoTimers_data()
    {
        // One row per family that draws: the others are drawn by the default family.
        QTest::addColumn<QString>("identifier");
        QStringList drawn;
        for (const QString &identifier : ThemeFamilies::identifiers()) {
            const QString prefix = ThemeFamilies::drawingPrefixFor(identifier);
            if (!drawn.contains(prefix)) {
                drawn.append(prefix);
                QTest::newRow(qPrintable(prefix)) << identifier;
            }
        }
    }

    void aPanelNeverShownRunsNoTimers()
    {
        // Until the user first opens it, the panel waits hidden; nothing in it may keep the
        // main thread ticking meanwhile (an animation of a window that was never drawn, say).
        QFETCH(QString, identifier);
        // No window of the program on screen: nothing drives animations but the timers.
        m_view->hide();
        setTheme(m_state, identifier);
        QQuickView hidden(UiEngine::shared(), nullptr);
        hidden.setResizeMode(QQuickView::SizeRootObjectToView);
        hidden.resize(1904, 270);
        hidden.setSource(AppDelegate::contentViewUrl());
        QCOMPARE(hidden.status(), QQuickView::Ready);
        m_state.setShowSearch(true);
        QVERIFY(waitUntilIdle());
        m_state.setShowSearch(false);
        // A timer left running ticks some 60 times a second in every second; what settles after
        // loading (the longest animation of a family lasts 0.35 s, and a loaded machine draws
        // it out) stops. So the panel passes once a whole second goes by with at most the odd
        // late tick, and fails when none does.
        QList<int> counts;
        for (int second = 0; second < 10; ++second) {
            theme::TimerEventCounter counter;
            qApp->installEventFilter(&counter);
            // A second to count in, not a wait for an event: the ticks in it are the measure.
            QTest::qWait(1000);
            qApp->removeEventFilter(&counter);
            counts.append(counter.count);
            if (counter.count <= 10)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("timer events each second: %1").arg(QDebug::toString(counts))));
    }
};

QTEST_MAIN(ThemeSelfTest)
#include "tst_theme_selftest.moc"
