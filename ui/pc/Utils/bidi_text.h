#pragma once

#include <QChar>
#include <QString>

namespace Utils {

// Text that other people chose (names, file names, notes, subjects) shown among the
// program's own words: its direction controls and right-to-left letters must not reorder
// what stands around it, and a file name must be saved as it really reads.
class BidiText
{
public:
    // A name or label someone else chose (a contact, guest, caller, room, group, participant,
    // share, executive) set apart as a unit of its own direction (first strong isolate), without
    // a directional control of its own: an override or embedding inside a name would reverse
    // the rest of it, and a mark at its start would turn its words' order round, so that
    // "inv<RLO>fdp.sh" read "invhs.pdf". Its right-to-left letters need no control and keep
    // their order. Line and paragraph breaks become blanks, since an isolate ends at the
    // paragraph's end. Text that nothing in it could reorder, left to right without controls,
    // is returned as it is.
    static QString isolated(const QString& text);
    // The same for a web page, escaped: the page's own isolation (a bdi element) around it,
    // since the page's engine does not read the isolate characters.
    static QString isolatedHtml(const QString& text);
    // Text someone wrote (a message, a note, a room's subject, a location) set apart in the
    // same way, keeping the controls its writer put in: they act within it only. An isolate
    // it leaves open is closed and one it closes without opening is dropped.
    static QString isolatedText(const QString& text);

    // The text without any directional control: for names and file names offered for saving
    // and shown.
    static QString withoutDirectionalControls(const QString& text);

    // The embeddings and overrides (U+202A-U+202E), isolates (U+2066-U+2069) and marks
    // (U+200E, U+200F, U+061C).
    static bool isDirectionalControl(QChar c);
    static bool hasDirectionalControls(const QString& text);
};

} // namespace Utils
