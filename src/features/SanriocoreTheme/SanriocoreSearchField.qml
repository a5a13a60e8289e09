import QtQuick
import QtQuick.Layouts
import Quellbox

// The Sanriocore search capsule, shown while AppState.showSearch is true: 280 wide, petal pink
// at 0.7 with a rose outline straddling its edge, holding a rose "✦", the plum query (the
// prompt "Search..." behind it while empty) and "✕", which closes the search as Escape does.
// The capsule is pastel in both schemes, so its prompt takes the light scheme's colour.
Item {
    id: field

    readonly property SanriocorePalette colors: SanriocorePalette {}
    readonly property ThemeSearchInput input: query.input

    width: 280
    implicitHeight: row.implicitHeight + 10
    height: implicitHeight

    ThemeShape {
        objectName: "searchCapsule"
        anchors.fill: parent
        shape: ThemeShape.Capsule
        fillColor: ThemeMix.withAlpha(field.colors.petalPink, 0.7)
        strokeColor: ThemeMix.withAlpha(field.colors.roseAccent, 0.4)
        strokeWidth: 1
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 6

        Text {
            objectName: "searchGlyph"
            text: qsTr("✦")
            font.family: "Inter"
            font.pixelSize: 13
            color: field.colors.roseAccent
        }

        ThemeSearchQuery {
            id: query
            Layout.fillWidth: true
            promptColor: SystemColors.inScheme(false).placeholder
            textColor: field.colors.barPlum
            selectionColor: ThemeMix.withAlpha(field.colors.roseAccent, 0.35)
            selectedTextColor: field.colors.barPlum
            font.family: "Inter"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }

        ThemeBarButton {
            objectName: "searchClearButton"
            hint: qsTr("Close Search")
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Text {
                text: qsTr("✕")
                font.family: "Inter"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: field.colors.barPurple
            }
            onClicked: query.input.close()
        }
    }
}
