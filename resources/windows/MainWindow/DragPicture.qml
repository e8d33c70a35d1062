import QtQuick 2.15

// What a drag of the main window's lists carries: one line per name, on a light card.
Rectangle {
    id: dragged
    objectName: "draggedContacts"

    width: names.implicitWidth + 12
    height: names.implicitHeight + 8
    color: qomxStyle.colors["whiteBackground"]
    border.width: 1
    border.color: qomxStyle.colors["mediumDivider"]

    Column {
        id: names
        anchors.centerIn: parent
        Repeater {
            model: rootView.names
            Text {
                objectName: "draggedName" + index
                textFormat: Text.PlainText
                text: modelData
                color: qomxStyle.colors["darkText"]
                font.family: qomxStyle.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
