/*
 * Drives clipboard capture through real processes. A helper process owned by ClipboardOwner holds
 * the X clipboard, a ClipboardMonitor on the general Pasteboard notices each change, and the
 * savers write clips, image rows and PNG files into the shared application database and the folder
 * under XDG_DATA_HOME. Each test copies with copyAndCapture or copyAndWaitForChange, then reads
 * the clips table only after settle has drained the monitor's captures, the background tasks and
 * the global thread pool. init and cleanup reset the store, settings and monitor around every
 * test. Some tests call the monitor's static capture, saveText and notifyChange directly, to reach
 * offers a helper cannot easily make.
 */
#include "common/ClipboardOwner.h"
#include "common/EventLoopWaits.h"
#include "common/LogCapture.h"
#include "common/OtherApplication.h"
#include "common/ResidentMemory.h"
#include "common/StoreFixtures.h"
#include "core/AppNotifications.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "core/Clipboard/SourceAppTracker.h"
#include "core/Database/AppDatabase.h"
#include "core/Database/ClipRecord.h"
#include "core/Settings/SettingsManager.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "platform/X11ClipboardReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <chrono>

using namespace std::chrono_literals;
using db::Connection;
using platform::ClipboardOffer;
using platform::Pasteboard;

namespace {

// Every read and write in these tests goes through the shared application database's pool.
db::DatabasePool &pool()
{
    return AppDatabase::shared().pool();
}

// All clips, newest first.
QList<ClipRecord> allClips()
{
    // Ordering by id as well keeps clips with equal timestamps in a fixed order, the later insert
    // first.
    return pool().read([](Connection &c) {
        QList<ClipRecord> clips;
        for (const db::Row &row : c.fetchAll(QStringLiteral("SELECT * FROM clips ORDER BY created_at DESC, id DESC")))
            clips.append(ClipRecord::fromRow(row));
        return clips;
    });
}

// Soft-deleted rows are filtered out in memory, after the full read.
QList<ClipRecord> liveClips()
{
    QList<ClipRecord> live;
    for (const ClipRecord &clip : allClips()) {
        if (!clip.isDeleted)
            live.append(clip);
    }
    return live;
}

QString imagesFolderPath()
{
    // The tests expect each image clip's PNG here, named by the clip's uuid.
    return QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath(QStringLiteral("me.kelmor.quellbox/images"));
}

QStringList pngFiles()
{
    // Only regular files ending in .png count, so other leftovers in the folder never show up.
    return QDir(imagesFolderPath()).entryList({QStringLiteral("*.png")}, QDir::Files);
}

// Log lines of copies left out, with the owner that offered each taken off (they must name one).
QStringList withoutOwners(const QStringList &lines)
{
    // Matches a trailing " (offered by ...)" naming either a quoted name or a window id in
    // hexadecimal.
    static const QRegularExpression offeredBy(QStringLiteral(" \\(offered by (\"[^\"]+\"|window 0x[0-9a-f]+)\\)$"));
    QStringList stripped;
    for (QString line : lines) {
        // A line with no owner replaces the whole result with one complaint line. The comparison
        // against the expected warnings then fails and shows that line.
        if (!line.contains(offeredBy))
            return {QStringLiteral("no owner named in: ") + line};
        // With the suffix removed, the remaining text is what the tests compare against.
        stripped.append(line.remove(offeredBy));
    }
    return stripped;
}

// Another application's window gets an icon, for the clips copied under it.
const QStringList kIconOption = {QStringLiteral("--icon"), QStringLiteral("32x32:3366cc")};

} // namespace

// The capture road end to end: another process owns the clipboard, the monitor polls it and
// the savers write the real store in the test's private data folder.
class CaptureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Why a change gave no clip, should a test miss one.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Capture.debug=true"));
        // Started once for the run, so clips can record the application that was active when the
        // copy was made.
        SourceAppTracker::shared().start();

        // Offered as images: 64 MiB and a byte of noise (its bytes as offered are what counts),
        // and a PNG of a few hundred kilobytes whose 12000 x 12000 grey picture would take
        // 144 MB to decode.
        QVERIFY(m_files.isValid());
        QFile noise(m_files.filePath(QStringLiteral("over.png")));
        QVERIFY(noise.open(QIODevice::WriteOnly));
        // Four bytes over the bound, so fillRange fills whole 32-bit words. With the bound at
        // 67108864, the buffer holds 67108868 bytes.
        QByteArray bytes(ClipboardOffer::kMaxPayloadBytes + 4, Qt::Uninitialized);
        // A fixed seed makes the noise the same on every run. bytes.size() / 4 is the number of
        // 32-bit words.
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        // Dropping three bytes leaves 67108865, exactly one over the bound, as the expected
        // warning reports.
        bytes.chop(3);
        QVERIFY(noise.write(bytes) == bytes.size());
        noise.close();
        // Frees the 64 MiB buffer before the large picture is built.
        bytes = QByteArray();
        // A single-channel picture filled with zero compresses to a small PNG, while its decoded
        // size is 12000 x 12000 = 144 million bytes.
        QImage picture(12000, 12000, QImage::Format_Grayscale8);
        picture.fill(0);
        QVERIFY(QImageWriter(m_files.filePath(QStringLiteral("huge-picture.png")), "png").write(picture));
    }

    void init()
    {
        pool().write([](Connection &c) {
            c.execute(QStringLiteral("DELETE FROM clips"));
            c.execute(QStringLiteral("DELETE FROM folders"));
        });
        // removeRecursively on a QDir only handles a folder, so a plain file at this path must be
        // removed separately first.
        QFile::remove(imagesFolderPath()); // a blocking file left by a test
        QDir(imagesFolderPath()).removeRecursively();
        // Default settings, so limits and ignore lists set by one test never reach the next.
        SettingsManager::shared().setSettings(AppSettings());
        // Each test gets a fresh monitor, whose starting point is whatever the clipboard holds at
        // that moment.
        startMonitor();
    }

    void cleanup()
    {
        // The owners are stopped first, so no helper keeps offering while the monitor is torn
        // down.
        m_owner.stopAll();
        // The monitor is destroyed before the background work is drained, so no new capture can
        // start behind the waits.
        m_monitor.reset();
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        // Removes the temporary trigger failedTransactionPostsNothing installs. IF EXISTS keeps
        // this harmless after every other test.
        pool().write([](Connection &c) { c.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_clips")); });
    }

    void contentPresentAtStartIsNotCaptured()
    {
        // With no monitor running, this copy happens unwatched.
        m_monitor.reset();
        QVERIFY(copyAndWaitForChange({QStringLiteral("--text"), QStringLiteral("there before")}));
        // A monitor started now must treat the present content as its starting point, not as a new
        // copy.
        startMonitor();
        QVERIFY(waitUntilIdle());
        settle();
        QVERIFY(allClips().isEmpty());

        // The first change after start is captured as usual.
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("first copy")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].clipType, QStringLiteral("text"));
        QCOMPARE(clips[0].content, QByteArray("first copy"));
    }

    void textClipFields()
    {
        // The family emoji is several code points joined into one visible character, followed by
        // 999 x's.
        const QString text = QStringLiteral("👩‍👩‍👧") + QString(999, QLatin1Char('x'));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), text}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        const ClipRecord &clip = clips[0];
        QCOMPARE(clip.content, text.toUtf8());
        // The preview holds 300 characters: the emoji counted as one, then 299 x's.
        QCOMPARE(clip.textPreview, QStringLiteral("👩‍👩‍👧") + QString(299, QLatin1Char('x')));
        // The whole text's characters, the family emoji being one.
        QCOMPARE(clip.characterCount, std::optional<qint64>(1000));
        QCOMPARE(clip.contentHash, ClipRecord::sha256(text.toUtf8()));
        // A uuid in its 36-character form with hyphens, all upper case.
        QCOMPARE(clip.uuid.size(), 36);
        QCOMPARE(clip.uuid, clip.uuid.toUpper());
        QVERIFY(!clip.metadata);
        QVERIFY(!clip.folderId);
        QCOMPARE(clip.isDeleted, 0);
        // createdAt is in UTC and within ten seconds of now.
        QVERIFY(qAbs(clip.createdAt.secsTo(QDateTime::currentDateTimeUtc())) < 10);
    }

    void filesWinOverTextAndImage()
    {
        QTemporaryDir folder;
        const QString a = writeFile(folder, QStringLiteral("a.txt"), "hello");
        const QString b = writeFile(folder, QStringLiteral("b.png"), "0123456789");
        // The copy offers two files, a text listing them and a 16x16 image at once; the file list
        // must win.
        QVERIFY(copyAndCapture({QStringLiteral("--file"), a, QStringLiteral("--file"), b, QStringLiteral("--text"),
                                a + QLatin1Char('\n') + b, QStringLiteral("--image"), QStringLiteral("16x16")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        const ClipRecord &clip = clips[0];
        QCOMPARE(clip.clipType, QStringLiteral("file"));
        QCOMPARE(clip.content, ClipRecord::fileListContent({a, b}));
        // The preview joins the file names with ", ".
        QCOMPARE(clip.textPreview, QStringLiteral("a.txt, b.png"));
        QCOMPARE(clip.contentHash, ClipRecord::fileListHash({a, b}));
        // Each entry holds the path, the name, the byte size and a MIME type matching the file.
        QCOMPARE(ClipRecord::fileInfos(clip),
                 (QList<ClipRecord::FileInfo>{{a, QStringLiteral("a.txt"), 5, QStringLiteral("text/plain")},
                                              {b, QStringLiteral("b.png"), 10, QStringLiteral("image/png")}}));
        const QJsonObject metadata = QJsonDocument::fromJson(clip.metadata->toUtf8()).object();
        QCOMPARE(metadata.value(QLatin1String("file_count")).toInt(), 2);
        // total_size is 5 + 10 = 15, the bytes of "hello" and "0123456789".
        QCOMPARE(metadata.value(QLatin1String("total_size")).toInt(), 15);
        // Files win, so the image riding along writes no PNG.
        QVERIFY(pngFiles().isEmpty());
    }

    void sameFilesInAnotherOrder()
    {
        QTemporaryDir folder;
        const QString a = writeFile(folder, QStringLiteral("a.txt"), "a");
        const QString b = writeFile(folder, QStringLiteral("b.txt"), "b");
        QVERIFY(copyAndCapture({QStringLiteral("--file"), a, QStringLiteral("--file"), b}));
        const ClipRecord first = allClips().value(0);

        // A live clip with the same files is moved up and keeps its own list.
        QVERIFY(copyAndCapture({QStringLiteral("--file"), b, QStringLiteral("--file"), a}));
        QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].uuid, first.uuid);
        QCOMPARE(clips[0].content, ClipRecord::fileListContent({a, b}));

        // Once that clip is gone, the new order is what gets stored, under the same hash.
        softDeleteAll();
        QVERIFY(copyAndCapture({QStringLiteral("--file"), b, QStringLiteral("--file"), a}));
        clips = liveClips();
        QCOMPARE(clips.size(), 1);
        QVERIFY(clips[0].uuid != first.uuid);
        QCOMPARE(clips[0].content, ClipRecord::fileListContent({b, a}));
        // The hash ignores the order of the files: (b, a) gets the same hash as (a, b).
        QCOMPARE(clips[0].contentHash, first.contentHash);
        QCOMPARE(clips[0].textPreview, QStringLiteral("b.txt, a.txt"));
    }

    void fourFilesOneMissing()
    {
        QTemporaryDir folder;
        const QString a = writeFile(folder, QStringLiteral("a"), "12");
        const QString b = writeFile(folder, QStringLiteral("b"), "345");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("c")));
        const QString c = folder.filePath(QStringLiteral("c"));
        const QString d = folder.filePath(QStringLiteral("d")); // never created
        QVERIFY(copyAndCapture({QStringLiteral("--file"), a, QStringLiteral("--file"), b, QStringLiteral("--file"), c,
                                QStringLiteral("--file"), d}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        // The preview names the first file and counts the rest: four files give "a + 3 more
        // files".
        QCOMPARE(clips[0].textPreview, QStringLiteral("a + 3 more files"));
        const QList<ClipRecord::FileInfo> infos = ClipRecord::fileInfos(clips[0]);
        QCOMPARE(infos.size(), 4);
        // A folder in the list gets the type inode/directory.
        QCOMPARE(infos[2].uti, QStringLiteral("inode/directory"));
        // A path that does not exist still gets an entry, with size 0 and an empty type.
        QCOMPARE(infos[3], (ClipRecord::FileInfo{d, QStringLiteral("d"), 0, QString()}));
        const QJsonObject metadata = QJsonDocument::fromJson(clips[0].metadata->toUtf8()).object();
        QCOMPARE(metadata.value(QLatin1String("file_count")).toInt(), 4);
        // total_size is 2 + 3 from the two files, plus whatever size is recorded for the folder,
        // or 0 when none is.
        QCOMPARE(metadata.value(QLatin1String("total_size")).toInteger(), 5 + infos[2].size.value_or(0));
    }

    void ghostAndEmptyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignoreGhostClips");
        QTest::addColumn<bool>("captured");
        // ASCII and Unicode white space with no other character in it.
        const QString ghost = QStringLiteral(" \t\n\r\u00a0\u2003\u2028\u0085 ");
        QTest::newRow("white space, ghosts ignored") << ghost << true << false;
        QTest::newRow("white space, ghosts kept") << ghost << false << true;
        QTest::newRow("empty, ghosts ignored") << QString() << true << false;
        // An empty text is never stored, whatever the setting.
        QTest::newRow("empty, ghosts kept") << QString() << false << false;
        // Text surrounded by white space is no ghost; it is stored as copied, untrimmed.
        QTest::newRow("text inside white space") << QStringLiteral("  x \n") << true << true;
    }

    void ghostAndEmptyText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ignoreGhostClips);
        QFETCH(bool, captured);
        SettingsManager::shared().update([&](AppSettings &s) { s.ignoreGhostClips = ignoreGhostClips; });
        QVERIFY(copyAndCapture({QStringLiteral("--text"), text}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), captured ? 1 : 0);
        if (captured)
            QCOMPARE(clips[0].content, text.toUtf8());
    }

    void ignoredApplications_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("captured");
        // An entry matches the application name whole, with letter case ignored. It is not
        // trimmed, and it does not match part of a name.
        QTest::newRow("same name") << QStringLiteral("KeyVault") << false;
        QTest::newRow("other letter case") << QStringLiteral("kEYVAULT") << false;
        QTest::newRow("trailing space") << QStringLiteral("KeyVault ") << true;
        QTest::newRow("part of the name") << QStringLiteral("Vault") << true;
        QTest::newRow("name is part of the entry") << QStringLiteral("KeyVault Pro") << true;
    }

    void ignoredApplications()
    {
        QFETCH(QString, entry);
        QFETCH(bool, captured);
        // An unrelated entry comes first, so a match must be found anywhere in the list.
        SettingsManager::shared().update([&](AppSettings &s) { s.ignoredApps = {QStringLiteral("Other"), entry}; });
        OtherApplication vault(QStringLiteral("KeyVault"), kIconOption);
        // Brings another application's window forward, so the tracker sees it as the source of the
        // next copy.
        QVERIFY(vault.activate(QStringLiteral("KeyVault")));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("copied in the vault")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), captured ? 1 : 0);
        if (captured) {
            QCOMPARE(clips[0].sourceApp, QStringLiteral("KeyVault"));
            // The icon stored with the clip is the tracker's last icon, which exists because
            // kIconOption gave the window one.
            QCOMPARE(clips[0].sourceIcon, SourceAppTracker::shared().lastAppIconBase64());
            QVERIFY(clips[0].sourceIcon);
        }
    }

    void copyUnderAnIgnoredApplicationStaysUncaptured()
    {
        SettingsManager::shared().update([](AppSettings &s) { s.ignoredApps = {QStringLiteral("keyvault")}; });
        OtherApplication vault(QStringLiteral("KeyVault"), kIconOption);
        OtherApplication editor(QStringLiteral("Editor"), kIconOption);
        QVERIFY(vault.activate(QStringLiteral("KeyVault")));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("the password")}));
        // Switching to another application afterwards must not bring the ignored copy back.
        QVERIFY(editor.activate(QStringLiteral("Editor")));
        QVERIFY(waitUntilIdle());
        settle();
        QVERIFY(allClips().isEmpty());

        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("a note")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].content, QByteArray("a note"));
        // A copy made under the editor is stored with the editor as its source.
        QCOMPARE(clips[0].sourceApp, QStringLiteral("Editor"));
    }

    void ownWriteIsNeverSeen()
    {
        const QString text = QStringLiteral("written by us");
        // The ignore hash is set before the write, so the monitor drops the write whenever it
        // looks.
        m_monitor->setIgnoreHash(ClipRecord::sha256(text.toUtf8()));
        const quint64 reports = Pasteboard::general().ownerReports();
        Pasteboard::general().writeText(text);
        // The monitor adopts the change count of this write as already seen.
        m_monitor->syncChangeCount();
        // The X server's report of the write has come and been dealt with.
        QTRY_VERIFY(Pasteboard::general().ownerReports() > reports);
        QVERIFY(waitUntilIdle());
        // Equal counts show the change was consumed, not left pending.
        QCOMPARE(m_monitor->lastChangeCount(), Pasteboard::general().changeCount());
        settle();
        QVERIFY(allClips().isEmpty());
    }

    void sameContentWithinTheIgnoreTimeIsDropped()
    {
        // A lifetime far beyond the test, so the other process's copy surely lands inside it.
        startMonitor(std::chrono::minutes(10));
        const QString text = QStringLiteral("pasted by us");
        m_monitor->setIgnoreHash(ClipRecord::sha256(text.toUtf8()));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), text}));
        QVERIFY(allClips().isEmpty());

        // Past its lifetime (a short one here) the same content is a copy like any other.
        startMonitor(100ms);
        m_monitor->setIgnoreHash(ClipRecord::sha256(text.toUtf8()));
        // The hash clears by itself once its lifetime passes.
        QTRY_VERIFY(!m_monitor->ignoreHash());
        QVERIFY(copyAndCapture({QStringLiteral("--text"), text}));
        QCOMPARE(allClips().size(), 1);
    }

    void ownFileAndImageWritesAreDropped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("files") << QStringLiteral("file");
        QTest::newRow("image") << QStringLiteral("image");
    }

    void ownFileAndImageWritesAreDropped()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QStringList arguments{QStringLiteral("--image"), QStringLiteral("24x16"), QStringLiteral("--seed"),
                              QStringLiteral("3")};
        if (kind == QLatin1String("file")) {
            const QString a = writeFile(folder, QStringLiteral("a.txt"), "a");
            const QString b = writeFile(folder, QStringLiteral("b.txt"), "b");
            // The image rides along, as a file manager's copy carries an icon: files still win.
            arguments = QStringList{QStringLiteral("--file"), b, QStringLiteral("--file"), a} + arguments;
        }
        // The hash the program gives this copy (an image's is that of its own PNG encoding).
        QVERIFY(copyAndCapture(arguments));
        // This first copy only learns the hash the program gives the content.
        QCOMPARE(allClips().size(), 1);
        const ClipRecord first = allClips().first();
        QCOMPARE(first.clipType, kind);
        // Rows and PNG files are wiped, so the second copy cannot be deduplicated against the
        // first.
        pool().write([](Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
        QDir(imagesFolderPath()).removeRecursively();

        // A lifetime far beyond the test, so only the hash decides.
        startMonitor(std::chrono::minutes(10));
        m_monitor->setIgnoreHash(first.contentHash);
        QVERIFY(copyAndCapture(arguments));
        QVERIFY(allClips().isEmpty());
        // The drop happens before any PNG is written, so no file is left behind.
        QVERIFY(pngFiles().isEmpty());

        // With a different hash set, the same copy is stored again, under the hash learned first.
        m_monitor->setIgnoreHash(QStringLiteral("another hash"));
        QVERIFY(copyAndCapture(arguments));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].clipType, kind);
        QCOMPARE(clips[0].contentHash, first.contentHash);
    }

    void ignoreHashLivesUntilLifetimeAfterTheLatestCall()
    {
        // A 400 ms lifetime, so the first call's expiry and the second call's are 200 ms apart.
        startMonitor(400ms);
        QElapsedTimer clock;
        m_monitor->setIgnoreHash(QStringLiteral("first"));
        // Time passes with no event handled, so the first call's lifetime cannot end before the
        // second call, however busy the machine.
        QThread::msleep(200);
        m_monitor->setIgnoreHash(QStringLiteral("second"));
        clock.start();
        QCOMPARE(m_monitor->ignoreHash(), QStringLiteral("second"));
        // Cleared a whole lifetime after the second call, so past the first call's lifetime.
        QTRY_VERIFY_WITH_TIMEOUT(!m_monitor->ignoreHash(), ClipboardOwner::kWaitLimitMs);
        // At least 395 ms after the second call: each call restarts the whole lifetime instead of
        // keeping the first call's end.
        QVERIFY2(clock.elapsed() >= 395, qPrintable(QString::number(clock.elapsed())));
    }

    void duplicateTextMovesToTheTop()
    {
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("again")}));
        const ClipRecord first = allClips().value(0);
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("in between")}));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("again")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 2);
        // The same row moves up: its uuid and id stay, and createdAt is renewed, so it sorts
        // first.
        QCOMPARE(clips[0].uuid, first.uuid);
        QCOMPARE(clips[0].id, first.id);
        QVERIFY(clips[0].createdAt > first.createdAt);
        QVERIFY(clips[0].createdAt > clips[1].createdAt);
    }

    void duplicateTakesTheNewSource()
    {
        const ClipboardMonitor::TextResult text{QStringLiteral("sourced"), "sourced", ClipRecord::sha256("sourced")};
        // Saves directly, with no clipboard involved, so the source app and icon are exactly what
        // is passed here.
        ClipboardMonitor::saveText(text, QStringLiteral("Alpha"), QStringLiteral("aWNvbg=="), AppSettings());
        const ClipRecord first = allClips().value(0);
        QCOMPARE(first.sourceApp, QStringLiteral("Alpha"));
        QCOMPARE(first.sourceIcon, QStringLiteral("aWNvbg=="));

        // A duplicate takes the new source app, and an absent icon clears the old one instead of
        // keeping it.
        ClipboardMonitor::saveText(text, QStringLiteral("Beta"), std::nullopt, AppSettings());
        ClipRecord moved = allClips().value(0);
        QCOMPARE(allClips().size(), 1);
        QCOMPARE(moved.uuid, first.uuid);
        QCOMPARE(moved.sourceApp, QStringLiteral("Beta"));
        QVERIFY(!moved.sourceIcon);

        // With no source app given, the stored source app becomes null too.
        ClipboardMonitor::saveText(text, std::nullopt, std::nullopt, AppSettings());
        moved = allClips().value(0);
        QVERIFY(!moved.sourceApp);
    }

    void softDeletedTextGivesANewRow()
    {
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("deleted once")}));
        const ClipRecord deleted = allClips().value(0);
        softDeleteAll();
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("deleted once")}));
        const QList<ClipRecord> clips = allClips();
        // A soft-deleted row is never reused: the copy adds a live row, and the old one stays
        // deleted.
        QCOMPARE(clips.size(), 2);
        QCOMPARE(clips[0].isDeleted, 0);
        QVERIFY(clips[0].uuid != deleted.uuid);
        QCOMPARE(clips[1].uuid, deleted.uuid);
        QCOMPARE(clips[1].isDeleted, 1);
    }

    void recopiedClipKeepsItsFolder()
    {
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("filed")}));
        const qint64 folderId = pool().write([](Connection &c) {
            c.execute(QStringLiteral("INSERT INTO folders (name) VALUES ('Work')"));
            const qint64 id = c.lastInsertRowId();
            // Only one clip exists at this point, so the UPDATE files just that one.
            c.execute(QStringLiteral("UPDATE clips SET folder_id = ?"), {id});
            return id;
        });
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("unfiled")}));
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("filed")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 2);
        QCOMPARE(clips[0].content, QByteArray("filed"));
        // Copied again, the clip moves to the top and keeps its folder.
        QCOMPARE(clips[0].folderId, folderId);
    }

    void imageClipFileAndRow()
    {
        // The image is offered as BMP, but what the program stores is a PNG.
        QVERIFY(copyAndCapture({QStringLiteral("--image"), QStringLiteral("40x30"), QStringLiteral("--seed"),
                                QStringLiteral("7"), QStringLiteral("--image-type"), QStringLiteral("image/bmp")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        const ClipRecord &clip = clips[0];
        QCOMPARE(clip.clipType, QStringLiteral("image"));
        // An image clip keeps no bytes in content; the picture lives in its PNG file.
        QCOMPARE(clip.content, QByteArray());
        QCOMPARE(clip.textPreview, QStringLiteral("[Image]"));

        QFile file(QDir(imagesFolderPath()).filePath(clip.uuid + QStringLiteral(".png")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        QVERIFY(png.startsWith("\x89PNG"));
        // The content hash is taken over the stored PNG's bytes, not over the BMP that was
        // offered.
        QCOMPARE(ClipRecord::sha256(png), clip.contentHash);
        QCOMPARE(QImage::fromData(png).size(), QSize(40, 30));
        // The metadata JSON has its keys in this exact order, with size_bytes equal to the PNG
        // file's length.
        QCOMPARE(clip.metadata,
                 QStringLiteral("{\"width\":40,\"height\":30,\"format\":\"png\",\"size_bytes\":%1}").arg(png.size()));

        const auto row = pool().read([&](Connection &c) {
            return *c.fetchOne(QStringLiteral("SELECT image_data, file_path, file_size, mime_type, width, height, "
                                              "typeof(image_data) FROM clip_images WHERE clip_uuid = ?"),
                               {clip.uuid});
        });
        // With the picture in a file, image_data holds an empty blob, not NULL, as typeof shows.
        QCOMPARE(row.value(0).toByteArray(), QByteArray());
        QCOMPARE(row.value(6).toString(), QStringLiteral("blob"));
        // file_path is relative, "images/<uuid>.png", not the absolute path.
        QCOMPARE(row.value(1).toString(), QStringLiteral("images/%1.png").arg(clip.uuid));
        QCOMPARE(row.value(2).toLongLong(), png.size());
        QCOMPARE(row.value(3).toString(), QStringLiteral("image/png"));
        QCOMPARE(row.value(4).toInt(), 40);
        QCOMPARE(row.value(5).toInt(), 30);
    }

    void duplicateImageLeavesOneFileAndOneRow()
    {
        const QStringList image{QStringLiteral("--image"), QStringLiteral("32x32"), QStringLiteral("--seed"),
                                QStringLiteral("3")};
        QVERIFY(copyAndCapture(image));
        const ClipRecord first = allClips().value(0);
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("in between")}));
        QVERIFY(copyAndCapture(image));
        QCOMPARE(allClips().size(), 2);
        QCOMPARE(allClips().value(0).uuid, first.uuid);
        // Only the first copy's PNG exists: the duplicate wrote no second file.
        QCOMPARE(pngFiles(), QStringList{first.uuid + QStringLiteral(".png")});
        QCOMPARE(
            pool()
                .read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clip_images")); })
                .toInt(),
            1);
    }

    void imageGoesIntoTheRowWhenTheFolderCannotBeMade()
    {
        // Only the parent is made; the images path itself is then taken by an empty regular file.
        QDir().mkpath(QFileInfo(imagesFolderPath()).path());
        QFile blocker(imagesFolderPath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY(copyAndCapture({QStringLiteral("--image"), QStringLiteral("20x10")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        const auto row = pool().read([&](Connection &c) {
            return *c.fetchOne(
                QStringLiteral(
                    "SELECT image_data, file_path, file_size, width, height FROM clip_images WHERE clip_uuid = ?"),
                {clips[0].uuid});
        });
        // With no folder to write into, the PNG bytes go into the row itself, and the hash still
        // matches them.
        const QByteArray png = row.value(0).toByteArray();
        QCOMPARE(ClipRecord::sha256(png), clips[0].contentHash);
        QVERIFY(row.isNull(u"file_path"));
        QCOMPARE(row.value(2).toLongLong(), png.size());
        // Width and height stay NULL when the picture is kept in the row.
        QVERIFY(row.isNull(u"width"));
        QVERIFY(row.isNull(u"height"));
        // The blocking file is left in place, not replaced with a folder.
        QVERIFY(QFileInfo(imagesFolderPath()).isFile());
    }

    void undecodableImageFallsThroughToText()
    {
        QTemporaryDir folder;
        const QString garbage = writeFile(folder, QStringLiteral("x.png"), "not an image at all");
        // The image target answers with bytes that do not decode, so the text offered beside it is
        // stored instead.
        QVERIFY(copyAndCapture(
            {QStringLiteral("--image-file"), garbage, QStringLiteral("--text"), QStringLiteral("words")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].clipType, QStringLiteral("text"));
    }

    void stuckOwnerGivesNothingAndCaptureGoesOn()
    {
        // The owner stays silent far past the read's time-out, which is short here: neither a
        // loaded machine nor the program's own 5 s decide the case.
        Pasteboard::general().setReadTimeout(500ms);
        // The guard restores the program's own time-out even when a check returns early.
        const auto restoreTimeout =
            qScopeGuard([] { Pasteboard::general().setReadTimeout(platform::X11ClipboardReader::kReadTimeout); });
        QVERIFY(copyAndCapture(
            {QStringLiteral("--text"), QStringLiteral("never read"), QStringLiteral("--hang"), QStringLiteral("120")}));
        // The silent owner produces no clip, and the next copy from a responsive owner is stored.
        QVERIFY(allClips().isEmpty());
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("read")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].content, QByteArray("read"));
    }

    void ownWriteReportedByTheServerStoresNothing()
    {
        // Our own write, without the guards the write-back sets: the X server still reports
        // it, and that report alone must capture nothing.
        Pasteboard &pasteboard = Pasteboard::general();
        const quint64 reports = pasteboard.ownerReports();
        const qint64 count = pasteboard.changeCount();
        pasteboard.writeText(QStringLiteral("our own, unguarded"));
        // The write itself is a change the monitor takes up, unguarded as it is. Its capture
        // reads the offer from this very process, so the event loop keeps running meanwhile.
        QTRY_COMPARE(m_monitor->lastChangeCount(), count + 1);
        // Waits until the capture of this write has ended, so any store it made has already
        // happened.
        QTRY_COMPARE(m_monitor->capturesUnderWay(), 0);
        QTRY_VERIFY(pasteboard.ownerReports() > reports);
        QVERIFY(waitUntilIdle());
        // No further change has happened since this process's own write.
        QCOMPARE(pasteboard.changeCount(), count + 1);
        QCOMPARE(m_monitor->capturesUnderWay(), 0);
        settle();
        QVERIFY(allClips().isEmpty());

        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("theirs")}));
        QCOMPARE(allClips().size(), 1);
        QCOMPARE(allClips()[0].content, QByteArray("theirs"));
    }

    void largeImageThenShortTextAreSavedInThatOrder()
    {
        // The image's data is off the clipboard, but decoding and encoding it takes a while;
        // the text copied right then is read at once and must still be saved after it.
        QVERIFY(copyAndWaitForChange({QStringLiteral("--image"), QStringLiteral("2500x2500"), QStringLiteral("--noise"),
                                      QStringLiteral("--seed"), QStringLiteral("11")}));
        // The image's data must be fully read before the text is copied; only decoding and
        // encoding may overlap the text's capture.
        QVERIFY(QTest::qWaitFor([&] { return m_monitor->readsUnderWay() == 0; }, ClipboardOwner::kWaitLimitMs));
        QVERIFY(copyAndWaitForChange({QStringLiteral("--text"), QStringLiteral("right after the image")}));
        settle();
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 2);
        QCOMPARE(clips[0].clipType, QStringLiteral("text"));
        QCOMPARE(clips[1].clipType, QStringLiteral("image"));
        // The text's createdAt is later, so the image's save was not overtaken.
        QVERIFY(clips[1].createdAt < clips[0].createdAt);
        QCOMPARE(pngFiles(), QStringList{clips[1].uuid + QStringLiteral(".png")});
    }

    void largeTextIsStoredWhole()
    {
        constexpr int kBytes = 20 * 1024 * 1024;
        QVERIFY(copyAndCapture(
            {QStringLiteral("--text-size"), QString::number(kBytes), QStringLiteral("--seed"), QStringLiteral("9")}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].content.size(), kBytes);
        QCOMPARE(clips[0].contentHash, ClipRecord::sha256(clips[0].content));
        // The preview is built from the first 4000 bytes of the content.
        QCOMPARE(clips[0].textPreview, ClipRecord::previewOfText(QString::fromUtf8(clips[0].content.left(4000))));
    }

    void clipsOverTheBoundAreNotStored_data()
    {
        QTest::addColumn<QStringList>("copy");
        // What is stored: a clip of this type and content size, or nothing.
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<qint64>("storedBytes");
        QTest::addColumn<QStringList>("warnings");
        // 100000000 bytes is more than the 64 MiB (67108864 byte) bound, so nothing is stored and
        // one warning is logged.
        QTest::newRow("100 MB text")
            << QStringList{QStringLiteral("--text-size"), QStringLiteral("100000000")} << QString() << qint64(0)
            << QStringList{QStringLiteral(
                   "A copy of a text was not stored: 100000000 bytes, more than the 67108864 bytes a clip may hold")};
        QTest::newRow("10 MB text") << QStringList{QStringLiteral("--text-size"), QStringLiteral("10000000")}
                                    << QStringLiteral("text") << qint64(10000000) << QStringList();
        // An image over the bound is not replaced by its text: nothing is stored at all.
        QTest::newRow("image over the bound, its text not taken instead")
            << QStringList{QStringLiteral("--image-file"), m_files.filePath(QStringLiteral("over.png")),
                           QStringLiteral("--text"), QStringLiteral("beside")}
            << QString() << qint64(0)
            << QStringList{QStringLiteral(
                   "A copy of an image was not stored: 67108865 bytes, more than the 67108864 bytes a clip may hold")};
        // Qt refuses to decode a picture past its allocation limit: it is no image to store, and
        // the text beside it is taken as for any image that cannot be decoded.
        QTest::newRow("picture too large to decode")
            << QStringList{QStringLiteral("--image-file"), m_files.filePath(QStringLiteral("huge-picture.png")),
                           QStringLiteral("--text"), QStringLiteral("beside")}
            << QStringLiteral("text") << qint64(6) << QStringList();
    }

    void clipsOverTheBoundAreNotStored()
    {
        QFETCH(QStringList, copy);
        QFETCH(QString, storedType);
        QFETCH(qint64, storedBytes);
        QFETCH(QStringList, warnings);
        // Collects the warnings of the capture category while the copy is handled.
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Capture")});
        QVERIFY(copyAndCapture(copy));
        const QList<ClipRecord> clips = allClips();
        if (storedType.isEmpty()) {
            QVERIFY(clips.isEmpty());
        } else {
            QCOMPARE(clips.size(), 1);
            QCOMPARE(clips[0].clipType, storedType);
            QCOMPARE(clips[0].content.size(), storedBytes);
        }
        // No case may leave a PNG file behind, whether or not a clip was stored.
        QVERIFY(pngFiles().isEmpty());
        QCOMPARE(withoutOwners(log.texts(QtWarningMsg)), warnings);
    }

    void aNewerCopyIsStoredWhileAnOwnerDripsItsTypes()
    {
        // An owner that sends its list of types a piece at a time, never missing a time-out.
        QVERIFY(
            copyAndWaitForChange({QStringLiteral("--drip-types"), QStringLiteral("300"), QStringLiteral("--announce"),
                                  QStringLiteral("0"), QStringLiteral("--send"), QStringLiteral("0")},
                                 QStringLiteral("incr-clipboard-owner")));
        // The first piece shows the monitor has begun reading the older offer.
        QCOMPARE(m_owner.nextReport(), QStringLiteral("piece 1"));
        QVERIFY(m_monitor->readsUnderWay() > 0);
        QElapsedTimer sinceCopy;
        sinceCopy.start();
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("copied while another owner drips")}));
        // The delay is only logged, not checked.
        qInfo() << "The newer copy was stored" << sinceCopy.elapsed() << "ms after it was made";
        const QList<ClipRecord> clips = allClips();
        // Only the newer copy is stored; the dripping offer yields no clip.
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips[0].content, QByteArray("copied while another owner drips"));
    }

    void aFileListOverItsBoundIsNotStoredAndTheNextCopyIs()
    {
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Capture")});
        const qint64 residentBefore = residentBytes();
        // Announces and sends a 400000000-byte file list, far over the 4194304-byte bound for file
        // lists.
        QVERIFY(
            copyAndCapture({QStringLiteral("--target"), QStringLiteral("text/uri-list"), QStringLiteral("--announce"),
                            QStringLiteral("400000000"), QStringLiteral("--send"), QStringLiteral("400000000")},
                           QStringLiteral("incr-clipboard-owner")));
        const qint64 grown = residentBytes() - residentBefore;
        qInfo() << "Resident memory grew by" << grown / 1024 << "KiB while a 400 MB file list was turned away";
        // Growth under 64 MiB shows the list was turned away without the whole payload being kept
        // in memory.
        QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QString::number(grown)));
        QVERIFY(allClips().isEmpty());
        QCOMPARE(withoutOwners(log.texts(QtWarningMsg)),
                 QStringList{QStringLiteral("A copy of a file list was not stored: 400000000 bytes, more than the "
                                            "4194304 bytes a file list may hold")});

        // The clipboard still works afterwards: the next copy is stored.
        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("the copy after")}));
        QCOMPARE(allClips().size(), 1);
        QCOMPARE(allClips()[0].content, QByteArray("the copy after"));
    }

    void aTextAnsweredWithOtherBytesIsNotStored()
    {
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Capture")});
        QTemporaryDir folder;
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString png = folder.filePath(QStringLiteral("picture.png"));
        QVERIFY(picture.save(png, "png"));
        // The owner answers the text target with the PNG's bytes, which are not UTF-8 text.
        QVERIFY(copyAndCapture({QStringLiteral("--whole"), QStringLiteral("--payload-file"), png,
                                QStringLiteral("--announce"), QStringLiteral("0")},
                               QStringLiteral("incr-clipboard-owner")));
        QVERIFY(allClips().isEmpty());
        const QStringList warnings = log.texts(QtWarningMsg);
        QCOMPARE(warnings.size(), 1);
        // The single warning names the owner by its window id and gives the reason.
        QVERIFY2(warnings[0].contains(QRegularExpression(QStringLiteral(
                     "^A copy offered by window 0x[0-9a-f]+ was not stored: its UTF8_STRING is not UTF-8 text$"))),
                 qPrintable(warnings[0]));
    }

    void aCopyGivenUpIsLoggedWithItsOwnerAndWhy()
    {
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Capture")});
        ClipboardOffer stuck;
        stuck.status = ClipboardOffer::Status::Failed;
        stuck.failure = QStringLiteral("the owner did not answer for TARGETS within 5000 ms");
        stuck.owner = QStringLiteral("\"Editor\"");
        // An empty first argument means the copy has no source app.
        ClipboardMonitor::capture({}, stuck);
        ClipboardOffer superseded;
        superseded.status = ClipboardOffer::Status::Superseded;
        ClipboardMonitor::capture({}, superseded);
        // Said at the level shown by default; a change replaced by a newer one is no loss.
        QCOMPARE(log.texts(QtWarningMsg),
                 QStringList{QStringLiteral("A copy offered by \"Editor\" was given up: the owner did not answer for "
                                            "TARGETS within 5000 ms")});
        QVERIFY(allClips().isEmpty());
    }

    void offersPastTheBoundOnTheWayStoreNothing()
    {
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Capture")});
        // A Latin-1 text within the bound as offered, past it once in UTF-8.
        ClipboardOffer latin1;
        latin1.status = ClipboardOffer::Status::Read;
        // 40 MiB of byte 0xE9 is 41943040 bytes. In UTF-8 each byte becomes two, giving 83886080,
        // over the 67108864 bound.
        latin1.text = QByteArray(40 * 1024 * 1024, '\xe9');
        latin1.textIsLatin1 = true;
        ClipboardMonitor::capture({}, latin1);
        // An image that cannot be decoded, beside a text too large to take its place.
        ClipboardOffer undecodable;
        undecodable.status = ClipboardOffer::Status::Read;
        undecodable.image = "not a picture";
        undecodable.imageType = QStringLiteral("image/png");
        // The offer records a text that was too large; false makes the warning say "at least"
        // before the size.
        undecodable.oversized = ClipboardOffer::Oversized{ClipboardOffer::Oversized::Kind::Text, 80000000, false};
        ClipboardMonitor::capture({}, undecodable);
        // Waits for any background save these direct captures may have started, before reading the
        // table.
        settle();
        QVERIFY(allClips().isEmpty());
        QCOMPARE(log.texts(QtWarningMsg),
                 (QStringList{QStringLiteral("A copy of a text was not stored: 83886080 bytes, more than the 67108864 "
                                             "bytes a clip may hold"),
                              QStringLiteral("A copy of a text was not stored: at least 80000000 bytes, more than the "
                                             "67108864 bytes a clip may hold")}));
    }

    void trimmedImagesLeaveNoFiles()
    {
        SettingsManager::shared().update([](AppSettings &s) { s.maxItems = 5; });
        // Forty distinct images under a limit of five. A seed varied per copy makes each one a new
        // clip rather than a duplicate.
        for (int i = 0; i < 40; ++i)
            QVERIFY(copyAndCapture({QStringLiteral("--image"), QStringLiteral("24x24"), QStringLiteral("--seed"),
                                    QString::number(1000 + i)}));
        const QList<ClipRecord> clips = liveClips();
        QCOMPARE(clips.size(), 5);
        QStringList expected;
        for (const ClipRecord &clip : clips)
            expected.append(clip.uuid + QStringLiteral(".png"));
        expected.sort();
        QStringList files = pngFiles();
        files.sort();
        // The PNG files match exactly the five live clips, so clips trimmed by the limit leave no
        // file.
        QCOMPARE(files, expected);
    }

    void maxItemsOneKeepsOneLiveClip()
    {
        SettingsManager::shared().update([](AppSettings &s) { s.maxItems = 1; });
        for (const QString &text : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")})
            QVERIFY(copyAndCapture({QStringLiteral("--text"), text}));
        const QList<ClipRecord> clips = allClips();
        QCOMPARE(clips.size(), 1);
        // With a limit of one, only the newest copy remains.
        QCOMPARE(clips[0].content, QByteArray("three"));
    }

    void failedTransactionPostsNothing_data()
    {
        QTest::addColumn<QStringList>("copy");
        QTest::newRow("text") << QStringList{QStringLiteral("--text"), QStringLiteral("refused")};
        QTest::newRow("image") << QStringList{QStringLiteral("--image"), QStringLiteral("8x8")};
        // The path need not exist; the insert fails before anything about the file matters.
        QTest::newRow("files") << QStringList{QStringLiteral("--file"), QStringLiteral("/tmp/refused.txt")};
    }

    void failedTransactionPostsNothing()
    {
        QFETCH(QStringList, copy);
        QSignalSpy changes(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        // Only the writer connection sees a temporary trigger: every insert into clips fails.
        pool().write([](Connection &c) {
            // A temporary trigger exists only on the connection that created it, so only the
            // pool's writer sees it.
            c.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_clips BEFORE INSERT ON clips "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        });
        QVERIFY(copyAndCapture(copy));
        QVERIFY(waitUntilIdle());
        // Neither clipboardDidChange nor a clip or an image row comes from a refused save.
        QCOMPARE(changes.count(), 0);
        QVERIFY(allClips().isEmpty());
        QCOMPARE(
            pool()
                .read([](Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clip_images")); })
                .toInt(),
            0);
    }

    void concealedCopyStoresNothing_data()
    {
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<bool>("stored");
        // A password-manager hint with the value "secret", or a concealed or transient marker
        // type, keeps the copy out of the store.
        QTest::newRow("password manager hint")
            << QStringList{QStringLiteral("--text"), QStringLiteral("hunter2"), QStringLiteral("--data"),
                           QStringLiteral("x-kde-passwordManagerHint=secret")}
            << false;
        QTest::newRow("concealed image") << QStringList{QStringLiteral("--image"), QStringLiteral("8x8"),
                                                        QStringLiteral("--data"),
                                                        QStringLiteral("org.nspasteboard.ConcealedType=")}
                                         << false;
        QTest::newRow("transient files") << QStringList{QStringLiteral("--file"), QStringLiteral("/tmp/t"),
                                                        QStringLiteral("--data"),
                                                        QStringLiteral("org.nspasteboard.TransientType=")}
                                         << false;
        // The hint with another value does not conceal the copy.
        QTest::newRow("hint without secret")
            << QStringList{QStringLiteral("--text"), QStringLiteral("plain"), QStringLiteral("--data"),
                           QStringLiteral("x-kde-passwordManagerHint=other")}
            << true;
    }

    void concealedCopyStoresNothing()
    {
        QFETCH(QStringList, copy);
        QFETCH(bool, stored);
        QSignalSpy changes(&AppNotifications::shared(), &AppNotifications::clipboardDidChange);
        QVERIFY(copyAndCapture(copy));
        QCOMPARE(allClips().size(), stored ? 1 : 0);
        // clipboardDidChange is emitted only when something was stored.
        QCOMPARE(changes.count(), stored ? 1 : 0);
        QVERIFY(pngFiles().isEmpty());
    }

    void clipboardDidChangeArrivesOnTheMainThread()
    {
        QList<QThread *> threads;
        QObject receiver;
        // A direct connection runs the lambda on whichever thread emits the signal, so it records
        // where the signal was delivered.
        connect(
            &AppNotifications::shared(), &AppNotifications::clipboardDidChange, &receiver,
            [&threads] { threads.append(QThread::currentThread()); }, Qt::DirectConnection);

        QVERIFY(copyAndCapture({QStringLiteral("--text"), QStringLiteral("noticed")}));
        QTRY_COMPARE(threads.size(), 1);

        // notifyChange is called from a plain worker thread.
        QThread *worker = QThread::create([] { ClipboardMonitor::notifyChange(); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QTRY_COMPARE(threads.size(), 2);
        // Both deliveries happen on the main thread, whether the change came from a capture or
        // from the worker.
        for (QThread *thread : std::as_const(threads))
            QCOMPARE(thread, QCoreApplication::instance()->thread());
    }

private:
    void startMonitor(std::chrono::milliseconds ignoreHashLifetime = ClipboardMonitor::kIgnoreHashLifetime)
    {
        // The old monitor is destroyed first, so two monitors never watch the clipboard at once.
        m_monitor.reset();
        m_monitor = std::make_unique<ClipboardMonitor>(Pasteboard::general(), ignoreHashLifetime);
        m_monitor->start();
    }

    bool copyAndWaitForChange(const QStringList &arguments, const QString &tool = QStringLiteral("clipboard-owner"))
    {
        // The count is taken before the copy, so any later increase is this copy's change.
        const qint64 before = Pasteboard::general().changeCount();
        // Fails when the helper never reports that it took the clipboard.
        if (!m_owner.copy(arguments, tool)) {
            qWarning() << "The owner did not say it holds the clipboard";
            return false;
        }
        if (!QTest::qWaitFor([&] { return Pasteboard::general().changeCount() > before; },
                             ClipboardOwner::kWaitLimitMs)) {
            qWarning() << "No clipboard change was seen";
            return false;
        }
        return true;
    }

    // Copies from another process, waits until the monitor has consumed the change and
    // whatever save it started has finished and announced itself.
    bool copyAndCapture(const QStringList &arguments, const QString &tool = QStringLiteral("clipboard-owner"))
    {
        if (!copyAndWaitForChange(arguments, tool))
            return false;
        // Waits until the monitor has taken up the pasteboard's latest change count, so the change
        // is no longer pending.
        if (!QTest::qWaitFor([&] { return m_monitor->lastChangeCount() == Pasteboard::general().changeCount(); },
                             ClipboardOwner::kWaitLimitMs)) {
            qWarning() << "The monitor did not take up the change";
            return false;
        }
        settle();
        // A check that failed inside settle returns only from settle, so the test's state is read
        // here instead.
        return !QTest::currentTestFailed();
    }

    // Waits until every change the monitor noted is saved or dropped, and its announcement
    // has arrived. The bound only guards against a hang: a 20 MiB text read, hashed and stored
    // took more than 30 s on a machine loaded many times over.
    void settle()
    {
        // After a cleared monitor there are no captures to wait for, only the background work.
        if (m_monitor)
            QVERIFY(m_monitor->waitForCaptures(180s));
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        // Delivers events queued to the main thread, such as clipboardDidChange, before the test
        // reads its results.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    static QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        // The path is returned even when the file could not be opened.
        return file.fileName();
    }

    static void softDeleteAll()
    {
        // Marks every clip deleted without removing any row.
        pool().write([](Connection &c) { c.execute(QStringLiteral("UPDATE clips SET is_deleted = 1")); });
    }

    // Starts and stops the helper processes that own the clipboard.
    ClipboardOwner m_owner;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    // Holds the noise file and the large picture made once in initTestCase.
    QTemporaryDir m_files;
};

QTEST_MAIN(CaptureTest)
#include "tst_capture.moc"
