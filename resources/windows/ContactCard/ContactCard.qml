import QtQuick 2.9
import ".."

// One contact's card: its presence and name, its details as fields, and the footer's
// buttons. In add and edit mode the fields take typing; Save and Cancel decide.
Window {
    id: card

    readonly property bool editing: rootWindow.addMode || rootWindow.editMode
    readonly property var contact: rootWindow.contact
    // The fields' names share one column, wide enough for the longest shown (in any language),
    // up to two fifths of the card.
    readonly property real labelWidth: {
        var widest = 104
        for (var i = 0; i < fields.count; ++i) {
            var field = fields.itemAt(i)
            if (field && field.visible)
                widest = Math.max(widest, Math.ceil(field.labelImplicitWidth))
        }
        return Math.min(widest, Math.round(width * 0.4))
    }

    width: 360
    height: 520
    color: qomxStyle.colors["whiteBackground"]

    // Tab and Backtab walk the editable fields only, selecting the text they reach.
    function moveFocus(fromIndex, step) {
        for (var i = fromIndex + step; i >= 0 && i < fields.count; i += step) {
            var field = fields.itemAt(i)
            if (field && field.visible && field.editable) {
                field.takeFocus()
                return
            }
        }
    }

    // The field that takes the keyboard scrolls into the pane: Tab reaches fields below its
    // edge, and typing there would go unseen.
    function showField(field) {
        if (field.y < scroller.contentY)
            scroller.contentY = field.y
        else if (field.y + field.height > scroller.contentY + scroller.height)
            scroller.contentY = field.y + field.height - scroller.height
    }

    ContactCardPresenceInfo {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        visible: !card.editing
        height: visible ? implicitHeight : 0
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: qomxStyle.colors["mediumDivider"]
    }

    Rectangle {
        id: errorBanner
        objectName: "errorBanner"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: rootWindow.errorText.length > 0
        height: visible ? errorLabel.paintedHeight + 14 : 0
        color: qomxStyle.colors["errorBgColor"]

        Text {
            id: errorLabel
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            wrapMode: Text.WordWrap
            text: rootWindow.errorText
            color: qomxStyle.colors["errorText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 12
        }
    }

    Flickable {
        id: scroller
        anchors.top: errorBanner.bottom
        anchors.topMargin: 6
        anchors.bottom: footer.top
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        contentWidth: width
        contentHeight: fieldColumn.height + 10
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: fieldColumn
            width: scroller.width

            Repeater {
                id: fields
                model: rootWindow.fieldsModel

                delegate: ContactCardField {
                    width: fieldColumn.width
                    labelWidth: card.labelWidth
                    onTabPressed: card.moveFocus(index, 1)
                    onBacktabPressed: card.moveFocus(index, -1)
                    onFocusTaken: card.showField(this)
                }
            }
        }
    }

    ContactCardFooter {
        id: footer
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
    }
}
