#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An error whose text is what the player sees in the error box.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture of a size the program does not take. The text is the reason the player reads.
class PictureSizeRefused : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A picture beyond the size the program holds in memory.
class PictureTooLarge : public PictureSizeRefused {
public:
    using PictureSizeRefused::PictureSizeRefused;
};

// A file that is no picture, or a picture of a kind no reader is installed for. The text is
// what the file was found to be: "не картинка", or the format that is not supported.
class PictureNotReadable : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The texts the stream and component layer raise.
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";

// Replaces each "%s" of a message pattern, in order, with the next argument.
std::string formatMessage(const std::string& pattern, std::initializer_list<std::string> args);

}  // namespace platform
