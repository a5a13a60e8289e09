#include "QuellboxProcess.h"
#include "common/TrayHost.h"
#include "common/XDisplay.h"

#include "common/ClipboardOwner.h"
#include "common/PasteTarget.h"

#include "app/AppDelegate.h"
#include "core/Database/DatabaseConnection.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <optional>

namespace {

QVariant hasLaunchedBefore()
{
    QSettings defaults(platform::UserDefaults::filePath(), QSettings::IniFormat);
    return defaults.value(QLatin1String(AppDelegate::kHasLaunchedBeforeKey));
}

// The live clips of the program's store holding exactly `text`, read as another process may
// while the program runs.
int keptCount(const QString &text)
{
    const QString path =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/me.kelmor.quellbox/quellbox.db");
    if (!QFileInfo::exists(path))
        return 0;
    try {
        db::Connection store(path, db::Connection::Access::ReadOnly);
        return store
            .fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips WHERE content = ? AND is_deleted = 0"),
                        {text.toUtf8()})
            .toInt();
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

// The program as a user starts it: the first launch, later launches, a second copy, a desktop
// without a tray, and the status menu's Quit.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void firstLaunchShowsThePanelAfterHalfASecond();
    void secondStartHandsOverToTheRunningCopy();
    void withoutATrayTheProgramWarnsOnceAndRuns();
    void quitInTheStatusMenuEndsTheProgram();
    void aDamagedStoreIsSetAsideAndAWindowSaysWhere();
    void aCopyRightAfterTheStartIsKept();
    void copyHotKeyReturnPastesIntoTheApplicationInFront();
    void searchReturnPastesAnOlderClipAndTheNextOpeningTheNewest();

private:
    XDisplay m_display;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_display.isUsable());
    // The session bus answers.
    QVERIFY(Program::isServing().has_value());
}

void StartupTest::cleanup()
{
    QTRY_VERIFY(Program::isServing() == false);
}

void StartupTest::firstLaunchShowsThePanelAfterHalfASecond()
{
    setHasLaunchedBefore(std::nullopt);
    {
        Program program;
        QElapsedTimer sinceStart;
        sinceStart.start();
        QVERIFY(program.start());
        (void)QTest::qWaitFor([&] { return m_display.isPanelVisible() || !program.isRunning(); },
                              Program::kWaitLimitMs);
        QVERIFY(m_display.isPanelVisible());
        QVERIFY2(sinceStart.elapsed() >= 500, qPrintable(QString::number(sinceStart.elapsed())));
        QCOMPARE(hasLaunchedBefore().toBool(), true);
        QCOMPARE(program.stop(), 0);
    }
    {
        // The next launch shows nothing by itself.
        Program program;
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        // Past the first launch's half-second delay before it shows the panel, which must not
        // come: the program gives no sign of a show it does not make.
        QTest::qWait(1500);
        QVERIFY(!m_display.isPanelVisible());
        QVERIFY(program.isRunning());
        QCOMPARE(program.stop(), 0);
    }
}

void StartupTest::secondStartHandsOverToTheRunningCopy()
{
    setHasLaunchedBefore(true);
    Program first;
    QVERIFY2(first.startAndWaitUntilReady(), qPrintable(first.errors()));
    QVERIFY(!m_display.isPanelVisible());

    Program second;
    QVERIFY(second.start());
    // How long a hand-over takes depends on the machine; that it happens is what counts here.
    QVERIFY(second.process().waitForFinished(Program::kWaitLimitMs));
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);

    QTRY_VERIFY(m_display.isPanelVisible());
    QVERIFY(first.isRunning());
    QCOMPARE(first.stop(), 0);
}

void StartupTest::withoutATrayTheProgramWarnsOnceAndRuns()
{
    setHasLaunchedBefore(true);
    QVERIFY(!m_display.hasSystemTray());
    Program program;
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    // Said right after the hot key is on, in a write of its own that may come a moment later.
    QTRY_VERIFY(program.errors().contains(QLatin1String("No system tray")));
    QCOMPARE(program.errors().count(QLatin1String("No system tray")), 1);
    // It says what happens: the icon comes with a tray, the hot key opens the panel meanwhile.
    QVERIFY2(program.errors().contains(QLatin1String("the status icon appears as soon as one starts; until then "
                                                     "Ctrl+Shift+V opens the panel")),
             qPrintable(program.errors()));
    QVERIFY(program.isRunning());

    // The hot key still opens the panel, on the release of its keys, and closes it again.
    m_display.press({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    // The user holds the keys a moment before letting go.
    QTest::qWait(300);
    QVERIFY(!m_display.isPanelVisible());
    m_display.release({XDisplay::kV, XDisplay::kShiftL, XDisplay::kControlL});
    QTRY_VERIFY(m_display.isPanelVisible());
    // Once the panel is up (drawn and faded in), a press closes it.
    // The user looks at the panel a moment before pressing again.
    QTest::qWait(500);
    m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    QTRY_VERIFY(!m_display.isPanelVisible());
    // The program has long been past its start: the warning was still said once.
    QCOMPARE(program.errors().count(QLatin1String("No system tray")), 1);

    // A tray that starts later takes the icon in, as the message promised.
    TrayHost tray;
    QVERIFY(tray.start(m_display));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.trayIconGeometry().isValid(), Program::kWaitLimitMs);
    QCOMPARE(program.stop(), 0);
}

void StartupTest::quitInTheStatusMenuEndsTheProgram()
{
    setHasLaunchedBefore(true);
    TrayHost tray;
    QVERIFY(tray.start(m_display));
    Program program;
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.trayIconGeometry().isValid(), Program::kWaitLimitMs);
    const QPoint icon = m_display.trayIconGeometry().center();

    // "About Quellbox" opens its window; closing it does not end the program.
    m_display.click(icon, 3);
    QTRY_VERIFY(m_display.isMenuVisible());
    m_display.chord({XDisplay::kDown});
    m_display.chord({XDisplay::kReturn});
    QTRY_VERIFY(!m_display.isMenuVisible());
    const auto aboutVisible = [this] { return m_display.isOtherWindowVisible(); };
    QTRY_VERIFY(aboutVisible());
    m_display.chord({XDisplay::kEscape});
    QTRY_VERIFY(!aboutVisible());
    // The user's pause between closing the window and the next click on the icon: a click sent
    // in the same instant as the close was seen lost once on a loaded machine.
    QTest::qWait(500);
    QVERIFY(program.isRunning());

    // The menu opening again is the program's own answer after the close: it still runs.
    m_display.click(icon, 3);
    QTRY_VERIFY(m_display.isMenuVisible());
    QVERIFY(program.isRunning());
    m_display.chord({XDisplay::kControlL, XDisplay::kQ});
    QVERIFY(program.process().waitForFinished(Program::kWaitLimitMs));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
}

void StartupTest::aDamagedStoreIsSetAsideAndAWindowSaysWhere()
{
    setHasLaunchedBefore(true);
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/me.kelmor.quellbox");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : QDir(folder).entryList({QStringLiteral("quellbox.db*")}, QDir::Files))
        QVERIFY(QFile::remove(folder + QLatin1Char('/') + name));
    QFile store(folder + QStringLiteral("/quellbox.db"));
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(4096, 'z'));
    store.close();

    Program program;
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    // A window of its own says what happened and where the old store lies; the program runs on.
    QTRY_VERIFY(m_display.isOtherWindowVisible());
    const QStringList aside = QDir(folder).entryList({QStringLiteral("quellbox.db.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(program.errors().contains(folder + QLatin1Char('/') + aside[0]), qPrintable(program.errors()));
    QVERIFY(program.isRunning());
    QCOMPARE(program.stop(), 0);
}

void StartupTest::aCopyRightAfterTheStartIsKept()
{
    setHasLaunchedBefore(true);
    Program program;
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    // The capture runs before the panel is built: a copy the moment the hot key is on is kept.
    const QString text = QStringLiteral("copied the moment the hot key was on");
    ClipboardOwner owner;
    QVERIFY(owner.copyText(text));
    QTRY_COMPARE_WITH_TIMEOUT(keptCount(text), 1, Program::kWaitLimitMs);
    QCOMPARE(program.stop(), 0);
}

void StartupTest::copyHotKeyReturnPastesIntoTheApplicationInFront()
{
    setHasLaunchedBefore(true);
    PasteTarget editor;
    QVERIFY(editor.waitFor(0));
    // Each read of a page of clips says so on the log.
    Program program(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    const auto pageReads = [&program] { return program.errors().count(QLatin1String("load clips from DB (offset=0")); };
    QTRY_VERIFY(pageReads() >= 1);
    const int readsBefore = pageReads();

    // Copy in the editor's place; the panel's list reloads with the new clip first.
    const QString text = QStringLiteral("Pasted back by Quellbox");
    ClipboardOwner owner;
    QVERIFY(owner.copyText(text));
    QTRY_COMPARE_WITH_TIMEOUT(keptCount(text), 1, Program::kWaitLimitMs);
    QTRY_VERIFY(pageReads() > readsBefore);
    QVERIFY(editor.hasFocused(0));

    // The hot key opens the panel on the newest clip; Return pastes it where the user was.
    editor.clearFocus();
    m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    QTRY_VERIFY(m_display.isPanelVisible());
    QVERIFY(editor.waitForBlur(0));
    m_display.chord({XDisplay::kReturn});
    QTRY_COMPARE_WITH_TIMEOUT(editor.text(0), text, Program::kWaitLimitMs);
    QTRY_VERIFY(!m_display.isPanelVisible());
    QCOMPARE(program.stop(), 0);
}

void StartupTest::searchReturnPastesAnOlderClipAndTheNextOpeningTheNewest()
{
    setHasLaunchedBefore(true);
    PasteTarget editor;
    QVERIFY(editor.waitFor(0));
    Program program(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    const auto pageReads = [&program] { return program.errors().count(QLatin1String("load clips from DB (offset=0")); };
    const QString older = QStringLiteral("An ÄLTERER clip to find");
    const QString newest = QStringLiteral("The newest clip");
    ClipboardOwner owner;
    for (const QString &text : {older, newest}) {
        const int readsBefore = pageReads();
        QVERIFY(owner.copyText(text));
        QTRY_COMPARE_WITH_TIMEOUT(keptCount(text), 1, Program::kWaitLimitMs);
        QTRY_VERIFY(pageReads() > readsBefore);
    }

    // Hot key, Ctrl+F, a few letters (in another letter case), Return at once, before or after
    // the search has read its results: the older clip is pasted where the user was.
    editor.clearFocus();
    m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    QTRY_VERIFY(m_display.isPanelVisible());
    QVERIFY(editor.waitForBlur(0));
    m_display.chord({XDisplay::kControlL, xcb_keysym_t('f')});
    for (const char letter : {'t', 'e', 'r', 'e', 'r'})
        m_display.chord({xcb_keysym_t(letter)});
    m_display.chord({XDisplay::kReturn});
    QTRY_COMPARE_WITH_TIMEOUT(editor.text(0), older, Program::kWaitLimitMs);
    QTRY_VERIFY(!m_display.isPanelVisible());

    // Hot key, Return: the panel opened afresh, on the newest clip.
    editor.clearFocus();
    m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    QTRY_VERIFY(m_display.isPanelVisible());
    QVERIFY(editor.waitForBlur(0));
    m_display.chord({XDisplay::kReturn});
    QTRY_COMPARE_WITH_TIMEOUT(editor.text(0), older + newest, Program::kWaitLimitMs);
    QTRY_VERIFY(!m_display.isPanelVisible());
    QCOMPARE(program.stop(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
