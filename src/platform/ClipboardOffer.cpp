#include "platform/ClipboardOffer.h"

namespace platform {

QString ClipboardOffer::decodedText() const
{
    if (text.isEmpty())
        return {};
    return textIsLatin1 ? QString::fromLatin1(text) : QString::fromUtf8(text);
}

QList<QUrl> fileUrlsFromUriList(const QByteArray &uriList)
{
    QList<QUrl> files;
    const QList<QByteArray> lines = uriList.split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray uri = line.trimmed();
        if (uri.isEmpty() || uri.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(uri);
        if (url.isValid() && url.isLocalFile())
            files.append(url);
    }
    return files;
}

} // namespace platform
