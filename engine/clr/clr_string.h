#pragma once
// Text across the boundary: managed strings are UTF-16, C++ text is UTF-8. Conversion
// never fails: a malformed UTF-8 sequence or a lone surrogate becomes U+FFFD, and
// embedded NULs are kept, so any managed string survives a round trip that Mono's own
// C-string helpers would cut short.

#include <mono/metadata/object.h>

#include <string>
#include <string_view>

namespace quarle::engine {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// A new managed string in the current domain (the one whose code is running).
MonoString* ClrStringFromUtf8(std::string_view text);
// A null string gives "".
std::string ClrStringToUtf8(MonoString* text);

}  // namespace quarle::engine
