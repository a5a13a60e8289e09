/*
 * Maps the program's symbol names to icons. A fixed table gives each known symbol a theme icon
 * name, or a resource path for its own drawings, together with a fallback text glyph. iconName()
 * resolves a symbol through the table, then through the icon theme for plain names, and source()
 * loads that icon. icon() renders it at 16 and 32 px, tinting the theme picture or drawing the
 * glyph where there is none. LazySymbolEngine defers icon() to the first paint, and
 * IconTheme::ensureUsable() runs before theme lookups so a desktop without a theme falls back to
 * Adwaita.
 */
#include "platform/SystemSymbols.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace platform {

namespace IconTheme {

void ensureUsable()
{
    // The static flag means only the first call looks at the theme; a theme set after that call is
    // not checked again.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    const QString name = QIcon::themeName();
    // Only an empty name or "hicolor" is replaced; any other theme the desktop sets is kept.
    if (name.isEmpty() || name == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace IconTheme

namespace SystemSymbols {

namespace {

// Both pointers refer to string literals in table(), so they stay valid for the whole run.
struct Entry {
    const char *iconName;
    const char *glyph;
};

// The symbols the program names itself (the default AI actions and the views' own symbols).
// Any other name a user types gets the generic glyph.
const QHash<QString, Entry> &table()
{
    // Built once, on the first call. Some keys exist both plain and with ".fill" (such as
    // "xmark.circle" and "xmark.circle.fill"), so a filled request can get a different icon than
    // the plain one.
    static const QHash<QString, Entry> entries{
        {QStringLiteral("text.quote"), {"format-justify-left-symbolic", "\u275D"}},
        {QStringLiteral("text.alignleft"), {"format-justify-left-symbolic", "\u2261"}},
        {QStringLiteral("globe"), {"web-browser-symbolic", "\U0001F310"}},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), {"utilities-terminal-symbolic", "</>"}},
        {QStringLiteral("chevron.right"), {"go-next-symbolic", "\u203A"}},
        {QStringLiteral("terminal"), {"utilities-terminal-symbolic", ">_"}},
        {QStringLiteral("pencil.line"), {"document-edit-symbolic", "\u270E"}},
        {QStringLiteral("pencil"), {"document-edit-symbolic", "\u270E"}},
        {QStringLiteral("trash"), {"user-trash-symbolic", "\U0001F5D1"}},
        {QStringLiteral("doc"), {"text-x-generic-symbolic", "\u25AF"}},
        {QStringLiteral("doc.text"), {"text-x-generic-symbolic", "\u2263"}},
        {QStringLiteral("doc.badge.questionmark"), {"dialog-question-symbolic", "?"}},
        {QStringLiteral("doc.on.doc"), {"edit-copy-symbolic", "\u2398"}},
        {QStringLiteral("doc.on.clipboard"), {"edit-paste-symbolic", "\u2398"}},
        {QStringLiteral("photo"), {"image-x-generic-symbolic", "\u25A3"}},
        {QStringLiteral("photo.artframe"), {"image-x-generic-symbolic", "\u25A3"}},
        {QStringLiteral("aspectratio"), {"view-fullscreen-symbolic", "\u25AD"}},
        {QStringLiteral("character.cursor.ibeam"), {"insert-text-symbolic", "I"}},
        {QStringLiteral("star"), {"starred-symbolic", "\u2605"}},
        {QStringLiteral("eye"), {"view-reveal-symbolic", "\u25C9"}},
        {QStringLiteral("eye.slash"), {"view-conceal-symbolic", "\u25CC"}},
        {QStringLiteral("info.circle"), {"help-about-symbolic", "\u24D8"}},
        {QStringLiteral("exclamationmark.triangle"), {"dialog-warning-symbolic", "\u26A0"}},
        {QStringLiteral("line.3.horizontal"), {"open-menu-symbolic", "\u2630"}},
        // Drawn by us: Adwaita has no close or done mark in a filled disc, no empty tray, no
        // solid missing-picture mark, and only a single star where sparkles are a large and a
        // small four-pointed one.
        {QStringLiteral("sparkles"), {":/quellbox/symbols/sparkles.svg", "\u2726"}},
        {QStringLiteral("tray"), {":/quellbox/symbols/tray.svg", "\u2B13"}},
        {QStringLiteral("xmark.circle.fill"), {":/quellbox/symbols/xmark.circle.fill.svg", "\u2297"}},
        {QStringLiteral("checkmark.circle.fill"), {":/quellbox/symbols/checkmark.circle.fill.svg", "\u2713"}},
        {QStringLiteral("photo.badge.exclamationmark"), {":/quellbox/symbols/photo.badge.exclamationmark.svg", "!"}},
        {QStringLiteral("wand.and.stars"), {"starred-symbolic", "\u2726"}},
        {QStringLiteral("arrow.triangle.2.circlepath"), {"view-refresh-symbolic", "\u21BB"}},
        {QStringLiteral("magnifyingglass"), {"edit-find-symbolic", "\u2315"}},
        {QStringLiteral("folder"), {"folder-symbolic", "\U0001F4C1"}},
        {QStringLiteral("folder.badge.plus"), {"folder-new-symbolic", "+"}},
        {QStringLiteral("gearshape"), {"emblem-system-symbolic", "\u2699"}},
        {QStringLiteral("xmark"), {"window-close-symbolic", "\u2715"}},
        {QStringLiteral("checkmark"), {"object-select-symbolic", "\u2713"}},
        {QStringLiteral("xmark.circle"), {"edit-clear-symbolic", "\u2297"}},
        {QStringLiteral("plus"), {"list-add-symbolic", "+"}},
        {QStringLiteral("plus.circle"), {"list-add-symbolic", "\u2295"}},
        {QStringLiteral("app"), {"application-x-executable-symbolic", "\u25A2"}},
        {QStringLiteral("app.dashed"), {"application-x-executable-symbolic", "\u2B1A"}},
        {QStringLiteral("swatchpalette"), {"preferences-color-symbolic", "\U0001F3A8"}},
        {QStringLiteral("checkmark.circle"), {"emblem-default-symbolic", "\u2714"}},
    };
    return entries;
}

// Used by glyph() for any symbol whose own name and base name are both missing from the table.
const char *const kGenericGlyph = "\u25CF";

QString baseName(const QString &symbol)
{
    // Strips exactly one trailing ".fill" (5 characters): "xmark.circle.fill" becomes
    // "xmark.circle", and a name without it comes back unchanged.
    return symbol.endsWith(QLatin1String(".fill")) ? symbol.chopped(5) : symbol;
}

QPixmap glyphPixmap(const QString &text, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    // The transparent fill means only the text's pixels end up in the picture.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Inter"));
    // Text longer than two UTF-16 units gets half the size, so "</>" in a 16 px icon is 8 px;
    // shorter text gets three quarters, 12 px. A glyph outside the Basic Multilingual Plane counts
    // as two units and so still gets three quarters.
    font.setPixelSize(text.size() > 2 ? size / 2 : size * 3 / 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// A name the user typed that the icon theme itself has, its symbolic form first. Only plain
// icon names are looked up: anything else (a path, a URL, upper case, dots) could make the
// icon loader read a file of the user's choosing or match a name the theme does not mean.
QString themeIconName(const QString &name)
{
    // Compiled once. Only lower-case letters, digits and hyphens pass; any other name yields an
    // empty result.
    static const QRegularExpression plainIconName(QStringLiteral("^[a-z0-9-]+$"));
    if (!plainIconName.match(name).hasMatch())
        return {};
    IconTheme::ensureUsable();
    // "folder-open" tries "folder-open-symbolic" and then "folder-open"; a name already ending in
    // "-symbolic" is tried as it is, twice.
    const QString symbolic = name.endsWith(QLatin1String("-symbolic")) ? name : name + QLatin1String("-symbolic");
    if (QIcon::hasThemeIcon(symbolic))
        return symbolic;
    return QIcon::hasThemeIcon(name) ? name : QString();
}

} // namespace

// With `filled`, the ".fill" key of the base name is tried first, so "checkmark.circle" and
// "checkmark.circle.fill" both find the ".fill" entry. Otherwise the exact name is tried, then its
// base name, so "star.fill", which has no entry, resolves through "star" to "starred-symbolic".
QString iconName(const QString &symbol, bool filled)
{
    const auto &entries = table();
    if (filled) {
        const auto found = entries.constFind(baseName(symbol) + QLatin1String(".fill"));
        if (found != entries.constEnd())
            return QString::fromLatin1(found->iconName);
    }
    auto found = entries.constFind(symbol);
    if (found == entries.constEnd())
        found = entries.constFind(baseName(symbol));
    if (found != entries.constEnd())
        return QString::fromLatin1(found->iconName);
    // Reached only for names the table lacks; the result may be empty, and source() then returns a
    // null icon.
    return themeIconName(symbol);
}

// Ignores any filled request: a ".fill" name without its own entry gets its base name's glyph, and
// an unknown name gets kGenericGlyph.
QString glyph(const QString &symbol)
{
    const auto &entries = table();
    auto found = entries.constFind(symbol);
    if (found == entries.constEnd())
        found = entries.constFind(baseName(symbol));
    return QString::fromUtf8(found == entries.constEnd() ? kGenericGlyph : found->glyph);
}

QIcon source(const QString &iconName)
{
    if (iconName.isEmpty())
        return {};
    // A ":/" path is one of the program's own resource drawings and is loaded directly, without
    // consulting the theme.
    if (iconName.startsWith(QLatin1String(":/")))
        return QIcon(iconName);
    IconTheme::ensureUsable();
    // A name the theme lacks gives a null icon, which makes icon() draw the glyph instead.
    return QIcon::hasThemeIcon(iconName) ? QIcon::fromTheme(iconName) : QIcon();
}

QPixmap tinted(const QPixmap &source, const QColor &color)
{
    QPixmap pixmap = source;
    QPainter painter(&pixmap);
    // SourceIn keeps each pixel's alpha and replaces its colour, so a half-transparent edge pixel
    // stays half-transparent in `color`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

QIcon icon(const QString &symbol, const QColor &color, bool filled)
{
    const QIcon themed = source(iconName(symbol, filled));
    QIcon result;
    // Each size is decided on its own: a size the themed icon yields no pixmap for gets the glyph,
    // while the other size is tinted.
    for (const int size : {16, 32}) {
        const QPixmap source = themed.isNull() ? QPixmap() : themed.pixmap(size, size);
        result.addPixmap(source.isNull() ? glyphPixmap(glyph(symbol), color, size) : tinted(source, color));
    }
    return result;
}

namespace {

// icon() put off until something draws it. Every size it offers is one icon() draws, so
// nothing asks for a picture to learn its size.
class LazySymbolEngine : public QIconEngine {
public:
    // Only the inputs are stored here; nothing is drawn until drawn() is first called.
    LazySymbolEngine(const QString &symbol, const QColor &color, bool filled)
        : m_symbol(symbol), m_color(color), m_filled(filled)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return drawn().pixmap(size, scale, mode, state);
    }
    // Sizes are capped at 32, the largest that icon() draws; smaller requests are answered as
    // asked.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size.boundedTo(QSize(32, 32)); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 16), QSize(32, 32)}; }
    // Always reporting non-null stops QIcon from treating the icon as empty before anything has
    // been drawn.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazySymbol"); }
    // The copy carries m_icon along, so a clone made after the first draw reuses it, while one
    // made before draws on its own.
    QIconEngine *clone() const override { return new LazySymbolEngine(*this); }

private:
    const QIcon &drawn()
    {
        // m_icon is null only before the first call, because icon() always adds a pixmap for each
        // size.
        if (m_icon.isNull())
            m_icon = icon(m_symbol, m_color, m_filled);
        return m_icon;
    }

    QString m_symbol;
    QColor m_color;
    bool m_filled;
    QIcon m_icon;
};

} // namespace

QIcon lazyIcon(const QString &symbol, const QColor &color, bool filled)
{
    // The QIcon takes the engine over; callers keep no pointer to it.
    return QIcon(new LazySymbolEngine(symbol, color, filled));
}

} // namespace SystemSymbols

} // namespace platform
