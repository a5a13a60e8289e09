#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>

namespace platform {

Pasteboard &Pasteboard::general()
{
    Q_ASSERT(qGuiApp && QThread::currentThread() == qGuiApp->thread());
    static Pasteboard *instance = new Pasteboard(QGuiApplication::clipboard());
    return *instance;
}

Pasteboard::Pasteboard(QClipboard *clipboard)
    : QObject(clipboard), m_clipboard(clipboard),
      m_reader(new X11ClipboardReader(X11ClipboardReader::kReadTimeout, ClipboardOffer::kMaxPayloadBytes,
                                      X11ClipboardReader::kTransferDeadline, this))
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
    connect(m_reader, &X11ClipboardReader::ownerChanged, this, &Pasteboard::ownerChanged, Qt::QueuedConnection);
    // Qt's text fields answer every clipboard change by asking the new owner for its types on
    // the main thread (to know whether they could paste), which freezes the program for the
    // clipboard's 5 s time-out, once per field, whenever an owner does not answer. The reader
    // watches the clipboard instead, so nothing in the program listens to Qt's signal.
    m_clipboard->blockSignals(true);
}

bool Pasteboard::isOwnWindow(quint32 window) const
{
    return m_ownResourceMask && (window & ~m_ownResourceMask) == m_ownResourceBase;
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

void Pasteboard::clear()
{
    write(new QMimeData);
}

void Pasteboard::writeText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    write(data);
}

void Pasteboard::writeImage(const QByteArray &png, const QUrl &file)
{
    auto *data = new QMimeData;
    if (file.isValid())
        setFileUrls(data, {file});
    data->setData(kPngType, png);
    write(data);
}

void Pasteboard::writeFileUrls(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    setFileUrls(data, urls);
    write(data);
}

void Pasteboard::writeItems(const QList<PasteboardItem> &items)
{
    write(mimeDataForItems(items));
}

QMimeData *Pasteboard::mimeDataForItems(const QList<PasteboardItem> &items)
{
    auto *data = new QMimeData;
    QStringList texts;
    QList<QUrl> urls;
    bool hasImage = false;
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
            if (!hasImage) {
                data->setData(kPngType, item.png);
                hasImage = true;
            }
            break;
        }
    }
    if (!texts.isEmpty())
        data->setText(texts.join(QLatin1Char('\n')));
    if (!urls.isEmpty())
        setFileUrls(data, urls);
    return data;
}

void Pasteboard::setFileUrls(QMimeData *data, const QList<QUrl> &urls)
{
    data->setUrls(urls);
    QByteArray copied("copy");
    for (const QUrl &url : urls)
        copied += '\n' + url.toEncoded();
    data->setData(kGnomeCopiedFilesType, copied);
}

void Pasteboard::write(QMimeData *data)
{
    m_ownWriteSerial = m_latestSerial + 1;
    m_latestChangeIsOwnWrite = true;
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
    ++m_changeCount;
    QMetaObject::invokeMethod(this, &Pasteboard::changed, Qt::QueuedConnection);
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
