import QtQuick 2.15
import Torvex 1.0
import "../LeftPane"
import "share.js" as Share

// The share's section of the left pane: a header that tells how far the share is, and the
// buttons of the conversation's screen-share handler: start showing the desktop, hold it
// still (and let it move again), and stop. A click on the header folds the buttons away.
Column {
    id: controls

    property QtObject session: rootWindow.session
    property QtObject share: session ? session.webcollab : null
    property QtObject handler: session ? session.zynHandler : null
    readonly property bool shareUp: session !== null && session.webCollabActive
    readonly property bool sharing: handler !== null && handler.sharing

    width: 200
    height: implicitHeight

    // The header tells how far the share is; a click shows or hides the buttons under it.
    PaneHeader {
        objectName: "shareHeader"
        titleObjectName: "shareState"
        width: parent.width
        title: (controls.shareUp ? Share.stateText(controls.share ? controls.share.state : 0,
                                                   controls.share !== null && controls.share.floorHolder,
                                                   controls.share !== null && controls.share.paused === true)
                                 : (controls.handler !== null && controls.handler.canStart
                                    ? qsTr("Your desktop is not shared") : Share.stateText(0, false, false)))
               + rootView.languageChangeProperty
        expanded: rootWindow.sharePanelVisible
        onClicked: rootWindow.sharePanelVisible = !rootWindow.sharePanelVisible
    }
    Row {
        x: 10
        visible: rootWindow.sharePanelVisible
        topPadding: 6
        bottomPadding: 8
        spacing: 12

        ShareLink {
            objectName: "startShareButton"
            visible: controls.handler !== null && controls.handler.canStart
            text: qsTr("Start") + rootView.languageChangeProperty
            onClicked: {
                controls.handler.startShare()
                rootWindow.showSharingNotification()
            }
        }
        ShareLink {
            objectName: "pauseShareButton"
            visible: controls.sharing
            text: (controls.handler !== null && controls.handler.paused ? qsTr("Resume") : qsTr("Pause"))
                  + rootView.languageChangeProperty
            onClicked: controls.handler.paused ? controls.handler.resumeShare() : controls.handler.pauseShare()
        }
        ShareLink {
            objectName: "stopShareButton"
            visible: controls.shareUp
            warning: true
            text: qsTr("Stop") + rootView.languageChangeProperty
            onClicked: controls.sharing ? controls.handler.stopShare() : controls.session.closeWebcollab()
        }
    }
}
