import QtQuick 2.15
import Torvex 1.0
import ".."
import "../../../controls"

// The chat pane: the conversation's page, notices, who is typing or when the other side last
// wrote, the emoticons and Send File, the text field and Send. Return sends, Shift+Return starts a new line; the page is
// built by the chat page model.
Rectangle {
    id: pane
    width: 420
    height: 460
    color: qomxStyle.colors.whiteBackground

    readonly property var model: rootWindow.messageModel
    readonly property int maxLength: model ? model.maxMessageLength : 0
    // The engine's action that sends a file in the conversation (its enabled state follows
    // whether one may be sent now).
    readonly property var sendFileAction: rootWindow.actionsProvider ? rootWindow.actionsProvider.getActionAsVariant(10) : null

    // The height the pane needs for its controls and a few lines of the conversation; the
    // window keeps the pane at least this tall.
    readonly property int minimumPageHeight: 80
    readonly property int minimumHeight: history.y + history.height + pageFrame.anchors.topMargin + minimumPageHeight
                                         + status.height + status.anchors.margins + inputFrame.height
                                         + inputFrame.anchors.margins

    // The user asks for the settings (the offline notice's link): the window opens them.
    signal preferenceActivated()

    // Why the last message or paste was not taken; it goes once the text is short enough.
    property string refusal: ""

    function count(number) { return Number(number).toLocaleString(Qt.locale(), "f", 0) }
    function send() {
        if (input.length === 0)
            return
        // Refused here, before anything goes out, and kept for the user to shorten.
        var limit = rootWindow.sendLimit()
        if (limit > 0 && input.length > limit) {
            refusal = qsTr("This message is too long to send: it has %1 characters, and a message can have at most %2. Shorten it or send it in parts.")
                      .arg(count(input.length)).arg(count(limit))
            return
        }
        rootWindow.sendMessage(input.text)
        input.text = ""
    }
    // The field takes a paste of up to twice what a message may hold, enough to shorten one a
    // little too long, and says why it refuses a longer one: laying out a text of that size
    // holds the program for seconds.
    function paste() {
        var limit = rootWindow.sendLimit()
        var pasted = rootWindow.textFieldActionsHandler.clipboardLength()
        if (limit > 0 && input.length - (input.selectionEnd - input.selectionStart) + pasted > 2 * limit) {
            refusal = qsTr("The text is too long to paste: it has %1 characters, and a message can have at most %2. Paste a shorter part.")
                      .arg(count(pasted)).arg(count(limit))
            return
        }
        input.paste()
    }
    // An emoticon's code goes in where the caret is, with a blank before it where a word ends.
    function insertSmiley(code) {
        var at = input.cursorPosition
        var before = input.text.substring(0, at)
        var piece = (before.length > 0 && !/\s$/.test(before) ? " " : "") + code + " "
        input.insert(at, piece)
        input.cursorPosition = at + piece.length
        input.forceActiveFocus()
    }

    // In a narrow column the choices go on over a second line.
    Flow {
        id: history
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 10; rightMargin: 10; topMargin: 6 }
        Repeater {
            // The engine's message ages: yesterday, last week, last month, all.
            model: [ { age: 1, label: qsTr("Yesterday") }, { age: 2, label: qsTr("Last Week") },
                     { age: 3, label: qsTr("Last Month") }, { age: 4, label: qsTr("All History") } ]
            delegate: Item {
                width: ageText.width + (index < 3 ? 10 : 0)
                height: 18
                Text {
                    id: ageText
                    objectName: "history" + modelData.age
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    color: ageArea.containsMouse ? qomxStyle.colors.hoverButton : qomxStyle.colors.defaultButton
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 11
                    font.underline: ageArea.containsMouse
                    text: modelData.label
                    MouseArea {
                        id: ageArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: rootWindow.showHistory(modelData.age)
                    }
                }
            }
        }
    }

    Rectangle {
        id: pageFrame
        anchors { left: parent.left; right: parent.right; top: history.bottom; bottom: status.top; topMargin: 4 }
        color: qomxStyle.colors.whiteBackground
        border.color: qomxStyle.colors.lightDivider

        WebView2 {
            id: page
            objectName: "chatView"
            anchors { fill: parent; margins: 1 }
            pressGrabTime: 0
            onWheel: page.evaluateJavaScript("window.scrollBy(0, " + (-delta) + ")")
        }
    }

    Column {
        id: status
        anchors { left: parent.left; right: parent.right; bottom: inputFrame.top; margins: 8 }
        spacing: 2
        // Without the chat service nothing reaches the other side: said, with the way to the
        // connection's settings.
        Text {
            objectName: "offlineNotice"
            visible: !rootWindow.xmppConnected
            width: parent.width
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: qomxStyle.colors.declineButton
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            text: qsTr("You are offline: messages cannot be sent until the chat service is reached again.")
                  + rootView.languageChangeProperty
        }
        Text {
            objectName: "offlineSettingsLink"
            visible: !rootWindow.xmppConnected
            textFormat: Text.PlainText
            color: settingsArea.containsMouse ? qomxStyle.colors.hoverButton : qomxStyle.colors.defaultButton
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            font.underline: true
            text: qsTr("Connection settings") + rootView.languageChangeProperty
            MouseArea {
                id: settingsArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: pane.preferenceActivated()
            }
        }
        Text {
            objectName: "refusalNotice"
            visible: text.length > 0
            width: parent.width
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: qomxStyle.colors.declineButton
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            text: pane.refusal
        }
        // The last error of the conversation's desktop share.
        Text {
            objectName: "shareError"
            visible: text.length > 0
            width: parent.width
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: qomxStyle.colors.declineButton
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
            text: rootWindow.zynError
        }
        Item {
            width: parent.width
            height: 26
            Row {
                id: tools
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                spacing: 4
                SmileySelector {
                    id: smileySelector
                    objectName: "smileySelector"
                    area: pane
                    onChosen: pane.insertSmiley(code)
                }
                FooterButton {
                    objectName: "sendFileButton"
                    visible: pane.sendFileAction !== null && pane.sendFileAction !== undefined && pane.sendFileAction.enabled
                    iconSource: "qrc:/windows/CommunicationsWindow/footer_sendfile"
                    label: qsTr("Send File") + rootView.languageChangeProperty
                    showLabel: pane.width >= 300
                    onClicked: rootWindow.openFileSelectDialog()
                }
            }
            Text {
                id: typing
                objectName: "typingNotification"
                anchors { left: tools.right; leftMargin: tools.width > 0 ? 8 : 0; right: parent.right; verticalCenter: parent.verticalCenter }
                visible: text.length > 0
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: qomxStyle.colors.darkText
                font.family: qomxStyle.fontFamily
                font.pixelSize: 11
                font.italic: true
                text: pane.model ? pane.model.typingNotification : ""
            }
            // When the other side last wrote, in the typing line's place while nobody types.
            Text {
                objectName: "lastMessageReceived"
                anchors { left: typing.left; right: parent.right; verticalCenter: parent.verticalCenter }
                visible: !typing.visible && text.length > 0
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: qomxStyle.colors.listSecondLineText
                font.family: qomxStyle.fontFamily
                font.pixelSize: 11
                readonly property string received: pane.model ? qmlHelper.formatDateTime(pane.model.lastMessageReceived) : ""
                text: received.length > 0 ? qsTr("Last message received: %1").arg(received) + rootView.languageChangeProperty : ""
            }
        }
    }

    Rectangle {
        id: inputFrame
        anchors { left: parent.left; right: sendButton.left; bottom: parent.bottom; margins: 8 }
        height: 56
        radius: 3
        color: qomxStyle.colors.inputFieldBackground
        border.color: input.activeFocus ? qomxStyle.colors.loginHighlightText : qomxStyle.colors.loginDivider

        Flickable {
            id: inputFlick
            anchors { fill: parent; margins: 5 }
            clip: true
            contentHeight: input.paintedHeight
            boundsBehavior: Flickable.StopAtBounds

            TextEdit {
                id: input
                objectName: "messageInput"
                width: inputFlick.width
                focus: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                // The selection outlives the menu that acts on it.
                persistentSelection: true
                color: qomxStyle.colors.darkText
                font.family: qomxStyle.fontFamily
                font.pixelSize: 13
                onTextChanged: {
                    if (pane.maxLength > 0 && length > pane.maxLength) {
                        text = text.substring(0, pane.maxLength)
                        cursorPosition = length
                    }
                    if (pane.refusal.length > 0 && length <= rootWindow.sendLimit())
                        pane.refusal = ""
                    rootWindow.setTyping(length > 0)
                }
                onCursorRectangleChanged: {
                    if (cursorRectangle.y + cursorRectangle.height > inputFlick.contentY + inputFlick.height)
                        inputFlick.contentY = cursorRectangle.y + cursorRectangle.height - inputFlick.height
                    else if (cursorRectangle.y < inputFlick.contentY)
                        inputFlick.contentY = cursorRectangle.y
                }
                Keys.onPressed: {
                    if (event.matches(StandardKey.Paste)) {
                        event.accepted = true
                        pane.paste()
                        return
                    }
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                            && !(event.modifiers & Qt.ShiftModifier)) {
                        event.accepted = true
                        pane.send()
                    }
                }
            }
        }
        // A right click opens the field's menu: cut, copy, paste, select all.
        MouseArea {
            objectName: "messageInputMenuArea"
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            cursorShape: Qt.IBeamCursor
            onClicked: {
                rootWindow.textFieldActionsHandler.selectedText = input.selectedText
                rootWindow.openTextFieldMenu()
            }
        }
        Connections {
            target: rootWindow.textFieldActionsHandler
            function onCut() { input.cut() }
            function onCopy() { input.copy() }
            function onPaste() { pane.paste() }
            function onSelectAll() { input.selectAll() }
        }
    }

    TextButton {
        id: sendButton
        objectName: "sendButton"
        anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
        width: Math.max(70, textWidth)
        height: 56
        text: qsTr("Send")
        enabled: input.length > 0
        onClicked: {
            pane.send()
            input.forceActiveFocus()
        }
    }
}
