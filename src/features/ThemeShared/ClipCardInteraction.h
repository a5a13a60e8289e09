#pragma once

#include "core/Database/ClipRecord.h"
#include "features/ThemeShared/ThemeClipCardActions.h"
#include "features/ThemeShared/ThemeClipCardLogic.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

#include <QMenu>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class AppState;
class QMimeData;
class ThemeShape;

// The behaviour every theme's card shares, whatever it looks like: the card's whole rectangle
// takes the pointer (transparent parts included); hovering shows the arrow cursor and sets
// `isHoveringCard`; a click selects (Ctrl-click only selects, the card's onSelect decides
// whether it adds), and a second click within 0.28 s of the previous one also pastes; a right
// click opens the native context menu (a text clip's enabled AI actions, then "Delete"); and
// dragging the card carries the clip out of the panel. A card holds its content inside this
// item (or lays it last over the card): controls of the card's own above it keep their clicks.
class ClipCardInteraction : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant clipRecord READ clipVariant WRITE setClipVariant NOTIFY clipRecordChanged)
    // The strip's ThemeClipCardActions for the clip; undefined (a delegate being released)
    // clears them.
    Q_PROPERTY(QVariant actions READ actionsVariant WRITE setActionsVariant NOTIFY actionsChanged)
    Q_PROPERTY(QString loadingMessage READ loadingMessage WRITE setLoadingMessage NOTIFY loadingMessageChanged)
    Q_PROPERTY(bool isHoveringCard READ isHoveringCard NOTIFY isHoveringCardChanged)
    Q_PROPERTY(bool isMenuOpen READ isMenuOpen NOTIFY isMenuOpenChanged)
    // The strip the card lies in: a click hands it the keyboard. None: the keyboard stays.
    Q_PROPERTY(QQuickItem *strip READ strip WRITE setStrip NOTIFY stripChanged)
    // The card's outline (its ThemeClipCard's `outline`): the drag image is cut to it. None:
    // the item's box.
    Q_PROPERTY(ThemeShape *outline READ outline WRITE setOutline NOTIFY outlineChanged)

public:
    // Two clicks at most this far apart paste (the limit itself included).
    static constexpr std::chrono::milliseconds kDoubleClickInterval{280};
    // How far below twice the bar's height the drag image's top edge hangs under the pointer.
    static constexpr qreal kDragImageGap = 4;
    // The time of a click; any monotonic clock whose values are above zero.
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit ClipCardInteraction(QQuickItem *parent = nullptr);
    ~ClipCardInteraction() override;

    const ClipRecord &clip() const { return m_clip; }
    void setClip(const ClipRecord &clip);
    QVariant clipVariant() const;
    void setClipVariant(const QVariant &clip);
    ThemeClipCardActions actions() const { return m_actions; }
    void setActions(const ThemeClipCardActions &actions);
    QVariant actionsVariant() const;
    void setActionsVariant(const QVariant &actions);
    QString loadingMessage() const { return m_loadingMessage; }
    void setLoadingMessage(const QString &message);
    bool isHoveringCard() const { return m_isHoveringCard; }
    bool isMenuOpen() const;
    QQuickItem *strip() const { return m_strip; }
    void setStrip(QQuickItem *strip);
    ThemeShape *outline() const;
    void setOutline(ThemeShape *outline);

    // The AppState the AI actions report to; when none is set, the one of the engine that made
    // the item.
    void setAppState(AppState *appState);
    void setClock(Clock clock);
    // The time of the previous click (zero before the first, and again for another clip).
    std::chrono::nanoseconds lastTapAt() const { return m_lastTapAt; }

    // What one click does, with the modifiers held at it.
    void handleClick(Qt::KeyboardModifiers modifiers);

    // The AI actions a menu lists itself; more wait in its last line, "More Actions", a
    // submenu made only when opened, which lists the next ones the same way.
    static constexpr qsizetype kMenuActionsPerPage = 30;

    // The context menu of the current clip, built afresh, not shown. Its actions run as a
    // shown menu's do.
    std::unique_ptr<QMenu> buildContextMenu();
    // Builds the menu and pops it up at `position` (item coordinates), not waiting for it.
    Q_INVOKABLE void openContextMenu(const QPointF &position);
    QMenu *openMenu() const { return m_menu.data(); }

    // The drag data of the current clip (its kind's provider, made now).
    std::unique_ptr<QMimeData> makeDragMimeData() const;
    // Drags the current clip out; returns when the drop or the cancel ends the drag.
    Q_INVOKABLE void startDrag();
    // Where the pointer holds the drag image of a card pressed at `pressPosition`, for a bar
    // `barHeight` high: above the image's top edge, clear of the pill under the pointer.
    static QPoint dragHotSpot(QPointF pressPosition, qreal barHeight);

    // The picture a drag of the card carries: the card as the window shows it now (grown, if
    // it is), cut to its outline, transparent outside it, at the window's pixel density. Null
    // when the window draws nothing. `origin` is set to where its top-left corner lies in the
    // item.
    QImage dragImage(QPointF *origin = nullptr) const;

private:
    void giveKeyboardToStrip();

signals:
    void clipRecordChanged();
    void actionsChanged();
    void loadingMessageChanged();
    void isHoveringCardChanged();
    void isMenuOpenChanged();
    void stripChanged();
    void outlineChanged();
    // Each also runs the matching card action when `actions` is set.
    void selectRequested();
    void pasteRequested();
    void deleteRequested();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void setHovering(bool hovering);
    void runMenuEntry(const ThemeClipCardLogic::ContextMenuEntry &entry, const ClipRecord &clip,
                      const ThemeClipCardActions &cardActions);

    ClipRecord m_clip;
    ThemeClipCardActions m_actions;
    QString m_loadingMessage;
    bool m_isHoveringCard = false;
    QPointer<AppState> m_appState;
    Clock m_clock;
    std::chrono::nanoseconds m_lastTapAt{0};
    bool m_pressed = false;
    QPointF m_pressPosition;
    QPointer<QMenu> m_menu;
    QPointer<QQuickItem> m_strip;
    QPointer<ThemeShape> m_outline;
};
