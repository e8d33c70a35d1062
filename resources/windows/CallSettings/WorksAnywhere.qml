import QtQuick 2.15
import "../../controls"
import "../../components"

// Corvantium Anywhere: the user's other phones that ring with the user's calls, each with
// how calls reach it there.
Item {
    id: page

    signal addLocation(string number)
    signal saveLocation(int index, bool unused)
    signal fetchLocationDetails(int index)

    property int detailsIndex: -1
    property bool waiting: false
    property var details: null

    function pageActivated() {
        page.showList()
    }

    function showList() {
        detailsIndex = -1
        details = null
        adding = false
    }

    property bool adding: false

    Connections {
        target: bw_controller
        function onDetailsReady() {
            page.waiting = false
            page.details = page.detailsIndex >= 0 ? bw_controller.locations[page.detailsIndex] : null
            if (page.details) {
                diversionBox.checked = page.details.useDiversionInhibitor
                confirmationBox.checked = page.details.answerConfirmationRequired
                callControlBox.checked = page.details.corvantiumCallControl
                criteriaBox.checked = page.details.criteriaActive
            }
        }
        function onOperationFailed() {
            page.waiting = false
        }
        function onLocationsChanged() {
            if (page.details && page.detailsIndex >= bw_controller.locations.length)
                page.showList()
            else if (page.details)
                page.details = bw_controller.locations[page.detailsIndex]
        }
        function onAlertAllChanged() {
            alertAllBox.checked = bw_controller.alertAll
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.height + 8
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: flick.width
            spacing: 10

            PageDescription {
                text: qsTr("Let your mobile or home phone ring with your calls, and move calls between your phones without hanging up.")
            }

            // The list of locations.
            Column {
                width: parent.width
                spacing: 8
                visible: page.details === null

                SectionTitle { text: qsTr("General") }

                Checkbox {
                    id: alertAllBox
                    objectName: "alertAllBox"
                    text: qsTr("Alert all enabled locations for Click-To-Dial")
                    Component.onCompleted: checked = bw_controller.alertAll
                    onToggled: bw_controller.alertAll = checked
                }

                SectionTitle { text: qsTr("Locations") }

                // The columns end at the page's right edge, each as wide as its heading (in
                // any language) or its contents need; the number takes what is left.
                Item {
                    id: columns
                    objectName: "locationColumns"
                    readonly property real gap: 16
                    readonly property real configureWidth: Math.max(configureHeading.implicitWidth, 40)
                    readonly property real configureX: width - configureWidth
                    readonly property real enabledX: configureX - gap - Math.max(enabledHeading.implicitWidth, 20)
                    width: parent.width
                    height: 18
                    Text {
                        textFormat: Text.PlainText
                        text: qsTr("Number")
                        color: qomxStyle.colors["mediumText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 11
                        font.bold: true
                    }
                    Text {
                        id: enabledHeading
                        objectName: "enabledHeading"
                        textFormat: Text.PlainText
                        x: columns.enabledX
                        text: qsTr("Enabled")
                        color: qomxStyle.colors["mediumText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 11
                        font.bold: true
                    }
                    Text {
                        id: configureHeading
                        objectName: "configureHeading"
                        textFormat: Text.PlainText
                        x: columns.configureX
                        text: qsTr("Configure")
                        color: qomxStyle.colors["mediumText"]
                        font.family: qomxStyle.fontFamily
                        font.pixelSize: 11
                        font.bold: true
                    }
                }

                Repeater {
                    model: bw_controller.locations
                    LocationItem {
                        width: content.width
                        enabledX: columns.enabledX
                        configureX: columns.configureX
                        location: modelData
                        index: model.index
                        onEditClicked: {
                            page.detailsIndex = index
                            page.waiting = true
                            page.details = null
                            page.fetchLocationDetails(index)
                        }
                    }
                }

                LinkText {
                    objectName: "addLocationLink"
                    visible: !page.adding
                    font.pixelSize: 12
                    text: qsTr("Add New Location")
                    onClicked: {
                        page.adding = true
                        newNumber.text = ""
                        newNumber.forceActiveFocus()
                    }
                }

                Row {
                    spacing: 10
                    visible: page.adding

                    BackgroundTextInput {
                        id: newNumber
                        objectName: "newLocationNumber"
                        width: 200
                        height: 26
                        framed: true
                        placeholderText: qsTr("Phone number")
                    }

                    TextButton {
                        objectName: "addLocationButton"
                        width: Math.max(80, textWidth)
                        height: 26
                        fontPixelSize: 12
                        text: qsTr("Save")
                        enabled: newNumber.text.trim().length > 0
                        onClicked: {
                            page.addLocation(newNumber.text.trim())
                            page.adding = false
                        }
                    }
                }
            }

            // One location's details.
            Column {
                width: parent.width
                spacing: 8
                visible: page.details !== null

                Text {
                    textFormat: Text.PlainText
                    text: qsTr("Location:") + " " + (page.details ? page.details.phoneNumber : "")
                    color: qomxStyle.colors["darkText"]
                    font.family: qomxStyle.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }

                Checkbox { id: diversionBox; text: qsTr("Diversion Inhibitor") }
                Checkbox { id: confirmationBox; objectName: "answerConfirmationBox"; text: qsTr("Answer Confirmation") }
                Checkbox { id: callControlBox; text: qsTr("Call Control") }
                Checkbox { id: criteriaBox; visible: false; text: qsTr("Criteria Active") }

                Row {
                    spacing: 10
                    TextButton {
                        objectName: "saveLocationButton"
                        width: Math.max(80, textWidth)
                        height: 26
                        fontPixelSize: 12
                        text: qsTr("Save")
                        onClicked: {
                            page.details.useDiversionInhibitor = diversionBox.checked
                            page.details.answerConfirmationRequired = confirmationBox.checked
                            page.details.corvantiumCallControl = callControlBox.checked
                            page.details.criteriaActive = criteriaBox.checked
                            page.saveLocation(page.detailsIndex, false)
                            page.showList()
                        }
                    }
                    TextButton {
                        width: Math.max(120, textWidth)
                        height: 26
                        fontPixelSize: 12
                        text: qsTr("Delete Location")
                        normalColor: qomxStyle.colors["declineButton"]
                        hoverColor: qomxStyle.colors["errorText"]
                        onClicked: deleteQuestion.visible = true
                    }                }
            }
        }
    }

    ShadowingActivity {
        active: page.waiting || deleteQuestion.visible
    }

    Popup2Buttons {
        id: deleteQuestion
        anchors.centerIn: parent
        title: qsTr("Deleting Location")
        message: qsTr("You are about to delete a location.\nAre you sure you want to continue?")
        firstButtonText: qsTr("Yes")
        secondButtonText: qsTr("No")
        onButtonClicked: {
            visible = false
            if (button === 0) {
                bw_controller.removeLocation(page.detailsIndex)
                page.showList()
            }
        }
    }
}
