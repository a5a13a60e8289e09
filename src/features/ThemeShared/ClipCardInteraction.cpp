#include "features/ThemeShared/ClipCardInteraction.h"

#include "core/AppState.h"
#include "core/ViewWiring.h"
#include "features/LookKit/ColorScheme.h"
#include "features/LookKit/SystemColors.h"
#include "features/LookKit/ThemeMetrics.h"
#include "features/LookKit/ThemeShape.h"
#include "features/ThemeShared/ClipDragProvider.h"
#include "features/ThemeShared/QmlAppState.h"
#include "platform/SystemSymbols.h"
#include "platform/X11ForeignTimeGuard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QQuickWindow>
#include <QStyleHints>

#include <algorithm>
#include <functional>
#include <memory>

Q_LOGGING_CATEGORY(lcCardDrag, "me.kelmor.quellbox.Drag", QtInfoMsg)

using ThemeClipCardLogic::ContextMenuEntry;

ClipCardInteraction::ClipCardInteraction(QQuickItem *parent)
    : QQuickItem(parent), m_clock([] { return std::chrono::steady_clock::now().time_since_epoch(); })
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::ArrowCursor);
}

ClipCardInteraction::~ClipCardInteraction()
{
    delete m_menu.data();
}

void ClipCardInteraction::setClip(const ClipRecord &clip)
{
    // A delegate recycled for another clip starts over: its first click there never pastes.
    if (clip.uuid != m_clip.uuid)
        m_lastTapAt = std::chrono::nanoseconds(0);
    m_clip = clip;
    emit clipRecordChanged();
}

QVariant ClipCardInteraction::clipVariant() const
{
    return QVariant::fromValue(m_clip);
}

void ClipCardInteraction::setClipVariant(const QVariant &clip)
{
    setClip(clip.value<ClipRecord>());
}

void ClipCardInteraction::setActions(const ThemeClipCardActions &actions)
{
    if (actions == m_actions)
        return;
    m_actions = actions;
    emit actionsChanged();
}

QVariant ClipCardInteraction::actionsVariant() const
{
    return QVariant::fromValue(m_actions);
}

void ClipCardInteraction::setActionsVariant(const QVariant &actions)
{
    setActions(actions.value<ThemeClipCardActions>());
}

void ClipCardInteraction::setLoadingMessage(const QString &message)
{
    if (message == m_loadingMessage)
        return;
    m_loadingMessage = message;
    emit loadingMessageChanged();
}

bool ClipCardInteraction::isMenuOpen() const
{
    return m_menu && m_menu->isVisible();
}

void ClipCardInteraction::setAppState(AppState *appState)
{
    m_appState = appState;
}

void ClipCardInteraction::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void ClipCardInteraction::handleClick(Qt::KeyboardModifiers modifiers)
{
    const std::chrono::nanoseconds now = m_clock();
    const bool isSecondClick = m_lastTapAt.count() != 0 && now - m_lastTapAt <= kDoubleClickInterval;
    m_lastTapAt = now;
    // Select first: onSelect reads the modifiers itself to decide whether the clip joins the
    // selection or becomes the only one.
    emit selectRequested();
    m_actions.onSelect();
    if (modifiers.testFlag(Qt::ControlModifier) || !isSecondClick)
        return;
    emit pasteRequested();
    m_actions.onPaste();
}

namespace {

// The AI action lines of one menu: a page of them at a time, the next page in a submenu of the
// last made when it opens, so thousands of actions never turn into thousands of lines at once
// (nor into a menu spread over the screen in columns).
struct ActionPages : std::enable_shared_from_this<ActionPages> {
    QList<ContextMenuEntry> lines;
    std::function<void(QMenu *, const ContextMenuEntry &)> addLine;

    void add(QMenu *into, qsizetype from)
    {
        const qsizetype end = std::min(from + ClipCardInteraction::kMenuActionsPerPage, lines.size());
        for (qsizetype i = from; i < end; ++i)
            addLine(into, lines.at(i));
        if (end == lines.size())
            return;
        QMenu *more = into->addMenu(QCoreApplication::translate("ClipCardInteraction", "More Actions"));
        QObject::connect(more, &QMenu::aboutToShow, more, [pages = shared_from_this(), more, end] {
            if (more->isEmpty())
                pages->add(more, end);
        });
    }
};

} // namespace

std::unique_ptr<QMenu> ClipCardInteraction::buildContextMenu()
{
    // The menu may outlive what this card shows now (a recycled delegate): its lines act on the
    // clip and the card actions it was opened on.
    const ClipRecord clip = m_clip;
    const ThemeClipCardActions cardActions = m_actions;
    auto menu = std::make_unique<QMenu>();
    // Icons are tinted for the menu they sit on, which draws in the application palette: a
    // label-coloured icon is the menu's own text colour, never the card's.
    const bool darkMenu = ColorScheme::effectiveDark(QString(), menu->palette());
    QPointer<ClipCardInteraction> self(this);
    const auto addLine = [self, clip, cardActions, darkMenu](QMenu *into, const ContextMenuEntry &entry) {
        if (entry.kind == ContextMenuEntry::Kind::Separator) {
            into->addSeparator();
            return;
        }
        QAction *action = into->addAction(entry.title);
        if (entry.kind == ContextMenuEntry::Kind::AIAction) {
            const auto tint =
                entry.tint == ContextMenuEntry::Tint::Orange ? SystemColors::Name::Orange : SystemColors::Name::Label;
            // Drawn when shown: only the lines in view are drawn.
            action->setIcon(platform::SystemSymbols::lazyIcon(entry.symbol, SystemColors::color(tint, darkMenu),
                                                              entry.filledSymbol));
            action->setIconVisibleInMenu(true);
        }
        connect(action, &QAction::triggered, action, [self, entry, clip, cardActions] {
            if (self)
                self->runMenuEntry(entry, clip, cardActions);
        });
    };
    const QList<ContextMenuEntry> entries =
        ThemeClipCardLogic::contextMenuEntries(clip, ThemeClipCardLogic::contextMenuAIActions());
    const qsizetype actionLines =
        std::find_if(entries.cbegin(), entries.cend(),
                     [](const ContextMenuEntry &entry) { return entry.kind != ContextMenuEntry::Kind::AIAction; }) -
        entries.cbegin();
    auto pages = std::make_shared<ActionPages>();
    pages->lines = entries.mid(0, actionLines);
    pages->addLine = addLine;
    pages->add(menu.get(), 0);
    for (qsizetype i = actionLines; i < entries.size(); ++i)
        addLine(menu.get(), entries.at(i));
    return menu;
}

void ClipCardInteraction::runMenuEntry(const ContextMenuEntry &entry, const ClipRecord &clip,
                                       const ThemeClipCardActions &cardActions)
{
    if (entry.kind == ContextMenuEntry::Kind::Delete) {
        emit deleteRequested();
        cardActions.onDelete();
        return;
    }
    AppState *state = m_appState ? m_appState.data() : QmlAppState::of(this);
    if (!state) {
        qCWarning(lcViewWiring, "ClipCardInteraction: no AppState to report the AI action to");
        return;
    }
    ThemeClipCardLogic::runAI(entry.action, clip, *state, m_loadingMessage);
}

void ClipCardInteraction::openContextMenu(const QPointF &position)
{
    delete m_menu.data();
    QMenu *menu = buildContextMenu().release();
    m_menu = menu;
    connect(menu, &QMenu::aboutToShow, this, &ClipCardInteraction::isMenuOpenChanged);
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        // Later, so that the chosen action's triggered signal still finds its menu.
        menu->deleteLater();
        QMetaObject::invokeMethod(this, &ClipCardInteraction::isMenuOpenChanged, Qt::QueuedConnection);
    });
    const QPoint global = window() ? mapToGlobal(position).toPoint() : QCursor::pos();
    menu->popup(global);
}

std::unique_ptr<QMimeData> ClipCardInteraction::makeDragMimeData() const
{
    return std::unique_ptr<QMimeData>(ClipDragProvider::forClip(m_clip)->makeMimeData());
}

QImage ClipCardInteraction::dragImage(QPointF *origin) const
{
    QQuickWindow *quickWindow = window();
    if (!quickWindow || width() <= 0 || height() <= 0)
        return {};
    const QImage shot = quickWindow->grabWindow();
    if (shot.isNull())
        return {};
    // The outline where the card is drawn, grown about its centre as it may be.
    const QQuickItem *shaped = m_outline ? static_cast<const QQuickItem *>(m_outline.data()) : this;
    QPainterPath outline;
    if (m_outline)
        outline = m_outline->outline();
    else
        outline.addRect(boundingRect());
    const QPointF topLeft = shaped->mapToScene(QPointF(0, 0));
    const QPointF unit = shaped->mapToScene(QPointF(1, 1)) - topLeft;
    const qreal ratio = shot.devicePixelRatio();
    QTransform toPixels;
    toPixels.scale(ratio, ratio);
    toPixels.translate(topLeft.x(), topLeft.y());
    toPixels.scale(unit.x(), unit.y());
    const QPainterPath inShot = toPixels.map(outline);
    const QRect pixels = inShot.boundingRect().toAlignedRect().intersected(shot.rect());
    if (pixels.isEmpty())
        return {};
    // Pixel for pixel: the outline's coverage first, then the window's pixels kept only there.
    QImage source = shot.copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(1);
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(inShot.translated(-pixels.topLeft()), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.drawImage(QPoint(0, 0), source);
    }
    image.setDevicePixelRatio(ratio);
    if (origin)
        *origin = mapFromScene(QPointF(pixels.topLeft()) / ratio);
    return image;
}

QPoint ClipCardInteraction::dragHotSpot(QPointF pressPosition, qreal barHeight)
{
    // The pointer stands above the image's top edge, where the card was grabbed across, and
    // far enough above it that a folder pill under the pointer and its drop outline stay in
    // view: twice the bar's height, since a family's pills may stand past the bar.
    return QPoint(qRound(pressPosition.x()), -qCeil(2 * barHeight + kDragImageGap));
}

void ClipCardInteraction::startDrag()
{
    if (m_clip.uuid.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(makeDragMimeData().release());
    // Also answered where a drop target asks for it with a time of its own (PCManFM does).
    platform::X11ForeignTimeGuard::serveDrag(drag->mimeData());
    QPointF origin;
    const QImage image = dragImage(&origin);
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(dragHotSpot(m_pressPosition - origin, ThemeMetrics::instance()->controlBarHeight()));
    }
    // Whether the window under the pointer would take the drop, each time that changes.
    connect(drag, &QDrag::actionChanged, drag, [](Qt::DropAction action) {
        qCDebug(lcCardDrag) << (action == Qt::IgnoreAction ? "The drop target refuses the drop"
                                                           : "The drop target takes the drop");
    });
    // Copy only: a file manager must never take a dragged file clip as a request to move the
    // user's files.
    // Qt deletes the drag object itself once the platform is done with it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The drag took the button's release: this item no longer holds a press.
    m_pressed = false;
    setKeepMouseGrab(false);
    if (window() && window()->mouseGrabberItem() == this)
        ungrabMouse();
}

void ClipCardInteraction::setHovering(bool hovering)
{
    if (hovering == m_isHoveringCard)
        return;
    m_isHoveringCard = hovering;
    emit isHoveringCardChanged();
}

void ClipCardInteraction::hoverEnterEvent(QHoverEvent *event)
{
    setHovering(true);
    event->ignore();
}

void ClipCardInteraction::hoverLeaveEvent(QHoverEvent *event)
{
    setHovering(false);
    event->ignore();
}

ThemeShape *ClipCardInteraction::outline() const
{
    return m_outline;
}

void ClipCardInteraction::setOutline(ThemeShape *outline)
{
    if (outline == m_outline)
        return;
    m_outline = outline;
    emit outlineChanged();
}

void ClipCardInteraction::setStrip(QQuickItem *strip)
{
    if (strip == m_strip)
        return;
    m_strip = strip;
    emit stripChanged();
}

// A click on a card makes the strip the keyboard's target again (the search field may hold it),
// so Return, Delete and the arrows act on the clicked selection.
void ClipCardInteraction::giveKeyboardToStrip()
{
    if (m_strip && !m_strip->hasActiveFocus())
        m_strip->forceActiveFocus(Qt::MouseFocusReason);
}

void ClipCardInteraction::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPosition = event->position();
        // A drag that starts on a card carries the clip out; the strip around it must not take
        // the press over to scroll instead.
        setKeepMouseGrab(true);
        event->accept();
        giveKeyboardToStrip();
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        openContextMenu(event->position());
        return;
    }
    event->ignore();
}

void ClipCardInteraction::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    if ((event->position() - m_pressPosition).manhattanLength() < distance)
        return;
    m_pressed = false;
    startDrag();
}

void ClipCardInteraction::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    setKeepMouseGrab(false);
    event->accept();
    if (contains(event->position()))
        handleClick(event->modifiers());
}

void ClipCardInteraction::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click arrived as a press already: the click rule decides.
    event->accept();
}

void ClipCardInteraction::mouseUngrabEvent()
{
    m_pressed = false;
    setKeepMouseGrab(false);
}
