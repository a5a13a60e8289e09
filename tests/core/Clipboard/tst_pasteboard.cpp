#include "OfferReader.h"
#include "common/ClipboardOwner.h"
#include "common/EventLoopWaits.h"
#include "common/ResidentMemory.h"
#include "core/Clipboard/ClipboardMonitor.h"
#include "platform/Pasteboard.h"
#include "platform/X11ClipboardReader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

using platform::ClipboardOffer;
using platform::Pasteboard;
using platform::X11ClipboardReader;
using namespace std::chrono_literals;

namespace {

// A reader of the test's own, with the latest owner report it gave and a way to wait for a
// read's answer.
class Reader {
public:
    explicit Reader(std::chrono::milliseconds timeout, qint64 maxPayloadBytes = ClipboardOffer::kMaxPayloadBytes,
                    std::chrono::milliseconds transferDeadline = X11ClipboardReader::kTransferDeadline)
        : m_reader(timeout, maxPayloadBytes, transferDeadline)
    {
        QObject::connect(
            &m_reader, &X11ClipboardReader::ownerChanged, &m_receiver,
            [this](quint32, quint64 serial) { m_serial = serial; }, Qt::QueuedConnection);
    }
    quint64 serial() const { return m_serial; }
    void startRead(quint64 serial)
    {
        {
            QMutexLocker locker(&m_mutex);
            m_offer.reset();
        }
        m_reader.read(serial, [this](ClipboardOffer offer) {
            QMutexLocker locker(&m_mutex);
            m_offer = std::move(offer);
        });
    }
    bool hasAnswer()
    {
        QMutexLocker locker(&m_mutex);
        return m_offer.has_value();
    }
    ClipboardOffer answer()
    {
        QMutexLocker locker(&m_mutex);
        return m_offer.value_or(ClipboardOffer());
    }

private:
    X11ClipboardReader m_reader;
    QObject m_receiver;
    quint64 m_serial = 0;
    QMutex m_mutex;
    std::optional<ClipboardOffer> m_offer;
};

// Whether the program's main X connection, the one Qt's own clipboard and windows use, made
// `window`.
bool madeByTheMainConnection(quint32 window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const xcb_setup_t *setup = xcb_get_setup(x11->connection());
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

// What an offer holds, in a line a table row can name: its status, the sizes of the text and
// the image it holds, and the payload left out for its size.
QString describe(const ClipboardOffer &offer)
{
    QStringList parts;
    switch (offer.status) {
    case ClipboardOffer::Status::Read:
        parts << QStringLiteral("read");
        break;
    case ClipboardOffer::Status::TooLarge:
        parts << QStringLiteral("too large");
        break;
    default:
        parts << QStringLiteral("not read: %1").arg(offer.failure);
        break;
    }
    if (!offer.image.isEmpty())
        parts << QStringLiteral("image %1").arg(offer.image.size());
    if (!offer.text.isEmpty())
        parts << QStringLiteral("text %1").arg(offer.text.size());
    if (offer.oversized) {
        using Kind = ClipboardOffer::Oversized::Kind;
        const Kind kind = offer.oversized->kind;
        parts << QStringLiteral("over: %1 %2%3")
                     .arg(kind == Kind::Image      ? QStringLiteral("image")
                          : kind == Kind::FileList ? QStringLiteral("file list")
                                                   : QStringLiteral("text"),
                          offer.oversized->isExact ? QString() : QStringLiteral("at least "))
                     .arg(offer.oversized->bytes);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The clipboard as the capture loop sees it, with another process owning it: the change
// count, and what an offer holds once taken off the clipboard on the reader's thread.
class PasteboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_files.filePath(QStringLiteral("picture.png")), "png"));
        // Offered as images: their bytes as they are, noise that no decoder is asked about.
        QVERIFY(m_files.isValid());
        for (const auto &[name, size] :
             {std::pair{QStringLiteral("2MiB"), 2 * 1024 * 1024}, {QStringLiteral("1000B"), 1000}}) {
            QFile file(m_files.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray bytes(size, Qt::Uninitialized);
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
            QVERIFY(file.write(bytes) == size);
        }
    }

    void cleanup() { m_owner.stopAll(); }

    void ownWriteBumpsTheCountOnceAndAtOnce()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        const qint64 before = pasteboard.changeCount();
        const quint64 reports = pasteboard.ownerReports();
        QSignalSpy changes(&pasteboard, &Pasteboard::changed);
        pasteboard.writeText(QStringLiteral("our own"));
        QCOMPARE(pasteboard.changeCount(), before + 1);
        // Announced on the next turn, after the writer could mark it as seen.
        QCOMPARE(changes.count(), 0);
        // The display server's report of our write comes later and must not count again.
        QTRY_VERIFY(pasteboard.ownerReports() > reports);
        QVERIFY(waitUntilIdle());
        QCOMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(readOfferNow().decodedText(), QStringLiteral("our own"));
    }

    void anotherProcessCopyBumpsTheCount()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        const qint64 before = pasteboard.changeCount();
        QSignalSpy changes(&pasteboard, &Pasteboard::changed);
        QVERIFY(m_owner.copyText(QStringLiteral("ünïcødé ✓ 😀")));
        QTRY_COMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(changes.count(), 1);
        const ClipboardOffer offer = readOfferNow();
        QVERIFY(offer.isRead());
        QCOMPARE(offer.decodedText(), QStringLiteral("ünïcødé ✓ 😀"));
        QVERIFY(offer.fileUrls.isEmpty());
        QVERIFY(offer.image.isEmpty());
        QVERIFY(!offer.concealed);
    }

    void fileListsAreReadAsFileManagersWriteThem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("remote");
        const QStringList three = {QStringLiteral("/home/u/a.txt"), QStringLiteral("/home/u/b c.txt"),
                                   QStringLiteral("/home/u/report.pdf")};
        const QString uriList = QStringLiteral("text/uri-list");
        const QString gnome = QStringLiteral("x-special/gnome-copied-files");
        // PCManFM ends both lists with a NUL byte after the last URI.
        QTest::newRow("CRLF and a closing NUL")
            << uriList
            << QByteArrayLiteral("file:///home/u/a.txt\r\nfile:///home/u/b%20c.txt\r\nfile:///home/u/report.pdf\0")
            << three << 0;
        QTest::newRow("LF, comments, empty lines, NULs")
            << uriList
            << QByteArrayLiteral(
                   "# copied\nfile:///home/u/a.txt\n\nfile:///home/u/b%20c.txt\nfile:///home/u/report.pdf\n\0\0")
            << three << 0;
        QTest::newRow("GNOME's list after its verb")
            << gnome
            << QByteArrayLiteral("cut\nfile:///home/u/a.txt\nfile:///home/u/b%20c.txt\nfile:///home/u/report.pdf\0")
            << three << 0;
        QTest::newRow("percent-decoded UTF-8")
            << uriList << QByteArray("file:///tmp/%E6%97%A5%E6%9C%AC%20%F0%9F%98%80%25.txt\r\n")
            << QStringList{QStringLiteral("/tmp/日本 😀%.txt")} << 0;
        QTest::newRow("localhost is this computer")
            << uriList << QByteArray("file://localhost/tmp/a.txt\r\nfile://LOCALHOST/tmp/b.txt\r\n")
            << QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")} << 0;
        QTest::newRow("another host is refused, the rest kept")
            << uriList << QByteArray("file://otherhost/path/x.txt\r\nfile:///tmp/kept.txt\r\nhttps://example.com/y\r\n")
            << QStringList{QStringLiteral("/tmp/kept.txt")} << 1;
        QTest::newRow("a NUL inside a name names no file")
            << uriList << QByteArray("file:///tmp/a%00b\r\nfile:///tmp/c\r\n") << QStringList{QStringLiteral("/tmp/c")}
            << 0;
    }

    void fileListsAreReadAsFileManagersWriteThem()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, paths);
        QFETCH(int, remote);
        const platform::FileUriList list = type == QLatin1String("text/uri-list")
                                               ? platform::parseUriList(body)
                                               : platform::parseGnomeCopiedFiles(body);
        QStringList read;
        for (const QUrl &url : list.files)
            read.append(url.toLocalFile());
        QCOMPARE(read, paths);
        QCOMPARE(list.remoteEntries, remote);

        // Offered by another application, the list arrives the same way.
        QFile bodyFile(m_files.filePath(QStringLiteral("list")));
        QVERIFY(bodyFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(bodyFile.write(body), body.size());
        bodyFile.close();
        QVERIFY(copyAndWait({QStringLiteral("--data-file"), type + QLatin1Char('=') + bodyFile.fileName()}));
        const ClipboardOffer offer = readOfferNow();
        QCOMPARE(offer.fileUrls, list.files);
        QCOMPARE(offer.remoteFileEntries, remote);
    }

    void fileUrlsKeepOrderAndOnlyFiles()
    {
        QVERIFY(copyAndWait({QStringLiteral("--data"),
                             QStringLiteral("text/uri-list=https://example.com/x\r\nfile:///tmp/b%20c.txt\r\n"
                                            "# a comment\r\nfile:///tmp/a.txt\r\n"),
                             QStringLiteral("--text"), QStringLiteral("names")}));
        ClipboardOffer offer = readOfferNow();
        QCOMPARE(offer.fileUrls, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/b c.txt")),
                                              QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}));
        // Files win: the text is not even read.
        QVERIFY(offer.text.isEmpty());

        QVERIFY(copyAndWait({QStringLiteral("--data"), QStringLiteral("text/uri-list=https://example.com/only\r\n"),
                             QStringLiteral("--text"), QStringLiteral("a link")}));
        offer = readOfferNow();
        QVERIFY(offer.fileUrls.isEmpty());
        QCOMPARE(offer.decodedText(), QStringLiteral("a link"));
    }

    void imagesOfAnyReadableType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << QStringLiteral("image/png");
        QTest::newRow("bmp") << QStringLiteral("image/bmp");
        QTest::newRow("jpeg") << QStringLiteral("image/jpeg");
    }

    void imagesOfAnyReadableType()
    {
        QFETCH(QString, type);
        QVERIFY(
            copyAndWait({QStringLiteral("--image"), QStringLiteral("64x48"), QStringLiteral("--image-type"), type}));
        const ClipboardOffer offer = readOfferNow();
        QCOMPARE(offer.imageType, type);
        const std::optional<ClipboardMonitor::ImageResult> image = ClipboardMonitor::readImage(offer);
        QVERIFY(image);
        QCOMPARE(QSize(image->width, image->height), QSize(64, 48));
        QVERIFY(image->pngData.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(QImage::fromData(image->pngData, "png").size(), QSize(64, 48));
    }

    void undecodableImageFallsBackToTheText()
    {
        QTemporaryDir folder;
        QFile garbage(folder.filePath(QStringLiteral("garbage.png")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a picture");
        garbage.close();
        QVERIFY(copyAndWait({QStringLiteral("--image-file"), garbage.fileName(), QStringLiteral("--text"),
                             QStringLiteral("still text")}));
        const ClipboardOffer offer = readOfferNow();
        QVERIFY(!ClipboardMonitor::readImage(offer));
        QCOMPARE(offer.decodedText(), QStringLiteral("still text"));
    }

    void largeTextArrivesWhole()
    {
        // Far more than one request can carry: the owner sends it in pieces (INCR). Read with
        // limits a loaded machine cannot reach, as the owner may be kept off the processor for
        // seconds between two pieces: the pieces' order and joins are what is checked here.
        constexpr int kBytes = 24 * 1024 * 1024;
        Reader reader(120s, ClipboardOffer::kMaxPayloadBytes, 300s);
        QVERIFY(m_owner.copy(
            {QStringLiteral("--text-size"), QString::number(kBytes), QStringLiteral("--seed"), QStringLiteral("5")}));
        QTRY_VERIFY(reader.serial() > 0);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, 300000));
        const ClipboardOffer offer = reader.answer();
        QVERIFY2(offer.isRead(), qPrintable(offer.failure));
        QCOMPARE(offer.text.size(), kBytes);
        QVERIFY(offer.text.startsWith("5:0 "));
        QCOMPARE(offer.text.count('\n'), offer.text.split('\n').size() - 1);
    }

    void offersOverTheirBoundStayOnTheClipboard_data()
    {
        constexpr qint64 kMiB = 1024 * 1024;
        // 64 KiB pieces: 16 of them fill the bound, the 17th passes it.
        const QString pieces = QStringLiteral("65536");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("expected");
        // What the owner says of its transfer once the read is over; empty: nothing to say.
        QTest::addColumn<QString>("ownerReport");

        const QString qtOwner = QStringLiteral("clipboard-owner");
        const QString incrOwner = QStringLiteral("incr-clipboard-owner");
        QTest::newRow("text in one piece, at the bound")
            << qtOwner << QStringList{QStringLiteral("--text-size"), QString::number(kMiB)} << kMiB
            << QStringLiteral("read, text 1048576") << QString();
        QTest::newRow("text in one piece, a byte over")
            << qtOwner << QStringList{QStringLiteral("--text-size"), QString::number(kMiB + 1)} << kMiB
            << QStringLiteral("too large, over: text 1048577") << QString();
        QTest::newRow("pieces announced over the bound: none is asked for")
            << incrOwner
            << QStringList{QStringLiteral("--announce"), QString::number(2 * kMiB), QStringLiteral("--send"),
                           QString::number(2 * kMiB),    QStringLiteral("--chunk"), pieces}
            << kMiB << QStringLiteral("too large, over: text 2097152") << QStringLiteral("abandoned 0");
        QTest::newRow("pieces announced small, sent past the bound: stopped there")
            << incrOwner
            << QStringList{QStringLiteral("--announce"), QStringLiteral("1000"),    QStringLiteral("--send"),
                           QString::number(4 * kMiB),    QStringLiteral("--chunk"), pieces}
            << kMiB << QStringLiteral("too large, over: text at least 1114112") << QStringLiteral("abandoned 1114112");
        QTest::newRow("pieces announced small, sent within the bound")
            << incrOwner
            << QStringList{QStringLiteral("--announce"), QStringLiteral("1000"),    QStringLiteral("--send"),
                           QString::number(kMiB),        QStringLiteral("--chunk"), pieces}
            << kMiB << QStringLiteral("read, text 1048576") << QStringLiteral("done 1048576");
        QTest::newRow("image over the bound, text beside it not taken")
            << qtOwner
            << QStringList{QStringLiteral("--image-file"), m_files.filePath(QStringLiteral("2MiB")),
                           QStringLiteral("--text"), QStringLiteral("beside")}
            << kMiB << QStringLiteral("too large, over: image 2097152") << QString();
        QTest::newRow("text beside an image over the bound")
            << qtOwner
            << QStringList{QStringLiteral("--image-file"), m_files.filePath(QStringLiteral("1000B")),
                           QStringLiteral("--text-size"), QString::number(2 * kMiB)}
            << kMiB << QStringLiteral("read, image 1000, over: text 2097152") << QString();
        // The program's own bound, on texts sent in pieces as Qt announces them.
        QTest::newRow("64 MiB text") << qtOwner
                                     << QStringList{QStringLiteral("--text-size"), QString::number(64 * kMiB)}
                                     << ClipboardOffer::kMaxPayloadBytes << QStringLiteral("read, text 67108864")
                                     << QString();
        QTest::newRow("64 MiB and a byte")
            << qtOwner << QStringList{QStringLiteral("--text-size"), QString::number(64 * kMiB + 1)}
            << ClipboardOffer::kMaxPayloadBytes << QStringLiteral("too large, over: text 67108865") << QString();
        // What is not a text or an image has bounds of its own, far below the clip's.
        const QString fileList = QStringLiteral("text/uri-list");
        QTest::newRow("400 MB file list: none of it is asked for")
            << incrOwner << QStringList{QStringLiteral("--target"),   fileList,
                                        QStringLiteral("--announce"), QStringLiteral("400000000"),
                                        QStringLiteral("--send"),     QStringLiteral("400000000")}
            << ClipboardOffer::kMaxPayloadBytes << QStringLiteral("too large, over: file list 400000000")
            << QStringLiteral("abandoned 0");
        QTest::newRow("file list announced small, sent past its bound")
            << incrOwner << QStringList{QStringLiteral("--target"),   fileList,
                                        QStringLiteral("--announce"), QStringLiteral("1000"),
                                        QStringLiteral("--send"),     QStringLiteral("400000000"),
                                        QStringLiteral("--chunk"),    QStringLiteral("262144")}
            << ClipboardOffer::kMaxPayloadBytes << QStringLiteral("too large, over: file list at least 4456448")
            << QStringLiteral("abandoned 4456448");
        QTest::newRow("400 MB password manager hint: the copy is given up")
            << incrOwner << QStringList{QStringLiteral("--target"),   QStringLiteral("x-kde-passwordManagerHint"),
                                        QStringLiteral("--announce"), QStringLiteral("400000000"),
                                        QStringLiteral("--send"),     QStringLiteral("400000000")}
            << ClipboardOffer::kMaxPayloadBytes
            << QStringLiteral("not read: its password manager hint is larger than 1048576 bytes")
            << QStringLiteral("abandoned 0");
    }

    void offersOverTheirBoundStayOnTheClipboard()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, copy);
        QFETCH(qint64, bound);
        QFETCH(QString, expected);
        QFETCH(QString, ownerReport);
        Reader reader(5s, bound);
        const qint64 residentBefore = residentBytes();
        QVERIFY(m_owner.copy(copy, tool));
        QTRY_VERIFY(reader.serial() > 0);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, 30000));
        QCOMPARE(describe(reader.answer()), expected);
        if (!ownerReport.isEmpty())
            QCOMPARE(m_owner.nextReport(), ownerReport);
        // Whatever the owner offers, the read never holds much more than the bound it applies.
        const qint64 grown = residentBytes() - residentBefore;
        if (kResidentBoundsHold)
            QVERIFY2(grown < std::max(bound, ClipboardOffer::kMaxFileListBytes) + 64 * 1024 * 1024,
                     qPrintable(QString::number(grown)));

        // A transfer stopped halfway leaves nothing behind that could mix into the next read.
        const quint64 before = reader.serial();
        QVERIFY(m_owner.copyText(QStringLiteral("the next copy")));
        QTRY_VERIFY(reader.serial() > before);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        QCOMPARE(reader.answer().decodedText(), QStringLiteral("the next copy"));
    }

    void concealedOffers_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("concealed");
        QTest::newRow("kde hint secret") << QStringLiteral("x-kde-passwordManagerHint=secret") << true;
        QTest::newRow("kde hint other value") << QStringLiteral("x-kde-passwordManagerHint=public") << false;
        QTest::newRow("concealed type") << QStringLiteral("org.nspasteboard.ConcealedType=") << true;
        QTest::newRow("transient type") << QStringLiteral("org.nspasteboard.TransientType=1") << true;
        QTest::newRow("unrelated type") << QStringLiteral("application/x-something=1") << false;
    }

    void concealedOffers()
    {
        QFETCH(QString, extra);
        QFETCH(bool, concealed);
        QVERIFY(copyAndWait({QStringLiteral("--text"), QStringLiteral("hunter2"), QStringLiteral("--data"), extra}));
        const ClipboardOffer offer = readOfferNow();
        QCOMPARE(offer.concealed, concealed);
        // A concealed offer's text is never taken off the clipboard.
        QCOMPARE(offer.text.isEmpty(), concealed);
    }

    void ownerThatNeverAnswersCostsOneTimeOutAndNeverTheMainThread()
    {
        Reader reader(1000ms);
        // From an application with a window, which names the owner in the log.
        QVERIFY(m_owner.copy({QStringLiteral("--text"), QStringLiteral("stuck"), QStringLiteral("--hang"),
                              QStringLiteral("30"), QStringLiteral("--window")}));
        QTRY_VERIFY(reader.serial() > 0);
        QElapsedTimer clock;
        clock.start();
        reader.startRead(reader.serial());
        // The main thread goes on with its events while the reader waits on the owner.
        std::optional<bool> answeredBeforeNextTurn;
        QTimer::singleShot(0, [&] { answeredBeforeNextTurn = reader.hasAnswer(); });
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, kQuellboxTryTimeoutMs));
        const qint64 answeredAfter = clock.elapsed();
        QCOMPARE(answeredBeforeNextTurn, std::optional<bool>(false));
        const ClipboardOffer offer = reader.answer();
        QCOMPARE(offer.status, ClipboardOffer::Status::Failed);
        QCOMPARE(offer.owner, QStringLiteral("\"clipboard-owner\""));
        // One time-out for the whole change, not one for every kind of data: the read ends on
        // the first question left unanswered, at the bound it was given and not before.
        QCOMPARE(offer.failure, QStringLiteral("the owner did not answer for TARGETS within 1000 ms"));
        QVERIFY2(answeredAfter >= 950, qPrintable(QString::number(answeredAfter)));
    }

    void ownerThatNeverAnswersLeavesTextFieldsAlone()
    {
        // Qt's text fields would ask each new owner on the main thread whether they could
        // paste from it; with an owner that never answers that froze the program.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { visible: true; width: 200; height: 80\n"
                          "TextInput { focus: true; text: \"field\" }\nTextEdit { y: 40; text: \"area\" } }",
                          QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(window.get()), 60000));

        Pasteboard &pasteboard = Pasteboard::general();
        const qint64 count = pasteboard.changeCount();
        // Reports who asks it, and answers nothing from the first request on until let go.
        ClipboardOwner stuck;
        QVERIFY(stuck.copy({QStringLiteral("--text"), QStringLiteral("stuck"), QStringLiteral("--hold"),
                            QStringLiteral("--report-requests"), QStringLiteral("--timeout"), QStringLiteral("600")}));
        QVERIFY(QTest::qWaitFor([&] { return pasteboard.changeCount() > count; }, ClipboardOwner::kWaitLimitMs));
        PendingOffer stuckRead(pasteboard);
        const QString firstRequest = stuck.nextReport(ClipboardOwner::kWaitLimitMs);
        QVERIFY(firstRequest.startsWith(QLatin1String("request ")));
        // Whatever the fields do about the change, they have done once the program is at rest.
        QVERIFY(waitUntilIdle());

        // The reader waits on the owner off the main thread, and a newer copy ends that wait.
        QVERIFY(m_owner.copyText(QStringLiteral("next")));
        QVERIFY(QTest::qWaitFor([&] { return pasteboard.changeCount() > count + 1; }, ClipboardOwner::kWaitLimitMs));
        QCOMPARE(stuckRead.answer(ClipboardOwner::kWaitLimitMs).status, ClipboardOffer::Status::Superseded);
        QCOMPARE(readOfferNow(pasteboard).decodedText(), QStringLiteral("next"));

        // Every request the stuck owner had came from the reader's own connection, none from
        // the one the fields use.
        QVERIFY(stuck.letGo());
        const QStringList requests = QStringList{firstRequest} + stuck.reportsUntilItEnds();
        for (const QString &request : requests)
            QVERIFY2(!madeByTheMainConnection(request.section(QLatin1Char(' '), 1).toUInt()), qPrintable(request));
    }

    void readOfAStuckOwnerEndsWhenTheClipboardMovesOn_data()
    {
        QTest::addColumn<bool>("anotherCopy");
        QTest::newRow("another copy") << true;
        QTest::newRow("the owner quits") << false;
    }

    void readOfAStuckOwnerEndsWhenTheClipboardMovesOn()
    {
        QFETCH(bool, anotherCopy);
        // Time-outs far past any wait here: only the clipboard moving on can end the read.
        Reader reader(300s, ClipboardOffer::kMaxPayloadBytes, 300s);
        QVERIFY(m_owner.copy(
            {QStringLiteral("--text"), QStringLiteral("stuck"), QStringLiteral("--hang"), QStringLiteral("600")}));
        QTRY_VERIFY(reader.serial() > 0);
        const quint64 stuck = reader.serial();
        reader.startRead(stuck);
        // A read of a stuck owner gives no answer of itself: this wait must run out.
        QVERIFY(!QTest::qWaitFor([&reader] { return reader.hasAnswer(); }, 300));
        QVERIFY(!reader.hasAnswer());
        if (anotherCopy)
            QVERIFY(m_owner.copyText(QStringLiteral("next")));
        else
            m_owner.stopAll();
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        QVERIFY(!reader.answer().isRead());
        if (!anotherCopy)
            return;
        QCOMPARE(reader.answer().status, ClipboardOffer::Status::Superseded);
        // The copy that ended it is read as usual.
        QTRY_VERIFY(reader.serial() > stuck);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        QCOMPARE(reader.answer().decodedText(), QStringLiteral("next"));
    }

    void onlyWholeTextInItsOwnEncodingIsTaken_data()
    {
        constexpr qint64 kMiB = 1024 * 1024;
        QTest::addColumn<QStringList>("copy");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("why");
        const QString picture = m_files.filePath(QStringLiteral("picture.png"));
        QTest::newRow("a text answered with a picture")
            << QStringList{QStringLiteral("--whole"), QStringLiteral("--payload-file"), picture,
                           QStringLiteral("--reply-type"), QStringLiteral("image/png")}
            << QStringLiteral("read") << QStringLiteral("it answered UTF8_STRING with image/png");
        QTest::newRow("a picture's bytes called UTF-8")
            << QStringList{QStringLiteral("--whole"), QStringLiteral("--payload-file"), picture}
            << QStringLiteral("read") << QStringLiteral("its UTF8_STRING is not UTF-8 text");
        QTest::newRow("a picture's bytes called Latin-1")
            << QStringList{QStringLiteral("--whole"), QStringLiteral("--payload-file"), picture,
                           QStringLiteral("--target"), QStringLiteral("STRING")}
            << QStringLiteral("read") << QStringLiteral("its STRING is not Latin-1 text");
        QTest::newRow("pieces sent without waiting for the reader")
            << QStringList{QStringLiteral("--announce"), QString::number(2 * kMiB), QStringLiteral("--send"),
                           QString::number(2 * kMiB), QStringLiteral("--rush")}
            << QStringLiteral("not read: the owner sent pieces of UTF8_STRING out of turn") << QString();
        QTest::newRow("pieces ending before the size announced")
            << QStringList{QStringLiteral("--announce"), QString::number(2 * kMiB), QStringLiteral("--send"),
                           QString::number(kMiB)}
            << QStringLiteral("not read: the owner ended UTF8_STRING after 1048576 of the 2097152 bytes it announced")
            << QString();
        QTest::newRow("pieces in turn, as many as announced")
            << QStringList{QStringLiteral("--announce"), QString::number(2 * kMiB), QStringLiteral("--send"),
                           QString::number(2 * kMiB)}
            << QStringLiteral("read, text 2097152") << QString();
    }

    void onlyWholeTextInItsOwnEncodingIsTaken()
    {
        QFETCH(QStringList, copy);
        QFETCH(QString, expected);
        QFETCH(QString, why);
        const qint64 before = Pasteboard::general().changeCount();
        // Any announced size by default; the picture's rows send what they have.
        if (!copy.contains(QStringLiteral("--announce")))
            copy << QStringLiteral("--announce") << QStringLiteral("0");
        QVERIFY(m_owner.copy(copy, QStringLiteral("incr-clipboard-owner")));
        QTRY_VERIFY(Pasteboard::general().changeCount() > before);
        const ClipboardOffer offer = readOfferNow();
        QCOMPARE(describe(offer), expected);
        QCOMPARE(offer.refusedText, why);
        if (!why.isEmpty())
            QVERIFY2(offer.owner.startsWith(QLatin1String("window 0x")), qPrintable(offer.owner));
    }

    void aDrippingOwnerHoldsAReadNoLongerThanItsDeadline()
    {
        // Each piece comes well within the time-out for one answer; only the whole read's
        // deadline ends it.
        Reader reader(5s, ClipboardOffer::kMaxPayloadBytes, 2500ms);
        QVERIFY(m_owner.copy({QStringLiteral("--drip-types"), QStringLiteral("300"), QStringLiteral("--announce"),
                              QStringLiteral("0"), QStringLiteral("--send"), QStringLiteral("0")},
                             QStringLiteral("incr-clipboard-owner")));
        QTRY_VERIFY(reader.serial() > 0);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        const ClipboardOffer offer = reader.answer();
        QCOMPARE(offer.status, ClipboardOffer::Status::Failed);
        QCOMPARE(offer.failure, QStringLiteral("the owner took more than 2500 ms over the whole transfer"));
        QVERIFY2(offer.owner.startsWith(QLatin1String("window 0x")), qPrintable(offer.owner));
    }

    void aNewerCopyEndsADrippingTransfer()
    {
        Reader reader(5s);
        QVERIFY(m_owner.copy({QStringLiteral("--drip-types"), QStringLiteral("300"), QStringLiteral("--announce"),
                              QStringLiteral("0"), QStringLiteral("--send"), QStringLiteral("0")},
                             QStringLiteral("incr-clipboard-owner")));
        QTRY_VERIFY(reader.serial() > 0);
        const quint64 dripping = reader.serial();
        reader.startRead(dripping);
        // The transfer is under way once the owner has sent a piece of it.
        QCOMPARE(m_owner.nextReport(), QStringLiteral("piece 1"));
        QVERIFY(m_owner.copyText(QStringLiteral("made meanwhile")));
        // Well before the whole read's deadline: the newer owner ends the read at once.
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        QCOMPARE(reader.answer().status, ClipboardOffer::Status::Superseded);
        QTRY_VERIFY(reader.serial() > dripping);
        reader.startRead(reader.serial());
        QVERIFY(QTest::qWaitFor([&] { return reader.hasAnswer(); }, ClipboardOwner::kWaitLimitMs));
        QCOMPARE(reader.answer().decodedText(), QStringLiteral("made meanwhile"));
    }

private:
    bool copyAndWait(const QStringList &arguments)
    {
        const qint64 before = Pasteboard::general().changeCount();
        if (!m_owner.copy(arguments))
            return false;
        return QTest::qWaitFor([&] { return Pasteboard::general().changeCount() > before; },
                               ClipboardOwner::kWaitLimitMs);
    }

    ClipboardOwner m_owner;
    QTemporaryDir m_files;
};

QTEST_MAIN(PasteboardTest)
#include "tst_pasteboard.moc"
