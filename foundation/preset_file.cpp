// Preset files on disk: signature, blocks, and changes through a temporary file.
#include "foundation/preset_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/charset.h"
#include "foundation/global_fields.h"
#include "foundation/preset_block.h"
#include "foundation/sjis_convert.h"
#include "host/io/safe_write.h"

namespace quox {

const char kPresetSignature[] = "<PQZ v4 Produced by ZOLMA barcode preset file format Rev2012>";
const char kPresetLegacySignature[] = "<PQZ v4 Produced by ZOLMA barcode preset file format Rev2005>";
static_assert(sizeof kPresetSignature == kPresetSignatureLength + 1);
static_assert(sizeof kPresetLegacySignature == kPresetSignatureLength + 1);

const char kPresetFileAlertText[] =
    "プリセットファイルが見つからないか壊れている可能性があります。Illustratorを再起動するとプリセットファイルを初期化できます。\n"
    "解決しなければヘルプの「プリセットファイル」のページをお読みください。\n［QUOX6］";
const char kPresetFolderAlertFormat[] =
    "バーコードQUOX6または組版QUOX6は %s にプリセット・フォルダを作成することができませんでした。\n[errno:%d]";
const char kPresetLegacyTextAlertText[] =
    "旧形式（Shift_JIS）のプリセットファイルには保存できない文字が名前または設定に含まれています。\n［QUOX6］";

namespace {

constexpr size_t kMaxPresetFileBytes = size_t(64) << 20;  // far above 1024 full blocks
constexpr char kMarker[] = "$\t";

PresetAlertProc gAlertProc = nullptr;
std::string gLastProblem;
std::string gLastWriteProblem;

ASErr problem(const char* path, const std::string& reason, ASErr status) {
  gLastProblem = std::string(path) + ": " + reason;
  return status;
}

// The whole file or nothing: a file over the limit is refused as damaged, never
// read short (a short read would be written back cut on the next change).
ASErr loadBytes(const char* path, std::string* bytes) {
  bytes->clear();
  gLastProblem.clear();
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kPresetOpenErr;
  struct stat st;
  const char* refused = nullptr;
  if (::fstat(fd, &st) != 0) refused = "cannot be read";
  else if (!S_ISREG(st.st_mode)) refused = "not a regular file";
  char buf[65536];
  while (!refused) {
    if (uint64_t(st.st_size) > kMaxPresetFileBytes || bytes->size() > kMaxPresetFileBytes) {
      refused = "larger than 64 MiB, taken as damaged";
      break;
    }
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refused = "cannot be read";
    if (n <= 0) break;
    bytes->append(buf, size_t(n));
  }
  ::close(fd);
  if (!refused) return kNoErr;
  bytes->clear();
  return problem(path, refused, kPresetFileErr);
}

ASErr checkSignature(const std::string& bytes) {
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (bytes.size() < 3 || bytes.size() - start < kPresetSignatureLength) return kPresetFileErr;
  FoundationGlobals& g = foundationGlobals();
  if (bytes.compare(start, kPresetSignatureLength, kPresetSignature) == 0) {
    g.presetFileEncoding = 1;
    return kNoErr;
  }
  g.presetFileEncoding = g.textEncoding;
  return bytes.compare(start, kPresetSignatureLength, kPresetLegacySignature) == 0 ? kNoErr
                                                                                   : kPresetFileErr;
}

// A preset file split at every "$" TAB: the header before the first block, then
// the blocks in order, byte for byte.
struct PresetFileImage {
  std::string header;
  std::vector<std::string> blocks;

  std::string join() const {
    std::string out = header;
    for (const std::string& b : blocks) out += b;
    return out;
  }
  int userCount() const { return std::max(0, int(blocks.size()) - 2); }
};

PresetFileImage splitBlocks(const std::string& bytes) {
  PresetFileImage image;
  size_t at = bytes.find(kMarker);
  image.header = bytes.substr(0, at);
  while (at != std::string::npos) {
    const size_t next = bytes.find(kMarker, at + 2);
    image.blocks.push_back(bytes.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return image;
}

ASErr loadPresetFile(const char* path, PresetFileImage* image, std::string* loaded = nullptr) {
  std::string bytes;
  ASErr st = loadBytes(path, &bytes);
  if (st == kNoErr) st = checkSignature(bytes);
  if (st == kNoErr) *image = splitBlocks(bytes);
  if (st == kNoErr && loaded) *loaded = std::move(bytes);
  return st;
}

// A link standing where the preset file goes is replaced by the file, never written
// through: the settings folder says where its files are, not a link placed in it. A
// failure (a full disk, a folder that cannot be written) is kept with the file's name.
ASErr writeFileAtomically(const char* path, const std::string& bytes) {
  host::SafeFile file(path, host::WriteMode::ReplaceName);
  const bool opened = file.open(nullptr);
  if (opened) file.write(bytes);
  if (opened && file.commit(nullptr)) {
    gLastWriteProblem.clear();
    return kNoErr;
  }
  const ASErr st = problem(path, std::string("cannot be written: ") + std::strerror(file.error()),
                           opened ? kPresetFileErr : kPresetOpenErr);
  gLastWriteProblem = gLastProblem;
  return st;
}

// The advisory lock of a preset file, held across read, change and rewrite so that
// two processes changing the file at once never lose each other's blocks. The
// rewrite renames a new file into place, so the lock taken on an old file is
// dropped and taken again on the file now at the path.
class PresetFileLock {
 public:
  ~PresetFileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ASErr acquire(const char* path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) return kPresetOpenErr;
      int locked;
      while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
      }
      struct stat held, now;
      if (locked == 0 && ::fstat(fd_, &held) == 0 && ::stat(path, &now) == 0 && held.st_dev == now.st_dev &&
          held.st_ino == now.st_ino)
        return kNoErr;
      ::close(fd_);
      fd_ = -1;
      if (locked != 0) return kPresetFileErr;
    }
    return kPresetFileErr;
  }

 private:
  int fd_ = -1;
};

constexpr ASErr kUnchanged = 1;  // a change that leaves the file as it is

// Read, change and rewrite under the file's lock; `change` edits the blocks and
// returns kNoErr, kUnchanged, or a status that leaves the file untouched.
template <class Change>
ASErr rewritePresetFile(const char* path, Change change) {
  PresetFileLock lock;
  if (ASErr st = lock.acquire(path)) return st;
  PresetFileImage image;
  std::string loaded;
  if (ASErr st = loadPresetFile(path, &image, &loaded)) return st;
  const ASErr st = change(image);
  if (st == kUnchanged) return kNoErr;
  if (st) return st;
  // A change that leaves the same bytes (storing the settings a run began with) is not
  // written (nor synced to disk) again.
  std::string bytes = image.join();
  if (bytes == loaded) return kNoErr;
  return writeFileAtomically(path, bytes);
}

// Whether a UTF-8 line survives the trip into the legacy encoding and back.
bool toLegacyLine(const std::string& line, ai_int32 encoding, std::string* out) {
  std::string buf = line + '\0';
  if (!UTF8_To_ShiftJIS_IfCanMap(buf.data(), true, encoding)) return false;
  out->assign(buf.c_str());
  std::string back(out->size() * 3 + 8, '\0');
  std::memcpy(back.data(), out->c_str(), out->size() + 1);
  return ShiftJIS_To_UTF8(back.data(), back.size(), false, encoding) == line;
}

bool hasHighByte(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The block in the encoding of the file checked last: a legacy file keeps its
// Shift_JIS, so the name line and every UTF-8 line are converted; a line already
// in the legacy encoding stays as it is. Text the encoding cannot hold is refused.
ASErr inFileEncoding(const std::string& block, std::string* out) {
  const ai_int32 encoding = foundationGlobals().presetFileEncoding;
  if (encoding == 1) {
    *out = block;
    return kNoErr;
  }
  out->clear();
  size_t pos = 0;
  bool first = true;
  while (pos < block.size()) {
    const size_t end = std::min(block.find_first_of("\r\n", pos), block.size());
    const std::string line = block.substr(pos, end - pos);
    std::string converted = line;
    const bool convert = first || (hasHighByte(line) && isUTF8String(line.c_str(), false));
    if (convert && !toLegacyLine(line, encoding, &converted)) {
      presetAlert(kPresetLegacyTextAlertText);
      return kPresetLegacyTextErr;
    }
    const size_t next = std::min(block.find_first_not_of("\r\n", end), block.size());
    *out += converted + block.substr(end, next - end);
    pos = next;
    first = false;
  }
  return kNoErr;
}

// A user block's name: its header line after "$" TAB, TABs dropped.
std::string blockName(const std::string& block) {
  const size_t end = std::min(block.find_first_of("\r\n", 2), block.size());
  std::string name;
  for (size_t i = 2; i < end; ++i)
    if (block[i] != '\t') name.push_back(block[i]);
  return name;
}

}  // namespace

const std::string& lastPresetFileProblem() { return gLastProblem; }
const std::string& lastPresetWriteProblem() { return gLastWriteProblem; }

void setPresetAlertProc(PresetAlertProc proc) { gAlertProc = proc; }

void presetAlert(const char* message) {
  if (gAlertProc) gAlertProc(message);
}

std::string presetJoinPath(const char* folder, const char* name) {
  std::string path = folder ? folder : "";
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + name;
}

ASErr checkPresetFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kPresetOpenErr;
  struct stat st;
  char head[3 + kPresetSignatureLength];
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    while ((n = ::read(fd, head, sizeof head)) < 0 && errno == EINTR) {
    }
  ::close(fd);
  if (n < 0) return kPresetFileErr;
  return checkSignature(std::string(head, size_t(n)));
}

ASErr checkPresetBytes(const std::string& bytes) { return checkSignature(bytes); }

ASErr readBlockData(const char* path, char* out, size_t outSize, ai_int16 blockIndex) {
  if (!out || outSize == 0) return kBadParameterErr;
  out[0] = 0;
  PresetFileImage image;
  if (ASErr st = loadPresetFile(path, &image)) return st;
  const int k = blockIndex + 2;
  if (k < 0 || k >= int(image.blocks.size())) return kPresetNoBlockErr;
  const std::string& block = image.blocks[size_t(k)];
  if (block.size() >= outSize)
    return problem(path, "block " + std::to_string(blockIndex) + " is " + std::to_string(block.size()) +
                             " bytes, larger than a block can be (" + std::to_string(outSize - 1) + ")",
                   kPresetFileErr);
  if (block.find('\0') != std::string::npos)
    return problem(path, "block " + std::to_string(blockIndex) + " holds a NUL byte", kPresetFileErr);
  std::memcpy(out, block.c_str(), block.size() + 1);
  return kNoErr;
}

ASErr pickupPresetName(const char* path, std::string* names, ai_int16* count) {
  PresetFileImage image;
  if (ASErr st = loadPresetFile(path, &image)) return st;
  std::string list;
  int n = 0;
  for (size_t k = 2; k < image.blocks.size() && n < kPresetMaxListedNames; ++k, ++n) {
    if (n) list.push_back('\t');
    list += blockName(image.blocks[k]);
  }
  if (names) *names = list;
  if (count) *count = static_cast<ai_int16>(n);
  return kNoErr;
}

std::string presetFileProblem(const char* path) {
  std::string bytes;
  if (ASErr st = loadBytes(path, &bytes))
  {
    if (st == kPresetOpenErr) return std::string("cannot be opened: ") + std::strerror(errno);
    const std::string why = gLastProblem.substr(std::strlen(path) + 2);
    return (why.rfind("cannot", 0) == 0 ? "" : "is ") + why;
  }
  if (bytes.find('\0') != std::string::npos)
    return "holds a NUL byte at byte " + std::to_string(bytes.find('\0') + 1) + ": it is no text preset file";
  if (checkSignature(bytes)) return "is no preset file: it does not begin with the preset file's signature";
  const PresetFileImage image = splitBlocks(bytes);
  if (image.blocks.size() < 2)
    return "holds " + std::string(image.blocks.empty() ? "no block" : "one block only") +
           ": a preset file begins with the \"Default Setting\" and \"Last Setting\" blocks";
  for (size_t k = 0; k < image.blocks.size(); ++k)
    if (image.blocks[k].size() >= kPresetBlockDataSize)
      return "its block " + std::to_string(int(k) - 2) + " is " + std::to_string(image.blocks[k].size()) +
             " bytes, larger than a block can be (" + std::to_string(kPresetBlockDataSize - 1) + ")";
  return {};
}

ASErr allPresetNames(const char* path, std::vector<std::string>* names) {
  PresetFileImage image;
  if (ASErr st = loadPresetFile(path, &image)) return st;
  names->clear();
  for (size_t k = 2; k < image.blocks.size(); ++k) names->push_back(blockName(image.blocks[k]));
  return kNoErr;
}

ASErr appendBlockData(const char* path, const char* block) {
  return rewritePresetFile(path, [&](PresetFileImage& image) {
    // A user preset goes after the two fixed blocks: in a file that lacks one it
    // would be read as "Last Setting" and overwritten by the next run's settings.
    if (image.blocks.size() < 2)
      return problem(path, "the file lacks the \"Default Setting\" or \"Last Setting\" block", kPresetNoBlockErr);
    std::string text;
    if (ASErr st = inFileEncoding(block, &text)) return st;
    image.blocks.push_back(text);
    return kNoErr;
  });
}

ASErr updateBlockData(const char* path, const char* block, const ai_int16* indices, int count) {
  return rewritePresetFile(path, [&](PresetFileImage& image) {
    if (image.blocks.empty()) return kPresetNoBlockErr;
    if (block) {
      const int k = count > 0 ? indices[0] + 2 : -1;
      if (k < 0 || k >= int(image.blocks.size())) return kPresetNoBlockErr;
      return inFileEncoding(block, &image.blocks[size_t(k)]);
    }
    std::vector<bool> drop(image.blocks.size(), false);
    for (int i = 0; i < count; ++i) {
      if (indices[i] < 0) continue;  // the two fixed blocks always stay
      if (indices[i] >= image.userCount()) return kPresetNoBlockErr;
      drop[size_t(indices[i]) + 2] = true;
    }
    std::vector<std::string> kept;
    for (size_t k = 0; k < image.blocks.size(); ++k)
      if (!drop[k]) kept.push_back(std::move(image.blocks[k]));
    image.blocks = std::move(kept);
    return kNoErr;
  });
}

ASErr reorderBlockData(const char* path, ai_int16 to, ai_int16 from) {
  return rewritePresetFile(path, [&](PresetFileImage& image) {
    const int users = image.userCount();
    if (from < 0 || to < 0 || from >= users || to >= users) return kPresetNoBlockErr;
    if (from == to) return kUnchanged;
    std::string moved = std::move(image.blocks[size_t(from) + 2]);
    image.blocks.erase(image.blocks.begin() + from + 2);
    image.blocks.insert(image.blocks.begin() + to + 2, std::move(moved));
    return kNoErr;
  });
}

ASErr readPresetFileBytes(const char* path, std::string* bytes) { return loadBytes(path, bytes); }

bool presetFileExists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 || errno != ENOENT;
}

ASErr copyPresetPath(const std::string& path, char* out, size_t outSize) {
  if (!out || path.size() >= outSize) return kPresetFileErr;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return kNoErr;
}

ASErr createPresetFile(const char* path, const std::string& content) {
  if (presetFileExists(path)) return kPresetFileErr;
  return writeFileAtomically(path, content);
}

bool isSamePresetFile(const char* a, const char* b) {
  struct stat sa, sb;
  if (::stat(a, &sa) == 0 && ::stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return std::strcmp(a, b) == 0;
}

}  // namespace quox
