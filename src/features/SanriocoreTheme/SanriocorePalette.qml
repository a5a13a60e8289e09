import QtQuick

// The Sanriocore colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// The card's plum is a shade deeper than the bar's, and the bar's purple is its own.
QtObject {
    readonly property color roseAccent: Qt.rgba(1, 0.57, 0.77, 1)
    readonly property color petalPink: Qt.rgba(1, 0.87, 0.95, 1)
    readonly property color lavender: Qt.rgba(0.95, 0.89, 1, 1)
    readonly property color lilac: Qt.rgba(0.88, 0.72, 0.96, 1)
    readonly property color mintCream: Qt.rgba(0.87, 1, 0.99, 1)
    readonly property color cardPlum: Qt.rgba(0.35, 0.2, 0.35, 1)
    readonly property color barPlum: Qt.rgba(0.35, 0.23, 0.35, 1)
    readonly property color barPurple: Qt.rgba(0.77, 0.63, 0.77, 1)
    // The bar's purple deepened until an idle pill's name reads on its pink.
    readonly property color pillNamePurple: Qt.rgba(0.5, 0.31, 0.5, 1)
    // The card's plum deepened for the badge's small type, which reads on the capsule over a
    // dark picture too.
    readonly property color badgePlum: Qt.rgba(0.25, 0.12, 0.25, 1)
}
