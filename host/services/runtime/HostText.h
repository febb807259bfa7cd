#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "HostApi.h"

namespace host {

// Texts are Windows-1252 bytes inside the system; UTF-8 only where they leave it (SVG,
// logs, UTF-8 streams). A character Windows-1252 lacks is held as the host writes it in
// DXF, "\U+XXXX" (four hexadecimal digits, a UTF-16 unit; a pair of them for a character
// beyond the basic plane).
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same number, so the conversion back restores them. Every
// "\U+XXXX" becomes its character.
HOST_API std::string cp1252ToUtf8(std::string_view text);
// A UTF-8 text in the host's form: Windows-1252 bytes where it has the character,
// "\U+XXXX" where it has not; bytes that are not valid UTF-8 are taken as Windows-1252
// bytes as they are.
HOST_API std::string utf8ToHostText(std::string_view text);
// Characters Windows-1252 cannot represent become '?' (as the runtime converts wide
// characters); bytes that are not valid UTF-8
// are taken as Windows-1252 bytes as they are.
HOST_API std::string utf8ToCp1252(std::string_view text);
// The length of the "\U+XXXX" form (one escape, or an escaped surrogate pair) at text[i],
// with its character; 0 when none starts there.
HOST_API std::size_t unicodeEscapeAt(std::string_view text, std::size_t i, unsigned& codePoint);
// The terminal is shown a text with its controls escaped and its own backslashes doubled, so
// that a crafted file neither reaches the terminal nor passes a text for an escape (the four
// characters \x1b shown as \\x1b, an ESC as \x1b). The functions below are that one escaping.
//
// A text taken from a file as a message quotes it, in the host's form: in double quotes, every
// byte or "\U+XXXX" a terminal could take for a control shown as an escape ("\x1b", "\u009b"),
// a quote inside as \" and a backslash as \\ (a "\U+XXXX" of another character stays as it is),
// and a text longer than limit bytes cut, its length named:
// "abc"... (5000 bytes). With bytes, every byte outside printable ASCII is escaped: for what
// should be no text at all (a group code line), whose bytes are no characters of any code page.
HOST_API std::string quotedText(std::string_view text, std::size_t limit = 40, bool bytes = false);
// The same escapes without quotes or cut, for a text given bare (a record type, a name, a
// drawing's value in a listing). With keepLines, line ends and tabs stay: for text laid out in
// lines by its writer, such as a listing.
HOST_API std::string escapedText(std::string_view text, bool keepLines = false);
// The same escapes for UTF-8 text (a file's path): controls, C1 included, escaped, and every
// byte that is not part of a well-formed character; other characters stay as they are.
HOST_API std::string escapedUtf8(std::string_view text);
// A message composed of texts shown already (quoted or escaped above) and words of its own: only
// the controls that reached it raw are escaped; its backslashes are the escapes of its texts and
// stay. In the host's form, or UTF-8 with utf8; keepLines as above.
HOST_API std::string escapedMessage(std::string_view text, bool utf8 = false, bool keepLines = false);
// Decodes one well-formed UTF-8 sequence at text[i]; answers its length, or 0 when the
// bytes there are not one (overlong forms and surrogates included).
HOST_API std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& codePoint);
// Appends the UTF-8 of one character; '?' for a surrogate or a number beyond Unicode.
HOST_API void appendUtf8(std::string& out, unsigned codePoint);
// The Windows-1252 byte of one Unicode character; '?' for a character it cannot represent.
HOST_API char codePointToCp1252(unsigned codePoint);

}  // namespace host
