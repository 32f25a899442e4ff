// User-interface helpers on the headless widgets.
#include "shell/ui_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/charset.h"
#include "foundation/ocr_font.h"
#include "host/sdk/AIDrawArt.h"
#include "host/sdk/AIFolders.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIRuntime.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "shell/plugin.h"
#include "foundation/quox_globals.h"

const char* const CtrlCodeDescriptor_ZLMUIUtils[33] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<DEL>"};

const char* const FuncCodeDescriptor_ZLMUIUtils[8] = {"<CODE A>", "<CODE B>", "<CODE C>", "<SHIFT>",
                                                      "<FNC 1>",  "<FNC 2>",  "<FNC 3>",  "<FNC 4>"};

double gDisplayScaling = 1.0;
ai_int32 gPanelPosOffset = 0;

namespace {

// The headless host's prefix of plug-in bundle identifiers.
constexpr const char* kBundleIdentifierPrefix = "quox.host.plugins.";
constexpr size_t kStoredTextMax = 127;

// The longest prefix of at most max bytes that ends on a whole UTF-8 character.
size_t utf8Cut(const std::string& text, size_t max) {
  size_t n = std::min(max, text.size());
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Indexes are taken as unsigned 16-bit values, so a negative one is past the end.
const char* ctrlDescriptor(int index) {
  const unsigned i = static_cast<uint16_t>(index);
  return CtrlCodeDescriptor_ZLMUIUtils[i < 32 ? i : 32];
}
const char* funcDescriptor(int index) {
  const unsigned i = static_cast<uint16_t>(index);
  return FuncCodeDescriptor_ZLMUIUtils[i < 7 ? i : 7];
}

void storeText(std::string text, ui::Control* field, ui::Control* stepper) {
  if (text.size() > kStoredTextMax) text.resize(utf8Cut(text, kStoredTextMax));
  if (field) field->setStringValue(text);
  if (stepper) stepper->setStringValue(text);
}

void insertIntoField(ui::TextField* field, const char* descriptor) {
  if (field && field->isBeingEdited()) field->replaceSelection(descriptor);
}

void insertIntoView(ui::TextView* view, const char* descriptor) {
  if (view) view->insertText(descriptor);
}

ui::View* panelView(AIPanelRef panel) {
  ui::View* view = nullptr;
  if (panel) sAIPanel->GetPlatformViewOfPanel(panel, view);
  return view;
}

ui::Window* panelWindow(AIPanelRef panel) {
  ui::Window* window = nullptr;
  if (panel) sAIPanel->GetPlatformWindow(panel, window);
  return window;
}

UIRect mainScreen() {
  UIRect screen;
  if (sAIRuntime) sAIRuntime->GetMainScreenFrame(screen);
  return screen;
}

void layerBacked(ui::View* view) {
  view->setWantsLayer(true);
  view->setBackgroundColor({0.9, 0.9, 0.9, 1});
}

// One font's entry of the panel's list; false when the host cannot describe it.
bool fontEntry(AIFontKey key, std::string& entry) {
  ai::UnicodeString full;
  AIFontInfo info;
  if (sAIFont->GetFullFontName(key, full) || sAIFont->GetFontInfo(key, &info)) return false;
  entry = full.as_UTF8();
  if (!info.installed) entry += quox::kFontListMark;
  entry += quox::fontUINameSuffix(quox::fontFormatOf(info));
  return entry.find('\0') == std::string::npos && quox::isUTF8String(entry.c_str(), true);
}

bool fontListEntry(ai_int32 index, std::string& entry) {
  AIFontKey key = nullptr;
  return sAIFont->IndexFontList(index, &key) == kNoErr && fontEntry(key, entry);
}

// The record's display name marked as the list marks it: "◆" before the first TAB
// (after the first byte) that a blank and "[" follow, else at the end.
std::string markedFontUIName(const quox::_OCRFontInfo_& font) {
  std::string text(font.fontUIName, strnlen(font.fontUIName, sizeof font.fontUIName));
  if (font.fontFlag) return text;
  const size_t tab = text.size() > 1 ? text.find("\t [", 1) : std::string::npos;
  if (tab == std::string::npos) text += quox::kFontListMark;
  else text.insert(tab, quox::kFontListMark);
  return text;
}

bool modifierHeld(ai_uint32 bit) {
  ai_uint32 flags = 0;
  if (!sAIRuntime || sAIRuntime->GetCurrentModifierFlags(flags)) return false;
  return (flags & bit) != 0;
}

}  // namespace

bool QUOX5_ZLMUIUtils::isDarkMode() {
  AIBoolean dark = 0;
  if (!sAIRuntime || sAIRuntime->IsSystemDarkMode(dark)) return false;
  return dark != 0;
}

std::string QUOX5_ZLMUIUtils::getThisPluginPanelNSBundleIdentifier() {
  return getThisPluginPanelNSBundleIdentifier(gPlugin ? gPlugin->GetPluginRef() : nullptr);
}

std::string QUOX5_ZLMUIUtils::getThisPluginPanelNSBundleIdentifier(SPPluginRef plugin) {
  ai::FilePath file;
  if (!plugin || !sAIFolders || sAIFolders->GetPluginFile(plugin, file)) return kBundleIdentifierPrefix;
  std::string name = file.GetFileNameNoExt();
  if (name.size() > 255) name.resize(utf8Cut(name, 255));
  return kBundleIdentifierPrefix + name;
}

void QUOX5_ZLMUIUtils::validateStepper(ui::Stepper* stepper, double min, double max, double inc) {
  if (!stepper) return;
  stepper->setMinValue(min);
  stepper->setMaxValue(max);
  stepper->setIncrement(inc);
  stepper->setAutorepeat(true);
}

void QUOX5_ZLMUIUtils::updateIncrementStepper(ui::Stepper* stepper, ai_int16 units) {
  if (!stepper) return;
  // Single-precision constants, as the increments were always stored.
  const double small = static_cast<double>(0.01f), tenth = static_cast<double>(0.1f);
  const double byUnits[9] = {tenth, small, small, tenth, 1, tenth, 1, tenth, 1};
  stepper->setIncrement(units >= 1 && units <= 8 ? byUnits[units] : tenth);
}

void QUOX5_ZLMUIUtils::storeLongValue(long value, ui::Control* field, ui::Stepper* stepper) {
  storeText(std::to_string(value), field, stepper);
}

void QUOX5_ZLMUIUtils::storeLongValue2(long value, ui::TextView* view, ui::Stepper* stepper) {
  const std::string text = std::to_string(value);
  if (view) view->setString(text + view->stringValue());
  if (stepper) stepper->setStringValue(text);
}

void QUOX5_ZLMUIUtils::storeNoUintsValue(double value, ui::Control* field, ui::Stepper* stepper) {
  std::string text;
  if (sAIUser->IUAIRealToString(value, 4, text)) return;
  storeText(text, field, stepper);
}

void QUOX5_ZLMUIUtils::storeValueWithDocRulerUnits(double points, ai_int16 precision, ui::Control* field,
                                                   ui::Stepper* stepper) {
  std::string text;
  if (sAIUser->IUAIRealToStringUnits(points, precision, text)) return;
  storeText(text, field, stepper);
}

void QUOX5_ZLMUIUtils::storeAIUnicodeString(const ai::UnicodeString& text, ui::Control* field, ui::Stepper* stepper) {
  storeText(text.as_UTF8(), field, stepper);
}

void QUOX5_ZLMUIUtils::insertCtrlCodeIndex(int index, ui::TextField* field) { insertIntoField(field, ctrlDescriptor(index)); }
void QUOX5_ZLMUIUtils::insertCtrlCodeIndex(int index, ui::TextView* view) { insertIntoView(view, ctrlDescriptor(index)); }
void QUOX5_ZLMUIUtils::insertFuncCodeIndex(int index, ui::TextField* field) { insertIntoField(field, funcDescriptor(index)); }
void QUOX5_ZLMUIUtils::insertFuncCodeIndex(int index, ui::TextView* view) { insertIntoView(view, funcDescriptor(index)); }

void QUOX5_ZLMUIUtils::insertFuncCodeSubIndex(int, ui::TextField* field1, ui::TextField* field2) {
  insertIntoField(field1, FuncCodeDescriptor_ZLMUIUtils[4]);
  insertIntoField(field2, FuncCodeDescriptor_ZLMUIUtils[4]);
}

void QUOX5_ZLMUIUtils::setEnabledLabel(ui::TextField* label, bool enabled) {
  if (!label) return;
  label->setEnabled(enabled);
  label->setTextColor(enabled ? ui::TextColor::ControlText : ui::TextColor::DisabledControlText);
}

void QUOX5_ZLMUIUtils::updateComboBoxItemTitle(ui::ComboBox* box, long index, const std::string& title) {
  if (!box) return;
  if (index < 0 || static_cast<size_t>(index) >= box->numberOfItems()) {
    std::fprintf(stderr, "Index out of bounds\n");
    return;
  }
  box->removeItemAtIndex(static_cast<size_t>(index));
  box->insertItem(title, static_cast<size_t>(index));
}

void QUOX5_ZLMUIUtils::updatePopUpButtonItemTitle(ui::PopUpButton* button, long index, const std::string& title) {
  if (!button) return;
  if (index < 0 || static_cast<size_t>(index) >= button->numberOfItems()) {
    std::fprintf(stderr, "Index %ld is out of bounds\n", index);
    return;
  }
  button->setItemTitle(static_cast<size_t>(index), title);
}

std::vector<std::string> QUOX5_ZLMUIUtils::createFontListArray() {
  std::vector<std::string> list;
  ai_int32 count = 0;
  if (!sAIFont || sAIFont->CountFonts(&count)) return list;
  std::string entry;
  for (ai_int32 i = 0; i < count; ++i)
    if (fontListEntry(i, entry)) list.push_back(entry);
  std::sort(list.begin(), list.end());
  return list;
}

void QUOX5_ZLMUIUtils::comboBoxSelectFont(ui::ComboBox* box, const quox::_OCRFontInfo_* font) {
  if (!box || !font) return;
  const std::string text = markedFontUIName(*font);
  // The font's own place in the host's list tells whether the list holds it, without
  // the list being made; a place that no longer matches is looked up in the list.
  if (box->itemsPending()) {
    AIFontKey key = nullptr;
    std::string entry;
    if (quox::fontAtListPosition(font->fontIndex, &key) == kNoErr && fontEntry(key, entry) && entry == text) {
      box->selectKnownItem(text);
      return;
    }
  }
  const auto& items = box->items();
  const auto it = std::find(items.begin(), items.end(), text);
  if (it != items.end()) box->selectItemAtIndex(static_cast<long>(it - items.begin()));
}

AISize QUOX5_ZLMUIUtils::attachTheView(ui::View* view, AIPanelRef panel) {
  ui::View* host = panelView(panel);
  const ui::Rect frame = view ? view->frame() : ui::Rect{};
  if (view) layerBacked(view);
  if (host) {
    host->setFrame(frame);
    if (view) host->addSubview(view);
  }
  return {frame.width / gDisplayScaling, frame.height / gDisplayScaling};
}

AISize QUOX5_ZLMUIUtils::replaceTheOldView(ui::View* oldView, ui::View* newView, AIPanelRef panel) {
  ui::View* host = panelView(panel);
  const ui::Rect frame = newView ? newView->frame() : ui::Rect{};
  if (newView) layerBacked(newView);
  if (host) {
    host->setFrame(frame);
    if (newView && oldView && oldView->superview() == host) host->replaceSubview(oldView, newView);
    else if (newView) host->addSubview(newView);
  }
  return {frame.width, frame.height};
}

void QUOX5_ZLMUIUtils::recalculateKeyViewLoopOfThePanel(AIPanelRef panel) {
  if (ui::View* view = panelView(panel))
    if (ui::Window* window = view->window()) window->recalculateKeyViewLoop();
}

AIPoint QUOX5_ZLMUIUtils::getLocationOfPanel(AIPanelRef panel, AIPanelRef sidePanel) {
  const UIRect screen = mainScreen();
  ui::Window* window = panelWindow(panel);
  ui::View* view = panelView(panel);
  const UIRect w = window ? window->frame() : UIRect{};
  const UIRect v = view ? view->frame() : UIRect{};
  const ai_int32 x = static_cast<ai_int32>((w.width - v.width) * 0.5 + w.x - 1);
  const ai_int32 y = static_cast<ai_int32>(screen.height - w.y - w.height + 2);
  if (sidePanel) {
    ui::Window* side = panelWindow(sidePanel);
    const double w2 = side ? side->frame().width : 0;
    if (screen.width < w.width + x + w2 - 2) return {static_cast<ai_int32>(x - w2), y};
    return {static_cast<ai_int32>(w.width + x), y};
  }
  if (x < 0 || y < 0 || x > screen.width - v.width * 0.5 || y > screen.height - v.height * 0.5)
    return getScreenCenterOfPanel(panel);
  return {x, y};
}

AIPoint QUOX5_ZLMUIUtils::getScreenCenterOfPanel(AIPanelRef) {
  const UIRect screen = mainScreen();
  const ai_int32 offset = gPanelPosOffset < 321 ? gPanelPosOffset : 0;
  gPanelPosOffset = offset + 64;
  return {static_cast<ai_int32>(screen.width / 3) + offset, static_cast<ai_int32>(screen.height / 3) + offset};
}

bool QUOX5_ZLMUIUtils::readyAbsoluteFilePath(char* path, size_t size) {
  if (!path || size == 0) return false;
  const std::string text(path, strnlen(path, size));
  if (!quox::isUTF8String(text.c_str(), true)) return false;
  if (text.rfind("~/", 0) == 0) {
    ai::FilePath home;
    if (!sAIFolders || sAIFolders->GetHomeFolder(home)) return false;
    std::string expanded = home.GetFullPath();
    if (!expanded.empty() && expanded.back() == '/') expanded.pop_back();
    expanded += text.substr(1);
    if (expanded.size() > size - 1 || expanded.size() > 1023) return false;
    std::memcpy(path, expanded.c_str(), expanded.size() + 1);
    return true;
  }
  return !text.empty() && text[0] == '/';
}

void QUOX5_ZLMUIUtils::absoluteFilePath(char* out, size_t outSize, const char* relative, const char* folder) {
  if (!out || outSize < 2) return;
  // Joined onto the folder: the process's current directory is never changed.
  std::error_code ec;
  std::filesystem::path joined = std::filesystem::path(folder ? folder : "") / (relative ? relative : "");
  const std::filesystem::path real = std::filesystem::canonical(joined, ec);
  const std::string text = real.string();
  if (ec || !folder || !*folder || text.size() >= outSize) {
    out[0] = '~';
    out[1] = '\0';
    return;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
}

bool QUOX5_ZLMUIUtils::copySrcFile(const ai::FilePath& source, const ai::FilePath& target) {
  const std::string from = source.GetFullPath(), to = target.GetFullPath();
  if (from.empty() || to.empty() || from.size() > 1024 || to.size() > 1024) return false;
  std::error_code ec;
  // An existing target is kept and the copy fails.
  return std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec) && !ec;
}

bool cZLMUIUtils::isCommandKeyPressed() { return modifierHeld(kModifierCommand); }
bool cZLMUIUtils::isOptionKeyPressed() { return modifierHeld(kModifierOption); }
bool cZLMUIUtils::isShiftKeyPressed() { return modifierHeld(kModifierShift); }

ASErr cZLMUIUtils::setupDisplayScaling(AIPanelRef panel, bool) {
  if (!g || g->hostMajorVersion < 23) {
    gDisplayScaling = 1.0;
    return kNoErr;
  }
  ui::View* view = panelView(panel);
  sAIPanel->Show(panel, true);
  const ASErr err = sAIPanel->Show(panel, false);
  AISize size;
  if (view && !sAIPanel->GetSize(panel, size) && size.width > 0) gDisplayScaling = view->frame().width / size.width;
  return err;
}

ASErr cZLMUIUtils::Move(AIPanelRef panel, const AIPoint& where) {
  sAIPanel->Move(panel, where);
  return kNoErr;
}

void ZoLMQX5TableView::mouseDown(long row, int clickCount, ai_uint32 modifiers) {
  if (clickCount != 1) {
    ui::TableView::mouseDown(row, clickCount, modifiers);
    return;
  }
  const ai_uint32 held = modifiers & (kModifierControl | kModifierOption);
  ui::TableView::mouseDown(row, clickCount, modifiers);  // selects the row first
  if (held == kModifierOption && delegate) delegate->tableViewDidOptionClick(this);
}

ASErr ZoLMQUOX5ColorImageView::displayAIColor(const AIColor& color) {
  ai::AppContext context(gPlugin ? gPlugin->GetPluginRef() : nullptr);
  const ai_int32 width = static_cast<ai_int32>(frame().width) - 2, height = static_cast<ai_int32>(frame().height) - 2;
  AIDrawingBuffer buffer = nullptr;
  if (ASErr err = sAIDrawArt->CreateBuffer(width, height, &buffer)) return err;
  const AIRealRect rect{0, 0, static_cast<AIReal>(width), static_cast<AIReal>(height)};
  ASErr err = sAIDrawArt->DrawColor(color, kAIDrawColorStyleSwatch, 0, rect, buffer);
  const uint8_t* pixels = nullptr;
  ai_int32 w = 0, h = 0, rowBytes = 0;
  if (!err) err = sAIDrawArt->GetBufferPixels(buffer, &pixels, &w, &h, &rowBytes);
  if (!err) {
    ui::Image image{w, h, {}};
    image.pixels.reserve(static_cast<size_t>(w) * h * 4);
    for (ai_int32 row = 0; row < h; ++row)
      image.pixels.insert(image.pixels.end(), pixels + static_cast<size_t>(row) * rowBytes,
                          pixels + static_cast<size_t>(row) * rowBytes + static_cast<size_t>(w) * 4);
    setImage(std::move(image));
  }
  sAIDrawArt->DisposeBuffer(buffer);
  return err;
}

ui::Color ZoLMQUOX5ColorImageView::frameColor() const {
  return isEnabled() ? ui::Color{0, 0, 0, 1} : ui::Color{0.5, 0.5, 0.5, 1};
}
