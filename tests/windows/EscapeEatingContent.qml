import QtQuick

// Panel content whose keyboard item handles Escape itself.
Rectangle {
    property int escapes: 0
    color: "#ececec"

    Item {
        objectName: "escapeEater"
        property bool keyboardResponder: true
        anchors.fill: parent
        Keys.onEscapePressed: (event) => { parent.escapes += 1; event.accepted = true }
    }
}
