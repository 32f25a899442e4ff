// The preset dialog driven as a person would: select, drag, double-click, the
// operation buttons with their prompts, import and export, cancel everywhere.
#include "preset_fixture.h"

namespace quox::shell::testing {
namespace {

using Names = std::vector<std::string>;

class PresetDialogTest : public PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    usePresets({"A", "B", "C", "D"});
    before_ = readFile(presetFile());
    host_->clearAlerts();
  }
  ui::TableView* table() const { return dynamic_cast<ui::TableView*>(control("table")); }
  // The blocks of the file now, less the expected change, equal the blocks before.
  void expectOtherBlocksUnchanged(std::vector<std::string> now, std::vector<std::string> then) const {
    EXPECT_EQ(now, then);
  }
  std::filesystem::path otherFolder() const { return root_ / "elsewhere"; }
  std::string before_;
};

TEST_F(PresetDialogTest, ListsTheUserPresetsAndEnablesRemoveAndExportOnlyWithASelection) {
  Names shown;
  std::string title;
  const ai_int32 result = runDialog([&](ui::Window& w) {
    shown = tableNames(w);
    title = w.title();
    EXPECT_FALSE(control("removeBtn")->isHidden());
    EXPECT_FALSE(static_cast<ui::Control*>(control("removeBtn"))->isEnabled());
    EXPECT_FALSE(static_cast<ui::Control*>(control("exportBtn"))->isEnabled());
    ASSERT_TRUE(ui::drive::selectRow(table(), 1));
    ASSERT_TRUE(ui::drive::selectRow(table(), 3, true));
    EXPECT_EQ(table()->selectedRows(), (std::vector<long>{1, 3}));
    EXPECT_TRUE(static_cast<ui::Control*>(control("removeBtn"))->isEnabled());
    EXPECT_TRUE(static_cast<ui::Control*>(control("exportBtn"))->isEnabled());
    EXPECT_EQ(presets()->dialog->window(), &w);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, (Names{"A", "B", "C", "D"}));
  EXPECT_EQ(title, "バーコードQUOX6: 0 プリセット");
  EXPECT_EQ(presets()->dialog, nullptr);
  EXPECT_EQ(presets()->parent, page());
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, NewProposesTheNextNumberAndAppendsTheCurrentSettings) {
  ASSERT_TRUE(ui::drive::type(ui::drive::find("data"), "NEW-DATA"));
  Names shown;
  runDialog([&](ui::Window& w) {
    ASSERT_TRUE(ui::drive::click(control("newBtn")));  // the prompt keeps its proposal
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"A", "B", "C", "D", "Preset #5"}));
  EXPECT_EQ(flyoutNames(), shown);
  auto blocks = blocksOf(readFile(presetFile()));
  ASSERT_EQ(blocks.size(), 7u);
  EXPECT_EQ(blocks.back(), dataBlock("Preset #5", "NEW-DATA"));
  blocks.pop_back();
  EXPECT_EQ(blocks, blocksOf(before_));
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Prompt), (Names{"現在の設定を次の名前で保存します。［QUOX6］"}));
}

TEST_F(PresetDialogTest, ALongNameIsCutTo255BytesWithoutHalfACharacter) {
  std::string typed = "x";
  for (int i = 0; i < 100; ++i) typed += "あ";
  responder_.pushText(typed);
  runDialog([&](ui::Window&) { ASSERT_TRUE(ui::drive::click(control("newBtn"))); });
  std::string expected = "x";
  for (int i = 0; i < 84; ++i) expected += "あ";  // 253 bytes: the 85th would end past 255
  EXPECT_EQ(userNames().back(), expected);
}

TEST_F(PresetDialogTest, CancellingAnyQuestionChangesNothingAndShowsNothing) {
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"new", [&] { responder_.pushCancel(); ASSERT_TRUE(ui::drive::click(control("newBtn"))); }},
      {"remove", [&] {
         ASSERT_TRUE(ui::drive::selectRow(table(), 0));
         responder_.push(ui::Answer::Cancel);
         ASSERT_TRUE(ui::drive::click(control("removeBtn")));
       }},
      {"update", [&] {
         ui::setModifierFlags(kModifierOption);
         responder_.pushCancel();
         ASSERT_TRUE(ui::drive::clickRow(table(), 2));
         ui::setModifierFlags(0);
       }},
      {"export folder", [&] {
         ASSERT_TRUE(ui::drive::selectRow(table(), 0));
         responder_.pushCancel();
         ASSERT_TRUE(ui::drive::click(control("exportBtn")));
       }},
      {"import folder", [&] { responder_.pushCancel(); ASSERT_TRUE(ui::drive::click(control("importBtn"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_->clearAlerts();
    Names shown;
    runDialog([&](ui::Window& w) {
      c.act();
      shown = tableNames(w);
    });
    EXPECT_EQ(shown, (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(readFile(presetFile()), before_);
    EXPECT_TRUE(alertsOfKind(ui::AlertKind::Message).empty());
    EXPECT_TRUE(alertsOfKind(ui::AlertKind::Error).empty());
    EXPECT_EQ(responder_.pending(), 0u);
  }
}

TEST_F(PresetDialogTest, RemovingTwoSelectedPresetsAsksOnceAndDropsBoth) {
  Names shown;
  runDialog([&](ui::Window& w) {
    ASSERT_TRUE(ui::drive::selectRow(table(), 0));
    ASSERT_TRUE(ui::drive::selectRow(table(), 2, true));
    ASSERT_TRUE(ui::drive::click(control("removeBtn")));
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"B", "D"}));
  EXPECT_EQ(flyoutNames(), shown);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::OKCancel),
            (Names{"選択されているプリセットを削除します。（復元できません！）［QUOX6］"}));
  auto then = blocksOf(before_);
  then.erase(then.begin() + 4);
  then.erase(then.begin() + 2);
  EXPECT_EQ(blocksOf(readFile(presetFile())), then);
}

TEST_F(PresetDialogTest, DraggingTheFourthRowToTheTopMovesItInFileFlyoutAndTable) {
  Names shown;
  runDialog([&](ui::Window& w) {
    ASSERT_TRUE(ui::drive::dragRows(table(), {3}, 0));
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"D", "A", "B", "C"}));
  EXPECT_EQ(userNames(), shown);
  EXPECT_EQ(flyoutNames(), shown);
  const auto then = blocksOf(before_);
  EXPECT_EQ(blocksOf(readFile(presetFile())), (Names{then[0], then[1], then[5], then[2], then[3], then[4]}));
}

TEST_F(PresetDialogTest, DraggingDownwardsEndsAboveTheDropRow) {
  Names shown;
  runDialog([&](ui::Window& w) {
    ASSERT_TRUE(ui::drive::dragRows(table(), {0}, 3));
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"B", "C", "A", "D"}));
  EXPECT_EQ(userNames(), shown);
}

TEST_F(PresetDialogTest, DroppingARowOntoTheGapBelowItselfLeavesTheFileUntouched) {
  Names shown;
  runDialog([&](ui::Window& w) {
    EXPECT_TRUE(ui::drive::dragRows(table(), {1}, 2));
    EXPECT_FALSE(ui::drive::dragRows(table(), {1}, 1).ok) << "onto itself";
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"A", "B", "C", "D"}));
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, ForeignTextAndRowIndexesOutOfRangeAreRefused) {
  Names shown;
  runDialog([&](ui::Window& w) {
    EXPECT_FALSE(ui::drive::dropText(table(), "1", 0).ok) << "text dragged in from another application";
    EXPECT_FALSE(ui::drive::dropText(table(), "3", 0).ok);
    const struct {
      const char* text;
      long row;
    } forged[] = {{"4", 0}, {"99999", 0}, {"-1", 0}, {"1x", 0}, {"", 0}, {"12345678901234567890", 0}, {"0", 5},
                  {"0", -1}};
    for (const auto& f : forged) {
      SCOPED_TRACE(std::string(f.text) + " above " + std::to_string(f.row));
      const ui::TableView::TextDrop drop{f.text, true, f.row};
      EXPECT_FALSE(table()->acceptTextDrop(drop));
    }
    EXPECT_FALSE(table()->validateTextDrop({"0", true, 5})) << "a drop past the last gap";
    EXPECT_TRUE(table()->validateTextDrop({"0", true, 4}));
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"A", "B", "C", "D"}));
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, DoubleClickLoadsThePresetAndRedraws) {
  const long redrawsBefore = redraws();
  runDialog([&](ui::Window&) { ASSERT_TRUE(ui::drive::doubleClickRow(table(), 2)); });
  EXPECT_EQ(page()->loads, 1);
  EXPECT_STREQ(page()->record->data, "C-data");
  EXPECT_EQ(page()->field->stringValue(), "C-data");
  EXPECT_EQ(redraws(), redrawsBefore + 1);
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, DoubleClickBelowTheRowsLoadsNothingButRedraws) {
  const long redrawsBefore = redraws();
  runDialog([&](ui::Window&) { table()->mouseDown(4, 2, 0); });
  EXPECT_EQ(page()->loads, 0);
  EXPECT_EQ(redraws(), redrawsBefore + 1);
}

TEST_F(PresetDialogTest, OptionClickUpdatesTheSelectedPresetInPlace) {
  ASSERT_TRUE(ui::drive::type(ui::drive::find("data"), "NOW"));
  Names shown;
  runDialog([&](ui::Window& w) {
    ui::setModifierFlags(kModifierOption);
    responder_.pushText("Renamed");
    ASSERT_TRUE(ui::drive::clickRow(table(), 1));
    ui::setModifierFlags(0);
    shown = tableNames(w);
  });
  EXPECT_EQ(shown, (Names{"A", "Renamed", "C", "D"}));
  EXPECT_EQ(flyoutNames(), shown);
  auto then = blocksOf(before_);
  then[3] = dataBlock("Renamed", "NOW");
  EXPECT_EQ(blocksOf(readFile(presetFile())), then);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Prompt),
            (Names{"選択中のプリセットを、次の名前と現在の設定で更新します。［QUOX6］"}));
}

TEST_F(PresetDialogTest, ExportAppendsTheSelectedPresetsToTheChosenFoldersFile) {
  const auto target = otherFolder() / gPresetFileName[0];
  writeFile(target, fileWith({"X"}));
  const std::string targetBefore = readFile(target);
  runDialog([&](ui::Window&) {
    ASSERT_TRUE(ui::drive::selectRow(table(), 3));
    ASSERT_TRUE(ui::drive::selectRow(table(), 1, true));
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("exportBtn")));
  });
  const auto then = blocksOf(before_);
  EXPECT_EQ(readFile(target), targetBefore + then[3] + then[5]);
  EXPECT_EQ(readFile(presetFile()), before_);
  EXPECT_EQ(foundationGlobals().importExportFolder, otherFolder().string());
}

TEST_F(PresetDialogTest, ExportToAFolderWithoutTheFileOrToTheUserFolderIsReported) {
  std::filesystem::create_directories(otherFolder());
  runDialog([&](ui::Window&) {
    ASSERT_TRUE(ui::drive::selectRow(table(), 0));
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("exportBtn")));
    responder_.pushPath(userFolder());
    ASSERT_TRUE(ui::drive::click(control("exportBtn")));
  });
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message),
            (Names{"エクスポート先としてプリセットファイル QUOX5_PST_JAN13_EAN13.txt を含むフォルダ（ QUOX6 User Settings "
                   "など）を選択してください。\n［QUOX6］"}));
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Error), (Names{"同一ファイル間ではインポート／エクスポートはできません。\nspSt"}));
  EXPECT_FALSE(std::filesystem::exists(otherFolder() / gPresetFileName[0]));
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, ImportAppendsTheChosenPresetsOfAnotherFile) {
  const auto source = otherFolder() / gPresetFileName[0];
  writeFile(source, fileWith({"X", "Y", "Z"}));
  const std::string sourceBefore = readFile(source);
  Names offered, shown;
  onImportDialog = [&](ui::Window& w) {
    offered = tableNames(w);
    ASSERT_TRUE(ui::drive::selectRow(control("table"), 2));
    ASSERT_TRUE(ui::drive::selectRow(control("table"), 0, true));
    ASSERT_TRUE(ui::drive::click(control("okBtn")));
  };
  runDialog([&](ui::Window& w) {
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
    shown = tableNames(w);
  });
  EXPECT_EQ(offered, (Names{"X", "Y", "Z"}));
  EXPECT_EQ(shown, (Names{"A", "B", "C", "D", "X", "Z"}));
  EXPECT_EQ(flyoutNames(), shown);
  const auto src = blocksOf(sourceBefore);
  EXPECT_EQ(readFile(presetFile()), before_ + src[2] + src[4]);
  EXPECT_EQ(readFile(source), sourceBefore);
}

TEST_F(PresetDialogTest, CancellingTheImportDialogAppendsNothing) {
  writeFile(otherFolder() / gPresetFileName[0], fileWith({"X"}));
  onImportDialog = [&](ui::Window&) {
    ASSERT_TRUE(ui::drive::selectRow(control("table"), 0));
    ASSERT_TRUE(ui::drive::click(control("cancelBtn")));
  };
  runDialog([&](ui::Window&) {
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
  });
  EXPECT_EQ(readFile(presetFile()), before_);
  EXPECT_TRUE(alertsOfKind(ui::AlertKind::Message).empty());
}

TEST_F(PresetDialogTest, ImportFromTheUserFolderItselfFallsBackAndThenTellsWhereToLook) {
  bool importDialogShown = false;
  onImportDialog = [&](ui::Window&) { importDialogShown = true; };
  runDialog([&](ui::Window&) {
    responder_.pushPath(userFolder());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
  });
  EXPECT_FALSE(importDialogShown);
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message),
            (Names{"インポート元としてプリセットファイル QUOX5_PST_JAN13_EAN13.txt を含むフォルダ（ QUOX6 User Settings, "
                   "QUOX5 User Settings など）を選択してください。\n［QUOX6］"}));
  EXPECT_EQ(readFile(presetFile()), before_);
}

TEST_F(PresetDialogTest, ImportFindsThePreviousVersionsFileName) {
  std::strcpy(page()->record->head.oldPresetFileName, "QUOX4_PST_JAN13.txt");
  writeFile(otherFolder() / "QUOX4_PST_JAN13.txt", fileWith({"Old"}));
  onImportDialog = [&](ui::Window&) {
    ASSERT_TRUE(ui::drive::selectRow(control("table"), 0));
    ASSERT_TRUE(ui::drive::click(control("okBtn")));
  };
  runDialog([&](ui::Window&) {
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
  });
  EXPECT_EQ(userNames(), (Names{"A", "B", "C", "D", "Old"}));
}

TEST_F(PresetDialogTest, ImportFromAFolderWithNeitherFileNamesBothFileNames) {
  std::strcpy(page()->record->head.oldPresetFileName, "QUOX4_PST_JAN13.txt");
  std::filesystem::create_directories(otherFolder());
  runDialog([&](ui::Window&) {
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
  });
  EXPECT_EQ(alertsOfKind(ui::AlertKind::Message),
            (Names{"インポート元としてプリセットファイル QUOX5_PST_JAN13_EAN13.txt か QUOX4_PST_JAN13.txt を含むフォルダ"
                   "（ QUOX6 User Settings, QUOX5 User Settings, QUOX4 User Settings 2012, QUOX4 User Settings "
                   "など）を選択してください。\n［QUOX6］"}));
}

TEST_F(PresetDialogTest, LegacyShiftJISSourceShowsItsNamesAndImportsConvertedBlocks) {
  // "あ" is 82 A0 in Shift_JIS.
  const std::string sjisName = "\x82\xA0";
  writeFile(otherFolder() / gPresetFileName[0],
            fileWith({}, kPresetLegacySignature) + "$\t" + sjisName + "\rd\t" + sjisName + "1\r");
  Names offered;
  onImportDialog = [&](ui::Window& w) {
    offered = tableNames(w);
    ASSERT_TRUE(ui::drive::selectRow(control("table"), 0));
    ASSERT_TRUE(ui::drive::click(control("okBtn")));
  };
  runDialog([&](ui::Window&) {
    responder_.pushPath(otherFolder().string());
    ASSERT_TRUE(ui::drive::click(control("importBtn")));
  });
  EXPECT_EQ(offered, (Names{"あ"}));
  EXPECT_EQ(readFile(presetFile()), before_ + dataBlock("あ", "あ1"));
}

TEST_F(PresetDialogTest, SwitchingToDarkRecoloursAnOpenDialogAndBackRestores) {
  ui::Color light, dark, back;
  runDialog([&](ui::Window& w) {
    light = w.contentView()->backgroundColor();
    host_->setDarkMode(true, false);
    dark = w.contentView()->backgroundColor();
    EXPECT_EQ(table()->backgroundColor(), (ui::Color{0.5, 0.5, 0.5, 1}));
    host_->setDarkMode(false, false);
    back = w.contentView()->backgroundColor();
  });
  EXPECT_EQ(dark, (ui::Color{double(0.3f), double(0.3f), double(0.3f), 1}));
  EXPECT_EQ(back, light);
  EXPECT_EQ(ui::NotificationCenter::shared().observerCount(), 0u) << "the observer goes with the dialog";
}

}  // namespace
}  // namespace quox::shell::testing
