import QtQuick 2.15

Rectangle {
    width: label.paintedWidth + 10
    height: label.paintedHeight + 4
    color: qomxStyle.colors["darkBackground"]
    opacity: 0.92

    Text {
        id: label
        anchors.centerIn: parent
        text: rootView.text
        textFormat: Text.PlainText
        font.family: qomxStyle.fontFamily
        font.pixelSize: 11
        color: qomxStyle.colors["whiteText"]
    }
}
