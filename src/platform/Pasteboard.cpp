#include "platform/Pasteboard.h"

#include "platform/X11ForeignTimeGuard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>

namespace platform {

namespace {

std::chrono::milliseconds readTimeout()
{
    // Tests that start the program as a process of its own lift the bound on a loaded machine.
    bool valid = false;
    const int milliseconds = qEnvironmentVariableIntValue("QUELLBOX_TEST_READ_TIMEOUT_MS", &valid);
    return valid && milliseconds > 0 ? std::chrono::milliseconds(milliseconds) : X11ClipboardReader::kReadTimeout;
}

} // namespace

Pasteboard &Pasteboard::general()
{
    Q_ASSERT(qGuiApp && QThread::currentThread() == qGuiApp->thread());
    static Pasteboard *instance = new Pasteboard(QGuiApplication::clipboard());
    return *instance;
}

Pasteboard::Pasteboard(QClipboard *clipboard)
    : QObject(clipboard), m_clipboard(clipboard),
      m_reader(new X11ClipboardReader(readTimeout(), ClipboardOffer::kMaxPayloadBytes,
                                      X11ClipboardReader::kTransferDeadline, this)),
      m_owner(new X11ClipboardOwner(this))
{
    // Windows our own connection made (the clipboard owner of our writes among them) carry
    // its resource base: a change they report is our own write, counted when it was made.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t *connection = x11->connection()) {
            const xcb_setup_t *setup = xcb_get_setup(connection);
            m_ownResourceBase = setup->resource_id_base;
            m_ownResourceMask = setup->resource_id_mask;
        }
    }
    // Qt's own selections (a drag's, a text field's copy) keep their time too.
    X11ForeignTimeGuard::install();
    connect(m_reader, &X11ClipboardReader::ownerChanged, this, &Pasteboard::ownerChanged, Qt::QueuedConnection);
    // Qt's text fields answer every clipboard change by asking the new owner for its types on
    // the main thread (to know whether they could paste), which freezes the program for the
    // clipboard's 5 s time-out, once per field, whenever an owner does not answer. The reader
    // watches the clipboard instead, so nothing in the program listens to Qt's signal.
    m_clipboard->blockSignals(true);
}

bool Pasteboard::isOwnWindow(quint32 window) const
{
    return (m_owner->window() != 0 && window == m_owner->window()) ||
           (m_ownResourceMask && (window & ~m_ownResourceMask) == m_ownResourceBase);
}

void Pasteboard::ownerChanged(quint32 owner, quint64 serial)
{
    m_latestSerial = std::max(m_latestSerial, serial);
    // An emptied clipboard has nothing to capture; our own writes were counted when made.
    if (owner == XCB_NONE || isOwnWindow(owner))
        return;
    ++m_changeCount;
    m_latestChangeIsOwnWrite = false;
    emit changed();
}

void Pasteboard::readOffer(X11ClipboardReader::Done done)
{
    // After a write of ours, its own report (which may not have come yet) must not count as a
    // newer change.
    m_reader->read(m_latestChangeIsOwnWrite ? m_ownWriteSerial : m_latestSerial, std::move(done));
}

void Pasteboard::stopReading()
{
    m_reader->stop();
}

bool Pasteboard::clear()
{
    return write(ClipboardContent());
}

bool Pasteboard::writeText(const QString &text)
{
    return write(contentForText(text));
}

bool Pasteboard::writeImage(const QByteArray &png)
{
    return write(contentForImage(png));
}

bool Pasteboard::writeFileUrls(const QList<QUrl> &urls)
{
    return write(contentForFileUrls(urls));
}

bool Pasteboard::writeItems(const QList<PasteboardItem> &items)
{
    return write(contentForItems(items));
}

void Pasteboard::addText(ClipboardContent &content, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    content.add("UTF8_STRING", utf8);
    content.add("text/plain;charset=utf-8", utf8);
    content.add("text/plain", utf8);
    // Older clients ask for Latin-1, which holds only some texts.
    const QByteArray latin1 = text.toLatin1();
    if (QString::fromLatin1(latin1) == text)
        content.add("STRING", latin1);
    content.add("TEXT", utf8, "UTF8_STRING");
}

void Pasteboard::addFileUrls(ClipboardContent &content, const QList<QUrl> &urls)
{
    QByteArray uriList;
    QByteArray copied("copy");
    for (const QUrl &url : urls) {
        const QByteArray encoded = url.toEncoded();
        uriList += encoded + "\r\n";
        copied += '\n' + encoded;
    }
    content.add(kUriListType.toLatin1(), uriList);
    content.add(kGnomeCopiedFilesType.toLatin1(), copied);
}

ClipboardContent Pasteboard::contentForText(const QString &text)
{
    ClipboardContent content;
    addText(content, text);
    return content;
}

ClipboardContent Pasteboard::contentForImage(const QByteArray &png)
{
    ClipboardContent content;
    content.add(kPngType.toLatin1(), png);
    return content;
}

ClipboardContent Pasteboard::contentForFileUrls(const QList<QUrl> &urls)
{
    ClipboardContent content;
    addFileUrls(content, urls);
    QStringList paths;
    for (const QUrl &url : urls)
        paths.append(url.toLocalFile());
    addText(content, paths.join(QLatin1Char('\n')));
    return content;
}

ClipboardContent Pasteboard::contentForItems(const QList<PasteboardItem> &items)
{
    QStringList texts;
    QList<QUrl> urls;
    const PasteboardItem *image = nullptr;
    for (const PasteboardItem &item : items) {
        switch (item.kind) {
        case PasteboardItem::Kind::Text:
            if (item.text)
                texts.append(*item.text);
            break;
        case PasteboardItem::Kind::FileUrl:
            urls.append(item.url);
            break;
        case PasteboardItem::Kind::Image:
            if (!image)
                image = &item;
            break;
        }
    }
    ClipboardContent content;
    if (image)
        content.add(kPngType.toLatin1(), image->png);
    if (!urls.isEmpty())
        addFileUrls(content, urls);
    if (texts.isEmpty()) {
        for (const QUrl &url : std::as_const(urls))
            texts.append(url.toLocalFile());
    }
    if (!texts.isEmpty())
        addText(content, texts.join(QLatin1Char('\n')));
    return content;
}

bool Pasteboard::copyToPrimary()
{
    if (!m_latestChangeIsOwnWrite)
        return false;
    return m_owner->take(m_lastContent, X11ClipboardOwner::Selection::Primary);
}

bool Pasteboard::write(const ClipboardContent &content)
{
    QString failure;
    if (!m_owner->take(content, X11ClipboardOwner::Selection::Clipboard, &failure)) {
        m_lastWriteFailure = failure;
        return false;
    }
    m_lastWriteFailure.clear();
    m_lastContent = content;
    m_ownWriteSerial = m_latestSerial + 1;
    m_latestChangeIsOwnWrite = true;
    ++m_changeCount;
    QMetaObject::invokeMethod(this, &Pasteboard::changed, Qt::QueuedConnection);
    return true;
}

QByteArray Pasteboard::encodePng(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return png;
}

} // namespace platform
