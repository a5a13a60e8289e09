import QtQuick

// The Decora colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha(). A card
// picks its accent from the six neons, a folder pill its colour from the first five.
QtObject {
    readonly property color hotPink: Qt.rgba(1, 0.41, 0.71, 1)
    readonly property color elecBlue: Qt.rgba(0, 0.75, 1, 1)
    readonly property color acidYellow: Qt.rgba(1, 0.9, 0, 1)
    readonly property color lavPurple: Qt.rgba(0.79, 0.66, 0.91, 1)
    readonly property color bubblePink: Qt.rgba(1, 0.52, 0.78, 1)
    readonly property color neonGreen: Qt.rgba(0.22, 1, 0.08, 1)
    // The panel's, the bar's and the pills' black; the cards are a shade lighter.
    readonly property color black: Qt.rgba(0.04, 0.04, 0.04, 1)
    readonly property color cardBase: Qt.rgba(0.07, 0.07, 0.07, 1)

    readonly property var cardNeons: [hotPink, elecBlue, acidYellow, lavPurple, bubblePink, neonGreen]
    readonly property var pillNeons: [hotPink, elecBlue, acidYellow, lavPurple, bubblePink]
}
