// Files written whole or not at all, and the checks on files a command reads.
//
// Every writer goes through SafeFile (or writeFileSafely): the bytes go to a
// temporary file created exclusively beside the target, are synced, and the
// temporary file is renamed over the target. On any error the old file stays as
// it was and the temporary file is removed. A target that is a symbolic link is
// written through: its final target is replaced and the link stays (unless the
// write mode says otherwise). A read-only file (no write permission, or none for
// anyone) is replaced only when the write mode says so: its mode says it is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quox::host {

// What a write does with the name it is given.
enum class WriteMode {
  Replace,          // an existing file is replaced, unless it is read-only; a link is written through
  ReplaceReadOnly,  // as Replace, a read-only file too (the user asked to overwrite it)
  ReplaceName,  // whatever has the name is replaced where it is, a link by the file itself
  NewOnly,      // a name that exists when the file is put in place is kept: EEXIST
};

// What a Replace write says of a read-only file it leaves alone ("cannot write PATH: "
// before it, the file's mode after it).
extern const char kReadOnlyFileText[];

class SafeFile {
 public:
  explicit SafeFile(std::string path, WriteMode mode = WriteMode::Replace);
  ~SafeFile();  // removes the temporary file unless committed
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Creates the temporary file; false with a message naming the file and the reason.
  bool open(std::string* message);
  // Appends bytes; false once anything failed (the reason is kept for commit).
  bool write(const void* data, size_t size);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Flushes, syncs and renames over the target; false with a message on any error
  // (the temporary file is then gone and the old file untouched).
  bool commit(std::string* message);
  // Drops what was written; the target stays as it was.
  void discard();

  const std::string& path() const { return path_; }
  // errno of the first failure (EEXIST: NewOnly found the name taken), 0 while all went well.
  int error() const { return error_; }

 private:
  bool failed(std::string* message, int error);

  bool placeNew();

  std::string path_;    // as the caller named it
  WriteMode mode_;
  std::string target_;  // the file finally replaced (symbolic links followed)
  std::string temp_;
  int fd_ = -1;
  int error_ = 0;  // errno of the first failure
  int watch_ = -1;  // the temporary file's slot in the signal handler's list
  size_t written_ = 0;     // bytes written so far
  size_t handedOver_ = 0;  // bytes whose writing to the disk has been started
};

// The whole of `bytes` as the file `path`, through SafeFile; *error (when given) the
// errno of a failure.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* message,
                     WriteMode mode = WriteMode::Replace, int* error = nullptr);

// Whether two paths name the same existing file (device and inode, links followed).
bool isSameFile(const std::string& a, const std::string& b);

// An input a command reads must be a regular file: a FIFO would block, a device
// never ends, a folder is no document. False with "PATH: reason".
bool checkInputFile(const std::string& path, std::string* message);

}  // namespace quox::host
