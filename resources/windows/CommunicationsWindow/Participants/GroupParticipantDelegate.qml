import QtQuick 2.15
import Torvex 1.0

// One participant: a press selects, the name opens the contact card, the chat button starts
// a private chat, a right click opens the participant menu (the own menu on the own row),
// and resting the pointer shows the participant's card.
Rectangle {
    id: row

    readonly property var participant: model.participant
    readonly property bool own: model.self === true
    readonly property string name: model.name ? model.name : qsTr("Unknown")

    objectName: "participant_" + name
    height: 30
    color: model.selected ? qomxStyle.colors["lightActiveBackground"]
                          : (area.containsMouse ? qomxStyle.colors["lightBackground"] : qomxStyle.colors["whiteBackground"])

    // The pointer rests on the row, not only passes it, before the card shows.
    Timer {
        id: hoverTimer
        interval: 200
        onTriggered: if (row.participant) rootWindow.showParticipantMouseOver(row.participant)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: hoverTimer.restart()
        onExited: {
            hoverTimer.stop()
            rootWindow.hideParticipantMouseOver()
        }
        onPressed: {
            hoverTimer.stop()
            rootWindow.hideParticipantMouseOver()
            if (mouse.button === Qt.RightButton) {
                if (!model.selected)
                    participantSelectionHandler.select(index, 0)
                return
            }
            participantSelectionHandler.select(index, mouse.modifiers)
        }
        onClicked: {
            if (mouse.button !== Qt.RightButton)
                return
            if (row.own)
                rootWindow.showOwnParticipantPopupMenu("")
            else
                rootWindow.showParticipantPopupMenu(participantSelectionHandler.selectionAsParticipantsList())
        }
    }

    Item {
        anchors { left: parent.left; leftMargin: 10; right: chatButton.left; rightMargin: 4; top: parent.top; bottom: parent.bottom }
        Text {
            id: nameText
            objectName: "participantName"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width)
            elide: Text.ElideRight
            text: qmlHelper.isolated(row.name)
            color: qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 12
            MouseArea {
                anchors.fill: parent
                enabled: !row.own
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    rootWindow.hideParticipantMouseOver()
                    rootWindow.triggerParticipantAction(row.participant, Action.ViewProfile)
                }
            }
        }
    }

    Rectangle {
        id: chatButton
        objectName: "participantChatButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: 22; height: 18; radius: 3
        visible: !row.own && (area.containsMouse || chatArea.containsMouse)
        color: chatArea.containsMouse ? qomxStyle.colors["activeBackground"] : qomxStyle.colors["lightBackground"]
        Image {
            anchors.centerIn: parent
            width: 14
            height: 14
            sourceSize: Qt.size(16, 16)
            source: "qrc:/windows/CommunicationsWindow/footer_chat"
        }
        MouseArea {
            id: chatArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                rootWindow.hideParticipantMouseOver()
                rootWindow.triggerParticipantAction(row.participant, Action.Chat)
            }
        }
    }

    Rectangle {
        anchors { left: parent.left; leftMargin: 10; right: parent.right; bottom: parent.bottom }
        height: 1
        color: qomxStyle.colors["contactListDivider"]
    }
}
