import QtQuick

// The Steampunk colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// The panel's band and rivets are brasses of their own, a shade apart from the cards' and the
// bar's.
QtObject {
    readonly property color paper: Qt.rgba(0.93, 0.88, 0.78, 1)
    readonly property color ink: Qt.rgba(0.25, 0.15, 0.05, 1)
    readonly property color brassLight: Qt.rgba(0.85, 0.7, 0.4, 1)
    readonly property color brassDark: Qt.rgba(0.55, 0.4, 0.15, 1)
    readonly property color copiedGreen: Qt.rgba(0.1, 0.5, 0.2, 1)
    readonly property color sepia: Qt.rgba(1, 0.95, 0.8, 1)
    readonly property color leatherDark: Qt.rgba(0.2, 0.15, 0.1, 1)
    readonly property color panelLeather: Qt.rgba(0.18, 0.14, 0.12, 1)
    readonly property color bandLight: Qt.rgba(0.85, 0.65, 0.35, 1)
    readonly property color bandDark: Qt.rgba(0.45, 0.35, 0.15, 1)
    readonly property color rivet: Qt.rgba(0.7, 0.55, 0.3, 1)
}
