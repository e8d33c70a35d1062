import QtQuick 2.15

// The sentence at the top of a call-settings page that says what the service does.
Column {
    property alias text: descriptionText.text

    width: parent ? parent.width : 0
    spacing: 6

    Text {
        id: descriptionText
        textFormat: Text.PlainText
        width: parent.width
        wrapMode: Text.WordWrap
        color: qomxStyle.colors["listSecondLineText"]
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
        lineHeight: 1.15
    }

    Rectangle {
        width: parent.width
        height: 1
        color: qomxStyle.colors["lightDivider"]
    }
}
