// Path operations on the data file and on image file names from its fields.
#include "merge/engine/data_paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quox {

bool isReadyFile(const std::string& path) { return !path.empty(); }

bool assumeFilePath(const std::string& text) {
  return !text.empty() && (text[0] == '~' || text.find('/') != std::string::npos);
}

std::string removeComponent(const std::string& path, bool keepSlash_f) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash < 1) return path;
  return path.substr(0, keepSlash_f ? slash + 1 : slash);
}

std::string changeFileNameInSamePath(const std::string& path, const std::string& name) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

ASErr getFilePathAndFileSpec(const std::string& name, const std::string& refPath, std::string& out) {
  if (!assumeFilePath(name)) {
    out = changeFileNameInSamePath(refPath, name);
    return kNoErr;
  }
  if (name.compare(0, 2, "~/") == 0) {
    const char* home = std::getenv("HOME");
    out = home ? std::string(home) + name.substr(1) : name;
    return kNoErr;
  }
  if (name[0] == '/') {
    out = name;
    return kNoErr;
  }
  std::error_code ec;
  const std::filesystem::path resolved =
      std::filesystem::canonical(std::filesystem::path(removeComponent(refPath, true)) / name, ec);
  out = ec ? std::string("~") : resolved.string();
  return kNoErr;
}

bool isPlaceableImageFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string imageFileProblem(const std::string& fieldText, const std::string& dataFilePath) {
  std::string path;
  getFilePathAndFileSpec(fieldText, dataFilePath, path);
  // A relative path that does not resolve is looked at as written beside the data file.
  if (path == "~") path = removeComponent(dataFilePath, true) + fieldText;
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (ec.value() == ELOOP) return "is a symbolic link loop";
  if (ec || st.type() == std::filesystem::file_type::not_found) return "does not exist";
  if (st.type() == std::filesystem::file_type::directory) return "is a folder";
  if (st.type() != std::filesystem::file_type::regular) return "is not a regular file";
  return "is not an image the host can place";
}

}  // namespace quox
