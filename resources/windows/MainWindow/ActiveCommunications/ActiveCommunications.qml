import QtQuick 2.15
import Torvex 1.0 as Torvex
import "../../../components"

// The conversations going on: a header that opens and closes the list, then one row each
// with its title, the running time or state and buttons. Rows select, take keys (and pasted
// digits) as tones while in a call and take dropped contacts and conversations (transfer,
// conference).
Item {
    id: pane

    readonly property int rowHeight: 35
    readonly property int headerHeight: 23
    readonly property int total: rootWindow.activeCommsModel.count
    readonly property int shown: rootWindow.activeCommsFilter.count
    readonly property bool open: rootWindow.activeCommsFilter.open
    property int maximumHeight: 300
    signal dropped()
    signal showTooltip(string text, Item item)
    signal hideTooltip()

    // What a drag carries: the contacts chosen and the parties of the conversations chosen,
    // each once.
    function draggedContacts() {
        var carried = []
        var contacts = selectionHandler.selection.concat(activeSelectionHandler.selectionAsContacts())
        for (var i = 0; i < contacts.length; ++i) {
            if (contacts[i] && carried.indexOf(contacts[i]) < 0)
                carried.push(contacts[i])
        }
        return carried
    }

    height: total === 0 ? 0 : Math.min(maximumHeight, headerHeight + shown * rowHeight + 1)
    clip: true
    visible: height > 0
    Behavior on height { NumberAnimation { duration: 200 } }

    // One conversation with a call opens the list by itself. A row that goes takes the name
    // of the button the pointer rested on with it.
    Connections {
        target: rootWindow.activeCommsModel
        function onCountChanged() {
            pane.hideTooltip()
            if (pane.total === 1 && rootWindow.activeCommsModel.hasCall)
                rootWindow.activeCommsFilter.open = true
        }
    }

    Rectangle {
        id: header
        objectName: "activeCommsHeader"
        width: parent.width
        height: pane.headerHeight
        color: qomxStyle.colors["lightBackground"]
        // The arrow is a character: it takes the header's colour and font at every scale.
        Text {
            id: chevron
            objectName: "activeCommsArrow"
            textFormat: Text.PlainText
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            width: 10
            horizontalAlignment: Text.AlignHCenter
            text: pane.open ? "\u25BC" : "\u25BA"
            color: qomxStyle.colors["mediumText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 9
        }
        Text {
            textFormat: Text.PlainText
            anchors { left: chevron.right; leftMargin: 5; verticalCenter: parent.verticalCenter }
            text: ((pane.total === 1 || pane.open) ? qsTr("Active (%1)").arg(pane.total)
                                                     : qsTr("Active (%1 of %2)").arg(pane.shown).arg(pane.total))
            color: qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            font.bold: true
        }
        MouseArea {
            anchors.fill: parent
            enabled: pane.total > 1 || !rootWindow.activeCommsModel.hasCall
            onClicked: {
                rootWindow.activeCommsFilter.open = !pane.open
                rootWindow.setActiveCommExpanded(rootWindow.activeCommsFilter.open)
            }
        }
    }

    ListView {
        id: list
        objectName: "activeCommsList"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: divider.top }
        model: activeModel
        interactive: false
        currentIndex: activeSelectionHandler.currentIndex
        keyNavigationEnabled: false

        delegate: Rectangle {
            id: row

            readonly property var session: model.activecomm
            // Title and status line, told again as the conversation changes (a room's name
            // that comes after its password, a party renamed, a share that starts).
            readonly property QtObject texts: rootWindow.commsSessionUiHelper.sessionTexts(row.session)
            readonly property var call: model.call
            readonly property bool talking: row.call !== null && row.call !== undefined && model.callState === 3
            // Seconds since the call was answered, while it is up.
            property int elapsed: 0
            readonly property bool timed: row.talking && row.call.startTime !== undefined
                                          && !isNaN(row.call.startTime.getTime())
            // A drag over the row that the row takes: only one it took hears that it left.
            property bool dragOver: false

            objectName: "activeComm" + index
            width: list.width
            height: pane.rowHeight
            color: model.selected ? qomxStyle.colors["lightActiveBackground"]
                                  : (rowArea.containsMouse ? qomxStyle.colors["lightBackground"] : qomxStyle.colors["whiteBackground"])
            border.width: dragOver ? 2 : 0
            border.color: qomxStyle.colors["activeBackground"]
            // A row taken out of the list waits for its deletion without a model: a language
            // change meanwhile evaluates it again.
            focus: model.selected === true

            function refreshElapsed() {
                elapsed = row.timed ? Math.max(0, Math.floor((Date.now() - row.call.startTime.getTime()) / 1000)) : 0
            }
            // The second line: a call's running time (with the executive it is for), else its
            // state, else what the conversation is about.
            function secondLine() {
                if (!model.hasCall)
                    return row.texts ? row.texts.statusTip : ""
                if (!row.timed)
                    return rootWindow.commsSessionUiHelper.getCallStateText(model.callState)
                var time = qmlHelper.formatHistoryEntryDurationinMsecs(row.elapsed * 1000)
                if (!row.call.executiveCall)
                    return time
                return qsTr("%1 (%2)").arg(time).arg(qmlHelper.isolated(row.call.executiveName))
            }
            onTimedChanged: refreshElapsed()
            Timer {
                interval: 1000
                repeat: true
                running: row.timed && pane.visible
                onTriggered: row.refreshElapsed()
            }

            Rectangle {
                id: kind
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                width: 24
                height: 24
                radius: 12
                color: model.hasCall ? qomxStyle.colors["activeBackground"] : qomxStyle.colors["mediumDivider"]
                Image {
                    cache: false
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    sourceSize: Qt.size(16, 16)
                    source: "qrc:/windows/MainWindow/Icons/" + (model.hasCall ? "light_call.png" : "light_chat.png")
                }
            }
            // Title and second line, up to the buttons at the right.
            Column {
                id: lines
                anchors { left: kind.right; leftMargin: 8; right: callButtons.visible ? callButtons.left : buttons.left
                          rightMargin: 4; verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "activeCommTitle"
                    textFormat: Text.PlainText
                    width: parent.width
                    elide: Text.ElideRight
                    text: row.texts ? row.texts.title : ""
                    color: qomxStyle.colors["darkText"]
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
                Row {
                    width: parent.width
                    spacing: 4
                    // The call is being recorded.
                    Rectangle {
                        objectName: "recordingMark"
                        visible: model.recording === true
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; radius: 4
                        color: qomxStyle.colors["redText"]
                    }
                    Text {
                        objectName: "activeCommState"
                        textFormat: Text.PlainText
                        width: parent.width - (model.recording === true ? 12 : 0)
                        elide: Text.ElideRight
                        text: row.secondLine()
                        color: qomxStyle.colors["listSecondLineText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 11
                    }
                }
            }
            Row {
                id: buttons
                anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                spacing: 4
                Rectangle {
                    objectName: "unreadBadge"
                    visible: model.unread > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 18; radius: 9
                    color: qomxStyle.colors["infoBadgeActive"]
                    Text { objectName: "unreadCount"; textFormat: Text.PlainText; anchors.centerIn: parent; text: model.unread > 9 ? "9+" : String(model.unread || 0); color: qomxStyle.colors["infoBadgeActiveText"]; font.family: qomxStyle.fontFamily; font.pixelSize: 9; font.bold: true }
                }
                // "More": the conversation's menu with what the buttons do not offer.
                Rectangle {
                    objectName: "moreButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18; height: 22; radius: 3
                    color: menuHandler.activeCommsMenuVisible && model.selected || moreArea.containsMouse
                           ? qomxStyle.colors["lightDivider"] : "transparent"
                    Image {
                        cache: false
                        anchors.centerIn: parent
                        width: 12; height: 12
                        sourceSize { width: 12; height: 12 }
                        source: "qrc:/windows/options_dotted.png"
                    }
                    MouseArea {
                        id: moreArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            activeSelectionHandler.select(index, 0)
                            menuHandler.showActiveCommsPopupMenu(true)
                        }
                    }
                }
            }

            // The buttons of a call, before the row's own: hang up, mute, hold, transfer, add
            // people and park, each only where the menu handler offers it as a button.
            Row {
                id: callButtons
                objectName: "callButtons"
                // Above the row's own mouse area.
                z: 1
                visible: model.hasCall === true
                anchors { right: buttons.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                spacing: 4
                // The actions belong to the conversation's window. A ringing call's window may
                // still be to come (it is made when the user answers), so they are looked up
                // again as the call's state changes.
                readonly property var window: row.call ? row.session : null
                readonly property bool held: model.callState === 7 || model.callState === 9
                readonly property bool muted: row.call ? row.call.microphoneMuted === true : false
                function actionOf(id) {
                    return callButtons.window && model.callState >= 0 ? menuHandler.getCommsWindowAction(callButtons.window, id)
                                                                      : null
                }
                // Per button: its action id, its name in the scene, its tool tip and picture.
                function face(id) {
                    switch (id) {
                    case Torvex.CommunicationsWindowMenuActions.ActionEndCommunications:
                        return { name: "hangUpButton", tip: qsTr("Hang Up"), icon: "light_hangup" }
                    case Torvex.CommunicationsWindowMenuActions.ActionMuteMic:
                        return callButtons.muted ? { name: "muteButton", tip: qsTr("Unmute Microphone"), icon: "light_muted" }
                                                 : { name: "muteButton", tip: qsTr("Mute Microphone"), icon: "light_mute" }
                    case Torvex.CommunicationsWindowMenuActions.ActionHoldCall:
                        return callButtons.held ? { name: "holdButton", tip: qsTr("Unhold"), icon: "light_resume" }
                                                : { name: "holdButton", tip: qsTr("Hold"), icon: "light_hold" }
                    case Torvex.CommunicationsWindowMenuActions.ActionTransferCallNew:
                        return { name: "transferButton", tip: qsTr("Click to Transfer Call"), icon: "light_transfer" }
                    case Torvex.CommunicationsWindowMenuActions.ActionAddParticipantsNew:
                        return { name: "addPeopleButton", tip: qsTr("Add People"), icon: "light_add" }
                    default:
                        return { name: "parkButton", tip: qsTr("Click to Park Call"), icon: "light_park" }
                    }
                }

                Repeater {
                    model: [Torvex.CommunicationsWindowMenuActions.ActionEndCommunications,
                            Torvex.CommunicationsWindowMenuActions.ActionMuteMic,
                            Torvex.CommunicationsWindowMenuActions.ActionHoldCall,
                            Torvex.CommunicationsWindowMenuActions.ActionTransferCallNew,
                            Torvex.CommunicationsWindowMenuActions.ActionAddParticipantsNew,
                            Torvex.CommunicationsWindowMenuActions.ActionCallPark]
                    CallButton {
                        readonly property int actionId: modelData
                        readonly property var face: callButtons.face(actionId)
                        objectName: face.name
                        visible: menuHandler.getButtonEnabled(actionId)
                        action: callButtons.actionOf(actionId)
                        toolTip: face.tip
                        icon: face.icon
                        readonly property bool hangUp: actionId === Torvex.CommunicationsWindowMenuActions.ActionEndCommunications
                        baseColor: hangUp ? qomxStyle.colors["declineButton"] : qomxStyle.colors["defaultButton"]
                        hoverColor: hangUp ? qomxStyle.colors["declineHoverButton"] : Qt.lighter(baseColor, 1.2)
                        onShowTooltip: pane.showTooltip(text, item)
                        onHideTooltip: pane.hideTooltip()
                        onActivated: {
                            // Hanging up ends the call and leaves its chat going; an executive
                            // call is transferred through its own menu.
                            if (hangUp)
                                row.call.close()
                            else if (actionId === Torvex.CommunicationsWindowMenuActions.ActionTransferCallNew
                                     && row.call.executiveCall)
                                menuHandler.showExecutiveCallTransferMenu(row.session)
                            else
                                action.trigger()
                        }
                    }
                }
            }

            // The row's own area runs the drag of the chosen conversations (and contacts), which
            // goes on over other rows and other windows (a call onto a team member).
            Torvex.DragArea {
                id: rowArea
                objectName: "activeCommRowArea"
                // The row was chosen already when the button went down.
                property bool pressedSelected: false
                // The press became a drag: its release is no click.
                property bool dragged: false
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: buttons.left }
                hoverEnabled: true
                acceptedMouseButtons: Qt.LeftButton | Qt.RightButton
                mimeType: "application/qomx.activecomm.contact"
                delegate: Component {
                    DraggedContacts { contacts: pane.draggedContacts() }
                }
                onPressed: {
                    // A press on a chosen row keeps the others chosen with it (they are dragged
                    // together, or a menu acts on them); the click decides once let go.
                    rowArea.pressedSelected = model.selected
                    rowArea.dragged = false
                    if (!rowArea.pressedSelected)
                        activeSelectionHandler.select(index, button === Qt.RightButton ? 0 : modifiers)
                    focusHelper.activeCommsItemSelected()
                    row.forceActiveFocus()
                    rowArea.data = activeCommsDragDropHandler.mergeSelections(activeSelectionHandler.selectionAsString(),
                                                                             selectionHandler.selectionAsString())
                }
                onStartDrag: rowArea.dragged = true
                onClicked: {
                    if (button === Qt.RightButton)
                        menuHandler.showActiveCommsPopupMenu()
                    else if (rowArea.pressedSelected && !rowArea.dragged)
                        activeSelectionHandler.select(index, modifiers)
                }
            }

            // Contacts and conversations dropped on the row join it or are transferred to it.
            Torvex.DropArea {
                id: rowDrop
                objectName: "activeCommDropArea"
                anchors.fill: parent
                mimeTypes: ["application/qomx.contact", "application/qomx.activecomm.contact"]
                function carriesContacts(event) {
                    return selectionHandler.selection.length > 0 || event.data.hasFormat("application/qomx.contact")
                }
                onDragEnter: {
                    row.dragOver = activeCommsDragDropHandler.checkDropAllowed(row.session, event.data.text,
                                                                               carriesContacts(event))
                    event.setAccepted(row.dragOver)
                }
                onDragLeave: row.dragOver = false
                onDrop: {
                    if (!row.dragOver)
                        return
                    row.dragOver = false
                    activeCommsDragDropHandler.handleDropOnActiveComm(row.session, event.data.text, carriesContacts(event))
                    pane.dropped()
                }
            }

            // Keys of a call in progress are tones, and so are the dial-pad characters of a paste.
            Torvex.QmlClipboardAdapter { id: clipboard }
            Keys.onPressed: {
                if (!row.talking) {
                    // Enter starts the default action on what is chosen, as a double click does.
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        rootWindow.triggerDefaultAction()
                        event.accepted = true
                    }
                    return
                }
                var tone = ""
                if (event.key === Qt.Key_V && (event.modifiers & Qt.ControlModifier)) {
                    event.accepted = true
                    tone = clipboard.getDialpadText()
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                    tone = "#"
                else if ("0123456789*#,".indexOf(event.text) >= 0 && event.text.length === 1)
                    tone = event.text
                if (tone.length > 0) {
                    row.call.appendDTMFSequence(tone)
                    event.accepted = true
                }
            }
            Keys.onUpPressed: rootWindow.moveSelection(true, false)
            Keys.onDownPressed: rootWindow.moveSelection(false, false)

            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: qomxStyle.colors["contactListDivider"]
            }
        }
    }

    Rectangle {
        id: divider
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: qomxStyle.colors["mediumDivider"]
    }
}
