import QtQuick 2.15

// Remote Office: calls made and taken from another phone as if from the user's own.
Item {
    id: page

    function pageActivated() {
        office.numberAttribute = rootWindow.getNumberAttribute()
        office.pageActivated()
    }

    ServiceItemForwarding {
        id: office
        objectName: "remoteOfficeService"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        serviceName: "Remote Office"
        label: qsTr("Service: ")
    }

    Text {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: office.lookedUp && !office.visible
        wrapMode: Text.WordWrap
        text: qsTr("Service is not available for this account")
        color: qomxStyle.colors["mediumText"]
        font.family: qomxStyle.fontFamily
        font.pixelSize: 13
    }
}
