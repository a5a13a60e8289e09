pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quellbox

// The About tab: the program's icon on a softly pulsing glow, its name, version and build, what
// it is, the product's web pages and the copyright line, over a faint coloured mesh.
SettingsPage {
    id: page

    objectName: "aboutView"

    onAppeared: aboutModel.appeared()

    AboutModel {
        id: aboutModel
        objectName: "aboutModel"
    }

    MeshGradient {
        objectName: "aboutMeshGradient"
        anchors.fill: parent
        columns: 3
        rows: 3
        points: [Qt.point(0, 0), Qt.point(0.5, 0), Qt.point(1, 0),
            Qt.point(0, 0.5), Qt.point(0.6, 0.4), Qt.point(1, 0.5),
            Qt.point(0, 1), Qt.point(0.5, 1), Qt.point(1, 1)]
        colors: [ThemeMix.withAlpha(SystemColors.accent, 0.06), "transparent", ThemeMix.withAlpha(SystemColors.purple, 0.04),
            "transparent", ThemeMix.withAlpha(SystemColors.accent, 0.03), "transparent",
            ThemeMix.withAlpha(SystemColors.indigo, 0.03), "transparent", ThemeMix.withAlpha(SystemColors.accent, 0.05)]
        Accessible.ignored: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillHeight: true
        }

        AboutIconGroup {
            Layout.alignment: Qt.AlignHCenter
            animates: page.isOnScreen
            iconSource: aboutModel.iconSource
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            spacing: 10

            Text {
                objectName: "aboutName"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Quellbox")
                color: SystemColors.label
                font.family: "Inter"
                font.pixelSize: 30
                font.weight: Font.Bold
            }

            Rectangle {
                objectName: "versionCapsule"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: versionRow.implicitWidth + 28
                implicitHeight: versionRow.implicitHeight + 10
                radius: height / 2
                color: SystemColors.quaternaryLabel

                Row {
                    id: versionRow
                    anchors.centerIn: parent
                    spacing: 5

                    AboutFootnote {
                        objectName: "versionText"
                        text: qsTr("Version %1", "About app version format").arg(aboutModel.appVersion)
                        color: SystemColors.secondaryLabel
                    }
                    AboutFootnote {
                        objectName: "versionSeparator"
                        text: qsTr("\u00B7")
                    }
                    AboutFootnote {
                        objectName: "buildText"
                        text: qsTr("Build %1", "About app build format").arg(aboutModel.appBuild)
                    }
                }
            }
        }

        Text {
            objectName: "aboutDescription"
            Layout.fillWidth: true
            Layout.leftMargin: 64
            Layout.rightMargin: 64
            Layout.topMargin: 14
            text: qsTr("A beautiful, high\u2011performance clipboard manager.")
            color: SystemColors.secondaryLabel
            font.family: "Inter"
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillHeight: true
        }

        Rectangle {
            objectName: "aboutDivider"
            Layout.fillWidth: true
            Layout.leftMargin: 48
            Layout.rightMargin: 48
            Layout.bottomMargin: 18
            implicitHeight: 1
            color: SystemColors.separator
        }

        Row {
            objectName: "aboutLinks"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 14
            spacing: 8

            Repeater {
                model: aboutModel.links

                AboutLinkButton {
                    required property var modelData

                    title: modelData.title
                    url: modelData.url
                    onClicked: aboutModel.openLink(url)
                }
            }
        }

        AboutFootnote {
            objectName: "aboutFooter"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 32
            text: qsTr("© %1 Quellbox").arg(aboutModel.yearText)
        }
    }
}
