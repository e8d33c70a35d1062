import QtQuick 2.15
import "../../controls"

// The title of a panel of the bar with the link that closes the panel. The text is one
// translated string in which "%1" and "%2" enclose the link's words.
Row {
    id: title

    property string text
    readonly property int linkStart: text.indexOf("%1")
    readonly property int linkEnd: text.indexOf("%2")
    readonly property bool hasLink: linkStart >= 0 && linkEnd > linkStart

    signal cancel()

    spacing: 6

    Text {
        objectName: "panelTitle"
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: (title.hasLink ? title.text.substring(0, title.linkStart) : title.text).trim()
        font.family: qomxStyle.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: qomxStyle.colors["darkText"]
    }

    LinkText {
        objectName: "cancelButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: title.hasLink
        text: title.hasLink ? title.text.substring(title.linkStart + 2, title.linkEnd).trim() : ""
        font.pixelSize: 12
        onClicked: title.cancel()
    }
}
