// Image file bytes, headers and base64.
#include "host/io/images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace quox::host {

bool readFileBytes(const std::string& path, std::vector<unsigned char>& out, size_t maxBytes, std::string* why) {
  out.clear();
  // Each failure leaves through here, so a caller never sees part of a file in `out`.
  auto refuse = [&](const std::string& reason) {
    if (why) *why = path + ": " + reason;
    out.clear();
    return false;
  };
  // Opened without waiting, so that a FIFO is refused rather than read forever.
  struct Descriptor {
    // Owns the descriptor, so each return below closes it; a failed open leaves -1, which is not
    // closed.
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  const int fd = file.fd;
  if (fd < 0) return refuse(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse("is a folder, not a file");
  if (S_ISFIFO(st.st_mode)) return refuse("is a pipe (FIFO), not a regular file");
  if (!S_ISREG(st.st_mode)) return refuse("is a device or special file, not a regular file");
  if (uint64_t(st.st_size) > maxBytes) return refuse("is larger than " + std::to_string(maxBytes >> 20) + " MB");
  out.reserve(size_t(st.st_size));
  unsigned char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before any byte arrives; that is no failure, so read again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::strerror(errno));
    if (n == 0) return true;
    // Checked again because the size from fstat is only a snapshot: the file may grow while it is
    // read.
    if (out.size() + size_t(n) > maxBytes) return refuse("is larger than " + std::to_string(maxBytes >> 20) + " MB");
    out.insert(out.end(), buf, buf + n);
  }
}

ImageKind imageKind(const std::vector<unsigned char>& b) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::equal(png, png + 8, b.begin())) return ImageKind::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

// Big-endian 16-bit value; the caller must have checked that i + 1 is inside `b`.
static int be16(const std::vector<unsigned char>& b, size_t i) { return (b[i] << 8) | b[i + 1]; }

// Rely on `w` and `h` only when this returns true: a zero or negative size is stored before it is
// refused.
bool imagePixelSize(const std::vector<unsigned char>& b, int* w, int* h) {
  switch (imageKind(b)) {
    case ImageKind::Png:
      // Signature (8), chunk length (4) and type (4) put the width at byte 16 and the height at
      // 20, ending at 24.
      if (b.size() < 24) return false;
      *w = int((uint32_t(b[16]) << 24) | (b[17] << 16) | (b[18] << 8) | b[19]);
      *h = int((uint32_t(b[20]) << 24) | (b[21] << 16) | (b[22] << 8) | b[23]);
      return *w > 0 && *h > 0;
    case ImageKind::Jpeg: {
      size_t i = 2;
      // Four bytes hold a marker and its length, so be16 at i + 2 stays in bounds.
      while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return false;
        unsigned char m = b[i + 1];
        if (m == 0xFF) { ++i; continue; }
        // These markers stand alone, with no length field to skip by.
        if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) { i += 2; continue; }
        int len = be16(b, i + 2);
        if (len < 2) return false;
        // C4, C8 and CC lie in the range of frame markers but carry no frame size.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
          if (i + 9 > b.size()) return false;
          *h = be16(b, i + 5);
          *w = be16(b, i + 7);
          return *w > 0 && *h > 0;
        }
        // The length counts its own two bytes but not the marker: 16 moves `i` on by 18.
        i += 2 + size_t(len);
      }
      return false;
    }
    default:
      return false;
  }
}

static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::vector<unsigned char>& in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = uint32_t(in[i]) << 16;
    if (i + 1 < in.size()) v |= uint32_t(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= in[i + 2];
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    // Missing input bytes become padding: the single byte 0x4D gives "TQ==".
    out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kB64[v & 63] : '=';
  }
  return out;
}

// Padding and whitespace are skipped wherever they stand, and leftover bits short of a byte are
// dropped: "TQ==" gives 19 and 16, 12 bits in all, so 0x4D comes out and 4 bits are left.
bool base64Decode(std::string_view text, std::vector<unsigned char>& out) {
  out.clear();
  uint32_t v = 0;
  int bits = 0;
  for (char c : text) {
    int d;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    else if (c >= '0' && c <= '9') d = c - '0' + 52;
    else if (c == '+') d = 62;
    else if (c == '/') d = 63;
    else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    else return false;
    // Old bits are never cleared; they shift out at the top, and at most 12 are pending here.
    v = (v << 6) | uint32_t(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((v >> bits) & 0xFF));
    }
  }
  return true;
}

}  // namespace quox::host
