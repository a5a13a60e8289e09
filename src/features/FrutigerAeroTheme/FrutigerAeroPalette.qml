import QtQuick

// The Frutiger Aero colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// The bar and the pills draw with skyBlue and deepBlue only.
QtObject {
    readonly property color skyBlue: Qt.rgba(0.28, 0.66, 0.95, 1)
    readonly property color aqua: Qt.rgba(0.1, 0.82, 0.9, 1)
    readonly property color leafGreen: Qt.rgba(0.35, 0.85, 0.3, 1)
    readonly property color deepBlue: Qt.rgba(0.08, 0.35, 0.75, 1)
    readonly property color iceBlue: Qt.rgba(0.78, 0.92, 1.0, 1)
    readonly property color inkBlue: Qt.rgba(0.08, 0.18, 0.38, 1)
    // Shades of the same hues that text reads on at 4.5:1: deep blue for the badges and the idle
    // pills (3.0 to 4.4:1 before), the ink for the card names on the glassy header, where white
    // reads at 2.2:1, and sky blue for the top of the selected pill, under its white name (3.6:1).
    readonly property color deepBlueText: "#10489A"
    readonly property color nameInk: "#050C18"
    readonly property color selectedSkyBlue: "#0F7CCF"
}
