#include "common/OtherProcessWindow.h"

#include "core/Clipboard/SourceAppTracker.h"
#include "platform/DesktopEntries.h"
#include "platform/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <xcb/xcb.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The test painter's window, with the icons given as the tool takes them ("WxH:RRGGBB").
QStringList painterArguments(const QStringList &icons = {})
{
    QStringList arguments{"--instance", "quellbox-test-painter", "--class", "TestPainter"};
    for (const QString &icon : icons)
        arguments << QStringLiteral("--icon") << icon;
    return arguments;
}

QImage decodeIcon(const std::optional<QString> &base64)
{
    if (!base64)
        return {};
    QImage image;
    image.loadFromData(QByteArray::fromBase64(base64->toLatin1()), "PNG");
    return image;
}

// Writes _NET_ACTIVE_WINDOW on the root window from a thread and X connection of its own, as
// a window manager does: None, then the window asked for, each write sent on its own.
class ActiveWindowWriter {
public:
    ActiveWindowWriter() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
        m_activeAtom = reply ? reply->atom : 0;
        std::free(reply);
        m_thread = std::thread([this] { run(); });
    }
    ~ActiveWindowWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }
    ActiveWindowWriter(const ActiveWindowWriter &) = delete;
    ActiveWindowWriter &operator=(const ActiveWindowWriter &) = delete;

    bool isConnected() const { return !xcb_connection_has_error(m_connection) && m_activeAtom != 0; }

    // Hands the writes to the thread and returns at once.
    void writeNoneThen(quint32 window)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(window);
        }
        m_wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_stopping)
                return;
            const quint32 window = m_pending.front();
            m_pending.pop_front();
            lock.unlock();
            write(0);
            write(window);
            lock.lock();
        }
    }

    // One write, waited for, so the next one is a change of its own.
    void write(quint32 window)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_activeAtom, XCB_ATOM_WINDOW, 32, 1, &window);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeAtom = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<quint32> m_pending;
    bool m_stopping = false;
};

// Stands in for the desktop where a case cannot be made on a real display.
class FakeWorkspace : public platform::Workspace {
public:
    std::optional<platform::RunningApplication> frontmost;
    std::optional<platform::RunningApplication> frontmostApplication() override { return frontmost; }
    bool activateWindow(quint32, quint32) override { return false; }
};

} // namespace

class SourceAppTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<platform::X11Workspace> m_workspace;
    std::unique_ptr<QWindow> m_ownWindow;

    // Activates `window` through the window manager and waits until the workspace has
    // reported it (so a tracker connected to it has seen it too).
    bool activate(quint32 window)
    {
        if (!m_workspace->activateWindow(window))
            return false;
        const bool inFront = QTest::qWaitFor(
            [&] {
                const std::optional<platform::RunningApplication> front = m_workspace->frontmostApplication();
                return front && front->window == window;
            },
            kQuellboxTryTimeoutMs);
        if (!inFront)
            return false;
        // The read that saw the window in front brought the change's event along, which the
        // workspace takes in (and reports) on a zero timer that read started; one started now
        // fires after it.
        bool reported = false;
        QTimer::singleShot(0, this, [&reported] { reported = true; });
        return QTest::qWaitFor([&] { return reported; }, kQuellboxTryTimeoutMs);
    }

    bool activateOwnWindow()
    {
        if (!m_ownWindow) {
            m_ownWindow = std::make_unique<QWindow>();
            m_ownWindow->resize(240, 120);
            m_ownWindow->show();
            if (!QTest::qWaitForWindowExposed(m_ownWindow.get(), 60000))
                return false;
        }
        return activate(quint32(m_ownWindow->winId()));
    }

private slots:
    void initTestCase()
    {
        const QString applications =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/quellbox-test-notes.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test Notes\nName[de]=Testnotizen\n"
                    "StartupWMClass=TestNotes\nExec=true\n");
        entry.close();

        m_workspace = std::make_unique<platform::X11Workspace>();
        QVERIFY(m_workspace->isConnected());
    }

    void cleanupTestCase()
    {
        m_ownWindow.reset();
        m_workspace.reset();
    }

    void startingWhileOwnWindowIsInFront()
    {
        QVERIFY(activateOwnWindow());
        const std::optional<platform::RunningApplication> front = m_workspace->frontmostApplication();
        QVERIFY(front);
        QVERIFY(front->isThisProgram());

        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        QCOMPARE(tracker.lastAppName(), std::nullopt);
        QCOMPARE(tracker.lastAppIconBase64(), std::nullopt);

        OtherProcessWindow painter(painterArguments());
        QVERIFY(painter.id());
        QVERIFY(activate(painter.id()));
        QTRY_COMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
    }

    void startingWhileAnotherApplicationIsInFront()
    {
        OtherProcessWindow painter(painterArguments({"32x32:00FF00"}));
        QVERIFY(activate(painter.id()));
        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        QCOMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
        QVERIFY(tracker.lastAppIconBase64().has_value());
    }

    void otherApplicationGivesNameAndIcon()
    {
        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        // The 48 px entry is the one nearest 64 px; left half green, right half blue.
        OtherProcessWindow painter(painterArguments({"16x16:FF0000", "48x48:00FF00:0000FF", "256x256:FFFF00"}));
        QVERIFY(painter.id());
        QVERIFY(activate(painter.id()));
        QTRY_COMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
        QCOMPARE(tracker.lastAppBundleIdentifier(), std::optional<QString>(QStringLiteral("quellbox-test-painter")));
        const QImage icon = decodeIcon(tracker.lastAppIconBase64());
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(8, 32), QColor(0, 255, 0));
        QCOMPARE(icon.pixelColor(56, 32), QColor(0, 0, 255));
        QVERIFY(!tracker.lastAppIconBase64()->contains(QLatin1Char('\n')));
    }

    void ownWindowsChangeNothing()
    {
        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        OtherProcessWindow painter(painterArguments({"64x64:FF0000"}));
        QVERIFY(activate(painter.id()));
        QTRY_COMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
        const std::optional<QString> icon = tracker.lastAppIconBase64();
        QVERIFY(icon);

        // A window of this process.
        QVERIFY(activateOwnWindow());
        QCOMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
        QCOMPARE(tracker.lastAppIconBase64(), icon);

        // Windows of another process that carry our WM_CLASS instance or class.
        OtherProcessWindow ownInstance({"--instance", "me.kelmor.quellbox", "--class", "Something", "--no-pid"});
        QVERIFY(activate(ownInstance.id()));
        OtherProcessWindow ownClass({"--instance", "quellbox", "--class", "Quellbox", "--no-pid"});
        QVERIFY(activate(ownClass.id()));
        QCOMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("TestPainter")));
        QCOMPARE(tracker.lastAppBundleIdentifier(), std::optional<QString>(QStringLiteral("quellbox-test-painter")));
        QCOMPARE(tracker.lastAppIconBase64(), icon);
    }

    void applicationWithoutOwnIconGivesName()
    {
        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        OtherProcessWindow painter(painterArguments({"64x64:FF0000"}));
        QVERIFY(activate(painter.id()));
        QTRY_VERIFY(tracker.lastAppIconBase64().has_value());
        const std::optional<QString> painterIcon = tracker.lastAppIconBase64();

        // Named by its .desktop entry. Openbox gives every window without an icon its own
        // generic one, so here the icon is openbox's, never the previous application's.
        OtherProcessWindow notes({"--instance", "notes", "--class", "TestNotes"});
        QVERIFY(activate(notes.id()));
        QTRY_COMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("Test Notes")));
        QCOMPARE(tracker.lastAppBundleIdentifier(), std::optional<QString>(QStringLiteral("notes")));
        QVERIFY(tracker.lastAppIconBase64() != painterIcon);
    }

    // Window managers name no window active for a moment between two windows (openbox when the
    // active one closes). The read of that moment can bring the next change along with its
    // answer; the workspace must still report the window that follows, at once.
    void theWindowActiveAfterAMomentOfNoneIsReported()
    {
        OtherProcessWindow painter(painterArguments());
        OtherProcessWindow notes({"--instance", "notes", "--class", "TestNotes"});
        QVERIFY(painter.id() && notes.id());
        // The window manager has given the keyboard to the notes and has nothing more to write.
        QVERIFY(activate(notes.id()));
        QSignalSpy activated(m_workspace.get(), &platform::Workspace::windowActivated);
        const auto lastReported = [&activated] {
            return activated.isEmpty() ? 0u : activated.last().first().value<platform::RunningApplication>().window;
        };

        // Another client writes the root property as a window manager does, from a thread of its
        // own, so its writes land while the workspace reads: None, then a window, many times over.
        ActiveWindowWriter writer;
        QVERIFY(writer.isConnected());
        for (int round = 0; round < 1000; ++round) {
            const quint32 next = round % 2 ? notes.id() : painter.id();
            writer.writeNoneThen(next);
            QVERIFY2(QTest::qWaitFor([&] { return lastReported() == next; }, kQuellboxTryTimeoutMs),
                     qPrintable(QStringLiteral("round %1: window %2 was never reported").arg(round).arg(next)));
        }
    }

    void applicationWithoutAnyIconGivesNoIcon()
    {
        FakeWorkspace workspace;
        SourceAppTracker tracker(workspace);
        tracker.start();
        QCOMPARE(tracker.lastAppName(), std::nullopt);

        platform::RunningApplication painter;
        painter.window = 1;
        painter.processId = 4242;
        painter.localizedName = QStringLiteral("Painter");
        painter.bundleIdentifier = QStringLiteral("painter");
        painter.windowClass = QStringLiteral("Painter");
        painter.icon = QImage(16, 16, QImage::Format_ARGB32);
        painter.icon.fill(Qt::red);
        emit workspace.applicationActivated(painter);
        QVERIFY(tracker.lastAppIconBase64().has_value());

        platform::RunningApplication bare;
        bare.window = 2;
        bare.processId = 4343;
        bare.localizedName = QStringLiteral("Bare");
        emit workspace.applicationActivated(bare);
        QCOMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("Bare")));
        QCOMPARE(tracker.lastAppBundleIdentifier(), std::nullopt);
        QCOMPARE(tracker.lastAppIconBase64(), std::nullopt);

        // An application with neither name nor bundle identifier clears the name as well.
        platform::RunningApplication nameless;
        nameless.window = 3;
        emit workspace.applicationActivated(nameless);
        QCOMPARE(tracker.lastAppName(), std::nullopt);

        // Quellbox recognised by its name alone.
        platform::RunningApplication ours;
        ours.window = 4;
        ours.localizedName = QStringLiteral("Quellbox");
        emit workspace.applicationActivated(painter);
        emit workspace.applicationActivated(ours);
        QCOMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("Painter")));
    }

    void desktopEntryNameFollowsTheLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SourceAppTracker tracker(*m_workspace);
        tracker.start();
        OtherProcessWindow notes({"--instance", "notes", "--class", "TestNotes"});
        QVERIFY(activate(notes.id()));
        QTRY_COMPARE(tracker.lastAppName(), std::optional<QString>(QStringLiteral("Testnotizen")));
        QLocale::setDefault(saved);
    }

    // --- pieces without a display ---

    void iconNearest64()
    {
        // 2x2 red, 4x1 green, then a truncated entry that must be ignored.
        const QList<quint32> data = {2,          2,          0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                     0xFFFF0000, 4,          1,          0xFF00FF00, 0xFF00FF00,
                                     0xFF00FF00, 0xFF00FF00, 64,         64,         0xFF0000FF};
        const QImage icon = platform::X11Workspace::iconNearest(data.constData(), data.size(), 64);
        QCOMPARE(icon.size(), QSize(4, 1));
        QCOMPARE(icon.pixelColor(0, 0), QColor(0, 255, 0));
        QVERIFY(platform::X11Workspace::iconNearest(data.constData(), 3, 64).isNull());
        const QList<quint32> nonsense = {0, 5, 1, 2};
        QVERIFY(platform::X11Workspace::iconNearest(nonsense.constData(), nonsense.size(), 64).isNull());
    }

    void iconIsStretchedInto64()
    {
        QImage wide(40, 10, QImage::Format_ARGB32);
        wide.fill(QColor(255, 0, 0));
        const QImage icon = decodeIcon(SourceAppTracker::iconBase64(wide));
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(icon.pixelColor(63, 63), QColor(255, 0, 0));
        QCOMPARE(SourceAppTracker::iconBase64(QImage()), std::nullopt);
    }

    void desktopEntryParsing()
    {
        const std::optional<platform::DesktopEntries::Entry> entry = platform::DesktopEntries::parse(
            "# comment\n[Desktop Entry]\nType=Application\nName=Files\\sApp\nName[pt_BR]=Arquivos\nName[pt]=Ficheiros\n"
            "Name[sr@latin]=Datoteke\nIcon=org.example.Files\n[Desktop Action New]\nName=New Window\n",
            QStringLiteral("org.example.Files"));
        QVERIFY(entry);
        QCOMPARE(entry->name, QStringLiteral("Files App"));
        QCOMPARE(entry->icon, QStringLiteral("org.example.Files"));
        QCOMPARE(entry->localizedName("pt_BR.UTF-8"), QStringLiteral("Arquivos"));
        QCOMPARE(entry->localizedName("pt_PT"), QStringLiteral("Ficheiros"));
        QCOMPARE(entry->localizedName("sr_RS@latin"), QStringLiteral("Datoteke"));
        QCOMPARE(entry->localizedName("en_US"), QStringLiteral("Files App"));
        QVERIFY(!platform::DesktopEntries::parse("[Desktop Entry]\nType=Application\nName=X\nHidden=true\n", "x"));
        QVERIFY(!platform::DesktopEntries::parse("[Desktop Entry]\nType=Link\nName=X\n", "x"));
    }

    void desktopEntryLookup()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("vendor")));
        const auto write = [&](const QString &name, const QByteArray &text) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("org.example.Editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
        write("vendor/viewer.desktop", "[Desktop Entry]\nType=Application\nName=Viewer\nStartupWMClass=ImgView\n");
        platform::DesktopEntries entries({dir.path()});
        QCOMPARE(entries.find("org.example.editor", "Org.example.Editor")->name, QStringLiteral("Editor"));
        QCOMPARE(entries.find("imgview", "ImgView")->name, QStringLiteral("Viewer"));
        QCOMPARE(entries.find("vendor-viewer", "Other")->id, QStringLiteral("vendor-viewer"));
        QVERIFY(!entries.find("unknown", "Unknown"));
    }
};

QTEST_MAIN(SourceAppTest)
#include "tst_sourceapp.moc"
