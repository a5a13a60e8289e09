// The running program when other programs of the same user put hostile files in its way: desktop
// entries that lead to a device or a pipe among thousands of ordinary ones, and stored images
// replaced by a pipe or a 4 GB file. The program runs as its own process, so a fault that
// would hang it fails a bounded wait here and the program is killed.
#include "QuellboxProcess.h"
#include "common/XDisplay.h"

#include "common/FinishesWithin.h"
#include "common/OtherProcessWindow.h"
#include "common/PasteTestSupport.h"
#include "platform/Workspace.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtTest>

namespace {

QString applicationsFolder()
{
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("applications"));
}

// A window of another process, of an application no desktop entry names.
class UnknownWindow {
public:
    explicit UnknownWindow(const QString &className) : m_window(OtherProcessWindow::classArguments(className)) {}

    // Brings it to the front and waits until the window manager says it is.
    bool activate()
    {
        platform::Workspace &workspace = platform::Workspace::shared();
        return m_window.id() && workspace.activateWindow(m_window.id()) &&
               QTest::qWaitFor(
                   [&] {
                       const std::optional<platform::RunningApplication> front = workspace.frontmostApplication();
                       return front && front->window == m_window.id();
                   },
                   Program::kWaitLimitMs);
    }

private:
    OtherProcessWindow m_window;
};

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_display.isUsable());
        setHasLaunchedBefore(true);
    }

    void desktopEntriesNeverHoldUpTheProgram()
    {
        // Any installer writes here: among 20,000 ordinary entries, one that leads to a device
        // that never ends and one that leads to a pipe nobody writes to.
        const QString folder = applicationsFolder();
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 20000; ++i) {
            QFile entry(folder + QStringLiteral("/org.example.App%1.desktop").arg(i));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=App %1\nExec=true\n").arg(i).toUtf8());
        }
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.desktop")));
        const QString pipe = folder + QStringLiteral("/pipe-target");
        QVERIFY(makePipe(pipe));
        QVERIFY(QFile::link(pipe, folder + QStringLiteral("/pipe.desktop")));

        Program program(QStringLiteral("me.kelmor.quellbox.DesktopEntries.debug=true"));
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));
        // The entries (those of the system's folders with them) are read to their end, the two
        // that are no files left out on the way.
        const auto said = [&](const QString &line) {
            return QTest::qWaitFor([&] { return program.errors().contains(line) || !program.isRunning(); }, 60000) &&
                   program.errors().contains(line);
        };
        QVERIFY2(said(QStringLiteral("The installed applications were read: ")),
                 qPrintable(program.errors().right(2000)));
        for (const char *name : {"zero.desktop", "pipe.desktop"})
            QVERIFY2(said(QStringLiteral("/%1 is left out: it is not a regular file").arg(QLatin1String(name))),
                     qPrintable(program.errors().right(2000)));
        // The panel was made (and drawn once, off the screen) as the program started.
        const qint64 residentBefore = program.residentBytes();

        // Windows of applications no entry names come to the front, one after the other.
        UnknownWindow editor(QStringLiteral("UnknownEditor"));
        UnknownWindow viewer(QStringLiteral("UnknownViewer"));
        QVERIFY(editor.activate());
        QVERIFY(viewer.activate());
        // The hot key answers as usual.
        QVERIFY2(showWithHotKey(), qPrintable(program.errors()));
        const qint64 grown = program.residentBytes() - residentBefore;
        qInfo() << "Resident memory grew by" << grown / 1024 << "KiB";
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QString::number(grown)));
        QCOMPARE(program.stop(), 0);
        QVERIFY(QDir(folder).removeRecursively());
    }

    void storedImagesReplacedByAPipeOrAHugeFileShowAndPasteNothing()
    {
        AppDatabase::shared();
        const ClipRecord huge = fixtures::storedImage(pngOf(QSize(8, 8), Qt::red), true);
        const ClipRecord piped = fixtures::storedImage(pngOf(QSize(8, 8), Qt::blue), true);
        {
            QFile file(fixtures::imageFilePath(huge));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(4LL * 1024 * 1024 * 1024)); // sparse: it takes no room
        }
        const QString pipe = fixtures::imageFilePath(piped);
        QVERIFY(QFile::remove(pipe));
        QVERIFY(makePipe(pipe));
        // Whatever happens, nothing may stay blocked on the pipe once the test is over.
        const auto unblock = qScopeGuard(openingTheOtherEndOf(pipe));

        // Held before the program starts, so it is not captured as a clip of its own.
        QGuiApplication::clipboard()->setText(QStringLiteral("held by the test"));
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
        // Its timing lines say when a paste has loaded its image.
        Program program(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
        QVERIFY2(program.startAndWaitUntilReady(), qPrintable(program.errors()));

        // The cards ask for both pictures and get none.
        QVERIFY(showWithHotKey());
        const auto refused = [&](const ClipRecord &clip, const QString &line, const QString &reason) {
            return program.errors().contains(line.arg(QStringLiteral("images/%1.png").arg(clip.uuid), reason));
        };
        const QString cardLine = QStringLiteral("Image file missing or unreadable at %1: %2");
        QVERIFY2(QTest::qWaitFor([&] { return refused(piped, cardLine, QStringLiteral("it is not a regular file")); }),
                 qPrintable(program.errors()));
        QVERIFY2(QTest::qWaitFor(
                     [&] { return refused(huge, cardLine, QStringLiteral("it is larger than 268435456 bytes")); }),
                 qPrintable(program.errors()));

        // The older card (the 4 GB one) pasted: nothing goes to the clipboard. Its refusal was
        // said for the card already; the paste's load says when it is done.
        QVERIFY(QTest::qWaitFor([&] { return m_display.programHasKeyboard(); }, Program::kWaitLimitMs));
        m_display.chord({XDisplay::kRight});
        m_display.chord({XDisplay::kReturn});
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return program.errors().contains(
                             QStringLiteral("load image (%1) took").arg(huge.uuid.left(8)));
                     },
                     Program::kWaitLimitMs),
                 qPrintable(program.errors()));
        // The paste put the panel away; anything it wrote would be on the clipboard by the time
        // the panel answers again.
        QVERIFY(QTest::qWaitFor([&] { return !m_display.isPanelVisible(); }, Program::kWaitLimitMs));
        QVERIFY(showWithHotKey());
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QVERIFY2(!program.errors().contains(QLatin1String("posting")), qPrintable(program.errors()));

        // The session ends it: nothing it started on those files keeps it from ending.
        QElapsedTimer sinceTerm;
        sinceTerm.start();
        program.process().terminate();
        QVERIFY2(program.process().waitForFinished(10000), qPrintable(program.errors()));
        qInfo() << "The program ended" << sinceTerm.elapsed() << "ms after SIGTERM";
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
    }

private:
    // Presses the hot key while the panel is away and waits until it is shown.
    bool showWithHotKey()
    {
        m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, XDisplay::kV});
        return QTest::qWaitFor([&] { return m_display.isPanelVisible(); }, Program::kWaitLimitMs);
    }

    XDisplay m_display;
};

QTEST_MAIN(HostileFilesTest)
#include "tst_hostile.moc"
