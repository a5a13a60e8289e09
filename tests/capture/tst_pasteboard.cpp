/*
 * Tests the platform pasteboard against clipboard contents offered by a separate owner process
 * that ClipboardOwner starts. Each check reads changeCount first, has the owner copy, then waits
 * for the count to rise before reading text, file URLs, image or the concealed flag. Reading
 * before the rise could return the previous test's contents. cleanup ends every owner process
 * after each test, so no owner keeps the clipboard into the next one.
 */
#include "ClipboardOwner.h"
#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using platform::Pasteboard;

// The clipboard as the capture loop sees it, with another process owning it.
class PasteboardTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, pass or fail, so a held clipboard never carries over to the
    // next test.
    void cleanup() { m_owner.stopAll(); }

    void ownWriteBumpsTheCountOnceAndAtOnce()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        const qint64 before = pasteboard.changeCount();
        pasteboard.writeText(QStringLiteral("our own"));
        // Our own write must raise the count right away, without spinning the event loop.
        QCOMPARE(pasteboard.changeCount(), before + 1);
        // Whatever the display server reports about our write later must not count again.
        QTest::qWait(500);
        // Half a second of event loop lets the echo of our own write arrive; the count must still
        // be exactly one higher.
        QCOMPARE(pasteboard.changeCount(), before + 1);
        QCOMPARE(pasteboard.text(), QStringLiteral("our own"));
    }

    void anotherProcessCopyBumpsTheCount()
    {
        Pasteboard &pasteboard = Pasteboard::general();
        const qint64 before = pasteboard.changeCount();
        QVERIFY(m_owner.copyText(QStringLiteral("ünïcødé ✓ 😀")));
        // The copy arrives asynchronously from another process, so QTRY_VERIFY polls with the
        // event loop running until the count rises.
        QTRY_VERIFY(pasteboard.changeCount() > before);
        // Accented letters, a symbol and an emoji outside the Basic Multilingual Plane must all
        // come back unchanged.
        QCOMPARE(pasteboard.text(), QStringLiteral("ünïcødé ✓ 😀"));
        // A plain text offer yields no file URLs, no image, and is not concealed.
        QVERIFY(pasteboard.fileUrls().isEmpty());
        QVERIFY(pasteboard.image().isNull());
        QVERIFY(!pasteboard.isConcealed());
    }

    void fileUrlsKeepOrderAndOnlyFiles()
    {
        // The uri-list mixes an https URL, a comment line and two file URLs; only the file URLs
        // are kept, in offered order, with %20 decoded to a space.
        QVERIFY(copyAndWait(
            {QStringLiteral("--data"), QStringLiteral("text/uri-list=https://example.com/x\r\nfile:///tmp/b%20c.txt\r\n"
                                                      "# a comment\r\nfile:///tmp/a.txt\r\n")}));
        const QList<QUrl> urls = Pasteboard::general().fileUrls();
        QCOMPARE(urls, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/b c.txt")),
                                    QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}));

        // A list holding no file URL gives an empty result rather than the non-file URL.
        QVERIFY(copyAndWait({QStringLiteral("--data"), QStringLiteral("text/uri-list=https://example.com/only\r\n")}));
        QVERIFY(Pasteboard::general().fileUrls().isEmpty());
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
        const QImage image = Pasteboard::general().image();
        QCOMPARE(image.size(), QSize(64, 48));
        // Whatever type was offered, re-encoding must give PNG: the signature bytes and a reader's
        // detected format and size are checked.
        QByteArray png = Pasteboard::encodePng(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QBuffer buffer(&png);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(64, 48));
    }

    void undecodableImageGivesNoImage()
    {
        QTemporaryDir folder;
        QFile garbage(folder.filePath(QStringLiteral("garbage.png")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a picture");
        garbage.close();
        // The image offer holds bytes no reader can decode; the image comes back null while the
        // text offered alongside is still readable.
        QVERIFY(copyAndWait({QStringLiteral("--image-file"), garbage.fileName(), QStringLiteral("--text"),
                             QStringLiteral("still text")}));
        QVERIFY(Pasteboard::general().image().isNull());
        QCOMPARE(Pasteboard::general().text(), QStringLiteral("still text"));
    }

    void concealedOffers_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("concealed");
        // Only the value "secret" of the KDE hint conceals; the two org.nspasteboard types conceal
        // by presence, even with an empty value.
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
        QCOMPARE(Pasteboard::general().isConcealed(), concealed);
    }

private:
    // Returns false when the tool never reported "ready" or the count did not rise within 5000 ms.
    bool copyAndWait(const QStringList &arguments)
    {
        const qint64 before = Pasteboard::general().changeCount();
        if (!m_owner.copy(arguments))
            return false;
        return QTest::qWaitFor([&] { return Pasteboard::general().changeCount() > before; }, 5000);
    }

    ClipboardOwner m_owner;
};

QTEST_MAIN(PasteboardTest)
#include "tst_pasteboard.moc"
