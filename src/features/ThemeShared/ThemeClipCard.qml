import QtQuick
import Quellbox

// The root of every family's card: the family draws it, the strip's cell drives it. A family's
// card is `ThemeClipCard { … }` given to its ThemeClipCollectionView as `card`.
//
// Set by the cell (read them, never set them in a family):
//   clipRecord      the clip shown (an AppState.clips element)
//   isSelected      the clip is in AppState.selectedClipIds
//   isHoveringCard  the pointer is over the card
//   actions         the strip's actions for the clip (only copy() needs them)
// For the family to read:
//   content         the clip's shown texts: sourceName, sourceIcon, isImage, isFile, bodyText,
//                   badgeText, accentColor, copied… (ThemeClipCardContent); a family may set
//                   content.characterLimit, content.nameFallbackCase and the badge
//                   suffixes (`content.textBadgeSuffix: "…"` in the card)
//   copied          the copy mark, true for 1.5 s after a copy
//   copy()          the copy button's verb: asks the strip for the copy and sets the mark
//   motion          the card's ThemeCardMotion ("cardMotion"), driven by the states above; the
//                   family gives its curves (`motion.selectionDuration: …`)
//   look(name)      one value of the family's typed looks (idleLook, hoverLook, selectedLook,
//                   its `component CardLook`) mixed by the motion; hoverLook null: a card whose
//                   look does not change under the pointer
// A family whose card is not its square box gives its outline, a ThemeShape of the card's box
// that is never drawn: a dragged card's picture is cut to it, so that the panel behind rounded
// corners does not go with it (`outline.radius: 12`, or `outline.shape: ThemeShape.Polyline`
// with `outline.points`; `outline.x` and `outline.y` where the card's face moves in its box).
// The family's copy button is named "cardCopyButton" (the family conformance test presses it).
// The cell sizes the card to the theme's cardSize; a card needs no size of its own, and one
// drawn outside a strip takes the chosen theme's cardSize as its implicit size. The cell gives
// clicks, hover, the context menu and drag-out; controls of the card's own (its copy button)
// keep their clicks.
Item {
    id: card

    property var clipRecord
    property bool isSelected: false
    property bool isHoveringCard: false
    property var actions

    property QtObject idleLook
    property QtObject hoverLook
    property QtObject selectedLook

    property alias content: cardContent
    property alias outline: cardOutline
    property alias motion: cardMotion
    readonly property bool copied: cardContent.copied

    // copy() ran.
    signal copyRequested()

    implicitWidth: ThemeMetrics.cardSize.width
    implicitHeight: ThemeMetrics.cardSize.height

    function copy() {
        cardContent.copy()
    }

    function look(name: string): var {
        return ThemeMix.look(idleLook, hoverLook, selectedLook, cardMotion.hover, cardMotion.selection, name)
    }

    ThemeShape {
        id: cardOutline
        width: card.width
        height: card.height
        visible: false
        closed: true
    }

    ThemeCardMotion {
        id: cardMotion
        objectName: "cardMotion"
        isSelected: card.isSelected
        isHovering: card.isHoveringCard
        identity: cardContent.uuid
    }

    ThemeClipCardContent {
        id: cardContent
        clipRecord: card.clipRecord
        actions: card.actions
        onCopyRequested: card.copyRequested()
    }
}
