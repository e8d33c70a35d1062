import QtQuick 2.15
import Torvex 1.0

// The configured web banner below the bottom bar. A bar in the bottom bar's colour covers
// the page until it has loaded; when it does not load, the bar says so and a left click
// tries again, a right click opens the page's menu.
Item {
    id: banner

    readonly property var config: rootWindow.configXml
    readonly property bool configured: config !== null && config.bannerEnabled && config.bannerUrl.length > 0
                                       && config.bannerHeight > 0
    // "loading", "loaded" or "failed".
    property string loadState: "loading"

    height: configured ? config.bannerHeight : 0
    visible: configured
    clip: true

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: banner.configured
        sourceComponent: WebView2 {
            objectName: "bannerPage"
            preferredWidth: banner.width
            preferredHeight: banner.height
            url: banner.config.bannerUrl
            onLoadStarted: banner.loadState = "loading"
            onLoadFinished: banner.loadState = "loaded"
            onLoadFailed: banner.loadState = "failed"
        }
    }

    Rectangle {
        objectName: "bannerCover"
        anchors.fill: parent
        visible: banner.loadState !== "loaded"
        color: qomxStyle.colors["bottomBarBackground"]

        Text {
            objectName: "bannerFailedText"
            textFormat: Text.PlainText
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            visible: banner.loadState === "failed"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            text: qsTr("Failed to load banner, click here to refresh")
            color: qomxStyle.colors["darkText"]
            font.family: qomxStyle.fontFamily
            font.pixelSize: 11
        }
        MouseArea {
            objectName: "bannerRefreshArea"
            anchors.fill: parent
            enabled: banner.loadState === "failed"
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                if (!pageLoader.item)
                    return
                if (mouse.button === Qt.RightButton) {
                    pageLoader.item.showMenu()
                } else {
                    banner.loadState = "loading"
                    pageLoader.item.refresh()
                }
            }
        }
    }
}
