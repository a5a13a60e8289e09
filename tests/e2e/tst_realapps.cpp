#include "QuellboxProcess.h"
#include "common/ClipboardOwner.h"
#include "common/XDisplay.h"

#include "core/Database/ClipRecord.h"
#include "core/Database/DatabaseConnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

// The program among real Debian applications, driven as a user drives them (XTest keys and
// pointer): what they copy is kept exactly, what the panel pastes arrives whole, cards dragged
// onto them drop, and a drop on a file manager leaves the clipboard working.
namespace {

// Long enough for an application to start on a machine loaded many times over; each wait ends
// as soon as its event comes.
constexpr int kWaitMs = Program::kWaitLimitMs;

const QString kText = QStringLiteral("Grüße 😀 日本語のテキスト ✓");
const QString kOlderText = QStringLiteral("an older clip, pasted after a drop");

constexpr xcb_keysym_t kKeyA = 'a', kKeyC = 'c', kKeyN = 'n', kKeyS = 's', kKeyV = 'v', kKeyW = 'w';
constexpr xcb_keysym_t kReturn = 0xff0d, kRight = 0xff53, kEscape = 0xff1b;

struct StoredClip {
    QString type;
    QByteArray content;
};

// The newest live clip of the program's store, read as another process may while it runs.
std::optional<StoredClip> newestClip()
{
    const QString path =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/me.kelmor.quellbox/quellbox.db");
    if (!QFileInfo::exists(path))
        return std::nullopt;
    try {
        db::Connection store(path, db::Connection::Access::ReadOnly);
        const std::optional<db::Row> row =
            store.fetchOne(QStringLiteral("SELECT clip_type, content FROM clips WHERE is_deleted = 0 "
                                          "ORDER BY created_at DESC, id DESC LIMIT 1"));
        if (!row)
            return std::nullopt;
        return StoredClip{row->value(0).toString(), row->value(1).toByteArray()};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QStringList pathsOf(const QByteArray &fileClipContent)
{
    QStringList paths;
    for (const QJsonValue &path : QJsonDocument::fromJson(fileClipContent).array())
        paths.append(path.toString());
    return paths;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList sortedFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// One real application: how it is started, how a user copies in it, and what it holds after a
// paste or a drop. Each application window is the only one of its kind on the display.
class Application {
public:
    enum class Holds { Text, Files };

    Application(XDisplay &display, QString folder, QByteArray windowClass)
        : m_display(display), m_folder(std::move(folder)), m_windowClass(std::move(windowClass))
    {
    }
    virtual ~Application() { stop(); }

    virtual QString name() const = 0;
    virtual Holds holds() const { return Holds::Text; }
    virtual bool acceptsTextDrop() const { return false; }
    virtual bool acceptsFileDrop() const { return false; }
    // The text its copy of kText puts on the clipboard.
    virtual QByteArray copiedText() const { return kText.toUtf8(); }

    // Started with `source` in it (a text, or three files) and its content copied with the
    // application's own keys or pointer.
    virtual bool copy() = 0;
    // Started empty, holding the keyboard, ready for a paste or a drop.
    virtual bool openEmpty() = 0;
    // What it holds now (saved first where it must save): its text, or the names of its files.
    virtual QByteArray heldText() { return {}; }
    virtual QStringList heldFiles() { return {}; }
    // A dropped file was opened: one of these names is in the window title.
    virtual bool showsOneOf(const QStringList &names)
    {
        const QString title = m_display.windowTitle(window());
        return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) { return title.contains(name); });
    }
    // Brings its window to the front, as a click on it would.
    void activate()
    {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window())});
    }

    xcb_window_t window()
    {
        const QList<xcb_window_t> windows = m_display.clientsOfClass(m_windowClass);
        return windows.isEmpty() ? 0 : windows.last();
    }
    QPoint middle() { return m_display.geometryOf(window()).center(); }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        // Gone from the window manager's list too, so the next start is the only window.
        (void)QTest::qWaitFor([this] { return window() == 0; }, kWaitMs);
    }

    QString folder() const { return m_folder; }

protected:
    // Starts the program and waits until its window is the active one.
    bool launch(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        if (!m_process.waitForStarted(kWaitMs))
            return false;
        // The window manager's word alone is not enough: just after the last run of the same
        // application, its lists may still name that run's window, whose id the new window
        // may even have been given. The keyboard is only ever in a window that is there.
        return QTest::qWaitFor(
            [this] {
                const xcb_window_t shown = window();
                return shown != 0 && m_display.activeWindow() == shown && m_display.keyboardIsIn(shown);
            },
            kWaitMs);
    }

    XDisplay &m_display;
    QString m_folder;
    QByteArray m_windowClass;
    QProcess m_process;
};

// A text editor that opens the file it is given, selects all with Ctrl+A, copies with Ctrl+C
// and saves with Ctrl+S: Mousepad (GTK) and FeatherPad (Qt Widgets).
class TextEditor : public Application {
public:
    TextEditor(XDisplay &display, QString folder, QString program, QByteArray windowClass, QString name)
        : Application(display, std::move(folder), std::move(windowClass)), m_program(std::move(program)),
          m_name(std::move(name))
    {
    }
    QString name() const override { return m_name; }
    bool acceptsTextDrop() const override { return true; }
    // FeatherPad opens dropped files in tabs behind the one shown: Alt+Right shows the next.
    bool showsOneOf(const QStringList &names) override
    {
        if (Application::showsOneOf(names))
            return true;
        if (m_name == QLatin1String("FeatherPad") && m_display.activeWindow() == window())
            m_display.chord({XDisplay::kAltL, XDisplay::kRight});
        else if (m_display.activeWindow() != window())
            activate();
        return false;
    }
    bool acceptsFileDrop() const override { return true; }

    bool copy() override
    {
        const QString source = m_folder + QStringLiteral("/source.txt");
        if (!writeFile(source, kText.toUtf8()) || !launch(m_program, {source}))
            return false;
        // The editor may show its window before its text is in (FeatherPad reads the file on a
        // thread of its own): keys that come first select and copy nothing, and the clipboard
        // stays as it was. They are pressed again until the editor owns the clipboard; another
        // press after a copy that was only slow copies the same text again.
        const xcb_window_t ownerBefore = m_display.clipboardOwner();
        constexpr int kPressAgainMs = 2000;
        const QDeadlineTimer deadline(kWaitMs);
        do {
            m_display.chord({XDisplay::kControlL, kKeyA});
            m_display.chord({XDisplay::kControlL, kKeyC});
            if (QTest::qWaitFor(
                    [&] {
                        const xcb_window_t owner = m_display.clipboardOwner();
                        return owner != XCB_NONE && owner != ownerBefore;
                    },
                    kPressAgainMs))
                return true;
        } while (!deadline.hasExpired());
        return false;
    }
    bool openEmpty() override
    {
        m_file = m_folder + QStringLiteral("/pasted.txt");
        return writeFile(m_file, {}) && launch(m_program, {m_file});
    }
    QByteArray heldText() override
    {
        // Saved once the text is in (the title marks a changed document with "*"), with the
        // keyboard on the editor (after a drop it may still be on the panel).
        if (m_display.windowTitle(window()).startsWith(QLatin1Char('*'))) {
            if (m_display.activeWindow() != window())
                activate();
            else
                m_display.chord({XDisplay::kControlL, kKeyS});
        }
        return readFile(m_file).trimmed();
    }

private:
    QString m_program;
    QString m_name;
    QString m_file;
};

// PCManFM: a folder window; Ctrl+A and Ctrl+C copy its three files, Ctrl+V pastes files into
// it, and files dropped on it are copied in.
class FileManager : public Application {
public:
    FileManager(XDisplay &display, QString folder) : Application(display, std::move(folder), "pcmanfm") {}
    QString name() const override { return QStringLiteral("PCManFM"); }
    Holds holds() const override { return Holds::Files; }
    bool acceptsFileDrop() const override { return true; }

    bool copy() override
    {
        const QString source = m_folder + QStringLiteral("/source");
        QDir().mkpath(source);
        for (const QString &name : sourceNames()) {
            if (!writeFile(source + QLatin1Char('/') + name, name.toUtf8()))
                return false;
        }
        if (!launch(QStringLiteral("pcmanfm"), {source}))
            return false;
        // Ctrl+A selects only what the folder view lists, and PCManFM lists the folder after its
        // window shows. Each try ends with a window opened and closed again (Ctrl+N, Ctrl+W):
        // once it is gone PCManFM has handled the keys before it, so a clipboard it did not take
        // means the folder was not listed yet, and the copy is made again.
        const xcb_window_t folderWindow = window();
        const xcb_window_t ownerBefore = m_display.clipboardOwner();
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            m_display.chord({XDisplay::kControlL, kKeyA});
            m_display.chord({XDisplay::kControlL, kKeyC});
            m_display.chord({XDisplay::kControlL, kKeyN});
            const auto windows = [this] { return m_display.clientsOfClass(m_windowClass).size(); };
            const auto active = [this] { return m_display.activeWindow(); };
            if (!QTest::qWaitFor([&] { return windows() == 2 && active() != folderWindow && active() != 0; },
                                 int(deadline.remainingTime())))
                return false;
            m_display.chord({XDisplay::kControlL, kKeyW});
            if (!QTest::qWaitFor([&] { return windows() == 1 && active() == folderWindow; },
                                 int(deadline.remainingTime())))
                return false;
            const xcb_window_t owner = m_display.clipboardOwner();
            if (owner != XCB_NONE && owner != ownerBefore)
                return true;
        }
        return false;
    }
    bool openEmpty() override
    {
        m_target = m_folder + QStringLiteral("/target");
        QDir(m_target).removeRecursively();
        return QDir().mkpath(m_target) && launch(QStringLiteral("pcmanfm"), {m_target});
    }
    QStringList heldFiles() override { return sortedFiles(m_target); }

    static QStringList sourceNames()
    {
        return {QStringLiteral("a.txt"), QStringLiteral("b c.txt"), QStringLiteral("report.pdf")};
    }

private:
    QString m_target;
};

// A terminal in UTF-8 of either kind of paste keys: xterm takes Shift+Insert, LXTerminal
// Ctrl+Shift+V, the program's own hot key. What is pasted goes to `cat`, which writes it to a
// file at once. A line xterm prints is copied by a triple click (selecting to the clipboard, as
// its users set it to).
class Terminal : public Application {
public:
    enum class Kind { XTerm, LXTerminal };

    Terminal(XDisplay &display, QString folder, Kind kind)
        : Application(display, std::move(folder), kind == Kind::XTerm ? "XTerm" : "Lxterminal"), m_kind(kind)
    {
    }
    QString name() const override
    {
        return m_kind == Kind::XTerm ? QStringLiteral("xterm") : QStringLiteral("LXTerminal");
    }
    // A line selected whole ends with its line break.
    QByteArray copiedText() const override { return kText.toUtf8() + '\n'; }

    bool copy() override
    {
        // The shell marks with a file that it printed the line: on a busy machine it may run
        // well after the window showed, and a triple click before it selects an empty row.
        const QString printed = m_folder + QStringLiteral("/printed");
        if (!start({QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("printf '%s\\n' \"$1\"; : >\"$2\"; exec cat >/dev/null"), QStringLiteral("sh"),
                    kText, printed}) ||
            !QTest::qWaitFor([&] { return QFileInfo::exists(printed); }, kWaitMs))
            return false;
        // The first row of the window holds the line.
        const QRect area = m_display.geometryOf(window());
        const QPoint firstRow = area.topLeft() + QPoint(30, 10);
        m_display.movePointer(firstRow);
        for (int i = 0; i < 3; ++i)
            m_display.click(firstRow);
        return true;
    }
    bool openEmpty() override
    {
        m_file = m_folder + QStringLiteral("/typed.txt");
        return writeFile(m_file, {}) &&
               start({QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("stty -icanon -echo; exec cat >\"$1\""), QStringLiteral("sh"), m_file});
    }
    QByteArray heldText() override { return readFile(m_file).trimmed(); }

private:
    // Starts the terminal running `command`, in a process of its own.
    bool start(const QStringList &command)
    {
        if (m_kind == Kind::LXTerminal)
            return launch(QStringLiteral("lxterminal"),
                          QStringList{QStringLiteral("--no-remote"), QStringLiteral("-e")} + command, environment());
        // A loaded X server may stamp the three clicks of the copy's triple click further apart
        // than xterm's 250 ms for one multiple click.
        return launch(QStringLiteral("xterm"),
                      QStringList{QStringLiteral("-u8"), QStringLiteral("-fa"), QStringLiteral("DejaVu Sans Mono"),
                                  QStringLiteral("-fs"), QStringLiteral("12"), QStringLiteral("-xrm"),
                                  QStringLiteral("XTerm*selectToClipboard: true"), QStringLiteral("-xrm"),
                                  QStringLiteral("XTerm*multiClickTime: 2000"), QStringLiteral("-e")} +
                          command,
                      environment());
    }
    static QProcessEnvironment environment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return environment;
    }

    Kind m_kind;
    QString m_file;
};

enum class Case { Copy, Paste, DragText, DragFile, DropThenPaste, Restarted };

} // namespace

Q_DECLARE_METATYPE(Case)

class RealApplicationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void withRealApplications_data();
    void withRealApplications();

private:
    std::unique_ptr<Application> make(const QString &name);
    // Copies as another application would (a helper that owns the clipboard) and waits until
    // the program keeps it as its newest clip.
    bool keep(const QStringList &copyArguments, const QString &type);
    bool keepText(const QString &text) { return keep({QStringLiteral("--text"), text}, ClipRecord::kTypeText); }
    bool keepSourceFiles();
    // The hot key, until the panel is open with the keyboard.
    bool openPanel();
    // The hot key, the card `index` cards to the right of the newest, Return.
    bool pasteFromPanel(int index = 0);
    // How often the program's log says it holds its hot key again: it lets the grab go while
    // its paste keys go out.
    qsizetype hotKeyGrabsBack();
    // Drags the newest card onto `target` in `targetWindow` and lets go once that window
    // answered; true once it took the drop.
    bool dragNewestCardTo(const QPoint &target, xcb_window_t targetWindow);
    QPoint newestCardCentre();
    // Says why a drag failed, with the end of the program's log that tells its steps.
    void dragFailed(const char *why);

    XDisplay m_display;
    QTemporaryDir m_work;
    std::unique_ptr<Program> m_program;
    ClipboardOwner m_owner;
    QStringList m_sourceFiles;
    int m_row = 0;
};

void RealApplicationsTest::initTestCase()
{
    QVERIFY(m_display.isUsable());
    QVERIFY(m_work.isValid());
    for (const QString &tool : {QStringLiteral("pcmanfm"), QStringLiteral("mousepad"), QStringLiteral("xterm"),
                                QStringLiteral("featherpad"), QStringLiteral("lxterminal")})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(tool + QStringLiteral(" is missing: scripts/deps.sh installs it")));
    // The files a file clip names, in a folder no application runs in.
    const QString files = m_work.filePath(QStringLiteral("files"));
    QVERIFY(QDir().mkpath(files));
    for (const QString &name : FileManager::sourceNames()) {
        m_sourceFiles.append(files + QLatin1Char('/') + name);
        QVERIFY(writeFile(m_sourceFiles.last(), name.toUtf8()));
    }
    setHasLaunchedBefore(true);
    // The drag's steps are told on the log: a drop is let go once the target has answered.
    // So are the hot key's presses and what the panel made of them, and why it went.
    m_program = std::make_unique<Program>(QStringLiteral(
        "qt.qpa.xdnd.debug=true;me.kelmor.quellbox.Drag.debug=true;me.kelmor.quellbox.GlobalHotkey.debug=true;"
        "me.kelmor.quellbox.App.debug=true;me.kelmor.quellbox.Panel.debug=true;"
        "me.kelmor.quellbox.WindowShowGate.debug=true"));
    QVERIFY2(m_program->startAndWaitUntilReady(), qPrintable(m_program->errors()));
}

void RealApplicationsTest::cleanupTestCase()
{
    m_owner.stopAll();
    if (!m_program)
        return;
    const int status = m_program->stop();
    if (status != 0) // a sanitizer's report at exit, for one, is on the program's error output
        std::fputs(qPrintable(m_program->errors()), stderr);
    QCOMPARE(status, 0);
}

void RealApplicationsTest::cleanup()
{
    m_owner.stopAll();
    // A case that failed half-way may leave the panel open: the next one's hot key would close it.
    if (m_display.isPanelVisible()) {
        m_display.chord({kEscape});
        QVERIFY2(QTest::qWaitFor([this] { return !m_display.isPanelVisible(); }, kWaitMs),
                 "The panel a failed case left open did not close with Escape");
    }
    QVERIFY2(m_program->isRunning(), qPrintable(m_program->errors()));
}

std::unique_ptr<Application> RealApplicationsTest::make(const QString &name)
{
    const QString folder = m_work.filePath(QStringLiteral("row%1").arg(++m_row));
    QDir().mkpath(folder);
    if (name == QLatin1String("Mousepad"))
        return std::make_unique<TextEditor>(m_display, folder, QStringLiteral("mousepad"), "mousepad", name);
    if (name == QLatin1String("FeatherPad"))
        return std::make_unique<TextEditor>(m_display, folder, QStringLiteral("featherpad"), "featherpad", name);
    if (name == QLatin1String("PCManFM"))
        return std::make_unique<FileManager>(m_display, folder);
    if (name == QLatin1String("LXTerminal"))
        return std::make_unique<Terminal>(m_display, folder, Terminal::Kind::LXTerminal);
    return std::make_unique<Terminal>(m_display, folder, Terminal::Kind::XTerm);
}

void RealApplicationsTest::withRealApplications_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<Case>("what");
    const QList<std::pair<const char *, Case>> cases = {
        {"copy in it is kept exactly", Case::Copy},
        {"paste from the panel", Case::Paste},
        {"drag a text card onto it", Case::DragText},
        {"drag a file card onto it", Case::DragFile},
    };
    for (const QString &application : {QStringLiteral("Mousepad"), QStringLiteral("FeatherPad"),
                                       QStringLiteral("PCManFM"), QStringLiteral("xterm")}) {
        for (const auto &[title, what] : cases) {
            // Only where the application takes such a drop.
            const bool textDrop = application != QLatin1String("PCManFM") && application != QLatin1String("xterm");
            const bool fileDrop = application != QLatin1String("xterm");
            if ((what == Case::DragText && !textDrop) || (what == Case::DragFile && !fileDrop))
                continue;
            QTest::addRow("%s: %s", qPrintable(application), title) << application << what;
        }
    }
    // The terminals that paste with Ctrl+Shift+V, the program's own hot key by default.
    QTest::newRow("LXTerminal: paste from the panel") << QStringLiteral("LXTerminal") << Case::Paste;
    QTest::newRow("PCManFM and Mousepad: a file card dropped on a folder, then an older text pasted")
        << QStringLiteral("PCManFM") << Case::DropThenPaste;
    QTest::newRow("xterm: closed and started again with the same window id, then pasted into")
        << QStringLiteral("xterm") << Case::Restarted;
}

void RealApplicationsTest::withRealApplications()
{
    QFETCH(QString, application);
    QFETCH(Case, what);
    std::unique_ptr<Application> app = make(application);

    switch (what) {
    case Case::Copy: {
        QVERIFY2(app->copy(), qPrintable(app->name() + QStringLiteral(" did not start or did not copy")));
        if (app->holds() == Application::Holds::Text) {
            const bool kept =
                QTest::qWaitFor([&] { return newestClip() && newestClip()->content == app->copiedText(); }, kWaitMs);
            QVERIFY2(kept, qPrintable(QStringLiteral("The newest clip is \"%1\"; focus: %2; the program's log:\n%3")
                                          .arg(QString::fromUtf8(newestClip() ? newestClip()->content : QByteArray()),
                                               m_display.describeKeyboard(), m_program->errors().right(3000))));
            QCOMPARE(newestClip()->type, ClipRecord::kTypeText);
        } else {
            QStringList expected;
            for (const QString &name : FileManager::sourceNames())
                expected.append(app->folder() + QStringLiteral("/source/") + name);
            const auto kept = [] {
                const std::optional<StoredClip> clip = newestClip();
                QStringList paths =
                    clip && clip->type == ClipRecord::kTypeFile ? pathsOf(clip->content) : QStringList();
                paths.sort();
                return paths;
            };
            QTRY_COMPARE_WITH_TIMEOUT(kept(), expected, kWaitMs);
        }
        break;
    }
    case Case::Paste: {
        if (app->holds() == Application::Holds::Text)
            QVERIFY(keepText(kText));
        else
            QVERIFY(keepSourceFiles());
        QVERIFY(app->openEmpty());
        const qsizetype grabsBefore = hotKeyGrabsBack();
        QVERIFY(pasteFromPanel());
        if (app->holds() == Application::Holds::Text)
            QTRY_COMPARE_WITH_TIMEOUT(app->heldText(), kText.toUtf8(), kWaitMs);
        else
            QTRY_COMPARE_WITH_TIMEOUT(app->heldFiles(), FileManager::sourceNames(), kWaitMs);
        // The hot key is the program's again once its paste keys are out, whatever they were,
        // and it reaches the application no more than the paste keys reached the program.
        QVERIFY2(QTest::qWaitFor([&] { return hotKeyGrabsBack() > grabsBefore; }, kWaitMs),
                 qPrintable(QStringLiteral("The hot key was not grabbed again after the paste; the program's log:\n") +
                            m_program->errors().right(3000)));
        QVERIFY(openPanel());
        m_display.chord({kEscape});
        QTRY_VERIFY_WITH_TIMEOUT(!m_display.isPanelVisible(), kWaitMs);
        if (app->holds() == Application::Holds::Text)
            QCOMPARE(app->heldText(), kText.toUtf8());
        break;
    }
    case Case::DragText:
        QVERIFY(keepText(kText));
        QVERIFY(app->openEmpty());
        QVERIFY(dragNewestCardTo(app->middle(), app->window()));
        QTRY_COMPARE_WITH_TIMEOUT(app->heldText(), kText.toUtf8(), kWaitMs);
        break;
    case Case::DragFile:
        QVERIFY(keepSourceFiles());
        QVERIFY(app->openEmpty());
        QVERIFY(dragNewestCardTo(app->middle(), app->window()));
        if (app->holds() == Application::Holds::Files)
            QTRY_COMPARE_WITH_TIMEOUT(app->heldFiles(), FileManager::sourceNames(), kWaitMs);
        else
            // A file dropped on an editor is opened there.
            QTRY_VERIFY_WITH_TIMEOUT(app->showsOneOf(FileManager::sourceNames()), kWaitMs);
        break;
    case Case::DropThenPaste: {
        QVERIFY(keepText(kOlderText));
        QVERIFY(keepSourceFiles());
        QVERIFY(app->openEmpty());
        QVERIFY(dragNewestCardTo(app->middle(), app->window()));
        QTRY_COMPARE_WITH_TIMEOUT(app->heldFiles(), FileManager::sourceNames(), kWaitMs);
        app->stop();
        const std::unique_ptr<Application> editor = make(QStringLiteral("Mousepad"));
        QVERIFY(editor->openEmpty());
        QVERIFY(pasteFromPanel(1));
        QTRY_COMPARE_WITH_TIMEOUT(editor->heldText(), kOlderText.toUtf8(), kWaitMs);
        QVERIFY2(!m_program->errors().contains(QLatin1String("could not be taken")), qPrintable(m_program->errors()));
        break;
    }
    case Case::Restarted: {
        QVERIFY(app->openEmpty());
        const xcb_window_t first = app->window();
        app->stop();
        const std::unique_ptr<Application> again = make(application);
        QVERIFY(again->openEmpty());
        // The X server gave the new window the closed one's id, as it does for a program
        // started again right away.
        QCOMPARE(again->window(), first);
        QVERIFY(keepText(kText));
        QVERIFY(pasteFromPanel());
        QTRY_COMPARE_WITH_TIMEOUT(again->heldText(), kText.toUtf8(), kWaitMs);
        break;
    }
    }
}

bool RealApplicationsTest::keep(const QStringList &copyArguments, const QString &type)
{
    if (!m_owner.copy(copyArguments))
        return false;
    const bool kept = QTest::qWaitFor(
        [&] {
            const std::optional<StoredClip> clip = newestClip();
            if (!clip || clip->type != type)
                return false;
            if (type == ClipRecord::kTypeText)
                return clip->content == copyArguments.value(1).toUtf8();
            return pathsOf(clip->content) == m_sourceFiles;
        },
        kWaitMs);
    // The helper's copy is done with: the clipboard goes back to nobody, as after a real
    // application quits.
    m_owner.stopAll();
    return kept;
}

bool RealApplicationsTest::keepSourceFiles()
{
    QStringList arguments;
    for (const QString &path : std::as_const(m_sourceFiles))
        arguments << QStringLiteral("--file") << path;
    return keep(arguments, ClipRecord::kTypeFile);
}

bool RealApplicationsTest::openPanel()
{
    // An application just started may ask for the keyboard once more after its window first
    // had it (FeatherPad does, once it has read its file). The panel rightly goes when the
    // keyboard does, as the program's log says; the hot key is then pressed again.
    const QString lostKeyboard = QStringLiteral("The panel hides: the program lost the keyboard");
    constexpr int kMostPresses = 3;
    for (int press = 0; press < kMostPresses; ++press) {
        const qsizetype lostBefore = m_program->errors().count(lostKeyboard);
        bool lost = false;
        m_display.chord({XDisplay::kControlL, XDisplay::kShiftL, kKeyV});
        const bool opened = QTest::qWaitFor(
            [&] {
                lost = m_program->errors().count(lostKeyboard) > lostBefore;
                return lost || (m_display.isPanelVisible() && m_display.programHasKeyboard());
            },
            kWaitMs);
        if (opened && !lost)
            return true;
        if (!lost || !QTest::qWaitFor([this] { return !m_display.isPanelVisible(); }, kWaitMs))
            return false;
    }
    return false;
}

bool RealApplicationsTest::pasteFromPanel(int index)
{
    if (!openPanel())
        return false;
    for (int i = 0; i < index; ++i)
        m_display.chord({kRight});
    m_display.chord({kReturn});
    return QTest::qWaitFor([this] { return !m_display.isPanelVisible(); }, kWaitMs);
}

qsizetype RealApplicationsTest::hotKeyGrabsBack()
{
    return m_program->errors().count(QLatin1String("The hot key is grabbed again"));
}

QPoint RealApplicationsTest::newestCardCentre()
{
    // The default family: the strip's first card, 16 px in from the panel's left edge, below
    // the top padding (12), the control bar (28) and the strip's inset (16); 210 x 198.
    for (const XDisplay::Window &window : m_display.ownWindows()) {
        if (window.geometry.width() >= 1000)
            return window.geometry.topLeft() + QPoint(16 + 105, 12 + 28 + 16 + 99);
    }
    return {};
}

void RealApplicationsTest::dragFailed(const char *why)
{
    const QStringList log = m_program->errors().split(QLatin1Char('\n'));
    qWarning("%s (panel shown: %d, program has the keyboard: %d; %s); the program's log ends:\n%s", why,
             int(m_display.isPanelVisible()), int(m_display.programHasKeyboard()),
             qPrintable(m_display.describeKeyboard()),
             qPrintable(log.mid(std::max<qsizetype>(0, log.size() - 40)).join(QLatin1Char('\n'))));
}

bool RealApplicationsTest::dragNewestCardTo(const QPoint &target, xcb_window_t targetWindow)
{
    if (!openPanel()) {
        dragFailed("The panel did not open with the keyboard for the drag");
        return false;
    }
    const QPoint card = newestCardCentre();
    // The drag's steps as the program's log tells them (qt.qpa.xdnd).
    // The line ends with the id: one window's id may begin another's.
    const QString toTarget = QStringLiteral("sending XdndPosition to target: %1\n").arg(targetWindow);
    const auto finished = [this] { return m_program->errors().count(QLatin1String("received XdndFinished")); };
    const auto cancelled = [this] { return m_program->errors().count(QLatin1String("dnd was canceled")); };
    const int finishedBefore = finished();
    const int cancelledBefore = cancelled();
    m_display.movePointer(card);
    m_display.pressButton();
    // Past the drag distance first, then over to the target in steps, as a hand moves.
    for (int step = 1; step <= 4; ++step)
        m_display.movePointer(card - QPoint(0, step * 8));
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step)
        m_display.movePointer(card + (target - card) * step / kSteps);
    // Let go only once the target itself has answered two positions over it and takes the
    // drop: a file manager may refuse it until its window is ready, and may decide only once
    // it has read the dragged data, which it asks for at the first position. The drag sends a
    // position only once the last one was answered and drops a move made meanwhile, so the
    // hand keeps moving by a pixel until then.
    const qsizetype overTargetFrom = m_program->errors().size();
    const auto answeredAndTaken = [&] {
        const QString log = m_program->errors();
        int answered = 0;
        for (qsizetype at = log.indexOf(toTarget, overTargetFrom); at >= 0 && answered < 2;
             at = log.indexOf(toTarget, at)) {
            at = log.indexOf(QLatin1String("received XdndStatus"), at);
            if (at < 0)
                break;
            ++answered;
        }
        // The drag tells only changes: the last one, from any drag, stands.
        return answered >= 2 && log.lastIndexOf(QLatin1String("The drop target takes the drop")) >
                                    log.lastIndexOf(QLatin1String("The drop target refuses the drop"));
    };
    QElapsedTimer sinceMove;
    int nudge = 0;
    const bool answered = QTest::qWaitFor(
        [&] {
            if (answeredAndTaken())
                return true;
            if (!sinceMove.isValid() || sinceMove.elapsed() >= 100) {
                nudge = nudge % 2 + 1;
                m_display.movePointer(target + QPoint(nudge, nudge));
                sinceMove.start();
            }
            return false;
        },
        kWaitMs);
    if (!answered) {
        dragFailed("The drop target never answered the drag over it, or never took it");
        m_display.releaseButton();
        return false;
    }
    m_display.releaseButton();
    if (!QTest::qWaitFor([&] { return finished() > finishedBefore || cancelled() > cancelledBefore; }, kWaitMs) ||
        finished() == finishedBefore) {
        dragFailed("The drop target did not take the drop");
        return false;
    }
    // The panel goes once it loses the keyboard; one that kept it is closed as the user would.
    if (!QTest::qWaitFor([this] { return !m_display.isPanelVisible() || m_display.programHasKeyboard(); }, kWaitMs)) {
        dragFailed("After the drop the panel stayed open without the keyboard");
        return false;
    }
    if (m_display.isPanelVisible())
        m_display.chord({kEscape});
    return QTest::qWaitFor([this] { return !m_display.isPanelVisible(); }, kWaitMs);
}

QTEST_MAIN(RealApplicationsTest)
#include "tst_realapps.moc"
