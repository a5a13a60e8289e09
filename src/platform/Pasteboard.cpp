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

void Pasteboard::writeText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    write(data);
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
