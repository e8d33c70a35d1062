import QtQml 2.15

// The keys that step a list's selection by one row: Tab down and Backtab up, and where the
// list takes them, Down and Up. The step is taken when the key is let go, in the direction of
// the key that was pressed: Shift let go before Tab still ends a Backtab, a step up.
QtObject {
    id: keys

    property bool arrows: false
    signal step(bool up)

    // The key held down (Backtab counted as Tab, its own key) and the way it steps.
    property int held: 0
    property bool heldUp: false

    function keyOf(key) {
        return key === Qt.Key_Backtab ? Qt.Key_Tab : key
    }
    function steps(key) {
        return key === Qt.Key_Tab || key === Qt.Key_Backtab || (arrows && (key === Qt.Key_Down || key === Qt.Key_Up))
    }
    // Whether the press is a step's; it is then kept for its release.
    function pressed(event) {
        if (!steps(event.key))
            return false
        held = keyOf(event.key)
        heldUp = event.key === Qt.Key_Backtab || event.key === Qt.Key_Up
        return true
    }
    // Whether the release is a step's; the step is taken when it lets go of the key pressed.
    function released(event) {
        if (!steps(event.key))
            return false
        if (keyOf(event.key) === held) {
            held = 0
            keys.step(heldUp)
        }
        return true
    }
}
