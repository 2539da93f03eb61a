#pragma once
// Text that arrives from outside the process (a native SDK's message, a Java call's
// argument) written into a log line: a line break in it must not start a line of its own
// ("[Error] forged line"), a NUL must not cut the line short, and bytes that are no UTF-8
// must not reach a terminal raw. The code the text is meant for still receives it whole;
// only the log shows it escaped.
//
//   LoggableText("ok\n[Error] forged")  -> ok\n[Error] forged   (one line, a backslash and 'n')
//   LoggableText("a\0b")                -> a\x00b
//   LoggableText("\xff")                -> \xFF

#include <string>
#include <string_view>

namespace quarle::engine {

// `text` with line breaks and tabs as \n, \r, \t, every other control character (C0, DEL)
// and every byte that does not belong to a well-formed UTF-8 sequence as \xNN, and C1
// control characters as \u0080..\u009F. Well-formed text without controls comes back as it is.
std::string LoggableText(std::string_view text);

}  // namespace quarle::engine
