import QtQuick

// The Coquette colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// The card's cream is a shade lighter than the bar's and the pills'.
QtObject {
    readonly property color nightBase: Qt.rgba(0.11, 0.06, 0.07, 1)
    readonly property color cherryDark: Qt.rgba(0.42, 0.12, 0.16, 1)
    readonly property color cherryMid: Qt.rgba(0.58, 0.18, 0.24, 1)
    readonly property color dustyMauve: Qt.rgba(0.78, 0.55, 0.63, 1)
    // The mauve lightened for names and counts, which read at 4.8:1 on the cherry plates and
    // card heads (the plain mauve gives 4.0:1, or 2.1 to 2.8:1 at the pills' 0.5 and 0.65).
    readonly property color mauveText: "#D09EB0"
    readonly property color blushLight: Qt.rgba(0.98, 0.82, 0.85, 1)
    readonly property color roseDeep: Qt.rgba(0.71, 0.37, 0.36, 1)
    readonly property color creamText: Qt.rgba(0.97, 0.90, 0.92, 1)
    readonly property color barCreamText: Qt.rgba(0.96, 0.87, 0.89, 1)
}
