import QtQuick 2.15
import Torvex 1.0
import "../../../components"
import "../../MainWindow/Presence"
import "../Call"

// The call's side of a conversation: who is on the other end (picture, presence, where they
// are and their local time, their status) and how far the call is. What can be done with the
// call is in the footer and its Options menu.
Rectangle {
    id: pane

    property QtObject session: rootWindow.session
    property QtObject call: session ? session.call : null
    property QtObject contact: session ? session.contact : null
    readonly property var presence: contact && contact.presence ? contact.presence : null
    readonly property bool showPicture: typeof profilePictureHelper !== "undefined" && profilePictureHelper !== null
                                        && profilePictureHelper.showProfilePictures
    // The avatar's picture, or its first letter where there is none.
    readonly property string name: contact && contact.displayName ? contact.displayName : (call ? call.displayName : "")
    // Where the contact is and what time it is there, as far as their presence tells.
    property string localTime: ""
    readonly property string whereAndWhen: {
        var parts = []
        if (presence && presence.locationText.length > 0)
            parts.push(qmlHelper.isolatedText(presence.locationText))
        if (localTime.length > 0)
            parts.push(localTime)
        return parts.join("  \u00B7  ")
    }

    function refreshLocalTime() {
        localTime = presence ? presence.localTime() : ""
    }

    width: 480
    height: 115
    color: qomxStyle.colors["whiteBackground"]

    onPresenceChanged: refreshLocalTime()
    Component.onCompleted: refreshLocalTime()

    Connections {
        target: pane.presence
        ignoreUnknownSignals: true
        function onLocationChanged() { pane.refreshLocalTime() }
    }
    Timer {
        interval: 30000
        repeat: true
        running: pane.presence !== null && pane.visible
        onTriggered: pane.refreshLocalTime()
    }

    // The caller's picture on a disc, or the first letter of the name.
    Avatar {
        id: avatar
        objectName: "callAvatar"
        x: 16
        y: 12
        width: visible ? 50 : 0
        height: 50
        visible: pane.showPicture && pane.name.length > 0
        presence: pane.presence
        name: pane.name
    }

    PresenceDot {
        id: presenceIcon
        objectName: "callPresenceIcon"
        anchors { left: avatar.right; leftMargin: avatar.visible ? 4 : 0; top: parent.top; topMargin: 14 }
        visible: pane.presence !== null
        width: visible ? 12 : 0
        height: 12
        presence: visible ? pane.presence.internalPresence : 0
    }

    CallInfo {
        id: callInfo
        objectName: "callInfo"
        anchors { right: parent.right; rightMargin: 16; top: parent.top; topMargin: 12 }
        width: implicitWidth
        height: implicitHeight
        session: pane.session
    }

    Column {
        anchors { left: presenceIcon.right; leftMargin: 6; right: callInfo.left; rightMargin: 12; top: parent.top; topMargin: 12 }
        spacing: 1
        Text {
            objectName: "contactLocation"
            width: parent.width
            visible: text.length > 0
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            color: qomxStyle.colors["listSecondLineText"]
            text: pane.whereAndWhen
        }
        Text {
            objectName: "contactStatusText"
            width: parent.width
            visible: text.length > 0
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            font.italic: true
            color: qomxStyle.colors["mediumText"]
            text: pane.presence ? qmlHelper.isolatedText(pane.presence.statusText) : ""
        }
    }
}
