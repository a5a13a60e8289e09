import QtQuick
import Quellbox

// The picture of an image clip (`clipRecord`) in a card: the theme's `placeholder` until the
// picture is decoded (and for good when no image is found or readable), then the theme's
// `imageStyle` fitted into the space left inside `padding`, keeping the picture's aspect ratio.
// The style's root item gets the picture's image URL in its `source` property (an Image has
// one), and fills the fitted area. Pictures are decoded once, small: at most a quarter larger
// than a card in device pixels, which leaves room for a card drawn enlarged.
//
// The placeholder can tell why it shows: `isLoading` is true while the picture is being read;
// once that ends, `hasData` says whether any bytes were found (false: the picture is missing;
// true with no picture: the bytes are no image). The view offers both, and so does the
// placeholder's root when it declares them:
//
//     placeholder: Component {
//         Text {
//             property bool isLoading
//             property bool hasData
//             text: isLoading ? "…" : hasData ? "?" : "no picture"
//         }
//     }
Item {
    id: root

    property var clipRecord
    property real padding: 0
    property Component placeholder
    property Component imageStyle: Component {
        Image {
            // Decoded already (off the main thread): drawn in the frame the picture arrives.
            asynchronous: false
            smooth: true
            mipmap: true
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        }
    }

    readonly property bool hasImage: loader.hasImage
    readonly property bool isLoading: loader.isLoading
    readonly property bool hasData: loader.hasData

    ThemeClipImageLoader {
        id: loader
        clipRecord: root.clipRecord
        maximumPixelSize: Qt.size(Math.ceil(ThemeMetrics.cardSize.width * 1.25 * Screen.devicePixelRatio),
                                  Math.ceil(ThemeMetrics.cardSize.height * 1.25 * Screen.devicePixelRatio))
        onLoaded: {
            root.offerLoadingState()
            // The card's layers show the picture or placeholder that now takes the other's place.
            ThemeRenderer.redrawLayers()
        }
    }

    // Hands the loading state to a placeholder whose root declares it. Written, not bound: a
    // binding's condition that asks the placeholder what it declares would read back what the
    // binding writes.
    function offerLoadingState() {
        const shown = placeholderLoader.item
        if (!shown || !("isLoading" in shown) || !("hasData" in shown))
            return
        shown.isLoading = loader.isLoading
        shown.hasData = loader.hasData
    }

    Item {
        id: area
        anchors.fill: parent
        anchors.margins: root.padding

        Item {
            id: fitted
            objectName: "fittedImage"
            readonly property real fitScale: loader.hasImage && loader.imageSize.width > 0 && loader.imageSize.height > 0
                                          ? Math.min(area.width / loader.imageSize.width,
                                                     area.height / loader.imageSize.height)
                                          : 0
            anchors.centerIn: parent
            width: loader.imageSize.width * fitScale
            height: loader.imageSize.height * fitScale
            visible: loader.hasImage

            Loader {
                id: styled
                anchors.fill: parent
                active: loader.hasImage
                sourceComponent: root.imageStyle
            }

            Binding {
                target: styled.item
                property: "source"
                value: loader.source
                when: styled.item !== null
            }
        }

        Loader {
            id: placeholderLoader
            objectName: "placeholder"
            anchors.fill: parent
            active: !loader.hasImage
            sourceComponent: root.placeholder
            onLoaded: root.offerLoadingState()
        }
    }
}
