import QtQuick
import QtQuick.Layouts
import Quellbox

// "Data Management": how many clips the store holds, the two history limits, and the two
// commands that delete rows of the store, both unavailable while one of them runs. "Clear
// History" only asks; the view confirms.
SettingsSection {
    id: section

    required property GeneralSettingsModel settingsModel

    signal clearRequested

    title: qsTr("Data Management")

    SettingsRow {
        SettingsText {
            text: qsTr("Total stored clips:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsText {
            objectName: "historySizeText"
            text: section.settingsModel.historySizeText
            secondary: true
        }
    }

    SettingsRow {
        SettingsText {
            text: qsTr("Max history items:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            objectName: "maxItemsPicker"
            Layout.preferredWidth: 120
            model: section.settingsModel.maxItemsChoices
            selectedIndex: section.settingsModel.maxItemsIndex
            Accessible.name: qsTr("Max history items:")
            onChosen: index => section.settingsModel.chooseMaxItems(index)
        }
    }

    SettingsRow {
        SettingsText {
            text: qsTr("Auto-delete after:")
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            objectName: "autoDeletePicker"
            Layout.preferredWidth: 120
            model: section.settingsModel.autoDeleteChoices
            selectedIndex: section.settingsModel.autoDeleteIndex
            Accessible.name: qsTr("Auto-delete after:")
            onChosen: index => section.settingsModel.chooseAutoDelete(index)
        }
    }

    SettingsRow {
        SettingsButton {
            objectName: "removeDuplicatesButton"
            text: qsTr("Remove Duplicates")
            enabled: !section.settingsModel.isCleaningUp
            onClicked: section.settingsModel.removeDuplicates()
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsButton {
            objectName: "clearHistoryButton"
            text: qsTr("Clear History")
            enabled: !section.settingsModel.isCleaningUp
            destructive: true
            onClicked: section.clearRequested()
        }
    }
}
