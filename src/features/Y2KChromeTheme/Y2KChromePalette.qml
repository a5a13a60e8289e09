import QtQuick

// The Y2K Chrome colours, sRGB and opaque; a look gives each its opacity through ThemeMix.withAlpha().
// `accents` are the five colours a clip's accent is picked from.
QtObject {
    readonly property color navyBase: Qt.rgba(0.05, 0.05, 0.1, 1)
    readonly property color violet: Qt.rgba(0.55, 0.55, 0.97, 1)
    readonly property color holoBlue: Qt.rgba(0.08, 0.58, 1, 1)
    readonly property color holoPink: Qt.rgba(1, 0.41, 0.71, 1)
    readonly property color chromeSilver: Qt.rgba(0.83, 0.83, 0.83, 1)
    readonly property color lightText: Qt.rgba(0.91, 0.91, 1, 1)
    readonly property color limeGlow: Qt.rgba(0.5, 1, 0, 1)
    readonly property var accents: [violet, holoPink, holoBlue, Qt.rgba(0.42, 0, 0.91, 1), Qt.rgba(0, 0.87, 0.8, 1)]
    // Each accent as type on the navy: violet, blue and purple lightened (4.5, 4.4 and 2.2:1 as
    // they are), the pink and teal as they are.
    readonly property var accentTexts: [Qt.rgba(159 / 255, 159 / 255, 249 / 255, 1), holoPink,
        Qt.rgba(71 / 255, 169 / 255, 1, 1), Qt.rgba(184 / 255, 112 / 255, 1, 1), accents[4]]
    // The pink lightened for the selected pill's count, on its pink and violet wash (3.3:1).
    readonly property color selectedCountPink: "#FFADD6"

    // The type colour of `accent`: its lightened form when it is one of the accents.
    function readable(accent: color): color {
        for (let index = 0; index < accents.length; ++index) {
            if (Qt.colorEqual(accents[index], accent))
                return accentTexts[index]
        }
        return accent
    }
}
