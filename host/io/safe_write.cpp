// Writing files through a temporary file and a rename; checks on input files.
#include "host/io/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quox::host {

namespace {

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to `path` must replace: symbolic links are followed to their
// final target (which need not exist yet), so that the link itself stays.
bool finalTarget(const std::string& path, std::string* out, int* error) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = p;
      return true;
    }
    std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) {
      *error = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    link.resize(size_t(n));
    p = link.front() == '/' ? link : folderOf(p) + "/" + link;
  }
  *error = ELOOP;
  return false;
}

// A large file's bytes are handed to the disk in steps of this size while the rest is
// still being produced, so that the sync before the rename waits for the last step
// only instead of the whole file.
constexpr size_t kWritebackStep = size_t(8) << 20;

mode_t newFileMode() {
  // The mode a plain creat() would give: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SafeFile::SafeFile(std::string path) : path_(std::move(path)) {}

SafeFile::~SafeFile() { discard(); }

bool SafeFile::failed(std::string* message, int error) {
  discard();
  if (message) *message = "cannot write " + path_ + ": " + std::strerror(error);
  return false;
}

bool SafeFile::open(std::string* message) {
  discard();
  error_ = 0;
  int error = 0;
  if (path_.empty()) return failed(message, ENOENT);
  if (!finalTarget(path_, &target_, &error)) return failed(message, error);
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return failed(message, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  const size_t slash = target_.find_last_of('/');
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // A name no one else picks: mkstemp creates it exclusively and never follows a
  // link someone placed there.
  temp_ = folderOf(target_) + "/." + name + ".XXXXXX";
  written_ = handedOver_ = 0;
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    error = errno;
    temp_.clear();
    return failed(message, error);
  }
  ::fchmod(fd_, ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode());
  return true;
}

bool SafeFile::write(const void* data, size_t size) {
  if (fd_ < 0 || error_) {
    if (!error_) error_ = EBADF;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    p += n;
    size -= size_t(n);
    written_ += size_t(n);
  }
  if (written_ - handedOver_ >= kWritebackStep) {
    // Starts the writing and returns at once; the sync in commit still waits for it all.
    ::sync_file_range(fd_, off_t(handedOver_), off_t(written_ - handedOver_), SYNC_FILE_RANGE_WRITE);
    handedOver_ = written_;
  }
  return true;
}

bool SafeFile::commit(std::string* message) {
  if (fd_ < 0) return failed(message, error_ ? error_ : EBADF);
  if (error_) return failed(message, error_);
  if (::fsync(fd_) != 0) return failed(message, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return failed(message, error);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return failed(message, error);
  }
  temp_.clear();
  // The folder is not synced: the data reached the disk before the rename, so after a
  // power cut the name holds the old file or the whole new one, never a part. Syncing the
  // folder as well would only make the new name itself survive a power cut, at the cost
  // of a second wait for the disk in every file written.
  return true;
}

void SafeFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* message) {
  SafeFile f(path);
  return f.open(message) && (f.write(bytes), f.commit(message));
}

bool isSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool checkInputFile(const std::string& path, std::string* message) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (message) *message = path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  if (message)
    *message = path + (S_ISDIR(st.st_mode)    ? ": is a folder, not a file"
                       : S_ISFIFO(st.st_mode) ? ": is a pipe (FIFO), not a regular file"
                                              : ": is a device or special file, not a regular file");
  return false;
}

}  // namespace quox::host
