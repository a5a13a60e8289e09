import QtQuick

// The colours every Hacker Terminal view draws with, green on black in either colour scheme:
// the phosphor green of the accents and the selected look, the dimmer green of idle text and
// frames, the near-white green of a selected card's title, and the amber the bar declares but
// never draws. The panels and keys lie on the near-black greens below.
QtObject {
    readonly property color matrixGreen: Qt.rgba(0, 1, 0.25, 1)
    readonly property color dimGreen: Qt.rgba(0, 0.65, 0.15, 1)
    readonly property color brightWhite: Qt.rgba(0.85, 1, 0.85, 1)
    readonly property color neonAmber: Qt.rgba(1, 0.75, 0, 1)
    // The grounds of the card's title row, of the bar's keys and field, and of the selected pill.
    readonly property color titleGround: Qt.rgba(0, 0.08, 0, 1)
    readonly property color keyGround: Qt.rgba(0, 0.06, 0, 1)
    readonly property color pillGround: Qt.rgba(0, 0.12, 0, 1)
}
