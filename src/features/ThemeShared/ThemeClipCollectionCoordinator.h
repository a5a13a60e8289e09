#pragma once

#include "core/Database/ClipRecord.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;
#include "features/ThemeShared/ThemeClipListModel.h"

// The logic behind one clip strip: its model, the selection (current clip and selected list,
// both in AppState), the strip's keys, scrolling the current clip into view, the load-more
// rule, and which clips a paste or a delete takes. The strip's QML reports its scroll
// position and keys here and animates the scrolls asked of it; the owner (the history host)
// connects to the requests. The item layout is read once from the theme's metrics when the
// strip is made. Main thread only.
class ThemeClipCollectionCoordinator : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ThemeClipListModel *model READ model CONSTANT)
    Q_PROPERTY(QSizeF cardSize READ cardSize CONSTANT)
    Q_PROPERTY(qreal itemSpacing READ itemSpacing CONSTANT)
    Q_PROPERTY(qreal insetTop READ insetTop CONSTANT)
    Q_PROPERTY(qreal insetLeft READ insetLeft CONSTANT)
    Q_PROPERTY(qreal insetBottom READ insetBottom CONSTANT)
    Q_PROPERTY(qreal insetRight READ insetRight CONSTANT)

public:
    // More pages are asked for when this many cards or fewer lie beyond the last visible one.
    static constexpr int kLoadMoreThreshold = 14;
    static constexpr double kMinimumScrollSeconds = 0.24;
    // How long the strip stands still after letting go of pages before the heap gives the
    // memory it freed back to the system: once per scroll, never per frame.
    static constexpr int kSettleMs = 400;

    // What a key press in the strip does. Only Ctrl+F and Shift+F10 look at a modifier.
    enum class KeyAction {
        None,
        OpenSearch,
        OpenMenu,
        TogglePreview,
        PasteSelected,
        DeleteSelected,
        Escape,
        NavigateLeft,
        NavigateRight,
    };
    Q_ENUM(KeyAction)

    // The strip's layout in its own coordinates: a row of equal cards after the left inset.
    struct Layout {
        QSizeF cardSize;
        qreal spacing = 0;
        qreal insetTop = 0;
        qreal insetLeft = 0;
        qreal insetBottom = 0;
        qreal insetRight = 0;

        // The layout of the theme chosen in the settings now; the gap between cards is the
        // theme's line spacing, the flow of a one-row horizontal strip.
        static Layout fromCurrentTheme();
        qreal itemMinX(int row) const;
        qreal itemMaxX(int row) const { return itemMinX(row) + cardSize.width(); }
        qreal documentWidth(int count) const;
        // The highest row whose card shows in [visibleMinX, visibleMinX + visibleWidth), or -1.
        int lastVisibleRow(qreal visibleMinX, qreal visibleWidth, int count) const;
        // The lowest row whose card reaches past visibleMinX (the last row when none does), or
        // -1 without rows.
        int firstVisibleRow(qreal visibleMinX, int count) const;
    };

    // Made by QML: follows the AppState of the engine that made it.
    explicit ThemeClipCollectionCoordinator(QObject *parent = nullptr);
    explicit ThemeClipCollectionCoordinator(AppState *state, QObject *parent = nullptr);
    ~ThemeClipCollectionCoordinator() override;

    ThemeClipListModel *model() const { return m_model; }
    const Layout &layout() const { return m_layout; }
    QSizeF cardSize() const { return m_layout.cardSize; }
    qreal itemSpacing() const { return m_layout.spacing; }
    qreal insetTop() const { return m_layout.insetTop; }
    qreal insetLeft() const { return m_layout.insetLeft; }
    qreal insetBottom() const { return m_layout.insetBottom; }
    qreal insetRight() const { return m_layout.insetRight; }

    static KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);
    // Runs the key's action; false for keys the strip leaves to others.
    Q_INVOKABLE bool handleKey(int key, int modifiers);

    // Makes `uuid` the current clip. Not additive: it becomes the only selected clip.
    // Additive: it joins the selection, or leaves it when it was in it (the last one left
    // then becomes current). Reports the count to the overlay and scrolls to the card.
    Q_INVOKABLE void select(const QString &uuid, bool additive);
    // Moves the current clip by `direction` cards, stopping at both ends; with no current
    // clip both directions select the first card.
    void navigate(int direction);
    // Return in the strip or in the search field: asks the owner to paste the selected clips
    // together, in selection order. With nothing selected while the first page is read (a
    // search typed just now), the paste waits for the page and pastes what it selects, unless
    // the search or folder changes or the panel goes first.
    Q_INVOKABLE void pasteSelected();
    // Asks the owner to delete each selected clip, in list order.
    Q_INVOKABLE void deleteSelected();

    // The first loaded clip with this uuid.
    std::optional<ClipRecord> getClip(const QString &uuid) const;
    // What the cards' actions run (a double click pastes): the owner's request for a clip that
    // is still loaded.
    void cardPaste(const QString &uuid);
    void cardCopy(const QString &uuid);
    void cardDelete(const QString &uuid);

    // The strip's visible range in its own coordinates (0 = the left edge of the left inset).
    // Runs the load-more rule on every change.
    Q_INVOKABLE void setViewport(qreal visibleMinX, qreal visibleWidth);
    qreal visibleMinX() const { return m_visibleMinX; }
    qreal visibleWidth() const { return m_visibleWidth; }

    // Where the strip scrolls so that half a card shows beside the card at [itemMinX,
    // itemMaxX]; nothing when it is in view already or the move is half a pixel or less.
    static std::optional<qreal> primaryScrollTarget(qreal itemMinX, qreal itemMaxX, qreal visibleMinX,
                                                    qreal visibleWidth, qreal documentWidth, qreal margin);
    // The scroll's length in milliseconds: the theme's, and never under 0.24 s.
    static int scrollDurationMs(double selectionAnimationDuration);

signals:
    // The clips to paste together, in this order: the selection, or one card's clip.
    void pasteRequested(const QList<ClipRecord> &clips);
    void copyRequested(const QString &uuid);
    void deleteRequested(const QString &uuid);
    void loadMoreRequested();
    // The strip came back near the first loaded clip, and pages before it were let go.
    void loadEarlierRequested();
    // The strip should animate its visible range to start at `visibleMinX` (at once for 0 ms).
    void scrollRequested(qreal visibleMinX, int durationMs);
    // The card at `row`, the current clip's, should open its context menu (the Menu key, Shift+F10).
    void menuRequested(int row);

protected:
    void classBegin() override;
    void componentComplete() override {}

private:
    void followState(AppState *state);
    void scheduleSelectionUpdate();
    // Whether a change of the rows up to `row` (counted before it) lies wholly before the
    // visible cards.
    bool isBeforeTheView(int row) const;
    void updateSelection();
    void scrollSelectionIntoView(int row);
    void togglePreview();
    void escape();
    void pasteNowLoaded();

    QPointer<AppState> m_state;
    ThemeClipListModel *m_model = nullptr;
    Layout m_layout;
    qreal m_visibleMinX = 0;
    qreal m_visibleWidth = 0;
    QTimer m_selectionUpdate;
    // Runs out kSettleMs after the last scroll that followed pages let go.
    QTimer m_settled;
    bool m_pagesLetGoSinceSettled = false;
    bool m_pasteWhenLoaded = false;
};
