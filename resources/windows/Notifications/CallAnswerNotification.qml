import QtQuick 2.15
import Torvex 1.0

// The pop-up of an incoming call: who calls, and the answer buttons.
CommunicationNotification {
    id: popup

    property QtObject call: session ? session.call : null
    readonly property bool groupCall: session !== null && (session.group
                                      || (call !== null && (call.callType === Call.AudioConference
                                                            || call.callType === Call.VideoConference
                                                            || call.callType === Call.VyxConference)))
    readonly property string callerName: call ? call.callerName : ""
    readonly property string headerText: {
        if (!call)
            return ""
        if (groupCall)
            return callerName !== "" ? qsTr("Group Call (%1)").arg(qmlHelper.isolated(callerName)) : qsTr("Group Call")
        if (call.executiveCall)
            return qsTr("Executive Call (%1)").arg(qmlHelper.isolated(call.executiveName))
        return qmlHelper.isolated(sessionContact ? sessionContact.displayName : callerName)
    }

    // An executive's call names the executive above, so the caller is named below, where
    // another call shows its number.
    readonly property string callerText: {
        if (!call)
            return ""
        if (call.executiveCall && !groupCall && sessionContact)
            return sessionContact.displayName
        return call.phoneNumber
    }

    // The session's chat action: the button beside the header takes the call as a chat.
    readonly property QtObject chatAction: session ? session.action(3) : null
    readonly property bool chatOffered: chatAction !== null && chatAction.enabled && session !== null
                                        && !session.chatActive && !(call !== null && call.updatingVideo)

    // Both rows in full: a name cut short leaves the user guessing who calls, or for whom. A
    // long name widens the pop-up, up to twice its width.
    readonly property int baseWidth: call && call.videoCall ? 450 : 350
    readonly property real chatRoom: chatOffered ? chatButton.width + 8 : 0
    readonly property real neededWidth: textLeft + 30
                                        + Math.max(rootWindow.calcTextWidth(header, headerFont.font) + 1 + chatRoom,
                                                   rootWindow.calcTextWidth(secondRow, secondRowFont.font) + 1)
    implicitWidth: Math.min(2 * baseWidth, Math.max(baseWidth, Math.ceil(neededWidth)))
    header: headerText + rootView.languageChangeProperty
    // As wide as its text, leaving room for the chat button and the ignore button.
    headerWidth: Math.max(0, Math.min(rootWindow.calcTextWidth(header, headerFont.font) + 1,
                                      width - textLeft - 30 - chatRoom))
    secondRow: {
        var incoming = qsTr("Incoming call") + rootView.languageChangeProperty
        return callerText === "" || callerText === headerText
                ? incoming : qsTr("%1 - %2").arg(qmlHelper.isolated(callerText)).arg(incoming)
    }
    secondRowColor: qomxStyle.colors["blackText"]

    Text {
        id: headerFont
        textFormat: Text.PlainText
        visible: false
        font.family: qomxStyle.fontFamily
        font.pixelSize: 15
        font.bold: true
    }

    Text {
        id: secondRowFont
        textFormat: Text.PlainText
        visible: false
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
    }

    Rectangle {
        id: chatButton
        objectName: "headerChatButton"
        visible: popup.chatOffered
        x: popup.textLeft + popup.headerWidth + 8
        y: 12
        width: 24
        height: 20
        radius: 3
        color: chatMouse.containsMouse ? qomxStyle.colors["lightDivider"] : "transparent"
        border.width: 1
        border.color: qomxStyle.colors["mediumDivider"]
        Image {
            anchors.centerIn: parent
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: "qrc:/windows/MainWindow/chat.png"
        }
        MouseArea {
            id: chatMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: popup.tooltip.show(qsTr("Chat") + rootView.languageChangeProperty)
            onExited: popup.tooltip.hide()
            onClicked: {
                // The pop-up goes (the ringing with it) and the conversation turns to a chat.
                var action = popup.chatAction
                rootView.callNotificationIgnored()
                if (action && action.enabled)
                    action.trigger()
            }
        }
    }

    CallAnswerButtons {
        objectName: "answerButtons"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.horizontalCenterOffset: popup.textLeft / 2
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        session: popup.session
        textLabels: true
        buttonWidth: 100
        onCallNotificationAccepted: rootView.callNotificationAccepted()
        onCallNotificationIgnored: rootView.callNotificationIgnored()
        onShowTooltip: popup.tooltip.show(text)
        onHideTooltip: popup.tooltip.hide()
    }
}
