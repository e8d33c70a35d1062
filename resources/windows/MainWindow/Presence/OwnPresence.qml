import QtQuick 2.15
import Torvex 1.0

// The signed-in user at the top, shown while the left pane's presence flag has it expanded:
// picture, name and availability (a click opens the presence menu, a right click the own
// contact's menu), the location line and the status note below.
Rectangle {
    id: pane

    readonly property var own: rootWindow.ownContact
    readonly property int presence: own ? own.presenceState : 0
    // An account without a display name goes by its address.
    readonly property string ownName: own ? (own.displayName || own.address) : ""
    // The engine's offline values, appearing offline among them.
    readonly property bool online: presence !== 2 && presence !== 3
    readonly property bool expanded: rootWindow.ownPresenceExpanded

    height: expanded ? 63 : 0
    visible: height > 0
    color: qomxStyle.colors["whiteBackground"]
    clip: true
    Behavior on height { NumberAnimation { duration: 300 } }

    Rectangle {
        id: picture
        objectName: "ownPicture"
        anchors { left: parent.left; leftMargin: 10; top: parent.top; topMargin: 5 }
        width: 32
        height: 32
        radius: 16
        color: qomxStyle.colors["activeBackground"]
        Text {
            objectName: "ownInitial"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: photo.status !== Image.Ready
            text: (pane.ownName || "?").charAt(0).toUpperCase()
            color: qomxStyle.colors["whiteText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
        Image {
            id: photo
            objectName: "ownPhoto"
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            smooth: true
            source: pane.own && pane.own.presence ? pane.own.presence.avatarUrl : ""
            visible: status === Image.Ready
        }
        // A ring of the pane's colour rounds the photo off like the initial's circle.
        Rectangle {
            visible: photo.visible
            anchors.centerIn: parent
            width: parent.width + 16
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 8
            border.color: pane.color
        }
        PresenceDot {
            anchors { right: parent.right; bottom: parent.bottom }
            width: 10
            height: 10
            presence: pane.presence
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            // A new picture is published to the others: only while they can be reached.
            onDoubleClicked: {
                if (pane.online && rootWindow.xmppConnected)
                    rootWindow.changeAvatar()
            }
        }
    }

    // The name with the availability after it, and where the user is below.
    Column {
        anchors { left: picture.right; leftMargin: 8; right: parent.right; rightMargin: 10; verticalCenter: picture.verticalCenter }
        spacing: 1
        Item {
            width: parent.width
            height: name.implicitHeight
            Text {
                id: name
                objectName: "signedInName"
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, parent.width - availability.width - 6)
                elide: Text.ElideRight
                color: qomxStyle.colors["darkText"]
                font.family: qomxStyle.fontFamily
                font.pixelSize: 13
                font.bold: true
                text: qmlHelper.isolated(pane.ownName)
            }
            Text {
                id: availability
                objectName: "ownAvailability"
                textFormat: Text.PlainText
                anchors { left: name.right; leftMargin: 6; baseline: name.baseline }
                width: Math.min(implicitWidth, parent.width * 0.5)
                elide: Text.ElideRight
                color: availabilityArea.containsMouse ? qomxStyle.colors["highlightText"] : qomxStyle.colors["listSecondLineText"]
                font.family: qomxStyle.fontFamily
                font.pixelSize: 11
                text: (presenceHelper ? presenceHelper.availabilityText(pane.presence) : "") + "  \u25BE"
                MouseArea {
                    id: availabilityArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (mouse.button === Qt.RightButton) {
                            menuHandler.showOwnContactMenu(false)
                            return
                        }
                        // The availabilities open under the text.
                        var below = availability.mapToItem(null, 0, availability.height)
                        presenceMenu.showPopup(Qt.point(below.x, below.y))
                    }
                }
            }
        }
        // Where the user is, as published; "Set Location" until it is set.
        Text {
            id: location
            objectName: "ownLocation"
            width: Math.min(implicitWidth, parent.width)
            visible: rootWindow.configXml !== null && rootWindow.configXml.locationEnabled
            elide: Text.ElideRight
            textFormat: Text.PlainText
            readonly property string place: pane.own && pane.own.presence ? pane.own.presence.locationText : ""
            text: place.length > 0 ? qmlHelper.isolatedText(place) : qsTr("Set Location")
            color: locationArea.containsMouse && rootWindow.xmppConnected ? qomxStyle.colors["highlightText"]
                                                                        : qomxStyle.colors["mediumText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 10
            MouseArea {
                id: locationArea
                anchors.fill: parent
                hoverEnabled: true
                enabled: rootWindow.xmppConnected
                cursorShape: Qt.PointingHandCursor
                onClicked: presenceHelper.showLocationPublish()
            }
        }
    }

    // The presence helper's own menu of availabilities, shown as it is.
    Menu {
        id: presenceMenu
        menu: presenceHelper ? presenceHelper.menu : null
    }

    // The status note others see beside the presence: typed here while the chat service is
    // there; Return publishes it, leaving the field gives up what was typed.
    Item {
        id: note
        anchors { left: parent.left; leftMargin: 6; right: parent.right; rightMargin: 10; top: picture.bottom; topMargin: 3 }
        height: 20
        readonly property string published: pane.own && pane.own.presence ? pane.own.presence.statusText : ""
        onPublishedChanged: if (!noteInput.activeFocus) noteInput.text = published

        function publish() {
            var text = noteInput.text.trim()
            if (text !== note.published && pane.own && pane.own.presence)
                pane.own.presence.setStatusText(text)
        }

        Rectangle {
            anchors.fill: parent
            radius: 3
            color: noteInput.activeFocus ? qomxStyle.colors["whiteBackground"] : "transparent"
            border.width: noteInput.activeFocus || noteArea.containsMouse && !noteInput.readOnly ? 1 : 0
            border.color: noteInput.activeFocus ? qomxStyle.colors["loginHighlightText"] : qomxStyle.colors["lightDivider"]
        }
        TextInput {
            id: noteInput
            objectName: "ownStatusNote"
            anchors { left: parent.left; leftMargin: 4; right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            clip: true
            readOnly: !rootWindow.xmppConnected
            maximumLength: 200
            selectByMouse: true
            color: qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            text: note.published
            // A pasted line break would make a note of several lines: blanks instead.
            onTextChanged: if (/[\r\n]/.test(text)) text = text.replace(/\r\n|[\r\n]/g, " ")
            onActiveFocusChanged: if (!activeFocus) text = note.published
            // The note's own keys: Return ends here and never reaches the lists below.
            Keys.onReturnPressed: {
                note.publish()
                focus = false
                event.accepted = true
            }
            Keys.onEnterPressed: {
                note.publish()
                focus = false
                event.accepted = true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: noteInput.text.length === 0
                text: qsTr("What's on your mind?")
                color: qomxStyle.colors["inputFieldPlaceholder"]
                font: noteInput.font
            }
            MouseArea {
                id: noteArea
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                cursorShape: noteInput.readOnly ? Qt.ArrowCursor : Qt.IBeamCursor
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: qomxStyle.colors["lightDivider"]
    }
}
