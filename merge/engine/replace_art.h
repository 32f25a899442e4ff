// Filling template copies: field text into text frames (control-code descriptors
// decoded, then fitted), image files in place of image marker texts, and placed or
// raster images relinked to the files that fields name; the moves of copies.
#pragma once

#include <string>

#include "host/sdk/AIArt.h"
#include "host/sdk/AITextLimits.h"
#include "merge/engine/engine_records.h"

namespace quox {

// Texts a text frame receives: at most this many UTF-16 units, what a story holds.
constexpr size_t kMaxInsertUnits = kMaxStoryCharacters;
// The longest text the reverse conversion produces.
constexpr size_t kMaxDescriptorText = 132090;
constexpr ASErr kLinkInfoMissingErr = MakeFourCC("LiNF");
constexpr char kRasterLocationWarning[] =
    "ひな型の配置画像からファイルの場所を読み取ることができません。\n"
    "取り込み画像と同じ場所の画像をひな型として再配置し、割り当て直してください。\n"
    "問題が解決しない場合は、Illustratorの「リンク」パネルでひな型の画像の「ファイルの位置」が表示されるかを"
    "確認してください。\n［組版QUOX6］";

// Descriptors ("<TAB>", "<CR>", ...) to control characters, "<;...>" comments
// dropped, line ends made CR. Texts of at most 2 bytes stay.
void ctrlDescriptorToCode_Lay(std::string& text);
// Control characters back to descriptors; line ends become "<CR>".
void ctrlCodeToDescriptor_Lay(std::string& text);

// Moves by (x, -y): art with its fills, patterns, masks and children.
ASErr placeArt(AIArtHandle art, double x, double y);
// Paths and other leaf objects move; groups hand the move to their children.
ASErr placeGraphObject(AIArtHandle art, double x, double y);
ASErr moveTextFrameArt(AIArtHandle art, double x, double y);

// Replaces the story's whole text and moves the frame; fit: the entry's settings
// (null: none). Fits through the global block's flags.
ASErr replaceText(AIArtHandle textArt, const std::string& text, double x, double y, const LayOpt* fit);
// Centre of the frame's path (area and path text) or the anchor (point text).
ASErr getTextLoc(AIArtHandle textArt, AIRealPoint& point);
// Puts the named image in place of a marker text: 0 placed, -1 no image (no such
// regular file, or the host refused it), a host error otherwise.
ASErr replaceTextToImage(AIArtHandle textArt, const std::string& fieldText, const std::string& dataFilePath,
                         double x, double y, bool linked, double scaleH, double scaleV);
// Relinks a placed image to the named file and moves it; without a field text it
// only moves. -1 when there is no such file or the host refuses it.
ASErr replacePlacedArt(AIArtHandle placedArt, const std::string* fieldText, const std::string& dataFilePath,
                       double x, double y, AIArtHandle* result = nullptr);
// The same for an embedded raster image; the file is embedded.
ASErr replaceRasterArt(AIArtHandle rasterArt, const std::string* fieldText, const std::string& dataFilePath,
                       double x, double y, AIArtHandle* result = nullptr);

}  // namespace quox
