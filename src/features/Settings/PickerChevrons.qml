import QtQuick

// The small up and down chevrons of a pop-up button.
Canvas {
    implicitWidth: 8
    implicitHeight: 11
    antialiasing: true

    onPaint: {
        const context = getContext("2d")
        context.reset()
        context.strokeStyle = "white"
        context.lineWidth = 1.5
        context.lineCap = "round"
        context.lineJoin = "round"
        context.beginPath()
        context.moveTo(1, 4)
        context.lineTo(4, 1)
        context.lineTo(7, 4)
        context.moveTo(1, 7)
        context.lineTo(4, 10)
        context.lineTo(7, 7)
        context.stroke()
    }
}
