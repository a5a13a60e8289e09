#pragma once

// A window of one opaque colour holding a family's parts, grabbed for pixel probes, and what
// the panel asks of the compositor: the pieces every family's look test starts from.
#include "PanelFixtures.h"
#include "PixelProbe.h"
#include "ThemeFixtures.h"

#include "windows/UiEngine.h"

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace theme {

class LookWindow {
public:
    LookWindow(QColor backdrop, QString name) : m_backdrop(backdrop), m_name(std::move(name)) {}

    // A window of `width` × `height` over the backdrop holding `body` (QML in the Quellbox
    // module), shown and grabbed.
    bool show(const QByteArray &body, int width = 900, int height = 360)
    {
        close();
        const QByteArray qml =
            "import QtQuick\nimport QtQuick.Window\nimport Quellbox\nWindow { width: " + QByteArray::number(width) +
            "; height: " + QByteArray::number(height) + "; visible: true; color: \"" + m_backdrop.name().toLatin1() +
            "\"\n" + body + "\n}\n";
        m_window.reset(qobject_cast<QQuickWindow *>(load(*UiEngine::shared(), qml, m_name)));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        m_probe = std::make_unique<PixelProbe>(m_window.get());
        return m_probe->grab();
    }

    void close()
    {
        m_probe.reset();
        m_window.reset();
    }

    QQuickWindow *window() const { return m_window.get(); }
    PixelProbe &probe() const { return *m_probe; }
    QQuickItem *part(const char *name) const { return item(m_window.get(), QString::fromLatin1(name)); }
    QColor at(QQuickItem *shown, QPointF point) const { return m_probe->colourAt(shown, point); }

private:
    QColor m_backdrop;
    QString m_name;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PixelProbe> m_probe;
};

// Gives a family's card a clip and its state.
inline void setCard(QQuickItem *card, const ClipRecord &clip, bool selected = false, bool hovered = false)
{
    card->setProperty("clipRecord", QVariant::fromValue(clip));
    card->setProperty("isSelected", selected);
    card->setProperty("isHoveringCard", hovered);
}

// The blur-behind region `window` asks the compositor for, as xprop prints it ("CARDINAL"
// with the region, or "not found").
inline QString blurRequest(const QWindow *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION")});
    xprop.waitForFinished(5000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The history the family look tests share: folders "Work" and "Empty", and four text clips
// from "Notes", "alpha" alone and the others in Work, stored oldest first.
struct LookSample {
    qint64 workId = 0;
    qint64 emptyId = 0;
};
inline LookSample storeLookSample()
{
    LookSample sample{storeFolder(QStringLiteral("Work")), storeFolder(QStringLiteral("Empty"))};
    QList<ClipRecord> clips;
    for (const char *text : {"alpha", "beta", "gamma", "delta"}) {
        clips.append(textClip(QString::fromLatin1(text), QStringLiteral("Notes")));
        if (clips.size() > 1)
            clips.back().folderId = sample.workId;
    }
    storeOldestFirst(clips);
    return sample;
}

// The rows of a card's four states in both schemes: scheme, selected, hovered and the scale
// the state gives the card (selection wins over hover).
inline void addCardStateRows(qreal hoveredScale, qreal selectedScale)
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<qreal>("scale");
    for (const char *scheme : {"light", "dark"}) {
        const QString s = QString::fromLatin1(scheme);
        QTest::addRow("%s idle", scheme) << s << false << false << 1.0;
        QTest::addRow("%s hovered", scheme) << s << false << true << hoveredScale;
        QTest::addRow("%s selected", scheme) << s << true << false << selectedScale;
        QTest::addRow("%s selected and hovered", scheme) << s << true << true << selectedScale;
    }
}

// The rows of a card header's cases in both schemes: scheme, clip, the name shown and whether
// an icon shows (only one that decodes as base64 into an image; a missing source shows the
// kind upper-cased; a long name stays one line).
inline void addCardHeaderRows()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<ClipRecord>("clip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("icon");

    ClipRecord withIcon = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    withIcon.sourceIcon = QString::fromLatin1(pngBytes(QSize(64, 64)).toBase64());
    ClipRecord badIcon = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    badIcon.sourceIcon = QStringLiteral("not base64!");
    ClipRecord notImage = textClip(QStringLiteral("a"), QStringLiteral("Terminal"));
    notImage.sourceIcon = QString::fromLatin1(QByteArray("hello").toBase64());
    const ClipRecord longName =
        textClip(QStringLiteral("a"), QStringLiteral("An Application With A Very Long Name Indeed"));
    for (const char *scheme : {"light", "dark"}) {
        const QString s = QString::fromLatin1(scheme);
        QTest::addRow("%s icon", scheme) << s << withIcon << QStringLiteral("Terminal") << true;
        QTest::addRow("%s not base64", scheme) << s << badIcon << QStringLiteral("Terminal") << false;
        QTest::addRow("%s not an image", scheme) << s << notImage << QStringLiteral("Terminal") << false;
        QTest::addRow("%s no source", scheme) << s << textClip(QStringLiteral("a")) << QStringLiteral("TEXT") << false;
        QTest::addRow("%s long name", scheme) << s << longName << longName.sourceApp.value() << false;
    }
}

// Leaves the panel as a look test found it: bar closed and reset, no folder dialog, hidden.
inline void resetPanel(AppState &state)
{
    resetBar(state);
    if (state.showFolderCreation())
        state.setShowFolderCreation(false);
    if (panel()->isVisible())
        hidePanel();
}

} // namespace theme
