// Owns the desktop clipboard from a process of its own, the way another application's copy
// does, for the clipboard tests and benchmarks.
//
//   clipboard-owner [--text T] [--text-size BYTES] [--file PATH]... [--image WxH] [--noise]
//                   [--seed N] [--image-file F] [--image-type MIME] [--data TYPE=VALUE]...
//                   [--data-file TYPE=PATH]...
//                   [--timeout S] [--print-time] [--hang S] [--hold] [--report-requests] [--window]
//
// Everything given goes into one offer: --text-size makes a text of that many bytes (lines
// of words, varied by --seed) in place of --text; --file entries become "text/uri-list" in
// the given order; --image draws a WxH picture (varied by --seed; --noise makes every pixel
// random, which PNG cannot compress) and --image-file takes a file's bytes, both offered as
// --image-type (default image/png, encoded from the picture when --image is used); --data
// adds any further type with a Latin-1 value, --data-file one with a file's bytes (which may
// hold what a command line cannot, NUL bytes). Prints "ready" once
// the clipboard is ours (with --print-time followed by the steady clock's nanoseconds at
// that moment, for latency measurements), then serves requests until another owner takes
// it over or the time-out passes (default 600 s: the test ends it, and a read of a large copy
// on a loaded machine can outlast a minute). --hang first leaves every request unanswered
// for S seconds, like a stuck application. --report-requests prints "request WINDOW" (the
// requestor window, in decimal) for each request as it comes, so a test can tell who asked;
// --hold answers nothing from the first request on until a line comes on the standard input, a
// stuck application the test can free. --window shows a small window first, so the copy comes
// from an application with a window class ("clipboard-owner").
#include <QAbstractNativeEventFilter>
#include <QBuffer>
#include <QClipboard>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>

namespace {

// Sees every selection request before Qt serves it: reports its requestor, and holds the
// first one (and so everything after it) until told to go on.
class RequestWatch : public QAbstractNativeEventFilter {
public:
    RequestWatch(bool report, bool hold) : m_report(report), m_hold(hold) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        if (m_report) {
            const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
            std::printf("request %u\n", unsigned(request->requestor));
            std::fflush(stdout);
        }
        if (m_hold) {
            m_hold = false;
            char line[64];
            (void)std::fgets(line, sizeof line, stdin);
        }
        return false;
    }

private:
    bool m_report;
    bool m_hold;
};

QImage drawPicture(int width, int height, quint32 seed, bool randomPixels)
{
    if (randomPixels) {
        QImage image(width, height, QImage::Format_RGB32);
        QRandomGenerator random(seed);
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = 0xff000000u | (random.generate() & 0xffffffu);
        }
        return image;
    }

    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A gradient with a little noise: compresses like a photo-ish screenshot would.
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 29);
            line[x] = qRgb((x * 255 / qMax(1, width - 1) + noise) & 0xff, (y * 255 / qMax(1, height - 1)) & 0xff,
                           int((seed * 37 + noise) & 0xff));
        }
    }
    return image;
}

// `bytes` bytes of text: numbered lines of words, different for every seed.
QByteArray makeText(qint64 bytes, quint32 seed)
{
    static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"};
    QByteArray text;
    text.reserve(bytes + 64);
    QRandomGenerator random(seed);
    for (qint64 line = 0; text.size() < bytes; ++line) {
        text += QByteArray::number(seed) + ':' + QByteArray::number(line);
        for (int w = 0; w < 10; ++w)
            text += ' ' + QByteArray(words[random.bounded(8)]);
        text += '\n';
    }
    text.truncate(bytes);
    return text;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "clipboard-owner: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Plain text to offer."),
                                  QStringLiteral("text"));
    const QCommandLineOption textSize(QStringLiteral("text-size"), QStringLiteral("Offer a text of this many bytes."),
                                      QStringLiteral("bytes"));
    const QCommandLineOption noise(QStringLiteral("noise"), QStringLiteral("Draw the picture as random pixels."));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("A file path (repeatable)."),
                                  QStringLiteral("path"));
    const QCommandLineOption image(QStringLiteral("image"), QStringLiteral("Draw a picture of WxH pixels."),
                                   QStringLiteral("WxH"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Varies the picture."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption imageFile(QStringLiteral("image-file"),
                                       QStringLiteral("Offer this file's bytes as the image."), QStringLiteral("path"));
    const QCommandLineOption imageType(QStringLiteral("image-type"), QStringLiteral("Type of the image offer."),
                                       QStringLiteral("mime"), QStringLiteral("image/png"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("A further type (repeatable)."),
                                  QStringLiteral("TYPE=VALUE"));
    const QCommandLineOption dataFile(QStringLiteral("data-file"),
                                      QStringLiteral("A further type with a file's bytes (repeatable)."),
                                      QStringLiteral("TYPE=PATH"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds until exit."),
                                     QStringLiteral("s"), QStringLiteral("600"));
    const QCommandLineOption printTime(QStringLiteral("print-time"), QStringLiteral("Print when the copy was made."));
    const QCommandLineOption hang(QStringLiteral("hang"), QStringLiteral("Answer no request for this many seconds."),
                                  QStringLiteral("s"));
    const QCommandLineOption hold(QStringLiteral("hold"), QStringLiteral("From the first request on, answer nothing "
                                                                         "until a line comes on the standard input."));
    const QCommandLineOption reportRequests(QStringLiteral("report-requests"),
                                            QStringLiteral("Print the requestor window of every request."));
    const QCommandLineOption window(QStringLiteral("window"), QStringLiteral("Show a window of the application."));
    parser.addOptions({text, textSize, noise, file, image, seed, imageFile, imageType, data, dataFile, timeout,
                       printTime, hang, hold, reportRequests, window});
    parser.process(app);
    QWindow shown;
    if (parser.isSet(window)) {
        shown.resize(120, 60);
        shown.show();
        // Shown means the window manager took it in and lists it among the clients.
        while (!shown.isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    auto *offer = new QMimeData;
    if (parser.isSet(file)) {
        QList<QUrl> urls;
        for (const QString &path : parser.values(file))
            urls.append(QUrl::fromLocalFile(path));
        offer->setUrls(urls);
    }
    if (parser.isSet(textSize))
        offer->setData(QStringLiteral("text/plain"),
                       makeText(parser.value(textSize).toLongLong(), parser.value(seed).toUInt()));
    else if (parser.isSet(text))
        offer->setData(QStringLiteral("text/plain"), parser.value(text).toUtf8());

    const QString type = parser.value(imageType);
    if (parser.isSet(image)) {
        const QStringList size = parser.value(image).split(QLatin1Char('x'));
        if (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0)
            return fail(QStringLiteral("--image wants WxH"));
        const QImage picture =
            drawPicture(size[0].toInt(), size[1].toInt(), parser.value(seed).toUInt(), parser.isSet(noise));
        const QByteArray format = QMimeDatabase().mimeTypeForName(type).preferredSuffix().toLatin1();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(picture))
            return fail(QStringLiteral("cannot encode the picture as %1").arg(type));
        offer->setData(type, bytes);
    } else if (parser.isSet(imageFile)) {
        QFile source(parser.value(imageFile));
        if (!source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1").arg(source.fileName()));
        offer->setData(type, source.readAll());
    }
    for (const QString &entry : parser.values(data)) {
        const qsizetype split = entry.indexOf(QLatin1Char('='));
        if (split <= 0)
            return fail(QStringLiteral("--data wants TYPE=VALUE"));
        offer->setData(entry.left(split), entry.mid(split + 1).toLatin1());
    }
    for (const QString &entry : parser.values(dataFile)) {
        const qsizetype split = entry.indexOf(QLatin1Char('='));
        QFile source(entry.mid(split + 1));
        if (split <= 0 || !source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("--data-file wants TYPE=PATH of a readable file"));
        offer->setData(entry.left(split), source.readAll());
    }

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(offer, QClipboard::Clipboard);
    const auto copiedAt = std::chrono::steady_clock::now().time_since_epoch();
    if (!clipboard->ownsClipboard())
        return fail(QStringLiteral("could not take the clipboard"));
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    QTimer::singleShot(parser.value(timeout).toInt() * 1000, &app, &QCoreApplication::quit);
    if (parser.isSet(printTime))
        std::printf("ready %lld\n", static_cast<long long>(std::chrono::nanoseconds(copiedAt).count()));
    else
        std::printf("ready\n");
    std::fflush(stdout);
    if (parser.isSet(hang))
        QThread::sleep(parser.value(hang).toUInt());
    RequestWatch requests(parser.isSet(reportRequests), parser.isSet(hold));
    app.installNativeEventFilter(&requests);
    return app.exec();
}
