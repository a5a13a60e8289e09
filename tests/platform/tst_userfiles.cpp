// Files the user's environment controls, as another program of the same user may leave them:
// the safe way every such file is opened, and the desktop entries read with it; and the files the
// program keeps, which are the user's alone.
#include "common/FinishesWithin.h"
#include "common/LogCapture.h"
#include "common/SmallDisk.h"
#include "common/TestFiles.h"
#include "platform/DesktopEntries.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::DesktopEntries;
using platform::DesktopEntryIndex;
using platform::PrivateFiles;
using platform::SafeFile;

namespace {

using testfiles::writeFile;

// A minimal application entry; `more` goes after the Exec line as it is, so it must end in its own
// newline. For example, entry("Notes", "StartupWMClass=NotesWindow\n") names the window class on a
// line of its own.
QByteArray entry(const QString &name, const QByteArray &more = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=true\n" + more;
}

// The category whose debug lines tell which desktop entries were left out. initTestCase turns them
// on, and LogCapture collects them.
const QString kEntriesLog = QStringLiteral("me.kelmor.quellbox.DesktopEntries");

// The permission bits of what is at `path` (links not followed); -1 when nothing is there.
int modeOf(const QString &path)
{
    struct stat status {};
    // lstat, not stat, so a link reports its own bits and not those of what it leads to. Any
    // failure, such as ENOENT, gives -1, which no expected mode matches.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The 07777 mask drops the file-type bits and keeps setuid, setgid, sticky and rwx. A regular
    // file's 0100644 becomes 0644.
    return int(status.st_mode & 07777);
}

// chmod follows links. Here it is only given real files and folders, so each mode lands where the
// test expects it.
bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

} // namespace

// m_folder lives for the whole run and is only used by the index test. Every other test makes its
// own QTemporaryDir, so no test sees another's files.
class UserFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Setting filter rules replaces any rules set before. This makes the entries category's
        // debug lines show, whatever its default, for the log checks below.
        QLoggingCategory::setFilterRules(kEntriesLog + QStringLiteral(".debug=true"));
    }

    void readsTakeOnlyRegularFilesWithinTheirBound_data()
    {
        QTest::addColumn<QString>("what");
        // The bytes read, or the failure as "kind: reason".
        QTest::addColumn<QString>("expected");
        // Every row reads with a bound of 16, so the reason in a "too large" row always names 16,
        // not the file's size.
        QTest::newRow("a file") << "file"
                                << "bytes: 10 bytes";
        // The bound is inclusive: 16 bytes are read whole, and 17 are refused.
        QTest::newRow("a file of exactly the bound") << "at bound"
                                                     << "bytes: 16 bytes";
        QTest::newRow("one byte over") << "over"
                                       << "too large: it is larger than 16 bytes";
        QTest::newRow("an empty file") << "empty"
                                       << "bytes: 0 bytes";
        QTest::newRow("a link to a file") << "link"
                                          << "bytes: 10 bytes";
        QTest::newRow("a folder") << "folder"
                                  << "not regular: it is not a regular file";
        QTest::newRow("a pipe") << "pipe"
                                << "not regular: it is not a regular file";
        QTest::newRow("a link to a device") << "device"
                                            << "not regular: it is not a regular file";
        QTest::newRow("a link to a pipe") << "pipe link"
                                          << "not regular: it is not a regular file";
        // Refused on its size alone with the same reason as 17 bytes; resize only extends the file
        // and writes none of its bytes.
        QTest::newRow("a 4 GB file") << "huge"
                                     << "too large: it is larger than 16 bytes";
        // A dangling link and no file at all give the same outcome, because the link is followed
        // to where nothing is.
        QTest::newRow("a link that leads nowhere") << "dangling"
                                                   << "missing: No such file or directory";
        QTest::newRow("nothing") << "missing"
                                 << "missing: No such file or directory";
    }

    void readsTakeOnlyRegularFilesWithinTheirBound()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        // With 16, "ten bytes!" (10 bytes) fits, QByteArray(16, 'b') just fits and QByteArray(17,
        // 'b') does not.
        constexpr qint64 kBound = 16;
        // A fresh folder for each row, so the fixed names "subject" and "other" never meet an
        // earlier row's file. The "missing" row matches no branch below and leaves "subject"
        // absent.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("subject"));
        const QString other = folder.filePath(QStringLiteral("other"));
        if (what == QLatin1String("file")) {
            QVERIFY(writeFile(path, "ten bytes!"));
        } else if (what == QLatin1String("at bound")) {
            QVERIFY(writeFile(path, QByteArray(kBound, 'b')));
        } else if (what == QLatin1String("over")) {
            QVERIFY(writeFile(path, QByteArray(kBound + 1, 'b')));
        } else if (what == QLatin1String("empty")) {
            QVERIFY(writeFile(path, {}));
        } else if (what == QLatin1String("link")) {
            QVERIFY(writeFile(other, "ten bytes!"));
            QVERIFY(QFile::link(other, path));
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (what == QLatin1String("pipe")) {
            QVERIFY(makePipe(path));
        } else if (what == QLatin1String("device")) {
            // Read through a link, /dev/zero never reaches an end, so only a refusal before
            // reading keeps this row from running until the timeout.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (what == QLatin1String("pipe link")) {
            QVERIFY(makePipe(other));
            QVERIFY(QFile::link(other, path));
        } else if (what == QLatin1String("huge")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(4LL * 1024 * 1024 * 1024));
        } else if (what == QLatin1String("dangling")) {
            QVERIFY(QFile::link(other, path));
        }

        QString outcome;
        // Turns a read's result into the row's expected text. Bytes give their count; a failure
        // gives its kind's text and its reason. A 17-byte file gives "too large: it is larger than
        // 16 bytes"; a kind not in the map would give only ": " and the reason.
        const auto describe = [&](const std::optional<QByteArray> &bytes, const SafeFile::Failure &failure) {
            if (bytes)
                return QStringLiteral("bytes: %1 bytes").arg(bytes->size());
            static const QMap<SafeFile::Failure::Kind, QString> kinds = {
                {SafeFile::Failure::Kind::Missing, QStringLiteral("missing")},
                {SafeFile::Failure::Kind::NotRegular, QStringLiteral("not regular")},
                {SafeFile::Failure::Kind::TooLarge, QStringLiteral("too large")},
                {SafeFile::Failure::Kind::Unreadable, QStringLiteral("unreadable")}};
            return kinds.value(failure.kind) + QStringLiteral(": ") + failure.reason;
        };
        // Neither a pipe nor a device may hold the reader: a read that does not end fails here.
        const std::function<void()> unblock = what.startsWith(QLatin1String("pipe"))
                                                  ? openingTheOtherEndOf(what == QLatin1String("pipe") ? path : other)
                                                  : std::function<void()>();
        // The read runs under a 10-second limit. For the two pipe rows, openingTheOtherEndOf's
        // callable goes with it; for every other row the callable is empty.
        QVERIFY(finishesWithin(
            10s,
            [&] {
                // The same Failure is reused by the open below, which sets it again for its own
                // answer.
                SafeFile::Failure failure;
                const std::optional<QByteArray> bytes = SafeFile::read(path, kBound, &failure);
                outcome = describe(bytes, failure);
                // Opening alone gives the same answer, positioned at the start.
                const std::unique_ptr<QFile> opened = SafeFile::open(path, kBound, &failure);
                // open must succeed exactly when read does and give the same bytes. Otherwise the
                // suffix makes the QCOMPARE below fail with a readable outcome.
                if (bool(opened) != bytes.has_value() || (opened && opened->readAll() != *bytes))
                    outcome += QStringLiteral(" (open disagrees)");
            },
            unblock));
        // outcome was filled by reference inside the lambda, so it is only compared once
        // finishesWithin has returned.
        QCOMPARE(outcome, expected);
    }

    void refusalsAreToldOncePerFileAndReason()
    {
        // The first call for a path and reason returns true and later ones return false. Changing
        // either the reason or the path counts as new. The paths are never touched on disk.
        QVERIFY(SafeFile::isFirstRefusal(QStringLiteral("/a"), QStringLiteral("it is not a regular file")));
        QVERIFY(!SafeFile::isFirstRefusal(QStringLiteral("/a"), QStringLiteral("it is not a regular file")));
        QVERIFY(SafeFile::isFirstRefusal(QStringLiteral("/a"), QStringLiteral("it is larger than 1 bytes")));
        QVERIFY(SafeFile::isFirstRefusal(QStringLiteral("/b"), QStringLiteral("it is not a regular file")));
    }

    void realFoldersAreNeitherLinksNorFiles()
    {
        QTemporaryDir folder;
        const QString real = folder.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(real, folder.filePath(QStringLiteral("link"))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("file")), "x"));
        // A link to a folder, a plain file and a missing path must all be refused.
        QVERIFY(SafeFile::isRealFolder(real));
        for (const char *name : {"link", "file", "missing"})
            QVERIFY2(!SafeFile::isRealFolder(folder.filePath(QLatin1String(name))), name);
    }

    void desktopEntriesLeaveOutWhatIsNoEntry()
    {
        QTemporaryDir folder;
        QVERIFY(
            writeFile(folder.filePath(QStringLiteral("org.example.Notes.desktop")), entry(QStringLiteral("Notes"))));
        // Over the 64 KiB an entry may take, however well formed.
        QVERIFY(writeFile(folder.filePath(QStringLiteral("org.example.Big.desktop")),
                          entry(QStringLiteral("Big"), "# " + QByteArray(DesktopEntries::kMaxEntryBytes, 'x') + "\n")));
        // A link to a device, named like an entry; reading it through would never end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero.desktop"))));
        const QString pipe = folder.filePath(QStringLiteral("pipe.desktop"));
        QVERIFY(makePipe(pipe));

        // Made before the reading, so it catches the debug lines that reading writes.
        LogCapture log({kEntriesLog});
        // An optional, so the reading can run inside the timed lambda and the result is used after
        // it.
        std::optional<DesktopEntries> entries;
        QVERIFY(finishesWithin(
            10s, [&] { entries.emplace(QStringList{folder.path()}); }, openingTheOtherEndOf(pipe)));
        QStringList names;
        for (const DesktopEntries::Entry &application : entries->applications())
            names.append(application.name);
        QCOMPARE(names, QStringList{QStringLiteral("Notes")});
        QVERIFY(!entries->find(QStringLiteral("big"), QStringLiteral("org.example.Big")));
        // One debug line for each file left out, and none for it again at the next reading.
        QStringList lines = log.texts(kEntriesLog, QtDebugMsg);
        // The order of a folder listing is not fixed. Sorting by full path puts org.example.Big,
        // then pipe, then zero, since every line shares the folder's prefix.
        lines.sort();
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].contains(QLatin1String("org.example.Big.desktop is left out: it is larger than 65536 bytes")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QLatin1String("pipe.desktop is left out: it is not a regular file")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(QLatin1String("zero.desktop is left out: it is not a regular file")),
                 qPrintable(lines[2]));
        // A second reading of the same files; the count staying at 3 shows that it logs nothing
        // more about them.
        DesktopEntries again({folder.path()});
        QCOMPARE(log.texts(kEntriesLog, QtDebugMsg).size(), 3);
    }

    void theIndexIsReadInTheBackgroundAndFollowsTheFolders()
    {
        const QString applications = m_folder.filePath(QStringLiteral("share/applications"));
        const QString later = m_folder.filePath(QStringLiteral("later/applications"));
        QVERIFY(QDir().mkpath(applications));
        // Only the parent of "later" exists, so the index is given one folder that does not exist
        // yet.
        QVERIFY(QDir().mkpath(QFileInfo(later).path()));
        QVERIFY(writeFile(applications + QStringLiteral("/org.example.Notes.desktop"),
                          entry(QStringLiteral("Notes"), "StartupWMClass=NotesWindow\n")));

        DesktopEntryIndex index({applications, later});
        // The spy is in place before the wait below, which fails if no update comes within the
        // timeout.
        QSignalSpy updated(&index, &DesktopEntryIndex::updated);
        // Looking up never reads: before the first reading is in, nothing is known.
        QVERIFY(!index.isReady());
        // Before the first background reading is in, a lookup finds nothing even though the file
        // is already there.
        QVERIFY(!index.find(QStringLiteral("notes"), QStringLiteral("NotesWindow")));
        QVERIFY(updated.wait(kQuellboxTryTimeoutMs));
        QCOMPARE(index.find(QStringLiteral("notes"), QStringLiteral("NotesWindow"))->name, QStringLiteral("Notes"));

        // An application installed, in a folder that exists and in one made only now.
        QVERIFY(writeFile(applications + QStringLiteral("/org.example.Paint.desktop"), entry(QStringLiteral("Paint"))));
        // QTRY polls, because the index takes up new files only after its background reading has
        // run again.
        QTRY_VERIFY_WITH_TIMEOUT(index.find(QStringLiteral("org.example.paint"), {}).has_value(),
                                 kQuellboxTryTimeoutMs);
        QVERIFY(QDir().mkpath(later));
        QVERIFY(writeFile(later + QStringLiteral("/org.example.Mail.desktop"), entry(QStringLiteral("Mail"))));
        QTRY_VERIFY_WITH_TIMEOUT(index.find(QStringLiteral("org.example.mail"), {}).has_value(), kQuellboxTryTimeoutMs);
        // And one removed.
        QVERIFY(QFile::remove(applications + QStringLiteral("/org.example.Notes.desktop")));
        QTRY_VERIFY_WITH_TIMEOUT(!index.find(QStringLiteral("notes"), QStringLiteral("NotesWindow")).has_value(),
                                 kQuellboxTryTimeoutMs);
        // Notes is gone, so Paint and Mail are left: 2.
        QCOMPARE(index.applications().size(), 2);
    }

    // Folders made with every missing one above them, 0700 (one there already stays as it is);
    // a file written whole or made empty is 0600, whatever the file it replaces allowed.
    void whatIsMadeOrWrittenIsTheUsersAlone()
    {
        QTemporaryDir folder;
        const QString there = folder.filePath(QStringLiteral("there"));
        QVERIFY(QDir().mkpath(there));
        // Set explicitly so the check below does not depend on the umask, and shows that a folder
        // already there is not narrowed.
        QVERIFY(setMode(there, 0755));
        const QString deep = there + QStringLiteral("/a/b/c");
        QVERIFY(PrivateFiles::makeFolder(deep));
        QCOMPARE(modeOf(there), 0755);
        for (const QString &made : {there + QStringLiteral("/a"), there + QStringLiteral("/a/b"), deep})
            QCOMPARE(modeOf(made), 0700);
        // A folder that is already there counts as made, so the second call also succeeds.
        QVERIFY(PrivateFiles::makeFolder(deep));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("file")), "x"));
        // A file in the path makes the call fail rather than replace the file.
        QVERIFY(!PrivateFiles::makeFolder(folder.filePath(QStringLiteral("file/below"))));

        const QString open = deep + QStringLiteral("/open.json");
        QVERIFY(writeFile(open, "old"));
        // 0644 before the write shows that the replaced file's mode is not carried over to the new
        // one.
        QVERIFY(setMode(open, 0644));
        QVERIFY(PrivateFiles::write(open, "new"));
        QCOMPARE(modeOf(open), 0600);
        const QString fresh = deep + QStringLiteral("/fresh.png");
        QVERIFY(PrivateFiles::write(fresh, "png"));
        QCOMPARE(modeOf(fresh), 0600);
        QVERIFY(PrivateFiles::createFile(deep + QStringLiteral("/empty.db")));
        QCOMPARE(modeOf(deep + QStringLiteral("/empty.db")), 0600);
        // Made only where nothing is: what is there keeps its bytes.
        QVERIFY(PrivateFiles::createFile(open));
        QFile written(open);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("new"));
        QVERIFY(PrivateFiles::copy(open, deep + QStringLiteral("/open.json.bak")));
        QCOMPARE(modeOf(deep + QStringLiteral("/open.json.bak")), 0600);

        // A write that cannot be made says why and leaves the file as it was.
        QString why;
        // The target is a folder, so the write fails, sets `why`, and the folder is still there
        // after.
        QVERIFY(!PrivateFiles::write(there + QStringLiteral("/a"), "x", &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(QFileInfo(there + QStringLiteral("/a")).isDir());
    }

    // On a full disk a write fails with the system's words for it, and the file it was to replace
    // stays whole: neither emptied nor cut short.
    void aWriteToAFullDiskLeavesTheFileWhole()
    {
        SmallDisk disk(QStringLiteral("1m"));
        if (!disk.isMounted())
            QSKIP("a tmpfs cannot be mounted here (the tests need root)");
        const QString path = disk.filePath(QStringLiteral("settings.json"));
        QVERIFY(PrivateFiles::write(path, "whole"));
        disk.fill();
        QString why;
        // The write does not fit on the filled disk; `why` carries the system's message for
        // ENOSPC.
        QVERIFY(!PrivateFiles::write(path, QByteArray(2000, 'x'), &why));
        QVERIFY2(why.contains(QLatin1String("No space left")), qPrintable(why));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("whole"));
        // Exactly these two names: no other file, such as a half-written copy, is left in the
        // folder.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("settings.json")}));
    }

    // Narrowing takes from this user's folders and files what others may reach; a link, what it
    // leads to, and what another user owns keep their permissions.
    void narrowingTakesOnlyWhatIsTheUsersToTake()
    {
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString root = folder.filePath(QStringLiteral("root"));
        QVERIFY(writeFile(root + QStringLiteral("/open.txt"), "x"));
        QVERIFY(writeFile(root + QStringLiteral("/sub/run.sh"), "x"));
        QVERIFY(writeFile(root + QStringLiteral("/readonly.txt"), "x"));
        QVERIFY(writeFile(root + QStringLiteral("/private.txt"), "x"));
        QVERIFY(writeFile(elsewhere.filePath(QStringLiteral("target.txt")), "x"));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("target.txt")), root + QStringLiteral("/link.txt")));
        QVERIFY(QFile::link(elsewhere.path(), root + QStringLiteral("/linked-folder")));
        // An empty name stands for root itself. Modes are set after writing, so the umask plays no
        // part.
        for (const auto &[name, mode] : {std::pair{"", 0755},
                                         {"/sub", 0775},
                                         {"/open.txt", 0644},
                                         {"/sub/run.sh", 0755},
                                         {"/readonly.txt", 0444},
                                         {"/private.txt", 0600}})
            QVERIFY(setMode(root + QLatin1String(name), mode));
        QVERIFY(setMode(elsewhere.path(), 0755));
        QVERIFY(setMode(elsewhere.filePath(QStringLiteral("target.txt")), 0644));
        // Another user's file, where this test may give one away (it runs as root).
        const QString foreign = root + QStringLiteral("/foreign.txt");
        QVERIFY(writeFile(foreign, "x"));
        QVERIFY(setMode(foreign, 0644));
        // gaveAway is true only when running as root and chown succeeds; then the file is another
        // user's.
        const bool gaveAway = ::geteuid() == 0 && ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

        // Six paths lose bits: root, sub, open.txt, run.sh, readonly.txt and foreign.txt.
        // private.txt is already 0600 and is not counted. When foreign.txt was given away, it is
        // left too, which makes 5.
        QCOMPARE(PrivateFiles::narrow(root), gaveAway ? 5 : 6);
        // Only the owner's bits are kept: 0755 becomes 0700, 0444 becomes 0400, and 0600 stays.
        const QList<std::pair<const char *, int>> expected = {{"", 0700},
                                                              {"/sub", 0700},
                                                              {"/open.txt", 0600},
                                                              {"/sub/run.sh", 0700},
                                                              {"/readonly.txt", 0400},
                                                              {"/private.txt", 0600}};
        for (const auto &[name, mode] : expected)
            QVERIFY2(modeOf(root + QLatin1String(name)) == mode, name);
        // The linked folder and the link's target stay as they were: narrowing does not follow
        // links.
        QCOMPARE(modeOf(elsewhere.path()), 0755);
        QCOMPARE(modeOf(elsewhere.filePath(QStringLiteral("target.txt"))), 0644);
        QCOMPARE(modeOf(foreign), gaveAway ? 0644 : 0600);
        // Nothing is left to narrow.
        QCOMPARE(PrivateFiles::narrow(root), 0);
    }

private:
    QTemporaryDir m_folder;
};

// Runs the tests with a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(UserFilesTest)
#include "tst_userfiles.moc"
