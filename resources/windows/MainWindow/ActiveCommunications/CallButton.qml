import QtQuick 2.15

// One call button of a conversation's row: a white icon on a round button, acting through the
// action of the conversation's window. Resting on it asks the window's tool tip for its name,
// also while the action is not usable, so the user learns what it would do.
Rectangle {
    id: button

    property var action: null
    // The name of one of the main window's white icons.
    property string icon: ""
    property string toolTip: action ? action.text : ""
    property color baseColor: qomxStyle.colors["defaultButton"]
    property color hoverColor: Qt.lighter(baseColor, 1.2)
    readonly property bool usable: action !== null && action.enabled
    signal activated()
    signal showTooltip(string text, Item item)
    signal hideTooltip()

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: 22
    height: 22
    radius: 11
    opacity: usable ? 1 : 0.4
    color: area.containsMouse && usable ? hoverColor : baseColor

    Image {
        // Not kept in Qt's image cache: an icon that follows a state, or a row that
        // goes, left the old one there, and its expiry woke the idle program later.
        cache: false
        anchors.centerIn: parent
        width: 12
        height: 12
        sourceSize: Qt.size(12, 12)
        source: button.icon.length > 0 ? "qrc:/windows/MainWindow/Icons/" + button.icon + ".png" : ""
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: button.showTooltip(button.toolTip, button)
        onExited: button.hideTooltip()
        onClicked: {
            button.hideTooltip()
            if (button.usable)
                button.activated()
        }
    }
    // The name follows the state (Hold, then Unhold) while the pointer rests on the button.
    onToolTipChanged: if (area.containsMouse) showTooltip(toolTip, button)
}
