// Writes the seed corpora of the fuzz targets: fuzz_seeds <folder> makes <folder>/bmp, jpeg,
// exif, picture_chunks, board_file, image_record and champions, each with real files of its
// kind and damaged forms of them.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Seeds.h"

namespace seeds {

namespace {

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void writeWithDamage(const std::filesystem::path& folder, const std::string& name,
                     const Bytes& bytes) {
    writeWithDamage(folder, name, bytes, bytes.size());
}

void writeWithDamage(const std::filesystem::path& folder, const std::string& name,
                     const Bytes& bytes, std::size_t span) {
    writeFile(folder / name, bytes);
    if (bytes.size() < 2) return;
    span = std::min(span, bytes.size());
    // Cut short: after the first quarter, half and three quarters of the span, and one byte
    // before the end.
    const std::size_t cuts[] = {span / 4, span / 2, span * 3 / 4, bytes.size() - 1};
    for (std::size_t k = 0; k < std::size(cuts); ++k)
        writeFile(folder / (name + ".cut" + std::to_string(k)),
                  Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cuts[k])));
    // One, two and three bits flipped at places drawn from a fixed sequence.
    std::uint32_t state = 2463534242u ^ std::uint32_t(bytes.size());
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int k = 1; k <= 3; ++k) {
        Bytes flipped = bytes;
        for (int bit = 0; bit < k; ++bit)
            flipped[next() % span] ^= std::uint8_t(1u << (next() % 8));
        writeFile(folder / (name + ".flip" + std::to_string(k)), flipped);
    }
}

}  // namespace seeds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        for (const char* kind : {"bmp", "jpeg", "exif", "picture_chunks", "board_file",
                                 "image_record", "champions", "work"})
            std::filesystem::create_directories(root / kind);
        seeds::writeBmpSeeds(root / "bmp");
        seeds::writeJpegSeeds(root / "jpeg");
        seeds::writeExifSeeds(root / "exif");
        seeds::writeChunkSeeds(root / "picture_chunks");
        seeds::writeBoardSeeds(root / "board_file", root / "image_record", root / "work");
        seeds::writeChampionSeeds(root / "champions");
        std::filesystem::remove_all(root / "work");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
