// Whether the user's locale says the terminal takes UTF-8, read from the
// environment by the C library's rule of precedence (LC_ALL, then LC_CTYPE,
// then LANG; an empty one does not count) without setlocale().
//
// The program decodes and encodes UTF-8 itself and uses none of the C
// library's character functions, so only the locale's name matters: its
// data need not be installed (and loading it would map 150 kB of locale
// files only to learn the encoding). "C", "POSIX" and a name without an
// encoding are ASCII, as the C library has them.
#pragma once

namespace soundmenu {

// True when the locale named by the three variables (each may be null) is
// of the UTF-8 encoding: "en_US.UTF-8", "C.utf8", "de_DE.utf-8@euro".
bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The same for this process's environment.
bool environmentNamesUtf8();

}  // namespace soundmenu
