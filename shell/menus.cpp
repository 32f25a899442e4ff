// The plug-in's menus: building, the stored order of the kind items, reordering.
#include "shell/menus.h"

#include <cstdio>
#include <sstream>

#include "host/sdk/AIMenu.h"
#include "host/sdk/AIPreference.h"

// Builds the barcode and data-merge submenus and keeps the order of the barcode kind items.
// g->menuOrder maps a kind to its menu position, while g->kindItems holds handles by position;
// reordering therefore moves titles between items that stay in place, and then updates the map.
// The map is read from the preferences before the items are added and is stored as comma-separated
// positions beside a flag for the fixed order. It has to remain a permutation, or a position would
// have no kind.
const char* const KumihanMenuItemStr[kKumihanModeCount] = {
    "連番／複製オブジェクト配列", "レコード順次取り込み配列", "レコードちらし取り込み", "任意取り込み"};

const char* const BarcodeMenuOrderOptItemStr[2] = {
    "バーコード種のメニュー項目を使用順にする...",
    "バーコード種のメニュー項目順を固定または初期化する...",
};

const int KumihanHelpIndex[kKumihanModeCount + 1] = {1, 2, 3, 4, 5};

namespace {

constexpr const char* kSeparatorKey = "QUOX6_Separator";
constexpr const char* kSupportTitle = "製品サポート...";

// One item to add; a null handle means the item need not be found again, as for a separator.
struct MenuRow {
  const char* title;
  const char* key;
  ai_int32 options;
  AIMenuItemHandle* handle;
};

ASErr addItems(SPPluginRef plugin, const char* group, const MenuRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    AIMenuItemHandle item = nullptr;
    if (ASErr err = sAIMenu->AddMenuItemZString(plugin, rows[i].key, group, rows[i].title, rows[i].options, &item))
      return err;
    if (rows[i].handle) *rows[i].handle = item;
  }
  return kNoErr;
}

// group serves both as the key of the parent item and as the name of the submenu's group. The
// parent has to be added first, because the group is attached through its handle.
ASErr addSubmenu(SPPluginRef plugin, const char* title, const char* group, AIMenuItemHandle* parent) {
  if (ASErr err = sAIMenu->AddMenuItemZString(plugin, group, kPluginMenuGroup, title, 0, parent)) return err;
  AIMenuGroup sub = nullptr;
  return sAIMenu->AddMenuGroupAsSubMenu(group, 0, *parent, &sub);
}

void setIdentityOrder() {
  for (int16_t k = 0; k < kBarcodeKindCount; ++k) g->menuOrder[k] = k;
}

// The stored order, or the identity when none is stored or it is damaged.
void readMenuOrder() {
  g->menuOrderFixed_f = 0;
  AIBoolean fixed = 0;
  // A nonzero status is taken to mean that no order is stored, and the text is then not consulted.
  if (sAIPreference->GetBooleanPreference(kMenuPrefsPrefix, kMenuOrderFixedKey, fixed)) {
    setIdentityOrder();
    return;
  }
  g->menuOrderFixed_f = fixed ? 1 : 0;
  // Preset with the identity text, so a read that leaves it unchanged still parses.
  std::string text = formatMenuOrder(nullptr);
  sAIPreference->GetStringPreference(kMenuPrefsPrefix, kMenuOrderKey, text);
  if (!parseMenuOrder(text, g->menuOrder)) setIdentityOrder();
}

// `prefix` and the number with at least two digits, as "%02d" writes it.
std::string numberedKey(const char* prefix, int n) {
  char digits[16];  // room for any int
  if (n >= 0 && n <= 99) {
    digits[0] = char('0' + n / 10);
    digits[1] = char('0' + n % 10);
    digits[2] = 0;
  } else {
    std::snprintf(digits, sizeof digits, "%02d", n);
  }
  return std::string(prefix) + digits;
}

ASErr addBarcodeMenu(SPPluginRef plugin) {
  constexpr const char* group = "QUOX6_Barcode_Gr";
  if (ASErr err = addSubmenu(plugin, "バーコードQUOX6", group, &g->bcMenuItem)) return err;
  const MenuRow head[] = {{"選択バーコードの編集", "BCQUOX6_Menu_ShowPanel", 0, &g->editSelectedItem},
                          {"-", kSeparatorKey, kMenuItemIsSeparator, nullptr}};
  if (ASErr err = addItems(plugin, group, head, std::size(head))) return err;
  // p is a position, so the key and the handle go by position and the title by the kind placed
  // there. The lookup cannot give -1 here, as readMenuOrder leaves a permutation.
  for (int16_t p = 0; p < kBarcodeKindCount; ++p) {
    const std::string key = numberedKey("BCQUOX6_Menu_", p);
    const MenuRow row{BarcodeMenuItemStr[kindAtMenuPosition(p)], key.c_str(), kMenuItemWantsUpdateOption,
                      &g->kindItems[p]};
    if (ASErr err = addItems(plugin, group, &row, 1)) return err;
  }
  const MenuRow tail[] = {
      {"-", kSeparatorKey, kMenuItemIsSeparator, nullptr},
      {BarcodeMenuOrderOptItemStr[g->menuOrderFixed_f ? 0 : 1], "BCQUOX6_Menu_ResetOrder", 0, &g->menuOrderItem},
      {"-", kSeparatorKey, kMenuItemIsSeparator, nullptr},
      {"環境設定...", "BCQUOX6_Menu_Prefs", 0, &g->bcPrefsItem},
      {"ヘルプ", "BCQUOX6_Menu_Help", 0, &g->bcHelpItem},
      {"-", kSeparatorKey, kMenuItemIsSeparator, nullptr},
      {kSupportTitle, "BCQUOX6_Menu_Support", 0, &g->bcSupportItem},
      {"ソフトウェアライセンス規約", "BCQUOX6_Menu_LicenceAgree", 0, &g->bcTermsItem}};
  if (ASErr err = addItems(plugin, group, tail, std::size(tail))) return err;
  g->currentBCKind = -1;
  return kNoErr;
}

ASErr addKumihanMenu(SPPluginRef plugin) {
  constexpr const char* group = "QUOX6_Kumihan_Gr";
  if (ASErr err = addSubmenu(plugin, "組版QUOX6", group, &g->khMenuItem)) return err;
  // The extra last pass, beyond the modes, adds the text-width item under the next number.
  for (int m = 0; m <= kKumihanModeCount; ++m) {
    const std::string key = numberedKey("KHQUOX6_Menu_", m);
    const bool isMode = m < kKumihanModeCount;
    const MenuRow row{isMode ? KumihanMenuItemStr[m] : "文字幅自動調整", key.c_str(), kMenuItemWantsUpdateOption,
                      isMode ? &g->khModeItems[m] : &g->textAdjustItem};
    if (ASErr err = addItems(plugin, group, &row, 1)) return err;
  }
  const MenuRow tail[] = {{"-", kSeparatorKey, kMenuItemIsSeparator, nullptr},
                          {"環境設定...", "KHQUOX6_Menu_Prefs", 0, &g->khPrefsItem},
                          {"ヘルプ", "KHQUOX6_Menu_Help", 0, &g->khHelpItem},
                          {"-", kSeparatorKey, kMenuItemIsSeparator, nullptr},
                          {kSupportTitle, "KHQUOX6_Menu_Support", 0, &g->khSupportItem},
                          {"ソフトウェアライセンス規約", "KHQUOX6_Menu_LicenceAgree", 0, &g->khTermsItem}};
  if (ASErr err = addItems(plugin, group, tail, std::size(tail))) return err;
  g->currentKHMode = -1;
  return kNoErr;
}

}  // namespace

bool parseMenuOrder(const std::string& text, int16_t order[kBarcodeKindCount]) {
  int16_t parsed[kBarcodeKindCount];
  bool seen[kBarcodeKindCount] = {};
  std::stringstream in(text);
  std::string piece;
  int n = 0;
  // At most 27 pieces are read; anything after them is not looked at.
  while (n < kBarcodeKindCount && std::getline(in, piece, ',')) {
    short v = -1;
    // The range tests stand before seen[v] because v is its index. One empty, non-numeric or
    // repeated piece refuses the whole text.
    if (std::sscanf(piece.c_str(), "%hd", &v) != 1 || v < 0 || v >= kBarcodeKindCount || seen[v]) return false;
    seen[v] = true;
    parsed[n++] = v;
  }
  // An order stored while there were fewer kinds holds the positions 0..n-1 of the first
  // n kinds: they keep them, and the kinds added since follow in panel-kind order.
  if (n == 0) return false;
  // "01,00" passes with n = 2 and gives kind 0 position 1, kind 1 position 0 and kind 2 position
  // 2. "00,02" is refused, since position 1 is missing among the first two.
  for (int p = 0; p < n; ++p)
    if (!seen[p]) return false;
  for (int k = 0; k < kBarcodeKindCount; ++k) order[k] = k < n ? parsed[k] : static_cast<int16_t>(k);
  return true;
}

// Entries run by kind and hold positions, the form parseMenuOrder reads back; a null order writes
// the identity.
std::string formatMenuOrder(const int16_t order[kBarcodeKindCount]) {
  std::string text;
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    if (k) text += ",";
    text += numberedKey("", order ? order[k] : k);
  }
  return text;
}

int16_t kindAtMenuPosition(int16_t position) {
  for (int16_t k = 0; k < kBarcodeKindCount; ++k)
    if (g->menuOrder[k] == position) return k;
  return -1;
}

ASErr addMenu(SPPluginRef plugin) {
  AIMenuGroup group = nullptr;
  if (ASErr err = sAIMenu->AddMenuGroup(kPluginMenuGroup, 2, kWindowUtilsMenuGroup, &group)) return err;
  // Must come before the barcode submenu, whose titles and order item depend on the map and the
  // flag read here.
  readMenuOrder();
  if (ASErr err = addBarcodeMenu(plugin)) return err;
  if (ASErr err = addKumihanMenu(plugin)) return err;
  return sAIMenu->AddMenuGroup(kPluginMenuGroup, 4, kWindowUtilsMenuGroup, &group);
}

// Moves the item of this kind to the top and shifts those above it down by one. From position 3,
// the titles at 2, 1 and 0 go to 3, 2 and 1, and the kind's own title goes to 0. A kind that is
// out of range or already at the top changes nothing.
ASErr reorderBarcodeMenuItems(int16_t kind) {
  if (kind < 0 || kind >= kBarcodeKindCount) return kNoErr;
  const int16_t p = g->menuOrder[kind];
  if (p <= 0) return kNoErr;
  std::string moved;
  if (ASErr err = sAIMenu->GetItemText(g->kindItems[p], moved)) return err;
  // Runs downwards so that each title is read before its item is overwritten; the title at p goes
  // in the first step, hence the copy in moved.
  for (int16_t i = p; i >= 1; --i) {
    std::string title;
    if (ASErr err = sAIMenu->GetItemText(g->kindItems[i - 1], title)) return err;
    if (ASErr err = sAIMenu->SetItemText(g->kindItems[i], title.c_str())) return err;
  }
  if (ASErr err = sAIMenu->SetItemText(g->kindItems[0], moved.c_str())) return err;
  // The kind's own entry equals p and is not raised here; it gets 0 below. Kinds beyond p keep
  // their positions, so the map stays a permutation.
  for (int16_t& position : g->menuOrder)
    if (position < p) ++position;
  g->menuOrder[kind] = 0;
  return kNoErr;
}

ASErr resetBarcodeMenuOrder() {
  for (int16_t k = 0; k < kBarcodeKindCount; ++k) {
    g->menuOrder[k] = k;
    if (ASErr err = sAIMenu->SetItemText(g->kindItems[k], BarcodeMenuItemStr[k])) return err;
  }
  return kNoErr;
}

void storePrefsBarcodeMenuOrder() {
  const std::string text = formatMenuOrder(g->menuOrder);
  // The flag is written only after the text was accepted, because readMenuOrder takes a readable
  // flag as the sign that an order is stored.
  if (sAIPreference->PutStringPreference(kMenuPrefsPrefix, kMenuOrderKey, text.c_str()) == kNoErr)
    sAIPreference->PutBooleanPreference(kMenuPrefsPrefix, kMenuOrderFixedKey, g->menuOrderFixed_f);
}
