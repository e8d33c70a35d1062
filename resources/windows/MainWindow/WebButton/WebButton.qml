import QtQuick 2.15
import Torvex 1.0

// The page of the configured web button, inside the window. Links of the program's own
// scheme go to the program; whether the page loads tells the button whether it works.
Item {
    id: pane

    readonly property var helper: rootWindow.webButtonUiHelper
    readonly property var handler: rootWindow.webButtonHandler

    // The page takes the pane's width and scrolls itself, as the chat's page does.
    WebView2 {
        id: page
        objectName: "webButtonPage"
        anchors.fill: parent
        url: pane.helper !== null ? pane.helper.url : ""
        onWheel: page.evaluateJavaScript("window.scrollBy(0, " + (-delta) + ")")
        onLoadFinished: if (pane.handler !== null) pane.handler.setContentLoaded(true)
        onLoadFailed: if (pane.handler !== null) pane.handler.setContentLoaded(false)
    }
}
