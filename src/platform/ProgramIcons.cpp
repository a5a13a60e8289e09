/*
 * Builds the program's icons: the application icon and the tray glyph each come from the icon
 * theme when it has that name, else from the built-in resource. Glyphs are rendered once per tray
 * size and tinted through SystemSymbols, plain or with an outline ring. namedGlyph wraps a
 * finished icon in an engine that draws it unchanged but reports kGlyphIconName as its name.
 */
#include "platform/ProgramIcons.h"

#include "platform/SystemSymbols.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace platform::ProgramIcons {

bool themeHasApplicationIcon()
{
    IconTheme::ensureUsable();
    return QIcon::hasThemeIcon(kApplicationIconName);
}

QIcon applicationIcon()
{
    return themeHasApplicationIcon() ? QIcon::fromTheme(kApplicationIconName) : QIcon(kBuiltInApplicationIcon);
}

namespace {

// Each glyph icon gets one pixmap per size here, so QIcon can pick the closest one for the size
// the tray asks for.
constexpr int kTraySizes[] = {16, 22, 24, 32, 48, 64, 128};

QIcon glyphSource()
{
    IconTheme::ensureUsable();
    return QIcon::hasThemeIcon(kGlyphIconName) ? QIcon::fromTheme(kGlyphIconName) : QIcon(kBuiltInGlyph);
}

// Draws as the icon it wraps and names itself `name`, as a theme's icon would.
class NamedIconEngine final : public QIconEngine {
public:
    NamedIconEngine(QIcon icon, QString name) : m_icon(std::move(icon)), m_name(std::move(name)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode, state);
    }
    // The copy keeps the name, so copies of the returned QIcon still report kGlyphIconName.
    QIconEngine *clone() const override { return new NamedIconEngine(m_icon, m_name); }
    QString key() const override { return QStringLiteral("NamedIconEngine"); }
    QString iconName() override { return m_name; }

private:
    QIcon m_icon;
    QString m_name;
};

} // namespace

QIcon glyph(const QColor &color)
{
    const QIcon source = glyphSource();
    QIcon icon;
    for (const int size : kTraySizes)
        icon.addPixmap(SystemSymbols::tinted(source.pixmap(size, size), color));
    return icon;
}

QIcon outlinedGlyph(const QColor &color, const QColor &outline)
{
    const QIcon source = glyphSource();
    QIcon icon;
    for (const int size : kTraySizes) {
        // The glyph a little smaller, so that its ring stays inside the picture.
        const int ring = std::max(1, size / 16);
        // For example, size 48 gives a ring of 3 and an inner glyph of 42; size 16 gives 1 and 14.
        const int inner = size - 2 * ring;
        const QPixmap shape = source.pixmap(inner, inner);
        const QPixmap ringShape = SystemSymbols::tinted(shape, outline);
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // Stamps the outline-tinted shape at offsets 0, ring and 2·ring on each axis, widening it
        // by ring pixels on every side.
        for (int dy = -ring; dy <= ring; dy += ring) {
            for (int dx = -ring; dx <= ring; dx += ring)
                painter.drawPixmap(ring + dx, ring + dy, inner, inner, ringShape);
        }
        // The glyph in its own colour goes on last, at the centre offset, so only the ring's
        // overhang shows the outline colour.
        painter.drawPixmap(ring, ring, inner, inner, SystemSymbols::tinted(shape, color));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

QIcon namedGlyph(const QIcon &icon)
{
    return QIcon(new NamedIconEngine(icon, kGlyphIconName));
}

} // namespace platform::ProgramIcons
