#include "storage/Champions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Stream.h"
#include "platform/system/PlayerFolders.h"
#include "storage/Cp1251.h"
#include "storage/FilePlaces.h"

namespace {

constexpr const char* kNewChampionCaption = "Новый чемпион!";
constexpr const char* kNewChampionPrompt = "Эй, чемпион, назови своё имя!";

std::string inOutMessage(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case kInvalidNumericInput:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

// The champions file read the way the run-time library reads a text file: a word is ended
// by a space, a control character or a line break, and a line by CR LF, LF or a lone CR.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    // Skips blanks and line breaks, then reads one word as a decimal integer. At the end of
    // the file the integer is 0. A word that is not a number gives nothing; it is consumed.
    std::optional<int> readInteger() {
        while (!atEnd() && isBlank(text_[pos_])) ++pos_;
        const std::size_t start = pos_;
        while (!atEnd() && !isBlank(text_[pos_])) ++pos_;
        if (start == pos_) return 0;
        return parseDecimal(text_.substr(start, pos_ - start));
    }

    // The rest of the current line, without its line break.
    std::string_view readRestOfLine() {
        const std::size_t start = pos_;
        while (!atEnd() && !isLineBreak(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // Moves past the next line break.
    void skipLine() {
        readRestOfLine();
        if (atEnd()) return;
        if (text_[pos_++] == '\r' && !atEnd() && text_[pos_] == '\n') ++pos_;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    static bool isLineBreak(char c) { return c == '\r' || c == '\n'; }
    static bool isBlank(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    }

    // An optional sign and decimal digits that fit a signed 32-bit integer; nothing else.
    static std::optional<int> parseDecimal(std::string_view word) {
        const bool negative = word.front() == '-';
        if (word.front() == '-' || word.front() == '+') word.remove_prefix(1);
        if (word.empty()) return std::nullopt;
        const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
        std::int64_t magnitude = 0;
        for (const char c : word) {
            if (c < '0' || c > '9') return std::nullopt;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > limit) return std::nullopt;
        }
        return int(negative ? -magnitude : magnitude);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A regular file, or anything else that is not a folder, counts as there.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string readFileBytes(const std::string& path) {
    try {
        platform::FileStream file = platform::FileStream::openRead(path);
        std::string bytes;
        char chunk[4096];
        for (;;) {
            errno = 0;
            const std::size_t n = file.read(chunk, sizeof chunk);
            if (n == 0) {
                if (errno != 0) throw EInOutError::fromErrno(errno);
                return bytes;
            }
            bytes.append(chunk, n);
        }
    } catch (const platform::FileError& error) {
        throw EInOutError::fromErrno(error.errorNumber());
    }
}

}  // namespace

void storage::readResultsText(std::string_view text, TResult& results) {
    TextReader reader(text);
    for (std::size_t level = 0; level < results.Times.size(); ++level) {
        const std::optional<int> time = reader.readInteger();
        results.Names[level] = cp1251::toUtf8(reader.readRestOfLine());
        reader.skipLine();
        // A level whose number fails keeps the default time, so it stays beatable.
        if (!time) throw EInOutError(kInvalidNumericInput);
        results.Times[level] = *time;
    }
}

namespace {

platform::FileStream createFile(const std::string& path) {
    try {
        return platform::FileStream::create(path);
    } catch (const platform::FileError& error) {
        throw EInOutError::fromErrno(error.errorNumber());
    }
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

EInOutError::EInOutError(int code) : platform::PlatformError(inOutMessage(code)), code_(code) {}

EInOutError EInOutError::fromErrno(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
            return EInOutError(2);
        case ENOTDIR:
        case ENAMETOOLONG:
            return EInOutError(3);
        case EMFILE:
            return EInOutError(4);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return EInOutError(5);
        case ENOSPC:
        case EDQUOT:
            return EInOutError(101);
        // EIO shares its number with "File access denied"; report it as a device I/O error.
        case EIO:
            return EInOutError(1117);
        default:
            return EInOutError(errorNumber);
    }
}

void LoadResults(TResult& results) {
    results.Times.fill(kDefaultChampionTime);
    results.Names.fill(kDefaultChampionLine);
    const storage::ResultsPlace place = storage::findResultsPlace();
    if (fileExists(place.file)) {
        storage::readResultsText(readFileBytes(place.file), results);
    } else if (!place.playerFolder.empty() && fileExists(storage::programResultsPath())) {
        try {
            storage::readResultsText(readFileBytes(storage::programResultsPath()), results);
        } catch (const EInOutError&) {
            SaveResults(results);
            throw;
        }
    }
    SaveResults(results);
}

std::string storage::resultsFileText(TResult& results) {
    std::string text;
    for (std::size_t level = 0; level < results.Times.size(); ++level) {
        std::string& name = results.Names[level];
        if (name.empty() || name.front() != ' ') name.insert(0, 1, ' ');
        text += std::to_string(results.Times[level]) + cp1251::fromUtf8(name) + "\r\n";
    }
    return text;
}

void SaveResults(TResult& results) {
    const storage::ResultsPlace place = storage::findResultsPlace();
    if (!place.playerFolder.empty()) {
        if (const int error = platform::makePlayerFolders(place.playerFolder))
            throw EInOutError::fromErrno(error);
    }
    platform::FileStream file = createFile(place.file);
    const std::string text = storage::resultsFileText(results);
    errno = 0;
    if (file.write(text.data(), text.size()) != text.size())
        throw EInOutError::fromErrno(errno != 0 ? errno : ENOSPC);
    try {
        file.commit();
    } catch (const platform::FileError& error) {
        throw EInOutError::fromErrno(error.errorNumber());
    }
}

std::string storage::askChampionName() {
    const std::string name =
        platform::InputBox(kNewChampionCaption, kNewChampionPrompt, kUnknownSoldier);
    return firstCharacters(name, kMaxChampionNameLength);
}

void CheckChampion(TResult& results, int level, int time) {
    if (time >= results.Times.at(std::size_t(level))) return;
    const std::string shown = SecondsToTime(time);
    results.Names[std::size_t(level)] = " " + shown + " " + storage::askChampionName();
    results.Times[std::size_t(level)] = time;
    SaveResults(results);
}

std::string SecondsToTime(int seconds) {
    // Truncating division, the remainders taking the sign of the seconds.
    const auto part = [](int value) {
        std::string text = std::to_string(value);
        return text.size() < 2 ? "0" + text : text;
    };
    return part(seconds / 3600) + ":" + part(seconds % 3600 / 60) + ":" + part(seconds % 60);
}
