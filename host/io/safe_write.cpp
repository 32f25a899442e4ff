// Writing files through a temporary file and a rename; checks on input files.
#include "host/io/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "host/io/signal_cleanup.h"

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

// The temporary file's name: ".NAME.PID.XXXXXX", NAME cut (at a character's start) so
// that the whole stays within a file name's 255 bytes, whatever the target's length. The
// writer's process id in the name tells a later run whether its owner still lives.
std::string temporaryName(const std::string& name) {
  const std::string owner = "." + std::to_string(::getpid()) + ".XXXXXX";
  const size_t room = 255 - 1 - owner.size();  // the dot before, the owner after
  size_t n = std::min(name.size(), room);
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return "." + name.substr(0, n) + owner;
}

// The owner's process id when `name` is one of temporaryName's, else 0.
pid_t temporaryOwner(const char* name) {
  const size_t len = std::strlen(name);
  // ".N.P.XXXXXX": the random part, a dot, the digits and a dot before it, a name before those.
  if (len < 11 || name[0] != '.' || name[len - 7] != '.') return 0;
  for (size_t i = len - 6; i < len; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
  size_t d = len - 7;
  long pid = 0;
  for (long scale = 1; d > 0 && std::isdigit(static_cast<unsigned char>(name[d - 1])) && scale <= 1000000000;
       --d, scale *= 10)
    pid += (name[d - 1] - '0') * scale;
  if (d == len - 7 || d < 3 || name[d - 1] != '.' || pid <= 0 || pid > 0x3FFFFFFF) return 0;
  return pid_t(pid);
}

// Whether a process that wrote a temporary file is gone: no process has its id, and the
// file is not locked (its writer holds a lock while it lives, which also covers a writer
// on another machine sharing the folder).
bool ownerGone(pid_t owner, int fd) {
  if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) return false;
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes the temporary files that runs ended by SIGKILL or a power cut left in `folder`:
// named as this writer names them, regular files of this user, with their owner gone.
// Once a folder a process: a batch writes thousands of files into one.
void removeStaleTemporaries(const std::string& folder) {
  static std::mutex lock;
  static std::set<std::string> done;
  {
    const std::lock_guard<std::mutex> held(lock);
    if (!done.insert(folder).second) return;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const pid_t owner = temporaryOwner(e->d_name);
    if (owner == 0) continue;
    const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ownerGone(owner, fd))
      ::unlinkat(dirFd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Tests stop a run at the moment a file is about to be put in place: with
// QUOX_WRITE_PAUSE_FIFO naming a FIFO, the writer of the file QUOX_WRITE_PAUSE_TARGET
// waits there until the test has opened the FIFO for writing and closed it again.
void pauseBeforePlacing(const std::string& path) {
  const char* fifo = std::getenv("QUOX_WRITE_PAUSE_FIFO");
  const char* target = std::getenv("QUOX_WRITE_PAUSE_TARGET");
  if (!fifo || !*fifo || !target || path != target) return;
  const int fd = ::open(fifo, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char c;
  for (ssize_t n; (n = ::read(fd, &c, 1)) != 0;)
    if (n < 0 && errno != EINTR) break;
  ::close(fd);
}

mode_t newFileMode() {
  // The mode a plain creat() would give: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file the user made read-only: no write permission for this process, or none for
// anyone (root may write anything, but the mode still says the file is to be kept).
bool isReadOnly(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string modeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

}  // namespace

const char kReadOnlyFileText[] = "the file is read-only";

SafeFile::SafeFile(std::string path, WriteMode mode) : path_(std::move(path)), mode_(mode) {}

SafeFile::~SafeFile() { discard(); }

bool SafeFile::failed(std::string* message, int error) {
  discard();
  error_ = error;
  if (message) *message = "cannot write " + path_ + ": " + std::strerror(error);
  return false;
}

bool SafeFile::open(std::string* message) {
  discard();
  error_ = 0;
  int error = 0;
  if (path_.empty()) return failed(message, ENOENT);
  struct stat st;
  const bool replace = mode_ == WriteMode::Replace || mode_ == WriteMode::ReplaceReadOnly;
  if (replace) {
    if (!finalTarget(path_, &target_, &error)) return failed(message, error);
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return failed(message, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // The rename would replace it whatever its mode: its mode is read here instead.
    if (exists && mode_ == WriteMode::Replace && isReadOnly(target_, st)) {
      failed(nullptr, EACCES);
      if (message)
        *message = "cannot write " + path_ + ": " + kReadOnlyFileText + " (mode " + modeText(st.st_mode) + ")";
      return false;
    }
  } else {
    // The name itself, never where a link there points.
    target_ = path_;
    const bool exists = ::lstat(target_.c_str(), &st) == 0;
    if (exists && mode_ == WriteMode::NewOnly) return failed(message, EEXIST);
    if (exists && S_ISDIR(st.st_mode)) return failed(message, EISDIR);
  }
  const size_t slash = target_.find_last_of('/');
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // A name no one else picks: mkstemp creates it exclusively and never follows a
  // link someone placed there.
  removeStaleTemporaries(folderOf(target_));
  temp_ = folderOf(target_) + "/" + temporaryName(name);
  written_ = handedOver_ = 0;
  {
    const SignalsHeld held;
    fd_ = ::mkstemp(temp_.data());
    if (fd_ >= 0) watch_ = watchAtSignal(temp_, false);
  }
  // Held until the file is closed: another run finds its owner alive by it.
  if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
  if (fd_ < 0) {
    error = errno;
    temp_.clear();
    return failed(message, error);
  }
  // A replaced file keeps its mode; a link replaced by a file gives it none.
  const bool keepsMode = replace ? ::stat(target_.c_str(), &st) == 0
                                                     : ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  ::fchmod(fd_, keepsMode ? (st.st_mode & 07777) : newFileMode());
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
  pauseBeforePlacing(path_);
  if (::fsync(fd_) != 0) return failed(message, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return failed(message, error);
  }
  if (mode_ == WriteMode::NewOnly ? !placeNew() : ::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return failed(message, error);
  }
  forgetAtSignal(watch_);
  watch_ = -1;
  temp_.clear();
  // The folder is not synced: the data reached the disk before the rename, so after a
  // power cut the name holds the old file or the whole new one, never a part. Syncing the
  // folder as well would only make the new name itself survive a power cut, at the cost
  // of a second wait for the disk in every file written.
  return true;
}

// Puts the temporary file in place only while nothing has the name: another program
// writing the same names at once never has its file replaced. renameat2 does it in one
// step; where the file system lacks it, a hard link (which never replaces either) and
// the temporary name's removal; where that lacks links too, the name is created
// exclusively and then replaced. errno says why when false (EEXIST: the name is taken).
bool SafeFile::placeNew() {
  if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (::link(temp_.c_str(), target_.c_str()) == 0) {
    ::unlink(temp_.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return false;
  const int fd = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  if (::rename(temp_.c_str(), target_.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(target_.c_str());  // the empty file made above, not another's
  errno = error;
  return false;
}

void SafeFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  forgetAtSignal(watch_);
  watch_ = -1;
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* message, WriteMode mode,
                     int* error) {
  SafeFile f(path, mode);
  const bool ok = f.open(message) && (f.write(bytes), f.commit(message));
  if (error) *error = ok ? 0 : f.error();
  return ok;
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
