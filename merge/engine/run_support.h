// What every run of the engine holds for its length: the host's selection list
// and progress display (released on every way out), the assignment key in force,
// and the data file opened at the run's start record.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/host_glue.h"
#include "host/sdk/AIArt.h"
#include "merge/engine/data_file.h"
#include "merge/engine/engine_records.h"

namespace quox {

constexpr char kProgressText[] = "処理中... ［組版QUOX6］";

// The host's selection list, freed on every way out.
struct ArtList {
  AIArtHandle** handle = nullptr;
  int32_t count = 0;
  ArtList() = default;
  ArtList(const ArtList&) = delete;
  ArtList& operator=(const ArtList&) = delete;
  ~ArtList();
  AIArtHandle* items() const { return handle ? *handle : nullptr; }
};

// The progress display, closed on every way out.
struct Progress {
  explicit Progress(long total) { progressBar(true, kProgressText, total, 0); }
  ~Progress() { progressBar(false, nullptr, 0, -1); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
};

// The assignment key of the current mode ("ZLM_kvrpd_Assign_L" when none is set).
const char* tagKeyInForce();

// Opens the global block's data file, skips its byte-order mark and moves to record
// startRec. '!eOF' (dataEnd_f set) when the record lies past the end; '!oPn'; -1.
ASErr openAtStart(DataFileReader& file, int64_t startRec);

// The selected templates of a run and their records; '!nNo' when nothing is selected.
ASErr collectTemplates(ArtList& sel, std::vector<ArtInfo>& info, bool skewers);

}  // namespace quox
