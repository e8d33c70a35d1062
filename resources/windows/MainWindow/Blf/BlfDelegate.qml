import QtQuick 2.15
import Torvex 1.0
import Marlowane 1.0
import "../../../components"

// One monitored team member: the line's state as an icon and a word, blinking while the
// line rings, with a button that picks the ringing call up. Calls from the active
// communications can be dropped on it to be transferred.
Rectangle {
    id: row

    readonly property QtObject rowContact: model.contact
    readonly property int lineState: rowContact ? rowContact.blfState : 0
    readonly property bool ringing: lineState === Contact.BlfIncomingCall
    readonly property bool canPickUp: rootWindow.allowPickup && ringing
    // The row was chosen already when the button went down.
    property bool pressedSelected: false
    // The press became a drag: its release is no click.
    property bool dragged: false
    readonly property string stateWord: lineState === Contact.BlfAvailable ? qsTr("Available")
                                       : lineState === Contact.BlfIncomingCall ? qsTr("Ringing")
                                       : lineState === Contact.BlfOutgoingCall || lineState === Contact.BlfBusy ? qsTr("Busy")
                                       : ""

    function pickUp() {
        if (canPickUp)
            rootWindow.pickupBlfCall(rowContact)
    }

    objectName: rowContact ? "blfRow" + rowContact.identifier : "blfRow"
    state: ringing ? "lineRinging" : "normal"
    color: model.selected ? qomxStyle.colors["lightActiveBackground"] : qomxStyle.colors["whiteBackground"]
    onRingingChanged: {
        if (!ringing)
            blink.opacity = 0
    }

    states: [
        State { name: "normal" },
        State { name: "lineRinging" }
    ]

    Rectangle {
        id: blink
        anchors.fill: parent
        color: qomxStyle.colors["lightActiveBackground"]
        opacity: 0
        SequentialAnimation on opacity {
            running: row.ringing
            loops: Animation.Infinite
            NumberAnimation { to: 1; duration: 600 }
            NumberAnimation { to: 0; duration: 600 }
        }
    }

    ToolTip { id: toolTip }

    DragArea {
        id: dragArea
        objectName: "blfRowArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedMouseButtons: Qt.LeftButton | Qt.RightButton
        mimeType: "application/qomx.contact"
        // One line per member carried, as the main window's lists show theirs.
        delegate: Component {
            DraggedContacts { contacts: blfSelectionHandler.selection }
        }

        onPressed: {
            // The keys go to the list once the user clicked into it.
            row.ListView.view.forceActiveFocus()
            // A press on a chosen row keeps the others chosen with it: they are dragged
            // together. The click decides once the button is let go.
            row.pressedSelected = model.selected
            row.dragged = false
            if (!row.pressedSelected)
                blfSelectionHandler.select(index, button === Qt.RightButton ? 0 : modifiers)
            dragArea.data = blfSelectionHandler.selectionAsString()
        }
        onStartDrag: row.dragged = true
        onClicked: {
            if (button === Qt.LeftButton && row.pressedSelected && !row.dragged)
                blfSelectionHandler.select(index, modifiers)
            if (button === Qt.RightButton && blfSelectionHandler.selection.length === 1 && rootWindow.menuHandler
                    && typeof rootWindow.menuHandler.showBlfContactMenu === "function")
                rootWindow.menuHandler.showBlfContactMenu(row.rowContact)
        }
        onDoubleClicked: row.pickUp()
        onContainsMouseChanged: {
            if (!containsMouse || !row.ringing) {
                toolTip.hideToolTip()
                return
            }
            var caller = rootWindow.getBlfAlertedContactTooltip(row.rowContact.identifier)
            if (caller !== "")
                toolTip.showToolTip(qsTr("%1 is calling").arg(qmlHelper.isolated(caller)))
        }
    }

    DropArea {
        anchors.fill: parent
        mimeTypes: ["application/qomx.contact", "application/qomx.activecomm.contact"]
        onDragEnter: event.setAccepted(blfContactsDragDropHandler.checkDropAllowed(row.rowContact, event.data.text))
        onDrop: blfContactsDragDropHandler.handleDrop(row.rowContact, event.data.text)
    }

    Image {
        cache: false
        id: icon
        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
        width: 16
        height: 16
        sourceSize { width: 16; height: 16 }
        source: qmlHelper.getBlfIcon(row.lineState)
    }

    Text {
        objectName: "blfRowText"
        anchors {
            left: icon.right; leftMargin: 6
            right: answerButton.visible ? answerButton.left : parent.right; rightMargin: 6
            verticalCenter: parent.verticalCenter
        }
        text: row.rowContact ? (row.stateWord !== "" ? qsTr("%1 (%2)").arg(qmlHelper.isolated(row.rowContact.uiName))
                                                                         .arg(row.stateWord)
                                                     : qmlHelper.isolated(row.rowContact.uiName)) : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: qomxStyle.colors["darkText"]
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
    }

    Rectangle {
        id: answerButton
        objectName: "answerButton"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 20
        visible: row.canPickUp
        color: qomxStyle.colors["replyButton"]

        Image {
            cache: false
            anchors.centerIn: parent
            width: 14
            height: 14
            sourceSize { width: 14; height: 14 }
            source: "qrc:/windows/TeamTelephony/blf_answer.png"
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: row.pickUp()
            onEntered: toolTip.showToolTip(qsTr("Answer"))
            onExited: toolTip.hideToolTip()
        }
    }
}
