// The champions file (result.txt) on any bytes: read as start-up reads it, from the defaults.
// A table that reads whole is written back as SaveResults writes it, and that text must read
// back to the same table and write the same bytes again.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "storage/Champions.h"

namespace {

TResult defaults() {
    TResult results;
    results.Times.fill(kDefaultChampionTime);
    results.Names.fill(kDefaultChampionLine);
    return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TResult results = defaults();
    try {
        storage::readResultsText(std::string_view(reinterpret_cast<const char*>(data), size),
                                 results);
    } catch (const EInOutError& error) {
        FUZZ_CHECK(error.code() == kInvalidNumericInput);
        return 0;
    }
    const std::string text = storage::resultsFileText(results);
    for (const std::string& name : results.Names) FUZZ_CHECK(!name.empty() && name[0] == ' ');

    TResult again = defaults();
    storage::readResultsText(text, again);
    FUZZ_CHECK(again.Times == results.Times && again.Names == results.Names);
    FUZZ_CHECK(storage::resultsFileText(again) == text);
    return 0;
}
