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
// without a tray, the status menu's Quit, and `quellbox --quit`.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void firstLaunchShowsThePanelAfterHalfASecond();
    void secondStartHandsOverToTheRunningCopy();
    void withoutATrayTheProgramWarnsOnceAndRuns();
    void quitInTheStatusMenuEndsTheProgram();
    void quitArgumentEndsTheRunningCopy();
    void aDamagedStoreIsSetAsideAndAWindowSaysWhere();
    void aCopyRightAfterTheStartIsKept();
    void copyHotKeyReturnPastesIntoTheApplicationInFront();
    void searchReturnPastesAnOlderClipAndTheNextOpeningTheNewest();
    void aSearchClosedWithoutAPasteLastsUntilTheNextCopy_data();
    void aSearchClosedWithoutAPasteLastsUntilTheNextCopy();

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

// `quellbox --quit` ends the copy that runs, as its status menu's Quit does, and returns once it
// has ended; with none running it starts none. No tray is needed for either.
void StartupTest::quitArgumentEndsTheRunningCopy()
{
    setHasLaunchedBefore(true);
    const auto quitCommand = [] {
        QProcess quit;
        quit.setProcessEnvironment(programEnvironment());
        quit.start(QStringLiteral(QUELLBOX_BINARY), {QStringLiteral("--quit")});
        const bool ended = quit.waitForFinished(Program::kWaitLimitMs);
        const QString said = QString::fromUtf8(quit.readAllStandardError());
        return std::pair{ended && quit.exitStatus() == QProcess::NormalExit ? quit.exitCode() : -1, said};
    };

    const auto [alone, aloneSaid] = quitCommand();
    QCOMPARE(alone, 0);
    QVERIFY2(aloneSaid.contains(QLatin1String("not running")), qPrintable(aloneSaid));
    QCOMPARE(Program::isServing(), std::optional<bool>(false));

    Program program;
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    const auto [status, said] = quitCommand();
    QCOMPARE(status, 0);
    QVERIFY2(said.contains(QLatin1String("has quit")), qPrintable(said));
    // Ended before the command returned, in order.
    QVERIFY(program.process().waitForFinished(Program::kWaitLimitMs));
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY2(program.errors().contains(QLatin1String("Asked to quit by quellbox --quit")),
             qPrintable(program.errors()));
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

void StartupTest::aSearchClosedWithoutAPasteLastsUntilTheNextCopy_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::addColumn<bool>("copiedMeanwhile");
    for (const char *closedBy : {"the hot key", "Escape on the cards", "a click into the editor"}) {
        QTest::addRow("closed by %s, nothing copied", closedBy) << QString::fromLatin1(closedBy) << false;
        QTest::addRow("closed by %s, then a copy", closedBy) << QString::fromLatin1(closedBy) << true;
    }
}

// A search closed without a paste is there at the next opening, and Return pastes what it
// found; a copy made meanwhile starts the next opening afresh, on the copy just made.
void StartupTest::aSearchClosedWithoutAPasteLastsUntilTheNextCopy()
{
    QFETCH(QString, closedBy);
    QFETCH(bool, copiedMeanwhile);
    setHasLaunchedBefore(true);
    PasteTarget editor;
    QVERIFY(editor.waitFor(0));
    Program program(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
    QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
    const auto pageReads = [&program] { return program.errors().count(QLatin1String("clips from DB (")); };
    const QString found = QStringLiteral("An older clip to find");
    const QString copied = QStringLiteral("A copy made while the panel was away");
    ClipboardOwner owner;
    const auto keep = [&](const QString &text) {
        const int readsBefore = pageReads();
        return owner.copyText(text) &&
               QTest::qWaitFor([&] { return keptCount(text) == 1 && pageReads() > readsBefore; },
                               Program::kWaitLimitMs);
    };
    QVERIFY(keep(found));
    QVERIFY(keep(QStringLiteral("The newest clip")));
    const auto openPanel = [&] {
        editor.clearFocus();
        m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
        return QTest::qWaitFor([&] { return m_display.isPanelVisible(); }, Program::kWaitLimitMs) &&
               editor.waitForBlur(0);
    };

    QVERIFY(openPanel());
    m_display.chord({XDisplay::kControlL, xcb_keysym_t('f')});
    for (const char letter : {'o', 'l', 'd', 'e', 'r'})
        m_display.chord({xcb_keysym_t(letter)});
    QTRY_VERIFY_WITH_TIMEOUT(program.errors().contains(QLatin1String("search clips from DB (q=older offset=0)")),
                             Program::kWaitLimitMs);
    if (closedBy == QLatin1String("the hot key")) {
        m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
    } else if (closedBy == QLatin1String("Escape on the cards")) {
        // In the search field Escape closes the search; Tab leaves the field for the cards.
        constexpr xcb_keysym_t kTab = 0xff09;
        m_display.chord({kTab});
        m_display.chord({XDisplay::kEscape});
    } else {
        m_display.click(m_display.geometryOf(editor.window(0)).center());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.isPanelVisible(), Program::kWaitLimitMs);
    if (copiedMeanwhile)
        QVERIFY(keep(copied));

    QVERIFY(openPanel());
    m_display.chord({XDisplay::kReturn});
    // A paste arrives whole, in one change of the editor's text.
    QTRY_VERIFY_WITH_TIMEOUT(!editor.text(0).isEmpty(), Program::kWaitLimitMs);
    QCOMPARE(editor.text(0), copiedMeanwhile ? copied : found);
    QTRY_VERIFY(!m_display.isPanelVisible());
    QCOMPARE(program.stop(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
