import QtQuick 2.15
import Torvex 1.0

// How far the conversation's call is and for how long it has been up: the state's text and the
// running time. The footer shows them in one line.
Item {
    id: info

    property QtObject session: rootWindow.session
    property QtObject call: session ? session.call : null
    // One line (the footer's) instead of the call pane's two.
    property bool compact: false
    readonly property bool inCall: call !== null && call.callState !== Call.NotInACall
    readonly property bool talking: call !== null && (call.callState === Call.InCall || call.callState === Call.OnHold
                                                      || call.callState === Call.RemoteHold || call.callState === Call.BothHold)
    property int elapsed: 0

    // The state's words are the session helper's, as the main window's list of conversations
    // shows them.
    function stateText() {
        return call && rootWindow.commsSessionUiHelper ? rootWindow.commsSessionUiHelper.getCallStateText(call.callState) : ""
    }
    // Minutes and seconds, with hours in front once the call has run that long.
    function durationText(seconds) {
        if (seconds < 0)
            seconds = 0
        var h = Math.floor(seconds / 3600)
        var m = Math.floor((seconds % 3600) / 60)
        var s = seconds % 60
        var two = function(n) { return (n < 10 ? "0" : "") + n }
        return (h > 0 ? h + ":" + two(m) : two(m)) + ":" + two(s)
    }
    function refreshElapsed() {
        var start = call ? call.startTime : null
        elapsed = talking && start && !isNaN(start.getTime()) ? Math.floor((Date.now() - start.getTime()) / 1000) : 0
    }

    implicitWidth: compact ? line.implicitWidth : Math.max(status.implicitWidth, kind.implicitWidth)
    implicitHeight: compact ? line.implicitHeight : status.implicitHeight + kind.implicitHeight + 2
    visible: inCall

    onTalkingChanged: refreshElapsed()
    onCallChanged: refreshElapsed()

    Timer {
        interval: 1000
        repeat: true
        running: info.talking && info.visible
        onTriggered: info.refreshElapsed()
    }

    Text {
        id: status
        objectName: info.compact ? "footerCallStatus" : "callStatus"
        textFormat: Text.PlainText
        visible: !info.compact
        anchors.right: parent.right
        font.family: qomxStyle.fontFamily
        font.pixelSize: 13
        color: qomxStyle.colors["mediumText"]
        text: info.stateText() + rootView.languageChangeProperty
    }
    Text {
        id: kind
        objectName: info.compact ? "" : "callDuration"
        textFormat: Text.PlainText
        visible: !info.compact && info.talking
        anchors { right: parent.right; top: status.bottom; topMargin: 2 }
        font.family: qomxStyle.fontFamily
        font.pixelSize: 12
        color: qomxStyle.colors["darkText"]
        text: info.durationText(info.elapsed)
    }
    // "Call Active 01:05": on a second line of the footer where one is too short for it (a
    // language's longer words), cut short at the end only where even two lines are.
    readonly property string stateLine: stateText() + (talking ? " " + durationText(elapsed) : "")
                                   + rootView.languageChangeProperty
    TextMetrics {
        id: lineMetrics
        font: line.font
        text: info.stateLine
    }
    TextMetrics {
        id: stateMetrics
        font: line.font
        text: info.stateText() + rootView.languageChangeProperty
    }
    TextMetrics {
        id: timeMetrics
        font: line.font
        text: info.talking ? info.durationText(info.elapsed) : ""
    }
    // The least room in which the line shows whole: the state on one line, the time under it.
    readonly property real neededWidth: compact && inCall
                                        ? Math.ceil(Math.max(stateMetrics.advanceWidth, timeMetrics.advanceWidth)) + 2
                                        : 0
    Text {
        id: line
        objectName: info.compact ? "footerCallInfo" : ""
        textFormat: Text.PlainText
        visible: info.compact && width > 0
        anchors.verticalCenter: parent.verticalCenter
        font.family: qomxStyle.fontFamily
        font.pixelSize: 11
        color: qomxStyle.colors["darkText"]
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        clip: true
        width: Math.max(0, Math.min(Math.ceil(lineMetrics.advanceWidth) + 1, info.width))
        text: info.stateLine
    }
}
