/*
 * Tests that ClipPasteboardService writes stored clips to the real X clipboard, using the shared
 * AppDatabase and the started ClipboardMonitor. Each test reads the result back by asking the
 * display for targets and their bytes. A RecordingStrategy is installed as the current paste
 * strategy, so each posted paste keystroke is counted and timed. The hide-panel hook counts how
 * often the panel would close. init resets shared state before every test: it drains background
 * work, empties the clips table, restarts the strategy's clock, zeroes the hide count and sets the
 * ignore-hash to the sentinel "before". OwnWriteMarks records the monitor's view of a write at the
 * moment it is announced, and ServerGrab makes clipboard takes fail by holding the X server from a
 * second connection.
 */
#include "common/EventLoopWaits.h"
#include "common/FinishesWithin.h"
#include "common/NotificationServer.h"
#include "common/PasteTestSupport.h"
#include "core/Clipboard/ClipPasteboardService.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "platform/BackgroundTasks.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThreadPool>

#include <xcb/xcb.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

using platform::Pasteboard;
using platform::PasteboardItem;

namespace {

// Counts every row in clips, with no is_deleted filter. Tests compare the count before and after
// their own write to show that the monitor stored nothing new.
qint64 clipCount()
{
    return AppDatabase::shared().pool().read(
        [](db::Connection &c) { return c.fetchValue(QStringLiteral("SELECT COUNT(*) FROM clips")).toLongLong(); });
}

QByteArray uriList(const QList<QUrl> &urls)
{
    QByteArray list;
    for (const QUrl &url : urls)
        list += url.toEncoded() + "\r\n";
    return list;
}

// How the monitor marked the program's own write, seen when the write is announced: the
// ignore-hash lives only ClipboardMonitor::kIgnoreHashLifetime, which reading the clipboard back
// in another process can outlast on a loaded machine.
class OwnWriteMarks {
public:
    // ignoreHash is the monitor's hash when the change was announced. changeCountSynced is true
    // when the monitor's lastChangeCount already equalled the pasteboard's change count, meaning
    // the monitor had counted the write as its own before seeing it.
    struct Marks {
        std::optional<QString> ignoreHash;
        bool changeCountSynced = false;
    };

    // Must be constructed before the write it should observe. m_receiver is the connection's
    // context object, so the connection ends when this object goes. Only the first announcement is
    // kept, because later signals return early once m_first is set.
    OwnWriteMarks()
    {
        QObject::connect(&Pasteboard::general(), &Pasteboard::changed, &m_receiver, [this] {
            if (m_first)
                return;
            const ClipboardMonitor &monitor = ClipboardMonitor::shared();
            m_first = Marks{monitor.ignoreHash(), monitor.lastChangeCount() == Pasteboard::general().changeCount()};
        });
    }

    // The marks of the first write announced since this was made; nothing when none came.
    std::optional<Marks> first()
    {
        (void)QTest::qWaitFor([this] { return m_first.has_value(); }, kQuellboxTryTimeoutMs);
        // The wait's result is ignored on purpose: a timeout shows up as an empty optional, which
        // callers check with QVERIFY.
        return m_first;
    }

private:
    // Exists only as the context of the connection, so the lambda cannot run after this object is
    // destroyed.
    QObject m_receiver;
    std::optional<Marks> m_first;
};

} // namespace

// Writing stored clips back to the real clipboard of an X display, read back by another
// process (xclip), with the real clipboard monitor polling and the real store.
// Another client holding the whole X server (a grab) from a thread of its own, until the test
// lets go, or at the latest after 30 s, so that a program that waits for the server cannot
// hang the test for good.
class ServerGrab {
public:
    // Connects to the default display. If the connection has an error, the constructor returns
    // with m_held false and no thread, and tests stop at QVERIFY(isHeld()).
    ServerGrab()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_grab_server(m_connection);
        // A request that needs a reply is a round trip. It sends the grab and returns only after
        // the server has handled it, so the server is already held when the constructor returns.
        // The reply is freed unread.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        m_held = true;
        // The thread owns the release. It ungrabs when told to, or after 30 s even if the
        // destructor never runs.
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate guards against spurious wakeups. The wait ends when m_letGo is set or
            // when 30 s pass, whichever comes first.
            m_released.wait_for(lock, std::chrono::seconds(30), [this] { return m_letGo; });
            // The ungrab request is only buffered, so the flush is what sends it to the server.
            xcb_ungrab_server(m_connection);
            xcb_flush(m_connection);
        });
    }
    ~ServerGrab()
    {
        // m_letGo is set under the mutex before notify_all, so a thread that has not started
        // waiting yet still sees it through the predicate. The join makes sure the ungrab was
        // sent.
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_letGo = true;
            }
            m_released.notify_all();
            m_thread.join();
        }
        // A second round trip makes the server process the ungrab before the connection closes and
        // before the test goes on to expect a free server.
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }
    bool isHeld() const { return m_held; }

private:
    xcb_connection_t *m_connection = nullptr;
    bool m_held = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    // Guarded by m_mutex; written only by the destructor and read by the thread's wait predicate.
    bool m_letGo = false;
};

class ClipPasteboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Enables the debug timing category, so LogCapture can see the timing lines that several
        // tests count and match.
        QLoggingCategory::setFilterRules(QStringLiteral("me.kelmor.quellbox.Timing.debug=true"));
        AppDatabase::shared();
        ClipboardMonitor::shared().start();
        // From here on, paste keystrokes go to m_strategy and panel hides go to m_hides instead of
        // real input and UI.
        PasteStrategyProvider::setCurrent(m_strategy);
        ClipPasteboardService::setHidePanel([this] { ++m_hides; });
    }

    void init()
    {
        // Image loads and writes started by the previous test run on these pools. Draining them
        // first keeps their results out of this test.
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        AppDatabase::shared().pool().write([](db::Connection &c) { c.execute(QStringLiteral("DELETE FROM clips")); });
        // Restarts the clock that firstAfterMs is measured from, so the delay checks count from
        // the start of the test.
        m_strategy->restartClock();
        m_hides = 0;
        // A sentinel that no clip hash matches. If the ignore-hash is still "before" at the end,
        // no write marked anything.
        ClipboardMonitor::shared().setIgnoreHash(QStringLiteral("before"));
    }

    // contentForItems merges items of the same kind in order. Texts are joined with a newline, and
    // the null text adds nothing, which gives first\nsecond. Files go into the URI list with CRLF
    // after each and into the copied-files target after a copy line, with LF between them and none
    // at the end. Only the first image, png-1, is kept.
    void batchOfferMergesItemsInOrder()
    {
        const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"));
        const QUrl b = QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"));
        const platform::ClipboardContent data = Pasteboard::contentForItems({
            PasteboardItem::fromText(QStringLiteral("first")),
            PasteboardItem::fromFileUrl(a),
            PasteboardItem::fromImage("png-1"),
            PasteboardItem::fromText(std::nullopt),
            PasteboardItem::fromText(QStringLiteral("second")),
            PasteboardItem::fromImage("png-2"),
            PasteboardItem::fromFileUrl(b),
        });
        QCOMPARE(data.entry("UTF8_STRING")->bytes, QByteArray("first\nsecond"));
        QCOMPARE(data.entry("text/uri-list")->bytes, QByteArray("file:///tmp/a%20b.txt\r\nfile:///tmp/b.txt\r\n"));
        QCOMPARE(data.entry("x-special/gnome-copied-files")->bytes,
                 QByteArray("copy\nfile:///tmp/a%20b.txt\nfile:///tmp/b.txt"));
        QCOMPARE(data.entry("image/png")->bytes, QByteArray("png-1"));

        // An offer with a single image carries neither a file list nor text.
        const platform::ClipboardContent onlyImage = Pasteboard::contentForItems({PasteboardItem::fromImage("png")});
        QVERIFY(!onlyImage.offers("text/uri-list"));
        QVERIFY(!onlyImage.offers("UTF8_STRING"));
    }

    // What each kind of clip offers other applications, asked as they ask (by type).
    void eachKindOffersWhatApplicationsPasteIt_data()
    {
        QTest::addColumn<QString>("kind");
        // targets is the exact TARGETS answer, with order included because QStringList compares
        // element by element. asked and answers are parallel lists.
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QList<QByteArray>>("answers");
        const QStringList text = {QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"),
                                  QStringLiteral("text/plain"), QStringLiteral("TEXT")};
        QTest::newRow("text") << QStringLiteral("text")
                              << (QStringList{QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP")} + text)
                              << QStringList{QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain")}
                              << QList<QByteArray>{"日本 😀", "日本 😀"};
        // A file manager pastes the files, an editor their paths.
        QTest::newRow("three files")
            << QStringLiteral("files")
            << (QStringList{QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"), QStringLiteral("text/uri-list"),
                            QStringLiteral("x-special/gnome-copied-files")} +
                text.mid(0, 3) + QStringList{QStringLiteral("STRING"), QStringLiteral("TEXT")})
            << QStringList{QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
                           QStringLiteral("UTF8_STRING")}
            << QList<QByteArray>{"file:///tmp/a.txt\r\nfile:///tmp/b%20c.txt\r\nfile:///tmp/report.pdf\r\n",
                                 "copy\nfile:///tmp/a.txt\nfile:///tmp/b%20c.txt\nfile:///tmp/report.pdf",
                                 "/tmp/a.txt\n/tmp/b c.txt\n/tmp/report.pdf"};
        // A picture alone, wherever it is kept: an application that takes a file list before a
        // picture (LibreOffice Calc) would paste nothing from a list naming the program's own
        // copy, and an editor asking for text gets nothing.
        const QStringList notThePicture = {
            QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
            QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain"), QStringLiteral("STRING")};
        // Both image rows expect the same offer. QList<QByteArray>(n) holds n empty arrays, so
        // every asked target must answer empty.
        for (const QString &image : {QStringLiteral("image in its file"), QStringLiteral("image in its row")}) {
            QTest::newRow(qPrintable(image))
                << image
                << QStringList{QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"), QStringLiteral("image/png")}
                << notThePicture << QList<QByteArray>(notThePicture.size());
        }
    }

    void eachKindOffersWhatApplicationsPasteIt()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, asked);
        QFETCH(QList<QByteArray>, answers);
        ClipRecord clip;
        if (kind == QLatin1String("text")) {
            clip = fixtures::text(QStringLiteral("日本 😀"));
        } else if (kind == QLatin1String("files")) {
            clip = fixtures::files(
                {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.txt"), QStringLiteral("/tmp/report.pdf")});
        } else {
            // The second argument picks where the image is kept: true when the row names the image
            // in its own file, false when the bytes sit in the row.
            clip = fixtures::storedImage(pngOf(QSize(4, 4), Qt::green), kind == QLatin1String("image in its file"));
        }
        const qint64 count = Pasteboard::general().changeCount();
        ClipPasteboardService::copy(clip);
        // Exactly one more change means the copy wrote once. QTRY is used because an image kept in
        // a file is written only after it loads.
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        QCOMPARE(clipboardTargets(), targets);
        for (qsizetype i = 0; i < asked.size(); ++i)
            QCOMPARE(readClipboard(asked[i]), answers[i]);
    }

    // While another client holds the whole X server, the clipboard cannot be taken: no paste
    // keys go out (they would paste what the clipboard held before), the user is told once,
    // and the next paste tries again.
    void aRunOfFailedTakesSendsNoKeysAndIsToldOnce()
    {
        // Notifications sent by the service are caught by NotificationServer. Only the Clipboard
        // log category is captured, so the count of critical lines is the count of reported
        // failures.
        NotificationServer notifications;
        QVERIFY(notifications.start());
        const std::shared_ptr<RecordingStrategy> strategy = m_strategy;
        strategy->restartClock();
        LogCapture log({QStringLiteral("me.kelmor.quellbox.Clipboard")});
        const QString toldPaste =
            QStringLiteral("Nothing was pasted | Quellbox could not take the clipboard. The next paste tries again.");
        {
            // The grab lives only for this block. Its destructor releases the server before the
            // waits below, so the failed paste and copy are the only attempts made under the grab.
            ServerGrab grab;
            QVERIFY(grab.isHeld());
            // A paste and a copy that both fail: one run, told once.
            ClipPasteboardService::paste(fixtures::text(QStringLiteral("never pasted")));
            ClipPasteboardService::copy(fixtures::text(QStringLiteral("never copied")));
        }
        // Once the paste delay has passed, any keystroke would already have been sent, so a count
        // of zero means none was sent.
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(strategy->count(), 0);
        const QStringList said = log.texts(QtCriticalMsg);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].startsWith(QLatin1String("The clipboard could not be taken (the X server did not answer")),
                 qPrintable(said[0]));
        QVERIFY2(said[0].endsWith(QLatin1String("): nothing was pasted")), qPrintable(said[0]));
        QTRY_COMPARE(notifications.notifications(), QStringList{toldPaste});

        // The first take that succeeds ends the run. The keystroke goes out, and neither a new
        // notification nor a new critical line appears.
        ClipPasteboardService::paste(fixtures::text(QStringLiteral("pasted the next time")));
        QTRY_COMPARE(strategy->count(), 1);
        QCOMPARE(readClipboard(QStringLiteral("UTF8_STRING")), QByteArray("pasted the next time"));
        QCOMPARE(notifications.notifications().size(), 1);
        QCOMPARE(log.texts(QtCriticalMsg).size(), 1);

        // After a take that worked, the next failure starts a new run and is told again.
        {
            // A second grab after a success starts a new run. That is why toldPaste appears twice
            // below.
            ServerGrab grab;
            QVERIFY(grab.isHeld());
            ClipPasteboardService::paste(fixtures::text(QStringLiteral("never pasted either")));
        }
        QTRY_COMPARE(notifications.notifications(), (QStringList{toldPaste, toldPaste}));
        QCOMPARE(log.texts(QtCriticalMsg).size(), 2);
        // Only the earlier successful paste has a keystroke.
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(strategy->count(), 1);
    }

    void copyTextIsNotCapturedAgain()
    {
        const qint64 before = clipCount();
        const ClipRecord clip = fixtures::text(QStringLiteral("Grüße, 世界 😀"));
        // Read before the copy, so an increase can only come from the X server reporting this
        // write.
        const quint64 ownerReports = Pasteboard::general().ownerReports();
        ClipPasteboardService::copy(clip);

        ClipboardMonitor &monitor = ClipboardMonitor::shared();
        // Checked straight after copy returns: for text, the ignore-hash and the synced change
        // count are set before copy returns.
        QCOMPARE(monitor.ignoreHash(), std::optional<QString>(clip.contentHash));
        QCOMPARE(monitor.lastChangeCount(), Pasteboard::general().changeCount());
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("Grüße, 世界 😀"));
        // Once the X server's report of our write has come and been dealt with, nothing was
        // captured, and a copy pastes nothing.
        QTRY_VERIFY(Pasteboard::general().ownerReports() > ownerReports);
        // The monitor may capture only after it has handled the owner report. Waiting for idle and
        // then for pending captures makes the unchanged count meaningful.
        QVERIFY(waitUntilIdle());
        QVERIFY(monitor.waitForCaptures(std::chrono::seconds(30)));
        QCOMPARE(clipCount(), before);
        QCOMPARE(m_strategy->count(), 0);
        // copy neither posts a keystroke nor hides the panel; only the paste calls do.
        QCOMPARE(m_hides, 0);
    }

    void textThatIsNotUtf8LeavesTheClipboardEmpty()
    {
        // The earlier valid text makes sure the empty answer below comes from this clip's write,
        // not from a clipboard that was already empty.
        ClipPasteboardService::copy(fixtures::text(QStringLiteral("something before")));
        ClipRecord clip = fixtures::makeClip(ClipRecord::kTypeText, QByteArray("\xff\xfe broken \xc3"));
        ClipPasteboardService::copy(clip);
        // The write still happens and is marked as the program's own. Only the text targets are
        // missing.
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(clip.contentHash));
        QCOMPARE(ClipboardMonitor::shared().lastChangeCount(), Pasteboard::general().changeCount());
        QVERIFY(!clipboardTargets().contains(QStringLiteral("UTF8_STRING")));
        QCOMPARE(readClipboard(QStringLiteral("UTF8_STRING")), QByteArray());
    }

    void copyFilesWritesUrlsInStoredOrder()
    {
        // Stored order is kept even though zeta sorts after alpha. The space is percent-encoded in
        // both targets.
        const QStringList paths{QStringLiteral("/tmp/zeta file.txt"), QStringLiteral("/tmp/alpha.txt")};
        const ClipRecord clip = fixtures::files(paths);
        LogCapture log;
        ClipPasteboardService::copy(clip);
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(clip.contentHash));
        QCOMPARE(ClipboardMonitor::shared().lastChangeCount(), Pasteboard::general().changeCount());

        const QList<QUrl> urls{QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])};
        QCOMPARE(readClipboard(QStringLiteral("text/uri-list")), uriList(urls));
        QCOMPARE(readClipboard(QStringLiteral("x-special/gnome-copied-files")),
                 QByteArray("copy\nfile:///tmp/zeta%20file.txt\nfile:///tmp/alpha.txt"));
        const QStringList timing = log.texts(kTimingLog);
        QCOMPARE(timing.size(), 1);
        // Exactly one timing line, counting two file URLs, with the duration given to two decimal
        // places.
        QVERIFY2(QRegularExpression(QStringLiteral("^⏱ write 2 file URLs to pasteboard took \\d+\\.\\d\\d ms$"))
                     .match(timing[0])
                     .hasMatch(),
                 qPrintable(timing[0]));
    }

    void malformedFileListWritesNothing_data()
    {
        // Contents that are not a non-empty JSON array made only of strings, one per row.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("/tmp/a.txt");
        QTest::newRow("object") << QByteArray(R"({"path":"/tmp/a.txt"})");
        QTest::newRow("empty array") << QByteArray("[]");
        QTest::newRow("not all strings") << QByteArray(R"(["/tmp/a.txt", 3])");
        QTest::newRow("empty content") << QByteArray();
    }

    void malformedFileListWritesNothing()
    {
        QFETCH(QByteArray, content);
        ClipPasteboardService::copy(fixtures::text(QStringLiteral("held before")));
        // Resets the sentinel after the valid copy, so an unchanged hash at the end shows the
        // malformed clip marked nothing.
        ClipboardMonitor::shared().setIgnoreHash(QStringLiteral("before"));
        const qint64 count = Pasteboard::general().changeCount();
        const ClipRecord clip = fixtures::makeClip(ClipRecord::kTypeFile, content);

        ClipPasteboardService::copy(clip);
        ClipPasteboardService::paste(clip);
        // paste hides the panel at once even though it writes nothing. copy never hides, so the
        // count is 1.
        QCOMPARE(m_hides, 1);
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(Pasteboard::general().changeCount(), count);
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(QStringLiteral("before")));
        // The clipboard still holds the earlier text: a keystroke now would paste that instead.
        QCOMPARE(m_strategy->count(), 0);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("held before"));
    }

    void imageFromItsFileIsPastedAsThePictureAlone()
    {
        const QByteArray png = pngOf(QSize(40, 30), Qt::darkCyan);
        // true keeps the PNG in its own file, so paste loads it asynchronously before writing.
        const ClipRecord clip = fixtures::storedImage(png, true);
        LogCapture log;
        const qint64 count = Pasteboard::general().changeCount();
        // Made before the paste so it observes the delayed write.
        OwnWriteMarks marks;
        ClipPasteboardService::paste(clip);
        QCOMPARE(m_hides, 1);
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        const std::optional<OwnWriteMarks::Marks> written = marks.first();
        QVERIFY(written);
        QCOMPARE(written->ignoreHash, std::optional<QString>(clip.contentHash));
        // The monitor already knew the write as its own when it was announced, so a reader that
        // outlives the ignore-hash's lifetime still cannot cause a capture.
        QVERIFY(written->changeCountSynced);

        QCOMPARE(readClipboard(QStringLiteral("image/png")), png);
        QVERIFY(!clipboardTargets().contains(QStringLiteral("text/uri-list")));
        QTRY_COMPARE(m_strategy->count(), 1);
        // The keystroke comes no earlier than kPasteDelay after the clock was restarted in init.
        QVERIFY(m_strategy->firstAfterMs() >= ClipPasteboardService::kPasteDelay.count());
        const QStringList timing = log.texts(kTimingLog);
        QCOMPARE(timing.size(), 2);
        QVERIFY2(timing[0].startsWith(QStringLiteral("⏱ load image from disk took ")), qPrintable(timing[0]));
        // The second timing line names the clip by the first 8 characters of its uuid.
        QVERIFY(timing[1].startsWith(QStringLiteral("⏱ load image (%1) took ").arg(clip.uuid.left(8))));
    }

    void imageLinkedOutsideTheFolderIsNotPasted()
    {
        // The row names a file in the images folder, but that file is a link to another one.
        const QByteArray png = pngOf(QSize(9, 9), Qt::green);
        const ClipRecord clip = fixtures::storedImage(png, true);
        QTemporaryDir elsewhere;
        const QString picture = elsewhere.filePath(QStringLiteral("private.png"));
        // Moves the real file out of the images folder and leaves a symbolic link at the expected
        // path, so the name looks right but resolves elsewhere.
        QVERIFY(QFile::rename(fixtures::imageFilePath(clip), picture));
        QVERIFY(QFile::link(picture, fixtures::imageFilePath(clip)));
        LogCapture log;
        const qint64 count = Pasteboard::general().changeCount();
        ClipPasteboardService::paste(clip);
        ClipPasteboardService::copy(clip);
        // Both paste and copy try the load, so each one logs a line in the image-load category.
        QTRY_COMPARE(log.texts(kImageLoadLog).size(), 2);
        QVERIFY2(log.texts(kImageLoadLog)[0].contains(QLatin1String("outside the images folder")),
                 qPrintable(log.texts(kImageLoadLog)[0]));
        // The loads run on the global pool. Waiting for them and then past the delay shows that
        // neither wrote nor sent a keystroke.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(Pasteboard::general().changeCount(), count);
        QCOMPARE(m_strategy->count(), 0);
    }

    void inlineRowImageIsPastedWithoutUrl()
    {
        const QByteArray png = pngOf(QSize(8, 8), Qt::red);
        // false keeps the PNG bytes in the row itself.
        const ClipRecord clip = fixtures::storedImage(png, false);
        const qint64 count = Pasteboard::general().changeCount();
        ClipPasteboardService::paste(clip);
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        QCOMPARE(readClipboard(QStringLiteral("image/png")), png);
        QVERIFY(!clipboardTargets().contains(QStringLiteral("text/uri-list")));
        QTRY_COMPARE(m_strategy->count(), 1);
    }

    void imageHeldInTheClipItselfNeedsNoLookup()
    {
        const QByteArray png = pngOf(QSize(5, 5), Qt::blue);
        // The PNG is held in the clip's own content, so copy writes it at once. The check below
        // runs without a QTRY, and no timing line appears because nothing is looked up.
        ClipRecord clip = fixtures::makeClip(ClipRecord::kTypeImage, png);
        LogCapture log;
        ClipPasteboardService::copy(clip);
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(clip.contentHash));
        QCOMPARE(readClipboard(QStringLiteral("image/png")), png);
        QVERIFY(log.texts(kTimingLog).isEmpty());
    }

    void unreadableImageFileIsNotPasted_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("file deleted") << QStringLiteral("deleted");
        QTest::newRow("folder in its place") << QStringLiteral("folder");
        // Put there by another program: neither may hold the paste or fill the memory.
        QTest::newRow("pipe in its place") << QStringLiteral("pipe");
        // 4 GB here is 4 × 1024³ = 4,294,967,296 bytes. resize makes a file of that size without
        // writing its contents.
        QTest::newRow("4 GB file in its place") << QStringLiteral("huge");
    }

    void unreadableImageFileIsNotPasted()
    {
        QFETCH(QString, fault);
        const ClipRecord clip = fixtures::storedImage(pngOf(QSize(4, 4), Qt::green), true);
        const QString path = fixtures::imageFilePath(clip);
        // After removal, the "deleted" row leaves nothing at the path. The other rows put their
        // object there instead.
        QVERIFY(QFile::remove(path));
        if (fault == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (fault == QLatin1String("pipe"))
            QVERIFY(makePipe(path));
        if (fault == QLatin1String("huge")) {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(4LL * 1024 * 1024 * 1024));
        }
        // Nothing stays blocked on the pipe once the test is over, whatever happened.
        const auto unblock = qScopeGuard(openingTheOtherEndOf(path));
        const qint64 count = Pasteboard::general().changeCount();
        LogCapture log;

        ClipPasteboardService::paste(clip);
        QTRY_COMPARE(log.texts(kImageLoadLog).size(), 1);
        // Takes the first image-load line. If none exists, a default Line comes back whose type
        // fails the comparison below.
        const LogCapture::Line line = [&] {
            for (const LogCapture::Line &l : log.lines()) {
                if (l.category == kImageLoadLog)
                    return l;
            }
            return LogCapture::Line{};
        }();
        QCOMPARE(line.type, QtCriticalMsg);
        const QString said = QStringLiteral("Image file missing or unreadable at images/%1.png: ").arg(clip.uuid);
        // The message must name the image's relative path and then add a reason after the colon.
        QVERIFY2(line.text.startsWith(said) && line.text.size() > said.size(), qPrintable(line.text));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(Pasteboard::general().changeCount(), count);
        QCOMPARE(m_strategy->count(), 0);
        // removeRecursively clears the folder case, and QFile::remove clears the file and pipe
        // cases.
        QDir(path).removeRecursively();
        QFile::remove(path);
    }

    void pasteMultipleOfTextAndFilesIsOneOffer()
    {
        const qint64 before = clipCount();
        const ClipRecord text = fixtures::text(QStringLiteral("a note"));
        const ClipRecord files = fixtures::files({QStringLiteral("/tmp/one.txt"), QStringLiteral("/tmp/two.txt")});
        const quint64 ownerReports = Pasteboard::general().ownerReports();
        // Text and files from two clips end up in one offer and one write, with one panel hide.
        ClipPasteboardService::pasteMultiple({text, files});
        QCOMPARE(m_hides, 1);
        // The ignore-hash is the first clip's hash, even though the offer is merged from both
        // clips.
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(text.contentHash));
        QCOMPARE(ClipboardMonitor::shared().lastChangeCount(), Pasteboard::general().changeCount());

        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("a note"));
        QCOMPARE(readClipboard(QStringLiteral("text/uri-list")),
                 uriList({QUrl::fromLocalFile(QStringLiteral("/tmp/one.txt")),
                          QUrl::fromLocalFile(QStringLiteral("/tmp/two.txt"))}));
        QTRY_COMPARE(m_strategy->count(), 1);
        QVERIFY(m_strategy->firstAfterMs() >= ClipPasteboardService::kPasteDelay.count());
        QTRY_VERIFY(Pasteboard::general().ownerReports() > ownerReports);
        QVERIFY(waitUntilIdle());
        QVERIFY(ClipboardMonitor::shared().waitForCaptures(std::chrono::seconds(30)));
        QCOMPARE(clipCount(), before);
    }

    void batchWithStoredImagesKeepsInlineOnesAndDropsMissingOnes()
    {
        const QByteArray inlinePng = pngOf(QSize(6, 6), Qt::magenta);
        const QByteArray filePng = pngOf(QSize(7, 7), Qt::yellow);
        // An image clip with empty content and no stored image gives no bytes to the batch.
        ClipRecord unknown = fixtures::makeClip(ClipRecord::kTypeImage, QByteArray()); // no image row at all
        const ClipRecord inlineImage = fixtures::makeClip(ClipRecord::kTypeImage, inlinePng);
        const ClipRecord fileImage = fixtures::storedImage(filePng, true);
        const ClipRecord text = fixtures::text(QStringLiteral("caption"));
        const qint64 count = Pasteboard::general().changeCount();

        OwnWriteMarks marks;
        ClipPasteboardService::pasteMultiple({unknown, inlineImage, fileImage, text});
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        // The ignore-hash is the first clip's, even though it gave nothing.
        const std::optional<OwnWriteMarks::Marks> written = marks.first();
        QVERIFY(written);
        // The ignore-hash is still taken from the first clip of the batch, even when that clip
        // contributes nothing.
        QCOMPARE(written->ignoreHash, std::optional<QString>(unknown.contentHash));
        // The first image of the batch that has bytes, the inline one; no image's own file.
        QCOMPARE(readClipboard(QStringLiteral("image/png")), inlinePng);
        QVERIFY(!clipboardTargets().contains(QStringLiteral("text/uri-list")));
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("caption"));
        QTRY_COMPARE(m_strategy->count(), 1);

        // The stored image alone, after the missing one.
        ClipPasteboardService::pasteMultiple({unknown, fileImage});
        // Counted from before the first batch, so +2 means exactly one write for each batch.
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 2);
        QCOMPARE(readClipboard(QStringLiteral("image/png")), filePng);
        QTRY_COMPARE(m_strategy->count(), 2);
    }

    void batchThatWritesNothingPostsNoKeystroke_data()
    {
        // 0 is an empty list, 1 is an image clip with no bytes, and 2 is a file clip whose list is
        // empty.
        QTest::addColumn<int>("kind");
        QTest::newRow("empty list") << 0;
        QTest::newRow("only an image that is gone") << 1;
        QTest::newRow("only a malformed file list") << 2;
    }

    void batchThatWritesNothingPostsNoKeystroke()
    {
        QFETCH(int, kind);
        QList<ClipRecord> clips;
        if (kind == 1)
            clips.append(fixtures::makeClip(ClipRecord::kTypeImage, QByteArray()));
        if (kind == 2)
            clips.append(fixtures::makeClip(ClipRecord::kTypeFile, QByteArray("[]")));
        const qint64 count = Pasteboard::general().changeCount();
        ClipPasteboardService::pasteMultiple(clips);
        // The panel hides even when the batch turns out to write nothing.
        QCOMPARE(m_hides, 1);
        // Both pools are drained because any image lookup runs there. Only after that does the
        // unchanged change count prove nothing was written.
        platform::BackgroundTasks::waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(waitPastDelay(ClipPasteboardService::kPasteDelay));
        QCOMPARE(Pasteboard::general().changeCount(), count);
        QCOMPARE(ClipboardMonitor::shared().ignoreHash(), std::optional<QString>(QStringLiteral("before")));
        QCOMPARE(m_strategy->count(), 0);
    }

    void clipsHeldInPartAreWrittenWhole()
    {
        const QString longText = QStringLiteral("head ") + QString(50000, QLatin1Char('w')) + QStringLiteral(" tail");
        ClipRecord clip = fixtures::text(longText);
        clip.textPreview = ClipRecord::previewOfText(longText);
        // storedAndPaged returns the clip as a page read gives it back: marked partial, with empty
        // content. Copy and paste must fetch the whole text from the store.
        const ClipRecord page = fixtures::storedAndPaged(clip);
        QVERIFY(page.isContentPartial);
        QVERIFY(page.content.isEmpty());

        qint64 count = Pasteboard::general().changeCount();
        OwnWriteMarks marks;
        ClipPasteboardService::copy(page);
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        const std::optional<OwnWriteMarks::Marks> written = marks.first();
        QVERIFY(written);
        // The mark is the hash of the whole clip, not of the empty partial content.
        QCOMPARE(written->ignoreHash, std::optional<QString>(clip.contentHash));
        QVERIFY(written->changeCountSynced);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), longText);
        QCOMPARE(m_strategy->count(), 0);

        // Changes the clipboard first, so the paste of the same page is seen as a new write.
        ClipPasteboardService::copy(fixtures::text(QStringLiteral("in between")));
        count = Pasteboard::general().changeCount();
        ClipPasteboardService::paste(page);
        QCOMPARE(m_hides, 1);
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 1);
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), longText);
        QTRY_COMPARE(m_strategy->count(), 1);

        ClipPasteboardService::pasteMultiple({fixtures::text(QStringLiteral("first")), page});
        QTRY_COMPARE(Pasteboard::general().changeCount(), count + 2);
        // The batch joins texts with a newline, and the partial page expands to its full text
        // inside the join.
        QCOMPARE(QString::fromUtf8(readClipboard(QStringLiteral("UTF8_STRING"))), QStringLiteral("first\n") + longText);
        QTRY_COMPARE(m_strategy->count(), 2);
    }

    void pasteReadsTheStrategyWhenTheDelayEnds()
    {
        // The strategy is read when the delay ends, not when paste is called. Swapping it in
        // between sends the keystroke to the later strategy.
        auto later = std::make_shared<RecordingStrategy>();
        ClipPasteboardService::paste(fixtures::text(QStringLiteral("x")));
        PasteStrategyProvider::setCurrent(later);
        QTRY_COMPARE(later->count(), 1);
        QCOMPARE(m_strategy->count(), 0);
        // Restores the shared strategy that the other tests count on.
        PasteStrategyProvider::setCurrent(m_strategy);
    }

private:
    // Shared with PasteStrategyProvider. It counts keystrokes and times them from the last
    // restartClock.
    std::shared_ptr<RecordingStrategy> m_strategy = std::make_shared<RecordingStrategy>();
    // Incremented by the hide-panel hook; reset to zero in init.
    int m_hides = 0;
};

QTEST_MAIN(ClipPasteboardTest)
#include "tst_clippasteboard.moc"
