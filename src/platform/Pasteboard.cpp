#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QThread>

namespace platform {

Pasteboard &Pasteboard::general()
{
    Q_ASSERT(qGuiApp && QThread::currentThread() == qGuiApp->thread());
    static Pasteboard *instance = new Pasteboard(QGuiApplication::clipboard());
    return *instance;
}

Pasteboard::Pasteboard(QClipboard *clipboard) : QObject(clipboard), m_clipboard(clipboard)
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] {
        // Our own write emits this from inside setMimeData; write() counts it instead.
        if (!m_writing)
            ++m_changeCount;
    });
}

const QMimeData *Pasteboard::offer() const
{
    return m_clipboard->mimeData(QClipboard::Clipboard);
}

QStringList Pasteboard::offeredTypes() const
{
    // The type list of one offer never changes. Asking once per change also keeps a stuck
    // owner from costing the clipboard time-out again for every kind we try.
    const qint64 changeCount = m_changeCount;
    if (!m_typesChangeCount || *m_typesChangeCount != changeCount) {
        const QMimeData *data = offer();
        m_types = data ? data->formats() : QStringList();
        m_typesChangeCount = changeCount;
    }
    return m_types;
}

bool Pasteboard::isConcealed() const
{
    const QMimeData *data = offer();
    const QStringList formats = offeredTypes();
    if (!data)
        return false;
    if (formats.contains(kConcealedType) || formats.contains(kTransientType))
        return true;
    return formats.contains(kPasswordManagerHintType) &&
           data->data(kPasswordManagerHintType).trimmed() == QByteArrayLiteral("secret");
}

QList<QUrl> Pasteboard::fileUrls() const
{
    const QMimeData *data = offer();
    if (!data || !offeredTypes().contains(kUriListType))
        return {};
    QList<QUrl> files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isValid() && url.isLocalFile())
            files.append(url);
    }
    return files;
}

QImage Pasteboard::image() const
{
    const QMimeData *data = offer();
    if (!data)
        return {};
    const QStringList formats = offeredTypes();
    QString chosen;
    if (formats.contains(QLatin1String("image/png"))) {
        chosen = QStringLiteral("image/png");
    } else {
        const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
        for (const QString &format : formats) {
            if (format.startsWith(QLatin1String("image/")) && readable.contains(format.toLatin1())) {
                chosen = format;
                break;
            }
        }
    }
    if (chosen.isEmpty())
        return {};
    QByteArray bytes = data->data(chosen);
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is sniffed from the bytes; the offered type name is only a hint.
    QImageReader reader(&buffer);
    return reader.read();
}

QString Pasteboard::text() const
{
    const QMimeData *data = offer();
    const QStringList formats = offeredTypes();
    if (!data ||
        !(formats.contains(QLatin1String("text/plain")) || formats.contains(QLatin1String("text/plain;charset=utf-8"))))
        return {};
    return data->text();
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
    m_writing = true;
    m_clipboard->setMimeData(data, QClipboard::Clipboard);
    m_writing = false;
    ++m_changeCount;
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
