import QtQuick 2.15
import "../../controls"

// One Anywhere location in the list: its number, whether it rings, and Edit.
Item {
    id: row

    property var location
    property int index: -1
    // Where the page's columns of the check box and the edit link begin.
    property real enabledX: 230
    property real configureX: 310

    signal editClicked(int index)

    height: 24

    Text {
        textFormat: Text.PlainText
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: row.enabledX - 10
        elide: Text.ElideRight
        text: row.location ? row.location.phoneNumber : ""
        color: qomxStyle.colors["darkText"]
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
    }

    Checkbox {
        id: activeBox
        objectName: "locationActive"
        x: row.enabledX
        anchors.verticalCenter: parent.verticalCenter
        checked: row.location ? row.location.active : false
        onToggled: if (row.location) row.location.active = checked
    }

    LinkText {
        objectName: "locationEdit"
        x: row.configureX
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 12
        text: qsTr("Edit")
        onClicked: row.editClicked(row.index)
    }
}
