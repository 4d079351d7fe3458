/*
 * Drives the language pack downloader against small repositories built in temporary folders,
 * reached by file address or through a loopback HTTP server that can be told to fail, stall or
 * trickle. A download call answers at once with a short JSON text; the work then runs on and
 * reports through a callback that Notices collects. Tests call wait before judging the outcome,
 * then check the last notice, the ready answer and the files in the save folder. The rule behind
 * them is that a pack counts as installed only when it is complete and verified. The last test
 * applies the same steps to the repository the build produced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/runtime/log.h"
#include "platform/services/real_services.h"
#include "tests/platform/services/loopback_server.h"
#include "tests/platform/services/pack_repo.h"

namespace tc {
namespace {
using nlohmann::json;
using test::make_pack;
using test::noise;
using test::slurp;
using test::spit;
using test::TempDir;

constexpr const char* kReady = R"({"r":"ready"})";
constexpr const char* kNotReady = R"({"r":"not_ready"})";
constexpr const char* kStart = R"({"r":"start"})";

// Notices may arrive on another thread while the test reads them, so both sides take the mutex.
// The callback holds a pointer to this object, which therefore has to outlive the downloader.
struct Notices {
  std::mutex mutex;
  std::vector<json> list;
  AsyncSink sink() {
    return [this](json n) {
      std::lock_guard lock(mutex);
      list.push_back(std::move(n));
    };
  }
  // Returns a copy, so callers can walk the list without holding the lock.
  std::vector<json> get() {
    std::lock_guard lock(mutex);
    return list;
  }
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& n : get()) out.push_back(n.value("status", "?"));
    return out;
  }
};

// Two files of 204800 and 3000 bytes, so a full download reports a total of 207800.
const test::PackFiles kDe = {{"parent_corner.ogg", noise(200 * 1024, 1)},
                             {"shorts_inspiration_1.ogg", noise(3000, 2)}};

class LangPacksTest : public ::testing::Test {
 protected:
  TempDir repo;
  TempDir save;
  Notices notices;
  // Declared after notices and the folders so that it is destroyed first, while the things it uses
  // still exist.
  std::unique_ptr<DownloadingLangPacks> packs;

  // Replaces any earlier downloader. Only de and fr are offered as codes.
  void open(const std::string& base, bool offline = false) {
    packs = std::make_unique<DownloadingLangPacks>(save.path(), base,
                                                   std::vector<std::string>{"de", "fr"}, offline,
                                                   notices.sink());
  }
  std::string file_base() { return "file://" + repo.path().string(); }
};

TEST_F(LangPacksTest, DownloadFromFileAndLoopbackHttpReportsProgressThenComplete) {
  make_pack(repo.path(), "de", kDe);
  test::LoopbackServer server(repo.path());
  for (std::string base : {file_base(), server.base()}) {
    SCOPED_TRACE(base);
    // A save folder for each address; with a shared one, the pack from the first pass would
    // already be ready in the second.
    TempDir fresh;
    Notices n;
    DownloadingLangPacks p(fresh.path(), base, {"de"}, false, n.sink());
    EXPECT_EQ(p.ready("de"), kNotReady);
    ASSERT_EQ(p.download("de"), kStart);
    p.wait();
    auto list = n.get();
    // At least a first progress notice at 0, one at the full size, and the completion.
    ASSERT_GE(list.size(), 3u);
    double total = kDe[0].second.size() + kDe[1].second.size();
    // Starts below zero so that the first notice, at 0 bytes, passes the check that progress does
    // not go backwards.
    double last = -1;
    // Stops before the last entry, which is the completion notice and carries no sizes.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      EXPECT_EQ(list[i]["id"], "remote_assets");
      ASSERT_EQ(list[i]["status"], "download");
      EXPECT_EQ(list[i]["total_size"].get<double>(), total);
      EXPECT_GE(list[i]["downloaded_size"].get<double>(), last);
      last = list[i]["downloaded_size"].get<double>();
    }
    EXPECT_EQ(list.front()["downloaded_size"], 0);
    EXPECT_EQ(last, total);
    EXPECT_EQ(list.back(), json({{"id", "remote_assets"}, {"status", "complete"}, {"code", "de"}}));
    EXPECT_EQ(p.ready("de"), kReady);
    EXPECT_EQ(slurp(p.pack_file("de", "parent_corner.ogg")), kDe[0].second);
    EXPECT_TRUE(p.pack_file("de", "missing.ogg").empty());
  }
}

TEST_F(LangPacksTest, EachBrokenSourceEndsInOneErrorWithNothingReady) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& repo, test::LoopbackServer&)> spoil;
    const char* kind = kPackFailPack;  // what the player is told
  };
  // Each row spoils one thing in an otherwise good pack. Server errors 500 and 503 count as
  // network failures, while a 403, a missing file or bad content is blamed on the pack.
  const Case cases[] = {
      {"corrupt file, same size", [](auto& r, auto&) {
         std::string b = slurp(r / "de/parent_corner.ogg");
         // Flips a single bit, so the length still matches and only a check of the content can
         // notice.
         b[1000] ^= 0x40;
         spit(r / "de/parent_corner.ogg", b);
       }},
      {"file shorter than listed", [](auto& r, auto&) {
         spit(r / "de/shorts_inspiration_1.ogg", noise(10, 2));
       }},
      {"file longer than listed", [](auto& r, auto&) {
         spit(r / "de/shorts_inspiration_1.ogg", noise(5000, 2));
       }},
      {"missing manifest", [](auto& r, auto&) { std::filesystem::remove(r / "de/manifest.json"); }},
      {"missing file", [](auto& r, auto&) { std::filesystem::remove(r / "de/parent_corner.ogg"); }},
      {"server error on a file", [](auto&, auto& s) { s.fail("/de/shorts_inspiration_1.ogg", 500); },
       kPackFailNetwork},
      {"server error on the manifest", [](auto&, auto& s) { s.fail("/de/manifest.json", 503); },
       kPackFailNetwork},
      {"file refused", [](auto&, auto& s) { s.fail("/de/parent_corner.ogg", 403); }},
      {"manifest not JSON", [](auto& r, auto&) { spit(r / "de/manifest.json", "{nope"); }},
      {"manifest of another language", [](auto& r, auto&) {
         // The file list stays correct for de, so the language code in the manifest is the only
         // thing wrong.
         make_pack(r, "fr", kDe);
         spit(r / "de/manifest.json", slurp(r / "fr/manifest.json"));
       }},
      {"manifest naming a file outside the pack", [](auto& r, auto&) {
         auto m = json::parse(slurp(r / "de/manifest.json"));
         // From a folder directly under the packs folder, two steps up lead to the save folder;
         // that is where the check for escape.ogg looks below.
         m["files"][0]["name"] = "../../escape.ogg";
         spit(r / "de/manifest.json", m.dump());
       }},
      {"manifest with a negative size", [](auto& r, auto&) {
         auto m = json::parse(slurp(r / "de/manifest.json"));
         m["files"][0]["size"] = -5;
         spit(r / "de/manifest.json", m.dump());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir r;
    make_pack(r.path(), "de", kDe);
    test::LoopbackServer server(r.path());
    // The damage is done after the pack is built and before the download starts, so the manifest
    // still describes the good files except where the row changes it.
    c.spoil(r.path(), server);
    TempDir s;
    Notices n;
    DownloadingLangPacks p(s.path(), server.base(), {"de"}, false, n.sink());
    LogCapture cap;
    ASSERT_EQ(p.download("de"), kStart);
    p.wait();
    EXPECT_EQ(cap.count("failed"), 1);
    auto st = n.statuses();
    ASSERT_FALSE(st.empty());
    EXPECT_EQ(st.back(), "error");
    EXPECT_EQ(n.get().back().value("kind", ""), c.kind);
    // Progress notices may come before the failure, but it must be reported exactly once and never
    // together with a completion.
    EXPECT_EQ(std::count(st.begin(), st.end(), "error"), 1);
    EXPECT_EQ(std::count(st.begin(), st.end(), "complete"), 0);
    EXPECT_EQ(p.ready("de"), kNotReady);
    EXPECT_FALSE(std::filesystem::exists(p.packs_dir() / "de"));
    // Both the final folder and the staging folder must be gone, so a failed attempt leaves
    // nothing that could pass for a pack.
    EXPECT_FALSE(std::filesystem::exists(p.packs_dir() / ".staging-de"));
    EXPECT_FALSE(std::filesystem::exists(s.path() / "escape.ogg"));
  }
}

TEST_F(LangPacksTest, AStalledOrTricklingTransferFailsAsANetworkError) {
  struct Case {
    const char* what;
    // Points to the server method that sets up the fault, so both rows can share one loop.
    void (test::LoopbackServer::*fault)(const std::string&);
    StallLimits limits;
  };
  // The limits shortened from a minute and half a minute to a second or two.
  const Case cases[] = {
      {"a file that never ends", &test::LoopbackServer::stall, {1500, 1, 30}},
      {"a server sending 1 KB a second", &test::LoopbackServer::trickle, {60000, 2048, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir r;
    make_pack(r.path(), "de", kDe);
    test::LoopbackServer server(r.path());
    (server.*c.fault)("/de/parent_corner.ogg");
    TempDir s;
    Notices n;
    DownloadingLangPacks p(s.path(), server.base(), {"de"}, false, n.sink());
    // Has to come before the download, which would otherwise run with the long limits.
    p.set_stall_limits(c.limits);
    ASSERT_EQ(p.download("de"), kStart);
    p.wait();
    ASSERT_FALSE(n.get().empty());
    EXPECT_EQ(n.get().back().value("status", ""), "error");
    EXPECT_EQ(n.get().back().value("kind", ""), kPackFailNetwork);
    EXPECT_EQ(p.ready("de"), kNotReady);
  }
}

TEST_F(LangPacksTest, AHostileManifestFailsWithWhatWasWrongWithIt) {
  // The brackets all match, so the text is well formed and only its depth is a reason to refuse
  // it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string manifest;
    const char* reason;
  };
  // The first row is 1048577 bytes, one over the limit. The size in the last row is the largest
  // unsigned 64-bit number, so adding even one byte to it would wrap round to zero.
  const Case cases[] = {
      {"over 1 MiB", std::string((1 << 20) + 1, ' '), "manifest: larger than 1048576 bytes"},
      {"nested 100,000 levels", "{\"code\":\"de\",\"files\":" + deep + "}", "nested deeper than 32"},
      {"code that is no text", R"({"code":1,"files":[]})", "manifest is for another language"},
      {"a file larger than any pack", R"({"code":"de","files":[{"name":"a.ogg","size":18446744073709551615,"sha256":")" +
                                          std::string(64, 'a') + "\"}]}",
       "more bytes than a pack may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir r;
    make_pack(r.path(), "de", kDe);
    spit(r.path() / "de/manifest.json", c.manifest);
    TempDir s;
    Notices n;
    DownloadingLangPacks p(s.path(), "file://" + r.path().string(), {"de"}, false, n.sink());
    ASSERT_EQ(p.download("de"), kStart);
    p.wait();
    auto got = n.get();
    // A single notice means the manifest was rejected before any file transfer reported progress.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].value("reason", "").find(c.reason), std::string::npos) << got[0].dump();
    // The same manifest standing in the save folder never makes the pack ready.
    spit(p.packs_dir() / "de/manifest.json", c.manifest);
    EXPECT_EQ(p.ready("de"), kNotReady);
  }
}

TEST_F(LangPacksTest, FailedUpdateKeepsTheInstalledPackReady) {
  make_pack(repo.path(), "de", kDe);
  open(file_base());
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  ASSERT_EQ(packs->ready("de"), kReady);

  // Rewrites the repository with a new manifest and a shorter file, so the second download sees a
  // real update.
  make_pack(repo.path(), "de", {{"parent_corner.ogg", noise(1000, 9)}});
  spit(repo / "de/parent_corner.ogg", noise(1000, 10));  // no longer matches its manifest
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  EXPECT_EQ(notices.statuses().back(), "error");
  EXPECT_EQ(packs->ready("de"), kReady);
  // The original bytes must still be there: new files may not overwrite the installed ones before
  // the whole update has been verified.
  EXPECT_EQ(slurp(packs->pack_file("de", "parent_corner.ogg")), kDe[0].second);
}

TEST_F(LangPacksTest, UnchangedFilesAreNotFetchedAgain) {
  make_pack(repo.path(), "de", kDe);
  test::LoopbackServer server(repo.path());
  open(server.base());
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  // The manifest is fetched on both runs because it tells what has changed; the file is fetched
  // once, since the installed copy already matches it.
  EXPECT_EQ(server.requests("/de/manifest.json"), 2);
  EXPECT_EQ(server.requests("/de/parent_corner.ogg"), 1);
  EXPECT_EQ(notices.statuses().back(), "complete");
  EXPECT_EQ(packs->ready("de"), kReady);
}

TEST_F(LangPacksTest, CancelStopsMidFileWithNoNoticeAfterAndNothingReady) {
  make_pack(repo.path(), "de", kDe);
  test::LoopbackServer server(repo.path());
  server.stall("/de/parent_corner.ogg");
  open(server.base());
  ASSERT_EQ(packs->download("de"), kStart);
  // Waits up to five seconds for the transfer to hang, so that the cancel lands in the middle of a
  // file and not before it.
  for (int i = 0; i < 500 && !server.stalled_now(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(server.stalled_now());
  // Only one download runs at a time, even for a different language.
  EXPECT_EQ(packs->download("fr"), R"({"r":"busy"})");
  packs->cancel();
  // Counted once cancel has returned; a notice sent after that would make the later count larger.
  size_t after_cancel = notices.get().size();
  packs->wait();
  auto st = notices.statuses();
  EXPECT_EQ(st.size(), after_cancel);
  EXPECT_EQ(std::count(st.begin(), st.end(), "complete"), 0);
  EXPECT_EQ(std::count(st.begin(), st.end(), "error"), 0);
  EXPECT_EQ(packs->ready("de"), kNotReady);
  EXPECT_FALSE(std::filesystem::exists(packs->packs_dir() / ".staging-de"));
  // Cancelling with nothing running is harmless, and a new download can begin.
  packs->cancel();
  // The repository holds no fr pack, so this download cannot complete; what matters is that it is
  // allowed to start.
  ASSERT_EQ(packs->download("fr"), kStart);
  packs->wait();
}

TEST_F(LangPacksTest, CodesThatAreNotTwoLowerCaseLettersAreRefused) {
  open(file_base());
  // The last entry starts with a valid code and adds a newline, so checking just the first two
  // characters would let it through.
  for (const char* code : {"../x", "..", "DE", "d", "deu", "", "d/", "XX", "de\n"}) {
    SCOPED_TRACE(code);
    LogCapture cap;
    EXPECT_NE(packs->download(code), kStart);
    EXPECT_EQ(packs->ready(code), kNotReady);
    EXPECT_TRUE(packs->pack_file(code, "a.ogg").empty());
    EXPECT_GE(cap.count("refused"), 1);
  }
  packs->wait();
  // No notice may come from a refused code: the refusal is the return value and a log line.
  EXPECT_TRUE(notices.get().empty());
  // Taken relative to the save folder, "../x" would land beside it.
  EXPECT_FALSE(std::filesystem::exists(save.path().parent_path() / "x"));
}

TEST_F(LangPacksTest, OfflineStartsThenReportsError) {
  make_pack(repo.path(), "de", kDe);
  open(file_base(), /*offline=*/true);
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  // The error is the sole notice, although the file address could have been read: offline mode
  // stops the download before any progress.
  EXPECT_EQ(notices.statuses(), std::vector<std::string>{"error"});
  EXPECT_EQ(notices.get().back().value("kind", ""), kPackFailNetwork);
  EXPECT_EQ(packs->ready("de"), kNotReady);
}

TEST_F(LangPacksTest, APackTheDeviceCannotStoreFailsAsADiskError) {
  make_pack(repo.path(), "de", kDe);
  // Where the packs folder should stand, a file: nothing can be stored under it.
  spit(save.path() / "packs", "not a folder");
  open(file_base());
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  ASSERT_FALSE(notices.get().empty());
  EXPECT_EQ(notices.get().back().value("status", ""), "error");
  // A folder cannot be created beneath a plain file, so storing fails although the source is good;
  // the kind has to tell this apart from a network or pack failure.
  EXPECT_EQ(notices.get().back().value("kind", ""), kPackFailDisk);
}

TEST_F(LangPacksTest, BadBaseAddressStartsNothing) {
  for (const char* base : {"ftp://host/packs", "", "/plain/path"}) {
    SCOPED_TRACE(base);
    LogCapture cap;
    // The address is checked when the downloader is built, so the capture must already be in place
    // to count the message.
    open(base);
    EXPECT_EQ(cap.count("base address"), 1);
    EXPECT_NE(packs->download("de"), kStart);
  }
  EXPECT_TRUE(notices.get().empty());
}

TEST_F(LangPacksTest, ListingWalksTheCodesAndEndsWithEmptyText) {
  open(file_base());
  std::vector<std::string> seen;
  // The downloader keeps the position between calls, and empty text marks the end of the list.
  for (std::string c = packs->list_first("./"); !c.empty(); c = packs->list_next()) seen.push_back(c);
  EXPECT_EQ(seen, (std::vector<std::string>{"de", "fr"}));
  EXPECT_EQ(packs->list_next(), "");
  // Asking for the first code again restarts the walk after it has run out.
  EXPECT_EQ(packs->list_first("./"), "de");
}

TEST_F(LangPacksTest, PackMissingAFileAfterInstallIsNotReady) {
  make_pack(repo.path(), "de", kDe);
  open(file_base());
  ASSERT_EQ(packs->download("de"), kStart);
  packs->wait();
  std::filesystem::remove(packs->packs_dir() / "de/shorts_inspiration_1.ogg");
  EXPECT_EQ(packs->ready("de"), kNotReady);
  // The requested file is still on disk, but one missing file makes the whole pack unavailable.
  EXPECT_TRUE(packs->pack_file("de", "parent_corner.ogg").empty());
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {
// The repository the build generates must download as it stands, for every listed code.
TEST(BuiltPackRepository, EveryListedPackDownloadsAndVerifies) {
  // The repository is looked for in a packs folder next to the data folder named by the variable;
  // without the variable the path stays empty and the test is skipped.
  const char* data = std::getenv("TC_DATAFILES");
  std::filesystem::path repo = data ? std::filesystem::path(data).parent_path() / "packs" : "";
  if (repo.empty() || !std::filesystem::exists(repo / "de/manifest.json")) {
    GTEST_SKIP() << "the build's pack repository is not there (tools/packs not built)";
  }
  TempDir save;
  Notices notices;
  ServicesConfig config;
  // Takes the codes from the default configuration, so a language added there is checked here
  // without a change to the test.
  DownloadingLangPacks packs(save.path(), "file://" + repo.string(), config.pack_codes, false,
                             notices.sink());
  for (const auto& code : config.pack_codes) {
    SCOPED_TRACE(code);
    ASSERT_EQ(packs.download(code), kStart);
    packs.wait();
    // Notices pile up over the loop, but after wait the last one belongs to the current code.
    EXPECT_EQ(notices.statuses().back(), "complete");
    EXPECT_EQ(packs.ready(code), kReady);
    EXPECT_FALSE(packs.pack_file(code, "parent_corner.ogg").empty());
  }
}
}  // namespace
}  // namespace tc
