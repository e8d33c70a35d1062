import QtQuick 2.15
import "../../../components"

// The communication buttons for what is selected or typed (chat, call, video call), the
// volume, and the add and options menus.
Rectangle {
    id: bar

    property bool showActions: true

    height: 35
    color: qomxStyle.colors["bottomBarBackground"]

    // The same icons as the conversation window's footer.
    function iconOf(id) {
        var base = "qrc:/windows/CommunicationsWindow/"
        switch (id) {
        case 3: return base + "footer_chat"
        case 4: return base + "footer_call"
        case 5: return base + "footer_phone"
        case 6: return base + "footer_video"
        }
        return ""
    }

    // The buttons, the speaker and the volume's bar share what lies left of "+". Where the
    // buttons at full width and a short bar do not fit (the window's least width), the buttons
    // narrow and stand closer, so that nothing runs under "+" or "Options"; the bar takes the
    // rest, up to its full length, and gives way to the speaker alone when nothing is left.
    readonly property real room: add.x - 6 - actions.x
    property int shownButtons: 0
    readonly property int speakerRoom: volume.helper !== null ? 6 + 18 + 4 : 0
    readonly property bool roomy: !showActions || room >= rowWidth(30, 6) + speakerRoom + 16
    readonly property int buttonSpacing: roomy ? 6 : 2
    // Never wider than full size: just below the width where they stand apart at full size,
    // the room they share would make them wider, and they would shrink back beyond it.
    readonly property int buttonWidth: roomy ? 30
                                             : Math.min(30, Math.max(16, Math.floor((room - speakerRoom - 16 - (shownButtons - 1) * 2)
                                                                                    / Math.max(1, shownButtons))))
    function rowWidth(width, spacing) {
        return shownButtons > 0 ? shownButtons * width + (shownButtons - 1) * spacing : 0
    }

    Row {
        id: actions
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: bar.buttonSpacing
        visible: bar.showActions
        Repeater {
            model: actionsProvider
            delegate: Rectangle {
                readonly property var action: model.action
                // The engine enables an action only for someone it reaches.
                readonly property bool usable: action.enabled
                readonly property bool shown: bar.iconOf(action.id).length > 0
                objectName: "actionButton" + action.id
                visible: shown
                width: bar.buttonWidth
                Component.onCompleted: if (shown) ++bar.shownButtons
                Component.onDestruction: if (shown) --bar.shownButtons
                height: 26
                radius: 4
                opacity: usable ? 1 : 0.4
                color: buttonArea.containsMouse && usable ? qomxStyle.colors["bottomBarHoverButtonBackground"] : "transparent"
                border.width: buttonArea.containsMouse && usable ? 1 : 0
                border.color: qomxStyle.colors["mediumDivider"]
                Image {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    sourceSize { width: 16; height: 16 }
                    source: bar.iconOf(action.id)
                }
                MouseArea {
                    id: buttonArea
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: parent.usable
                    onClicked: actionsProvider.triggerAction(action.id)
                }
            }
        }
    }

    // The loudspeaker's volume of calls and voice mails.
    VolumeSlider {
        id: volume
        objectName: "mainVolume"
        anchors { left: bar.showActions ? actions.right : parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
        helper: typeof mediaVolumeHelper !== "undefined" ? mediaVolumeHelper : null
        barWidth: Math.max(0, Math.min(36, bar.room - (bar.showActions ? bar.rowWidth(bar.buttonWidth, bar.buttonSpacing) : -8)
                                                 - bar.speakerRoom))
    }

    readonly property bool addMenuShown: menuHandler !== null && menuHandler.addMenuVisible
    readonly property bool optionsMenuShown: menuHandler !== null && menuHandler.optionsMenuVisible

    // Adding contacts, groups and rooms.
    Rectangle {
        id: add
        objectName: "addButton"
        anchors { right: options.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        width: 26
        height: 24
        radius: 4
        color: bar.addMenuShown || addArea.containsMouse ? qomxStyle.colors["whiteBackground"] : "transparent"
        border.width: bar.addMenuShown || addArea.containsMouse ? 1 : 0
        border.color: qomxStyle.colors["mediumDivider"]
        Image {
            objectName: "addIcon"
            anchors.centerIn: parent
            width: 16
            height: 16
            sourceSize { width: 16; height: 16 }
            source: "qrc:/windows/MainWindow/BottomBar/bar_add.png"
        }
        MouseArea {
            id: addArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: menuHandler.showAddMenu()
        }
    }

    Rectangle {
        id: options
        objectName: "optionsButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        width: optionsText.implicitWidth + 16
        height: 24
        radius: 4
        color: bar.optionsMenuShown || optionsArea.containsMouse ? qomxStyle.colors["whiteBackground"] : "transparent"
        Text {
            id: optionsText
            anchors.centerIn: parent
            text: qsTr("Options")
            color: bar.optionsMenuShown ? qomxStyle.colors["highlightText"] : qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 12
        }
        MouseArea {
            id: optionsArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: menuHandler.showOptionsMenu()
        }
    }
}
