import QtQuick

// The Cyberpunk neon, sRGB and opaque, the same in both colour schemes; a look gives each its
// opacity through ThemeMix.withAlpha().
QtObject {
    readonly property color neonCyan: Qt.rgba(0, 1, 1, 1)
    readonly property color neonPink: Qt.rgba(1, 0, 0.8, 1)
    readonly property color neonYellow: Qt.rgba(1, 1, 0, 1)
    readonly property color terminalGreen: Qt.rgba(0, 1, 0, 1)
    readonly property color steelGrey: Qt.rgba(0.8, 0.8, 0.8, 1)
}
