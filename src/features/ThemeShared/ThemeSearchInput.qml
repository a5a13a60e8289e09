import QtQuick
import Quellbox

// The text input of every theme's search field: one line bound both ways to
// AppState.searchQuery, taking the keyboard as soon as it is shown; Escape closes the search
// (AppState.showSearch false, then the query emptied), as a family's close button does through
// close(). The family gives the font, colours and the prompt drawn behind it.
TextInput {
    id: input

    // Hides the field and empties the query, which reloads the list unfiltered.
    function close() {
        ThemeControlBarActions.closeSearch()
    }

    readonly property bool isEmpty: AppState.searchQuery === ""

    text: AppState.searchQuery
    onTextEdited: AppState.searchQuery = text
    clip: true
    selectByMouse: true
    Component.onCompleted: forceActiveFocus()

    // Opened again while it was still fading out (the bar disables a leaving field): it takes
    // the keyboard again.
    onEnabledChanged: {
        if (enabled && AppState.showSearch)
            forceActiveFocus()
    }

    Keys.onEscapePressed: event => {
        event.accepted = true
        input.close()
    }
}
