// Champions-file seeds: tables as SaveResults writes them, and the shapes of file that the
// reader meets from other editors.
#include <string>

#include "Seeds.h"
#include "storage/Champions.h"

namespace seeds {

// Writes the tables through storage::resultsFileText, so the first two seeds are what the game
// itself saves, then texts in shapes it never writes; writeWithDamage adds cut and bit-flipped
// forms of each.
void writeChampionSeeds(const std::filesystem::path& folder) {
    const auto bytesOf = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    TResult table;
    table.Times.fill(kDefaultChampionTime);
    table.Names.fill(kDefaultChampionLine);
    writeWithDamage(folder, "defaults.txt", bytesOf(storage::resultsFileText(table)));

    // A plain time, zero and a negative time, with names that begin with a space-led time, are
    // empty, or begin with a tab.
    table.Times = {754, 0, -5};
    table.Names = {" 00:12:34 Игрок", "", "\tТаб"};
    writeWithDamage(folder, "champions.txt", bytesOf(storage::resultsFileText(table)));

    const std::pair<const char*, const char*> shapes[] = {
        {"two-lines.txt", "1 a\r\n2 b\r\n"},
        {"line-feeds.txt", "1 a\n2 b\n3 c\n"},
        {"carriage-returns.txt", "1 a\r2 b\r3 c\r"},
        {"blank-lines.txt", "\r\n\r\n  1 a\r\n\r\n2 b\r\n\t3 c\r\n4 d\r\n"},
        {"number-alone.txt", "754\r\n-2147483648 x\r\n2147483647 y\r\n"},
        {"not-a-number.txt", "1 a\r\nx12 b\r\n3 c\r\n"},
        {"too-big.txt", "2147483648 a\r\n"},
        {"control-bytes.txt",
         "1\x01"
         "a\x7f\x98\r\n2\x1f b\r\n3 c"},
    };
    // The length comes from char_traits, so each text ends at its first NUL byte.
    for (const auto& [name, text] : shapes)
        writeWithDamage(folder, name,
                        bytesOf(std::string(text, std::char_traits<char>::length(text))));
    // Built byte by byte, because a NUL after the number would end a text from the table above.
    writeWithDamage(folder, "nul-after-number.txt", Bytes{'2', 0, ' ', 'b', '\r', '\n'});
}

}  // namespace seeds
