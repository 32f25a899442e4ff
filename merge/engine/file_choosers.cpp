// The data-file choosers and the folder part of a path.
#include "merge/engine/file_choosers.h"

#include <sys/stat.h>

#include "foundation/preset_names.h"
#include "foundation/quox_globals.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIUser.h"

namespace quox {

ASErr getGeneralFilePathName(std::string& pathOut, const char* title, bool anyType_f) {
  AIFileDialogFilters filters;
  if (anyType_f) filters.AddFilter("All Types", "*");
  else filters.AddFilter("TEXT Files", "*.txt;*.tab;*.csv");
  ai::FilePath chosen = g ? g->fileDialogFolder : ai::FilePath();
  if (ASErr err = sAIUser->GetFileDialog(title ? title : "", &filters, chosen)) return err;
  const std::string full = chosen.GetFullPath();
  char cut[kMaxDataPathBytes + 1];
  copyTextCut(cut, sizeof cut, full.c_str(), full.size());
  pathOut = cut;
  // The next chooser opens where this file was.
  if (g) g->fileDialogFolder = chosen.GetParent();
  return kNoErr;
}

ASErr getTextFilePathName(std::string& pathOut, const char* title) {
  return getGeneralFilePathName(pathOut, title, false);
}

std::string pickupDirectoryPath(const std::string& path) { return ai::FilePath(path).GetParent().GetFullPath(); }

bool isRegularDataFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace quox
