import QtQuick
import Quellbox

// The text input of every theme's search field: one line bound both ways to
// AppState.searchQuery, taking the keyboard as soon as it is shown and again at every Ctrl+F
// (its text selected to type over); Return and keypad Enter paste the selected clips (the first
// result is selected as it arrives) through `coordinator`, the strip's, which the control bar
// gives it, as they do in the strip; Escape closes the search
// (AppState.showSearch false, then the query emptied), as a family's close button does through
// close(). The family gives the font, colours and the prompt drawn behind it.
TextInput {
    id: input

    // Hides the field and empties the query, which reloads the list unfiltered.
    function close() {
        ThemeControlBarActions.closeSearch()
    }

    function takeKeyboard() {
        forceActiveFocus()
        selectAll()
    }

    // The strip's coordinator, set by the control bar that shows the field.
    property ThemeClipCollectionCoordinator coordinator
    readonly property bool isEmpty: AppState.searchQuery === ""

    text: AppState.searchQuery
    onTextEdited: AppState.searchQuery = text
    clip: true
    selectByMouse: true
    // Tab goes round the field, the pill row and the strip.
    activeFocusOnTab: true
    Component.onCompleted: takeKeyboard()

    // Opened again while it was still fading out (the bar disables a leaving field): it takes
    // the keyboard again.
    onEnabledChanged: {
        if (enabled && AppState.showSearch)
            forceActiveFocus()
    }

    Connections {
        target: ThemeControlBarActions
        function onSearchFocusRequested() {
            // A field fading out is not the one to type into.
            if (input.enabled)
                input.takeKeyboard()
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F && (event.modifiers & Qt.ControlModifier)) {
            event.accepted = true
            input.takeKeyboard()
        }
    }
    Keys.onReturnPressed: event => {
        event.accepted = true
        input.coordinator?.pasteSelected()
    }
    Keys.onEnterPressed: event => {
        event.accepted = true
        input.coordinator?.pasteSelected()
    }
    Keys.onEscapePressed: event => {
        event.accepted = true
        input.close()
    }
}
