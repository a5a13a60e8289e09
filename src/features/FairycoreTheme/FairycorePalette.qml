import QtQuick

// The Fairycore colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// The pill's forest is a shade lighter than the card's.
QtObject {
    readonly property color midnightForest: Qt.rgba(0.1, 0.11, 0.16, 1)
    readonly property color cardBase: Qt.rgba(0.14, 0.15, 0.22, 1)
    readonly property color cardHover: Qt.rgba(0.17, 0.18, 0.27, 1)
    readonly property color forestDeep: Qt.rgba(0.18, 0.2, 0.3, 1)
    readonly property color pillForestDeep: Qt.rgba(0.21, 0.22, 0.34, 1)
    readonly property color sage: Qt.rgba(0.51, 0.59, 0.49, 1)
    readonly property color amber: Qt.rgba(0.78, 0.59, 0.35, 1)
    readonly property color rosewater: Qt.rgba(0.94, 0.83, 0.8, 1)
    readonly property color heather: Qt.rgba(0.47, 0.48, 0.61, 1)
    readonly property color moonBlue: Qt.rgba(0.55, 0.65, 0.9, 1)
    // Heather and amber lightened for text, which then reads at 4.8:1 on the forest (heather's
    // badge at 2.1:1, amber's names, badges and counts at 3.3:1 before).
    readonly property color heatherText: "#CACAD8"
    readonly property color amberText: "#DDBF9B"
}
