#pragma once

#include <string>
#include <string_view>

// Windows-1251, the Cyrillic single-byte code page of the program's files, and UTF-8, the
// form of every text in memory.
namespace cp1251 {

// Every byte has a UTF-8 form. 0x98, which the code page leaves unassigned, becomes U+0098,
// so that it comes back as the same byte.
std::string toUtf8(std::string_view bytes);

// Characters without a 1251 form, and bytes that are not well-formed UTF-8, become '?'.
std::string fromUtf8(std::string_view text);

}  // namespace cp1251
