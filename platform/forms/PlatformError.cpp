/*
 * Builds a message by replacing each "%s" of the pattern, in order, with the next argument.
 */
#include "platform/forms/PlatformError.h"

namespace platform {

std::string formatMessage(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Spare "%s" stay as written: "%s-%s" with {"a"} gives "a-%s".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace platform
