import QtQuick

// The three colours every Brutalism view draws with. They never follow the colour scheme: the
// look is a printed sheet, the same by day and by night.
QtObject {
    readonly property color cream: Qt.rgba(0.96, 0.94, 0.88, 1)
    readonly property color punchYellow: Qt.rgba(1, 0.9, 0, 1)
    readonly property color inkBlack: "black"
}
