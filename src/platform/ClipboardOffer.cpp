#include "platform/ClipboardOffer.h"

namespace platform {

QString ClipboardOffer::decodedText() const
{
    if (text.isEmpty())
        return {};
    return textIsLatin1 ? QString::fromLatin1(text) : QString::fromUtf8(text);
}

namespace {

// One line of a URI list without its line end, the NUL bytes after it and surrounding blanks.
QByteArray uriOfLine(QByteArray line)
{
    while (!line.isEmpty() && (line.back() == '\0' || line.back() == '\r'))
        line.chop(1);
    return line.trimmed();
}

FileUriList parseUriLines(const QList<QByteArray> &lines)
{
    FileUriList list;
    for (const QByteArray &line : lines) {
        const QByteArray uri = uriOfLine(line);
        if (uri.isEmpty() || uri.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(uri, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
            continue;
        const QString host = url.host();
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
            ++list.remoteEntries;
            continue;
        }
        // A NUL cannot be part of a file name: such a URI names no file.
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
            continue;
        list.files.append(QUrl::fromLocalFile(path));
    }
    return list;
}

} // namespace

FileUriList parseUriList(const QByteArray &uriList)
{
    return parseUriLines(uriList.split('\n'));
}

FileUriList parseGnomeCopiedFiles(const QByteArray &copiedFiles)
{
    QList<QByteArray> lines = copiedFiles.split('\n');
    if (!lines.isEmpty())
        lines.removeFirst();
    return parseUriLines(lines);
}

} // namespace platform
