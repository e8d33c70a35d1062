import QtQuick 2.15

// The dial pad: the number field, twelve keys (holding "0" gives "+", "*" a pause and "1"
// calls the voice mail) and the call buttons. Enter on an empty field brings back the last
// number dialled.
Item {
    id: pane

    readonly property bool inCall: rootWindow.activeCommsFilter.activeCallCommsSession !== null
    property alias text: field.text
    // A right click on the field asks for its menu (cut, copy, paste, select all).
    signal textMenuRequested(Item field)

    function insert(character) {
        field.remove(field.selectionStart, field.selectionEnd)
        field.insert(field.cursorPosition, character)
        field.forceActiveFocus()
    }
    function enter() {
        if (pane.inCall)
            return
        if (field.text.length === 0)
            field.text = rootWindow.lastDialedNumber
        else
            actionsProvider.triggerDefaultAction()
    }

    Connections {
        target: rootWindow
        function onDialpadText(text) {
            field.text = text
            field.cursorPosition = field.text.length
        }
    }

    Rectangle {
        id: input
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 12 }
        height: Math.floor(width / 4.5)
        radius: 4
        color: qomxStyle.colors["inputFieldBackground"]
        border.width: 1
        border.color: field.activeFocus ? qomxStyle.colors["loginHighlightText"] : qomxStyle.colors["loginDivider"]
        TextInput {
            id: field
            objectName: "dialpadField"
            anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
            verticalAlignment: TextInput.AlignVCenter
            horizontalAlignment: TextInput.AlignHCenter
            clip: true
            color: qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: Math.max(14, parent.height / 2.2)
            validator: RegExpValidator { regExp: /[0-9*#+,pw ()\-.]*/ }
            selectByMouse: true
            persistentSelection: true
            onTextChanged: rootWindow.dialpadTextChanged(text)
            Keys.onReturnPressed: pane.enter()
            Keys.onEnterPressed: pane.enter()
            MouseArea {
                objectName: "dialpadFieldMenuArea"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: pane.textMenuRequested(field)
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: field.text.length === 0
            text: pane.inCall ? qsTr("Enter digits") : qsTr("Start new call")
            color: qomxStyle.colors["inputFieldPlaceholder"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 13
        }
    }

    Grid {
        id: keys
        anchors { top: input.bottom; topMargin: 12; horizontalCenter: parent.horizontalCenter }
        columns: 3
        spacing: 8
        readonly property int keySize: Math.min(56, (pane.width - 24 - 16) / 3, (pane.height - input.height - 110) / 4)

        Repeater {
            // Under "*" and "0" what holding them gives, which nothing else would tell.
            model: [["1", ""], ["2", ""], ["3", ""], ["4", ""], ["5", ""], ["6", ""],
                    ["7", ""], ["8", ""], ["9", ""], ["*", ","], ["0", "+"], ["#", ""]]
            delegate: Rectangle {
                readonly property string key: modelData[0]
                objectName: "dialpadKey" + (key === "*" ? "Star" : (key === "#" ? "Hash" : key))
                width: Math.max(36, keys.keySize * 1.3)
                height: Math.max(30, keys.keySize)
                radius: 5
                color: keyArea.pressed ? qomxStyle.colors["dialpadActiveButtonBackground"]
                                       : (keyArea.containsMouse ? qomxStyle.colors["dialpadHoverButtonBackground"] : qomxStyle.colors["lightBackground"])
                Column {
                    anchors.centerIn: parent
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: key
                        color: qomxStyle.colors["darkText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 18
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData[1]
                        visible: text.length > 0
                        color: qomxStyle.colors["mediumText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 8
                    }
                    // Holding "1" calls the voice mail, which the service may not offer.
                    Image {
                        objectName: "voiceMailImage"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: key === "1" && rootWindow.configXml !== null && rootWindow.configXml.voiceMailEnabled
                        width: 14
                        height: 14
                        sourceSize { width: 14; height: 14 }
                        source: visible ? "qrc:/windows/MainWindow/History/vm_audio.png" : ""
                    }
                }
                MouseArea {
                    id: keyArea
                    anchors.fill: parent
                    hoverEnabled: true
                    property bool held: false
                    onPressed: held = false
                    onPressAndHold: {
                        held = true
                        if (key === "1") {
                            field.text = ""
                            rootWindow.checkVoiceMails()
                        } else if (key === "0") {
                            pane.insert("+")
                        } else if (key === "*") {
                            pane.insert(",")
                        } else {
                            pane.insert(key)
                        }
                    }
                    onClicked: if (!held) pane.insert(key)
                }
            }
        }
    }

    // The default call in the middle takes what the others leave: each other one gets 0.7
    // of a third of the row.
    Row {
        id: callButtons
        anchors { top: keys.bottom; topMargin: 14; horizontalCenter: parent.horizontalCenter }
        width: keys.width
        spacing: 10
        readonly property real otherWidth: width * 0.7 / 3
        Repeater {
            id: callButtonList
            model: rootWindow.dialpadButtonsModel
            delegate: Rectangle {
                readonly property var action: model.action
                // Something typed that can be reached: "*#" alone calls nobody.
                readonly property bool usable: field.text.length > 0 && action.enabled
                objectName: "dialpadCall" + action.id
                width: model.isDefaultAction
                       ? callButtons.width - (callButtonList.count - 1) * (callButtons.otherWidth + callButtons.spacing)
                       : callButtons.otherWidth
                height: 36
                radius: 18
                opacity: usable ? 1 : 0.5
                color: callArea.containsMouse ? qomxStyle.colors["dialpadPrimaryHoverButton"] : qomxStyle.colors["dialpadPrimaryButton"]
                border.width: 2
                border.color: model.isDefaultAction ? qomxStyle.colors["dialpadPrimaryButton"]
                                                    : qomxStyle.colors["dialpadSecondaryButton"]
                Image {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    sourceSize: Qt.size(18, 18)
                    source: "qrc:/windows/MainWindow/Icons/" + (action.id === 6 ? "light_video.png"
                                                                : (action.id === 5 ? "light_phone.png" : "light_call.png"))
                }
                MouseArea {
                    id: callArea
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: parent.usable
                    onClicked: actionsProvider.triggerAction(action.id)
                }
            }
        }
    }
}
