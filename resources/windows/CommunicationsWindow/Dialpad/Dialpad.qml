import QtQuick 2.15
import Torvex 1.0

// The dial pad of a call: what was sent shows on the display line.
Rectangle {
    id: dialpad

    property QtObject session: rootWindow.session
    property QtObject call: session ? session.call : null
    readonly property var keys: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]

    // The display line and the keys, with the same margin inside the border all around.
    width: grid.x + grid.width + displayBox.x
    height: grid.y + grid.height + displayBox.y
    color: qomxStyle.colors["whiteBackground"]
    border.width: 4
    border.color: qomxStyle.colors["lightDivider"]

    function inCall() {
        return call !== null && call.callState !== Call.NotInACall
    }

    function sendDTMF(value) {
        if (!inCall())
            return
        var code = value === "*" ? 10 : value === "#" ? 11 : parseInt(value)
        if (isNaN(code) || code < 0 || code > 11)
            return
        display.text += code === 10 ? "*" : code === 11 ? "#" : String(code)
        call.sendDTMF(code)
    }

    function appendClipboardText() {
        if (!inCall())
            return
        var text = clipboard.getDialpadText()
        if (text === "")
            return
        display.text += text
        call.appendDTMFSequence(text)
    }

    QmlClipboardAdapter { id: clipboard }

    Image {
        id: displayBox
        objectName: "dialpadDisplayBackground"
        x: dialpad.border.width + 4
        y: dialpad.border.width + 4
        width: grid.width
        height: 35
        source: "qrc:/windows/CommunicationsWindow/Dialpad/dialpad_display_bg.png"

        Text {
            id: display
            objectName: "dialpadDisplay"
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 6
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideLeft
            font.family: qomxStyle.fontFamily
            font.pixelSize: 18
            color: qomxStyle.colors["darkText"]
        }
    }

    Grid {
        id: grid
        x: displayBox.x
        anchors.top: displayBox.bottom
        anchors.topMargin: 4
        columns: 3
        spacing: 2

        Repeater {
            model: dialpad.keys

            Rectangle {
                readonly property string keyName: modelData === "*" ? "star" : modelData === "#" ? "hash" : modelData

                objectName: "dialpadKey_" + keyName
                width: 52
                height: 35
                color: keyMouse.pressed ? qomxStyle.colors["dialpadActiveButtonBackground"]
                     : keyMouse.containsMouse ? qomxStyle.colors["dialpadHoverButtonBackground"]
                     : qomxStyle.colors["whiteBackground"]

                Image {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    source: "qrc:/windows/CommunicationsWindow/Dialpad/dp" + parent.keyName + ".png"
                }

                MouseArea {
                    id: keyMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    onClicked: dialpad.sendDTMF(modelData)
                    onDoubleClicked: dialpad.sendDTMF(modelData)
                    onPressAndHold: dialpad.sendDTMF(modelData)
                }
            }
        }
    }
}
