#pragma once

#include <QString>

namespace Utils {

// The text of a link of the program's URL scheme, as a My Room invitation carries it:
// Base64 of items such as `call="…" chat="…" webcollab="…" jid="…"`.
namespace QomxLink {

bool hasControlCharacters(const QString& text);

// The value of the first `name="…"` in `text`, also inside a longer name; empty without
// one or without its closing quote.
QString value(const QString& text, const QString& name);

// Whether `call` is a number to dial: a phone number, or a sip:, sips: or tel: address of
// one, with the codes to key in after it, as invitations carry them.
bool isDialable(const QString& call);

// The link's decoded items, or false with `error` saying why the link is refused: too long,
// nothing decoded, an item holding a control character, no room and no room owner named.
// Control characters between the items come back as blanks; an item left open at the end
// reads as empty.
bool decode(const QString& link, int maxLength, QString& text, QString* error);

} // namespace QomxLink
} // namespace Utils
