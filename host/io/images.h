// Image files of placed and raster art: reading bytes, pixel size, base64.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quox::host {

// The bytes of a regular file of at most maxBytes; false otherwise, with "PATH: reason"
// in `why` (a FIFO, a device or a folder is refused before anything is read).
bool readFileBytes(const std::string& path, std::vector<unsigned char>& out, size_t maxBytes = 256u << 20,
                   std::string* why = nullptr);
enum class ImageKind { Unknown, Png, Jpeg };
ImageKind imageKind(const std::vector<unsigned char>& bytes);
// Pixel size from the PNG header or the JPEG frame header; false for other or broken data.
bool imagePixelSize(const std::vector<unsigned char>& bytes, int* width, int* height);

// Images larger than this are refused rather than decoded (4 bytes a pixel in memory).
constexpr int64_t kMaxImagePixels = 200'000'000;
constexpr int64_t kMaxImageSide = 20'000;
inline bool imageTooLarge(int64_t width, int64_t height) {
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

std::string base64Encode(const std::vector<unsigned char>& bytes);
bool base64Decode(std::string_view text, std::vector<unsigned char>& out);

}  // namespace quox::host
