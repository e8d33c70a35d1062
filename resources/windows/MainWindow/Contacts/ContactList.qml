import QtQuick 2.15
import Torvex 1.0
import "../Presence"
import "../../../components"

// The contacts (and the directory's and searches' results) by group: a press selects, a
// double click calls, a right click asks for the contact menu, a drag carries the selected
// contacts to a conversation, and Tab and Backtab step the selection.
Item {
    id: pane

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

    // The service tells the contacts' presence.
    readonly property bool presence: rootWindow.configXml !== null && rootWindow.configXml.presenceEnabled
    readonly property bool empty: !contactModel.hasItems && !rootWindow.hasGroups && (!favoriteModel || favoriteModel.count === 0)
                                  && !rootWindow.searching

    function emptyText() {
        if (rootWindow.xmppError)
            return qsTr("Contacts are not able to be shown due to a connection error. Please try again later.")
        if (!rootWindow.rosterReceived)
            return qsTr("Retrieving...")
        if (!rootWindow.showOfflineContacts)
            return qsTr("None of your contacts are online. Check \"Show Offline Contacts\" in the contact menu to see all of your contacts.")
        return qsTr("Your contacts list is empty. To add contacts, search or add from the menu.")
    }

    Text {
        objectName: "contactsEmptyText"
        textFormat: Text.PlainText
        visible: pane.empty
        anchors { fill: parent; margins: 20 }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: qomxStyle.colors["mediumText"]
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
        text: pane.emptyText()
    }

    ListView {
        id: list
        objectName: "contactList"
        anchors.fill: parent
        visible: !pane.empty
        clip: true
        model: contactModel
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: selectionHandler.currentIndex
        keyNavigationEnabled: false
        // The card belongs to the row the pointer rested on, which scrolling takes away.
        onContentYChanged: rootWindow.hideContactMouseOver()

        delegate: Item {
            width: list.width
            height: model.isGroup === true ? groupRow.height : contactRow.height

            Rectangle {
                id: groupRow
                width: parent.width
                visible: model.isGroup === true
                objectName: model.isGroup === true ? "group_" + model.groupName : ""
                height: 24 + (empty.visible ? 20 : 0)
                color: qomxStyle.colors["lightBackground"]
                Text {
                    objectName: "contactGroupHeading"
                    textFormat: Text.PlainText
                    anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 5 }
                    text: qsTr("%1 (%2)").arg(qmlHelper.isolated(qmlHelper.getGroupName(model.group))).arg(model.groupCount)
                    color: qomxStyle.colors["listSecondLineText"]
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                }
                // A right click on the header opens the group's menu (rename, remove, move).
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: {
                        pane.hideTooltip()
                        menuHandler.popupGroupMenu(model.group)
                    }
                }
                Text {
                    id: empty
                    objectName: "groupEmptyText"
                    textFormat: Text.PlainText
                    visible: model.groupCount === 0
                    anchors { left: parent.left; leftMargin: 16; bottom: parent.bottom; bottomMargin: 4 }
                    text: model.groupSearching ? qsTr("Searching...") : qsTr("No matches found")
                    color: qomxStyle.colors["mediumText"]
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 11
                }
            }

            Rectangle {
                id: contactRow
                width: parent.width
                visible: model.isGroup !== true
    
                readonly property var contact: model.contact
                readonly property string name: model.displayName ? model.displayName : qsTr("Unknown")

                objectName: model.isGroup === true ? "" : "contact_" + name
                // Without presence there is no dot and no note to show.
                height: pane.presence ? 35 : 28
                color: model.selected ? qomxStyle.colors["lightActiveBackground"]
                                         : (area.containsMouse ? qomxStyle.colors["lightBackground"] : qomxStyle.colors["whiteBackground"])

                Avatar {
                    id: avatar
                    objectName: "contactAvatar"
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    width: pane.presence ? 26 : 22
                    height: width
                    name: contactRow.name
                    presence: contactRow.contact ? contactRow.contact.presence : null
                }
                PresenceDot {
                    visible: pane.presence
                    anchors { right: avatar.right; bottom: avatar.bottom; rightMargin: -2; bottomMargin: -1 }
                    presence: model.presence || 0
                }
                Column {
                    anchors { left: avatar.right; leftMargin: 9; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "contactName"
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        text: qmlHelper.isolated(contactRow.name) + (rootWindow.showStatus && contactRow.contact && !contactRow.contact.temporary && presenceHelper
                                          ? "  " + qsTr("(%1)").arg(presenceHelper.availabilityText(model.presence)) : "")
                        color: qomxStyle.colors["darkText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 12
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        // A search result the user added to the list says so.
                        readonly property bool added: contactRow.contact !== null && contactRow.contact !== undefined
                                                      && contactRow.contact.temporary
                                                      && rootWindow.addedContacts.indexOf(contactRow.contact.identifier) >= 0
                        // A note keeps what its writer typed; a number is a name.
                        text: added ? qsTr("Contact Added")
                                    : (pane.presence && model.statusText) ? qmlHelper.isolatedText(model.statusText)
                                                                          : qmlHelper.isolated(model.number || "")
                        color: added ? qomxStyle.colors["highlightText"] : qomxStyle.colors["listSecondLineText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 10
                    }
                }

                // The contact's card shows when the pointer rests on the row, not while it passes.
                Timer {
                    id: hoverTimer
                    interval: 200
                    onTriggered: if (contactRow.contact) rootWindow.showContactMouseOver(contactRow.contact)
                }

                // The row's own area runs the drag of the contacts chosen, which goes on over
                // other windows (a conversation's, a team member's).
                DragArea {
                    id: area
                    objectName: "contactRowArea"
                    // The row was chosen already when the button went down.
                    property bool pressedSelected: false
                    // The press became a drag: its release is no click.
                    property bool dragged: false
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedMouseButtons: Qt.LeftButton | Qt.RightButton
                    mimeType: "application/qomx.contact"
                    delegate: Component {
                        DraggedContacts { contacts: pane.draggedContacts() }
                    }
                    onContainsMouseChanged: {
                        if (containsMouse) {
                            hoverTimer.restart()
                            return
                        }
                        hoverTimer.stop()
                        rootWindow.hideContactMouseOver()
                    }
                    onPressed: {
                        hoverTimer.stop()
                        rootWindow.hideContactMouseOver()
                        pane.hideTooltip()
                        list.forceActiveFocus()
                        area.dragged = false
                        if (button === Qt.RightButton) {
                            if (!model.selected)
                                selectionHandler.select(index, 0)
                            return
                        }
                        // A press on a chosen row keeps the others chosen with it: they are
                        // dragged together. The click decides once the pointer is let go.
                        area.pressedSelected = model.selected
                        if (!area.pressedSelected)
                            selectionHandler.select(index, modifiers)
                        area.data = activeCommsDragDropHandler.mergeSelections(activeSelectionHandler.selectionAsString(),
                                                                              selectionHandler.selectionAsString())
                    }
                    onStartDrag: area.dragged = true
                    onClicked: {
                        if (button === Qt.RightButton)
                            menuHandler.showPopupMenu()
                        else if (area.pressedSelected && !area.dragged)
                            selectionHandler.select(index, modifiers)
                    }
                    onDoubleClicked: {
                        if (button !== Qt.LeftButton)
                            return
                        // Where the pointer is: on the picture the card, elsewhere the call.
                        var at = contactRow.mapFromItem(null, rootWindow.mousePos.x, rootWindow.mousePos.y)
                        if (at.x < avatar.x + avatar.width + 4 && modifiers === Qt.NoModifier)
                            actionsProvider.triggerAction(15)
                        else
                            rootWindow.triggerDefaultAction()
                    }
                }

                Rectangle {
                    anchors { left: avatar.right; leftMargin: 9; right: parent.right; bottom: parent.bottom }
                    height: 1
                    color: qomxStyle.colors["contactListDivider"]
                }
            }
        }
        // Tab and Backtab step the selection once let go; the press is kept here.
        readonly property StepKeys stepKeys: StepKeys {
            onStep: rootWindow.moveSelection(up)
        }
        Keys.onPressed: if (stepKeys.pressed(event)) event.accepted = true
        Keys.onReleased: event.accepted = stepKeys.released(event)
        Keys.onReturnPressed: rootWindow.triggerDefaultAction()
        Keys.onEnterPressed: rootWindow.triggerDefaultAction()
        Keys.onDeletePressed: rootWindow.triggerDeleteAction(Qt.Key_Delete)

        Rectangle {
            anchors { right: parent.right; rightMargin: 1 }
            y: list.visibleArea.yPosition * list.height
            width: 4
            radius: 2
            height: Math.max(20, list.visibleArea.heightRatio * list.height)
            visible: list.visibleArea.heightRatio < 1
            color: qomxStyle.colors["mediumDivider"]
        }
    }
}
