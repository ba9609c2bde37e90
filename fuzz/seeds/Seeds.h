#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace seeds {

using Bytes = std::vector<std::uint8_t>;

// Writes one seed file under `folder`, and beside it the damaged forms of it that a file met
// in the wild takes: cut short at a few places and with a few bits flipped. The damage is the
// same on every run.
void writeWithDamage(const std::filesystem::path& folder, const std::string& name,
                     const Bytes& bytes);
// Damage only within the first `span` bytes, where a large file keeps what is worth varying.
void writeWithDamage(const std::filesystem::path& folder, const std::string& name,
                     const Bytes& bytes, std::size_t span);

void writeBmpSeeds(const std::filesystem::path& folder);
void writeJpegSeeds(const std::filesystem::path& folder);
void writeExifSeeds(const std::filesystem::path& folder);
void writeChunkSeeds(const std::filesystem::path& folder);
// Saved games of real, small games cut by the engine, and image records taken from them, all
// named "Image0"; `work` holds the games' result.txt.
void writeBoardSeeds(const std::filesystem::path& boards, const std::filesystem::path& records,
                     const std::filesystem::path& work);
void writeChampionSeeds(const std::filesystem::path& folder);

// JPEG files from libjpeg's compressor, shared by the JPEG and saved-game seeds.
Bytes smallJpeg();
// The data of a camera's APP1 EXIF segment with this orientation.
Bytes exifSegment(int orientation);

}  // namespace seeds
