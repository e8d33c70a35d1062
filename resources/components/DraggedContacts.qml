import QtQuick 2.15

// What a drag of contacts shows beside the pointer: one line per contact it carries, the
// contact's picture cropped square and the name, on a light card that reads over any window.
Rectangle {
    id: dragged
    objectName: "draggedContacts"

    // The contacts carried, each once.
    property var contacts: []

    width: lines.implicitWidth + 12
    height: lines.implicitHeight + 8
    color: qomxStyle.colors["whiteBackground"]
    border.width: 1
    border.color: qomxStyle.colors["mediumDivider"]

    Column {
        id: lines
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: dragged.contacts
            Row {
                spacing: 4
                Avatar {
                    objectName: "dragAvatar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    round: false
                    name: modelData ? modelData.uiName : ""
                    presence: modelData ? modelData.presence : null
                }
                Text {
                    objectName: "draggedName" + index
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: modelData ? qmlHelper.isolated(modelData.uiName) : ""
                    color: qomxStyle.colors["darkText"]
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
