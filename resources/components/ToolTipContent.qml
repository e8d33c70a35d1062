import QtQuick 2.15

// A dark, slightly see-through plate; the text on it stays fully opaque to be read.
Item {
    width: label.paintedWidth + 10
    height: label.paintedHeight + 4

    Rectangle {
        objectName: "toolTipPlate"
        anchors.fill: parent
        color: qomxStyle.colors["darkBackground"]
        opacity: 0.8
    }

    Text {
        id: label
        objectName: "toolTipLabel"
        anchors.centerIn: parent
        text: rootView.text
        textFormat: Text.PlainText
        font.family: qomxStyle.fontFamily
        font.pixelSize: 11
        color: qomxStyle.colors["whiteText"]
    }
}
