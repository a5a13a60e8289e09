#pragma once

#include "platform/X11ClipboardOwner.h"
#include "platform/X11ClipboardReader.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QClipboard;

namespace platform {

// One clip's part of a write of several clips at once.
struct PasteboardItem {
    enum class Kind { Text, Image, FileUrl };
    Kind kind = Kind::Text;
    std::optional<QString> text; // Text: the text; nothing for an item without data
    QByteArray png;              // Image: the PNG bytes
    QUrl url;                    // FileUrl: the file

    static PasteboardItem fromText(std::optional<QString> text) { return {Kind::Text, std::move(text), {}, {}}; }
    static PasteboardItem fromImage(QByteArray png) { return {Kind::Image, {}, std::move(png), {}}; }
    static PasteboardItem fromFileUrl(QUrl url) { return {Kind::FileUrl, {}, {}, std::move(url)}; }
};

// The desktop clipboard (the CLIPBOARD selection) as the capture loop and the write-back see
// it: a change count that moves once per change, an asynchronous read of what the clipboard
// offers, and the writes. Other applications' changes are watched and read on a thread of
// their own (X11ClipboardReader), so the main thread never waits for another application.
// Lives on the main thread; use it only there.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    static inline const QString kUriListType = QStringLiteral("text/uri-list");
    static inline const QString kPngType = QStringLiteral("image/png");
    static inline const QString kGnomeCopiedFilesType = QStringLiteral("x-special/gnome-copied-files");

    // The one pasteboard of the process. Needs the QGuiApplication.
    static Pasteboard &general();

    // Bumped on every change of the clipboard by another application and on every write of
    // our own, which bumps it at once and never again later.
    qint64 changeCount() const { return m_changeCount; }
    // How many owner changes the X server has reported so far, our own writes included.
    quint64 ownerReports() const { return m_latestSerial; }

    // Takes what the clipboard offers for the latest change off the clipboard. `done` runs on
    // the reader's thread, once per call, in the order of the calls; keep it short.
    void readOffer(X11ClipboardReader::Done done);
    // Ends the read under way and every later one at once (as Superseded): for quitting.
    void stopReading();
    // How long an owner may stay silent over one answer (X11ClipboardReader::kReadTimeout);
    // tests set their own.
    void setReadTimeout(std::chrono::milliseconds timeout) { m_reader->setReadTimeout(timeout); }

    // The writes below each replace the whole clipboard with one offer of our own, bumping
    // the change count once, and say whether they could: false (with the reason in
    // lastWriteFailure()) when the clipboard could not be taken, and then nothing changed.

    // Empties the clipboard: it holds no type at all.
    bool clear();
    // Puts a plain text on the clipboard.
    bool writeText(const QString &text);
    // Puts PNG bytes on the clipboard as "image/png", and nothing else: an application that
    // takes a file list before a picture (LibreOffice Calc) would paste nothing from a list
    // naming the program's own copy of it.
    bool writeImage(const QByteArray &png);
    // Puts files on the clipboard in the given order, as "text/uri-list", as
    // "x-special/gnome-copied-files" (a copy, for file managers) and as a plain text of their
    // paths, one a line.
    bool writeFileUrls(const QList<QUrl> &urls);
    // Puts several clips on the clipboard as one offer: the texts joined by line feeds as the
    // plain text (the file paths when there is no text), every file URL in order, and the
    // first image as "image/png".
    bool writeItems(const QList<PasteboardItem> &items);
    // Makes what the clipboard holds from our latest write the primary selection as well
    // (what Shift+Insert pastes in some terminals). False when the clipboard holds no write of
    // ours or the selection could not be taken.
    bool copyToPrimary();

    // Why the latest write failed; empty after a write that worked.
    QString lastWriteFailure() const { return m_lastWriteFailure; }

    // What each write offers. Exposed for tests.
    static ClipboardContent contentForText(const QString &text);
    static ClipboardContent contentForImage(const QByteArray &png);
    static ClipboardContent contentForFileUrls(const QList<QUrl> &urls);
    static ClipboardContent contentForItems(const QList<PasteboardItem> &items);

    // PNG bytes of `image`; empty when it cannot be encoded.
    static QByteArray encodePng(const QImage &image);

signals:
    // The change count moved: another application changed the clipboard (emitted at once), or
    // we wrote to it (emitted on the next turn of the event loop, so a writer that marks its
    // write as seen first is never looked at).
    void changed();

private:
    explicit Pasteboard(QClipboard *clipboard);
    void ownerChanged(quint32 owner, quint64 serial);
    bool isOwnWindow(quint32 window) const;
    bool write(const ClipboardContent &content);
    static void addText(ClipboardContent &content, const QString &text);
    static void addFileUrls(ClipboardContent &content, const QList<QUrl> &urls);

    QClipboard *m_clipboard;
    X11ClipboardReader *m_reader;
    X11ClipboardOwner *m_owner;
    qint64 m_changeCount = 0;
    quint64 m_latestSerial = 0;
    // The latest change is a write of ours, whose owner report will carry this number.
    bool m_latestChangeIsOwnWrite = false;
    quint64 m_ownWriteSerial = 0;
    quint32 m_ownResourceBase = 0;
    quint32 m_ownResourceMask = 0;
    ClipboardContent m_lastContent;
    QString m_lastWriteFailure;
};

} // namespace platform
