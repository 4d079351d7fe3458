/*
 * Tests the progress record on its way to storage and back: saving, reloading, loading and opening
 * the menu, down to the number of log lines left behind. A record goes through to_map into the
 * store's current copy and comes back through from_map, with the previous copy as fallback. The
 * first two fixtures use an in-memory store whose copies and faults the tests set directly. The
 * last one uses sealed files in a temporary folder and damages their bytes.
 */
#include "curriculum/progress_file.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/rooms.h"
#include "platform/runtime/log.h"
#include "platform/storage/files.h"
#include "tests/curriculum/memory_map_store.h"

namespace game {
namespace {

using test::MemoryMapStore;

// A record with some progress, distinguishable from a fresh one.
ShortsMap played_record() {
  // Differs from a fresh record in red's entry, in a queue of 37 games instead of 38, and in the
  // colour index. The progress 0.4375 is 7/16, which a double holds exactly, so EXPECT_EQ can
  // compare it.
  ShortsMap m = fresh_shorts_map();
  m.colors[1] = {kRed, "red", 0.4375, 0, 0};
  m.mini_games_list_shuff.pop_back();
  m.short_41_color_ind = 1;
  return m;
}

class ProgressFileTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the store has to stand before the file
  // built from it.
  MemoryMapStore store;
  ProgressFile file{store, short_has_room};
  tc::LogCapture log;
};

TEST_F(ProgressFileTest, SaveWritesReadsBackAndKeepsTheListsSeparate) {
  ShortsMap m = played_record();
  ASSERT_TRUE(save_shorts_map(m, file));
  EXPECT_EQ(m, played_record());
  EXPECT_EQ(*store.files[kShortsMapFile].current, to_map(played_record()));

  ShortsMap loaded;
  ASSERT_TRUE(reload_shorts_map(loaded, file));
  // Growing one list and emptying the other would show if they shared storage: 38 + 1 games in the
  // rotation, 38 - 1 in the queue.
  loaded.mini_games_list.push_back(21);
  EXPECT_EQ(loaded.mini_games_list_shuff.size(), 37u);
  loaded.mini_games_list_shuff.clear();
  EXPECT_EQ(loaded.mini_games_list.size(), 39u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ProgressFileTest, FailedSaveOrReadBackKeepsTheRecordInMemory) {
  struct Case {
    const char* what;
    void (*fault)(MemoryMapStore&);
    int lines;  // a failed write is reported by the store itself
  };
  // In the last case the read-back succeeds but gives the fresh record seeded below, so a save has
  // to compare what it reads with what it meant to write.
  const Case cases[] = {
      {"write fails", [](MemoryMapStore& s) { s.fail_saves = true; }, 0},
      {"read-back fails", [](MemoryMapStore& s) { s.fail_loads = true; }, 1},
      {"write lost, old copy reads back", [](MemoryMapStore& s) { s.lose_writes = true; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryMapStore s;
    s.files[kShortsMapFile].current = to_map(fresh_shorts_map());
    ProgressFile f{s, short_has_room};
    c.fault(s);
    log.clear();
    ShortsMap m = played_record();
    EXPECT_FALSE(save_shorts_map(m, f));
    EXPECT_EQ(m, played_record());
    EXPECT_EQ(log.count(kShortsMapFile), c.lines);
  }
}

TEST_F(ProgressFileTest, ARecordItsOwnReaderWouldRefuseIsNeverWritten) {
  ShortsMap saved = played_record();
  ASSERT_TRUE(save_shorts_map(saved, file));
  const int saves = store.saves;
  ShortsMap unread;  // the record in memory before any menu visit has read the file
  ShortsMap wrong_colour = played_record();
  // from_map refuses a record with a colour out of its place instead of repairing it, so writing
  // this one would leave a file that cannot be read.
  wrong_colour.colors[4].col = kNoColour;
  for (ShortsMap* m : {&unread, &wrong_colour}) {
    const ShortsMap before = *m;
    log.clear();
    EXPECT_FALSE(save_shorts_map(*m, file));
    EXPECT_EQ(*m, before);
    EXPECT_EQ(log.count(kShortsMapFile), 1);
  }
  EXPECT_EQ(store.saves, saves);
  EXPECT_EQ(*store.files[kShortsMapFile].current, to_map(played_record()));
}

TEST_F(ProgressFileTest, ReloadDropsUnsavedChangesButKeepsMemoryWhenUnreadable) {
  ShortsMap saved = played_record();
  ASSERT_TRUE(save_shorts_map(saved, file));

  ShortsMap m = saved;
  m.colors[0].col_learn_prog = 0.9;
  m.mini_games_list_shuff.pop_back();
  ASSERT_TRUE(reload_shorts_map(m, file));
  EXPECT_EQ(m, played_record());

  m.colors[0].col_learn_prog = 0.9;
  // The same change again, now with loading switched off: 0.9 has to stay, because a failed reload
  // must leave the record it was given alone.
  store.fail_loads = true;
  EXPECT_FALSE(reload_shorts_map(m, file));
  EXPECT_EQ(m.colors[0].col_learn_prog, 0.9);
  EXPECT_EQ(log.count("the record in memory is kept"), 1);
}

TEST_F(ProgressFileTest, UnusableColoursFallBackToThePreviousCopyThenToNothing) {
  tc::Map bad = to_map(played_record());
  bad["colors"][3] = "oops";
  store.files[kShortsMapFile].current = bad;
  store.files[kShortsMapFile].backup = to_map(played_record());
  auto r = load_shorts_map(file);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, played_record());
  EXPECT_EQ(log.count("previous copy is used"), 1);
  EXPECT_EQ(log.lines().size(), 1u);

  log.clear();
  store.files[kShortsMapFile].backup = bad;
  EXPECT_FALSE(load_shorts_map(file));
  EXPECT_EQ(log.count("no copy has usable colour entries"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ProgressFileTest, RepairedRecordIsUsedWithOneLine) {
  tc::Map m = to_map(played_record());
  // Two repairs in one record: index 40 comes down to 11, the last of the twelve colours, and game
  // 55 is dropped because it has no room. They still share one log line.
  m["short_41_color_ind"] = 40;
  m["mini_games_list"].push_back(55);
  store.files[kShortsMapFile].current = m;
  auto r = load_shorts_map(file);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->short_41_color_ind, 11);
  EXPECT_EQ(r->mini_games_list, played_record().mini_games_list);
  EXPECT_EQ(r->colors[1].col_learn_prog, 0.4375);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count("repaired"), 1);
}

class MenuOpenTest : public ProgressFileTest {
 protected:
  CurriculumGlobals g;
  int new_lvl_22 = 0;
  tc::Map setting = tc::Map::object();
  tc::Random rng{11};
  SettingsRef settings{new_lvl_22, setting};
};

TEST_F(MenuOpenTest, FreshInstallCreatesTheRecordAndMarksTheSettings) {
  // The settings in memory start empty and the stored ones hold music. Finding music in memory
  // afterwards shows that the stored settings were read before the mark was added.
  store.files["setting.json"].current = tc::Map{{"music", 1}, {"new_lvl_22", 0}};
  open_shorts_map(g, file, settings, rng);
  // A new record keeps its 38 games: new_lvl_22 goes to 1 without the eight newer games being
  // appended, unlike for an older record.
  EXPECT_EQ(g.shorts_map, fresh_shorts_map());
  EXPECT_EQ(*store.files[kShortsMapFile].current, to_map(fresh_shorts_map()));
  EXPECT_EQ(new_lvl_22, 1);
  EXPECT_EQ(setting, (tc::Map{{"music", 1}, {"new_lvl_22", 1}}));
  EXPECT_EQ(*store.files["setting.json"].current, setting);
  EXPECT_EQ(g.shorts_all_colors, all_colour_values());
  EXPECT_EQ(g.short_41_comet_cnt, 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuOpenTest, OlderRecordIsMigratedOnceAndEmptyQueueRefilled) {
  ShortsMap older = played_record();
  // The empty queue shows which step comes first: refilled before migration, it would end with 38
  // + 8 games instead of just the eight.
  older.mini_games_list_shuff.clear();
  store.files[kShortsMapFile].current = to_map(older);

  open_shorts_map(g, file, settings, rng);
  const std::vector<int> tail{22, 57, 30, 49, 32, 33, 58, 56};
  ASSERT_EQ(g.shorts_map.mini_games_list.size(), 46u);
  EXPECT_EQ(g.shorts_map.mini_games_list_shuff, tail);  // not empty once migrated: no refill
  EXPECT_EQ(new_lvl_22, 1);
  EXPECT_EQ(setting["new_lvl_22"], 1);
  EXPECT_EQ(g.shorts_map.colors[1].col_learn_prog, 0.4375);

  // Opens again with new_lvl_22 at 1: the rotation stays at 46 games instead of growing to 54, and
  // the emptied queue is refilled from it.
  g.shorts_map.mini_games_list_shuff.clear();
  ASSERT_TRUE(save_shorts_map(g.shorts_map, file));
  open_shorts_map(g, file, settings, rng);
  EXPECT_EQ(g.shorts_map.mini_games_list.size(), 46u);
  EXPECT_EQ(g.shorts_map.mini_games_list_shuff.size(), 46u);
  EXPECT_EQ(g.shorts_map.mini_games_list, g.shorts_map.mini_games_list_shuff);
  EXPECT_EQ(from_map(*store.files[kShortsMapFile].current, short_has_room).record, g.shorts_map);
}

TEST_F(MenuOpenTest, CometCounterIsCopiedOncePerRun) {
  ShortsMap m = played_record();
  m.short_41_comet_cnt = 2;
  store.files[kShortsMapFile].current = to_map(m);
  new_lvl_22 = 1;
  open_shorts_map(g, file, settings, rng);
  EXPECT_EQ(g.short_41_comet_cnt, 2);
  *g.short_41_comet_cnt = 3;
  open_shorts_map(g, file, settings, rng);
  EXPECT_EQ(g.short_41_comet_cnt, 3);
}

TEST_F(MenuOpenTest, NoUsableCopyStartsAFreshRecordWithOneLine) {
  tc::Map bad = to_map(played_record());
  bad["colors"] = 5;
  store.files[kShortsMapFile].current = bad;
  new_lvl_22 = 1;
  open_shorts_map(g, file, settings, rng);
  EXPECT_EQ(g.shorts_map, fresh_shorts_map());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count("a fresh record starts"), 1);
}

// The same through the real sealed save folder.
class SealedFileTest : public ::testing::Test {
 protected:
  static std::filesystem::path make_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tc-curr-XXXXXX").string();
    // mkdtemp writes the folder's final name into the buffer it is given, hence the writable
    // string. The path is built from that buffer before the string goes away.
    return ::mkdtemp(pattern.data());
  }
  ~SealedFileTest() override {
    // The hook is set through a free function and outlives the fixture, so one left behind would
    // break writes in later tests. The error_code form of remove_all keeps a failed clean-up from
    // throwing out of the destructor.
    tc::set_write_fault_hook(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void overwrite(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string contents(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir = make_dir();
  tc::ProtectedMaps maps{dir};
  ProtectedMapStore store{maps};
  ProgressFile file{store, short_has_room};
};

TEST_F(SealedFileTest, DamagedFileFallsBackToThePreviousProgress) {
  ShortsMap first = played_record();
  ASSERT_TRUE(save_shorts_map(first, file));
  ShortsMap second = first;
  second.colors[1].col_learn_prog = 0.5359375;
  // The second save turns the first record into the previous copy, which every damaged file below
  // must lead back to.
  ASSERT_TRUE(save_shorts_map(second, file));
  const std::string sealed = contents(kShortsMapFile);

  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string tampered = sealed;
  // Makes 0.5359375 into 9.5359375, still a well-formed number. Without the seal it would be read
  // and cut to 1.0 as a repair, and the reload would not give the first record.
  tampered[tampered.find("0.5359375")] = '9';
  const Case cases[] = {
      {"truncated", sealed.substr(0, sealed.size() / 2)},
      {"tampered", tampered},
      {"empty", ""},
      {"garbage", std::string(300, '\xff')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    overwrite(kShortsMapFile, c.bytes);
    ShortsMap m = fresh_shorts_map();
    ASSERT_TRUE(reload_shorts_map(m, file));
    EXPECT_EQ(m, first);
  }
}

TEST_F(SealedFileTest, BothCopiesDamagedGivesNoRecordAndNoCrash) {
  ShortsMap m = played_record();
  ASSERT_TRUE(save_shorts_map(m, file));
  ASSERT_TRUE(save_shorts_map(m, file));
  overwrite(kShortsMapFile, "{\"colors\": [");
  overwrite(std::string(kShortsMapFile) + ".bak", "x");
  EXPECT_FALSE(load_shorts_map(file));
  ShortsMap kept = played_record();
  EXPECT_FALSE(reload_shorts_map(kept, file));
  EXPECT_EQ(kept, played_record());
}

TEST_F(SealedFileTest, InterruptedSaveNeverLosesThePreviousProgress) {
  for (auto stage : {tc::WriteStage::TempWritten, tc::WriteStage::BackupKept}) {
    ShortsMap before = played_record();
    ASSERT_TRUE(save_shorts_map(before, file));
    ShortsMap after = before;
    after.colors[1].col_learn_prog = 0.75;
    // Returning true at the chosen stage makes the write stop there and the save report failure.
    tc::set_write_fault_hook([stage](tc::WriteStage s) { return s == stage; });
    EXPECT_FALSE(save_shorts_map(after, file));
    tc::set_write_fault_hook(nullptr);
    EXPECT_EQ(after.colors[1].col_learn_prog, 0.75);  // still in memory for the next save

    // The next run reads what the last whole save left.
    tc::ProtectedMaps next_run{dir};
    ProtectedMapStore next_store{next_run};
    auto loaded = load_shorts_map({next_store, short_has_room});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, before);
  }
}

}  // namespace
}  // namespace game
