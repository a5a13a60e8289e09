import QtQuick

// The Cyberpunk neon, sRGB and opaque, the same in both colour schemes; a look gives each its
// opacity through withAlpha().
QtObject {
    readonly property color neonCyan: Qt.rgba(0, 1, 1, 1)
    readonly property color neonPink: Qt.rgba(1, 0, 0.8, 1)
    readonly property color neonYellow: Qt.rgba(1, 1, 0, 1)
    readonly property color terminalGreen: Qt.rgba(0, 1, 0, 1)
    readonly property color steelGrey: Qt.rgba(0.8, 0.8, 0.8, 1)

    function withAlpha(color: color, alpha: real): color {
        return Qt.rgba(color.r, color.g, color.b, alpha)
    }

    // `from` turned towards `to` by `progress`, held to 0…1: a spring's overshoot tints no
    // colour past either end.
    function blend(from: color, to: color, progress: real): color {
        const t = Math.min(1, Math.max(0, progress))
        const towards = (a, b) => a + (b - a) * t
        return Qt.rgba(towards(from.r, to.r), towards(from.g, to.g), towards(from.b, to.b), towards(from.a, to.a))
    }
}
