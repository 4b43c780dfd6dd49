/*
 * Drives the asset downloader from request to cache file against answers that each test sets with
 * Serve. A test queues requests, steps the app until callbacks arrive or the queue drains, then
 * compares callbacks, request counts, log lines and the files in the data folder. Answers must be
 * set before the stepping starts, since the requests go out while frames run. The store test needs
 * no server: it calls StoreFile directly, once in a forked child under a file size limit and once
 * in the parent.
 */
#include "ads/promotion/AssetDownloader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "PromotionWorld.h"
#include "engine/render/ImageDecoder.h"
#include "platform/core/LogLines.h"

using promotion_test::Answer;
using promotion_test::PngBytes;
using promotion_test::PngDeclaring;
using pz::AssetDownloader;

namespace {

// Binary mode keeps picture bytes unchanged. A file that can't be opened reads as an empty string,
// so comparing it with a real picture fails the expectation instead of throwing.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The base SetUp has to run first, because Instance() is asked for only once the world exists. The
// pointer is borrowed and never deleted here.
struct AssetDownloaderTest : promotion_test::PromotionWorld {
    AssetDownloader* downloader = nullptr;
    void SetUp() override {
        PromotionWorld::SetUp();
        downloader = AssetDownloader::Instance();
        ASSERT_NE(downloader, nullptr);
    }
    // Tests of failing downloads wait on this, as no callback will ever tell them that the work is
    // over.
    bool Idle() const { return !downloader->isRunning && downloader->taskList.empty(); }
};

TEST_F(AssetDownloaderTest, TheCacheFileIsTheMd5OfTheAddressInTheDataFolder) {
    // MD5("http://a/b.png"), as any md5sum prints it.
    EXPECT_EQ(AssetDownloader::HashKey(""), "d41d8cd98f00b204e9800998ecf8427e");
    // An MD5 digest has 16 bytes, written as two hex digits each, which gives 32 characters.
    EXPECT_EQ(AssetDownloader::HashKey("http://a/b.png").size(), 32u);
    EXPECT_EQ(downloader->CacheFile("http://a/b.png"),
              data.path() / AssetDownloader::HashKey("http://a/b.png"));
    // Working out the cache path doesn't make the address count as cached, and the path query
    // answers with an empty string until it is.
    EXPECT_FALSE(downloader->IsAssetCached("http://a/b.png"));
    EXPECT_EQ(downloader->GetCachedAssetFilePath("http://a/b.png"), "");
}

TEST_F(AssetDownloaderTest, TwoRequestsForOneAddressMakeOneDownloadAndTwoCallbacksWithThePath) {
    const std::string picture = PngBytes(8, 8);
    Serve("/a.png", {.body = picture});
    std::vector<std::string> heard;
    testing_support::LogLines log;
    downloader->DownloadFile(Url("/a.png"), 0, 1,
                             [&](const std::string& path) { heard.push_back("1:" + path); });
    // Asked before any frame is stepped, so the first task is still pending and this callback
    // joins it.
    downloader->DownloadFile(Url("/a.png"), 0, 1,
                             [&](const std::string& path) { heard.push_back("2:" + path); });
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 2; }));
    const std::string path = downloader->CacheFile(Url("/a.png")).string();
    EXPECT_EQ(heard, (std::vector<std::string>{"1:" + path, "2:" + path}));
    // Two callbacks alone could also come from two downloads; the server's request count rules
    // that out.
    EXPECT_EQ(Requests("/a.png"), 1);
    EXPECT_EQ(ReadAll(path), picture);
    EXPECT_TRUE(downloader->IsAssetCached(Url("/a.png")));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Info, "AssetDownloader Task already existed, url: " + Url("/a.png")));
}

TEST_F(AssetDownloaderTest, TasksRunOneAtATimeAndFinishInTheOrderAsked) {
    for (const char* name : {"/1.png", "/2.png", "/3.png"}) Serve(name, {.body = PngBytes(4, 4)});
    Serve("/doc", {.body = "{}", .type = "application/json"});
    std::vector<std::string> order;
    // The callbacks run long after this loop, so each keeps its own copy of n, while order is
    // captured by reference because it outlives them.
    for (const std::string n : {"/1.png", "/2.png", "/doc", "/3.png"}) {
        if (n == "/doc")
            downloader->DownloadContent(Url(n), 0, 0,
                                        [&, n](const std::string& text) { order.push_back(n + "=" + text); });
        else
            downloader->DownloadFile(Url(n), 0, 0, [&, n](const std::string&) { order.push_back(n); });
    }
    // The task already running still counts in taskList, hence four entries while isRunning is
    // true.
    EXPECT_EQ(downloader->taskList.size(), 4u);
    EXPECT_TRUE(downloader->isRunning);
    ASSERT_TRUE(StepUntil([&] { return order.size() == 4; }));
    // The document callback gets the body text itself, "{}", where a file callback gets a path.
    EXPECT_EQ(order, (std::vector<std::string>{"/1.png", "/2.png", "/doc={}", "/3.png"}));
}

TEST_F(AssetDownloaderTest, ADocumentIsTriedFourTimesAndAPictureTwiceThenDroppedWithoutACallback) {
    Serve("/normal.conf", {.status = 500, .body = "broken", .type = "text/plain"});
    Serve("/a.png", {.status = 503, .body = "busy", .type = "text/plain"});
    int calls = 0;
    testing_support::LogLines log;
    // The last number counts retries after the first attempt: 3 leads to four requests and 1 to
    // two.
    downloader->DownloadContent(Url("/normal.conf"), 0, 3, [&](const std::string&) { ++calls; });
    downloader->DownloadFile(Url("/a.png"), 0, 1, [&](const std::string&) { ++calls; });
    ASSERT_TRUE(StepUntil([&] { return Idle(); }));
    EXPECT_EQ(Requests("/normal.conf"), 4);
    EXPECT_EQ(Requests("/a.png"), 2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(downloader->taskDict.empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "AssetDownloader: HTTP 500"));
    // A later request for the same address is a new task, not a callback on the dropped one.
    Serve("/a.png", {.body = PngBytes(4, 4)});
    downloader->DownloadFile(Url("/a.png"), 0, 1, [&](const std::string&) { ++calls; });
    // The counter was still 0 after both failures, so reaching 1 can only be the new request's
    // callback.
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
}

TEST_F(AssetDownloaderTest, ABodyThatIsNotAUsablePictureFailsAndLeavesNothingInTheCache) {
    const std::string picture = PngBytes(64, 64, true);
    // Each case fails at a different stage, which the expected log text tells apart. The 20 bytes
    // of /header.png cover the PNG signature (8), chunk length and type (8) and width (4), but not
    // the height. Half of the picture keeps its header and loses pixel data, so that one fails in
    // decoding. /vast.png is refused with its declared size in the message.
    const struct {
        const char* name;
        Answer answer;
        const char* logged;
    } cases[] = {
        {"/missing.png", {.status = 404, .body = "not here", .type = "text/plain"}, "HTTP 404"},
        {"/empty.png", {.body = ""}, "not a usable picture"},
        {"/huge.png", {.size = 30u * 1024 * 1024}, "larger than"},
        {"/page.png",
         {.body = "<!DOCTYPE html><html><body>Log in</body></html>", .type = "text/html"},
         "not a PNG or JPEG"},
        {"/cut.png", {.body = picture.substr(0, picture.size() / 2)}, "not decodable"},
        {"/header.png", {.body = picture.substr(0, 20)}, "without its header"},
        {"/vast.png", {.body = PngDeclaring(20000, 20000)}, "20000 x 20000"},
        {"/lying.png", {.body = PngDeclaring(64, 65)}, "not decodable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.name, c.answer);
        // A new log for each case, so a warning from an earlier case can't satisfy this one.
        testing_support::LogLines log;
        bool called = false;
        downloader->DownloadFile(Url(c.name), 0, 1, [&](const std::string&) { called = true; });
        // Waiting for the idle state also ensures that no pending callback still refers to called
        // when this round of the loop ends.
        ASSERT_TRUE(StepUntil([&] { return Idle(); }, 20));
        EXPECT_FALSE(called);
        EXPECT_FALSE(downloader->IsAssetCached(Url(c.name)));
        const std::string hash = AssetDownloader::HashKey(Url(c.name));
        // Matching by prefix catches the finished file, named by the hash alone, and also a
        // temporary one, which has the partial suffix after it.
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(hash)) << entry.path();
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.logged))
            << (log.all().empty() ? "" : log.all().back().second);
        EXPECT_EQ(Requests(c.name), 2);  // a failed picture is tried once more
    }
}

TEST_F(AssetDownloaderTest, AStalledServerOrARedirectAwayEndsInAFailureWithoutHoldingAFrame) {
    // Shortened so that the stalled request gives up soon. With 0 retries below, the stall costs
    // one timeout only.
    downloader->requestTimeoutSeconds = 0.5;
    Serve("/stall.png", {.stall = true});
    Serve("/away.png", {.redirect = "http://example.com/a.png"});
    Serve("/ok.png", {.body = PngBytes(4, 4)});
    testing_support::LogLines log;
    std::vector<std::string> heard;
    for (const char* name : {"/stall.png", "/away.png", "/ok.png"})
        downloader->DownloadFile(Url(name), 0, 0,
                                 [&heard, name](const std::string&) { heard.push_back(name); });
    // Each frame returns at once while the server stalls: the work is on a worker.
    const auto start = std::chrono::steady_clock::now();
    double longest = 0;
    // The predicate steps the app itself so that it can time that single call; longest keeps the
    // slowest one.
    ASSERT_TRUE(StepUntil([&] {
        const auto before = std::chrono::steady_clock::now();
        app->Step(1.f / 60.f);
        longest = std::max(longest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        return Idle();
    }));
    // Shows that the stalled request really ran into its timeout rather than failing early, which
    // would make the frame times prove nothing.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_LT(longest, 0.25);  // a bound far above a frame, only to show no frame waited for the server
    // The good picture was queued last, so it also shows that two failures don't block the queue.
    EXPECT_EQ(heard, (std::vector<std::string>{"/ok.png"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "AssetDownloader: Timeout"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "refused the redirect to http://example.com/a.png"));
    EXPECT_FALSE(downloader->IsAssetCached(Url("/away.png")));
}

// A picture written by a process that the disk fails in the middle (a file size limit stands in for a
// full disk): the cache keeps what it had, never a part of the new file.
TEST(AssetDownloaderStore, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    testing_support::TempDir folder;
    const auto target = folder / "0123456789abcdef0123456789abcdef";
    const std::string oldPicture = PngBytes(16, 16);
    { std::ofstream(target, std::ios::binary) << oldPicture; }
    // No app is started in this test, so the decoder is set up by hand, before the fork, and the
    // child inherits it.
    engine::ImageDecoder::InitOnce();
    const std::string newPicture = PngBytes(400, 400, true);
    // The child may write 128 KiB to a file, so a picture above 256 KiB is sure to hit the limit
    // midway.
    ASSERT_GT(newPicture.size(), 256u * 1024);
    // The size limit applies to a whole process. Setting it in a child leaves the parent free to
    // write the full picture at the end.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process. When it is ignored, the write returns an error
        // instead, which StoreFile can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{128 * 1024, 128 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // StoreFile returns an empty string on success and an error text otherwise, mapped here to
        // 0 and 3. _exit skips the destructors and exit handlers copied from the parent, which
        // still uses the folder and the test runner.
        _exit(AssetDownloader::StoreFile(newPicture, target).empty() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Fails if a signal ended the child, in which case the exit code below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write is reported";
    EXPECT_EQ(ReadAll(target), oldPicture);
    EXPECT_FALSE(std::filesystem::exists(target.string() + AssetDownloader::kPartialSuffix));
    // And with room on the disk the new file replaces the old one whole.
    EXPECT_EQ(AssetDownloader::StoreFile(newPicture, target), "");
    EXPECT_EQ(ReadAll(target), newPicture);
}

TEST_F(AssetDownloaderTest, WhatACrashLeftHalfWrittenIsNeverTakenForACachedPicture) {
    const std::string url = Url("/a.png");
    const auto file = downloader->CacheFile(url);
    // A crash in the middle of a write leaves only the temporary file.
    {
        std::ofstream(file.string() + AssetDownloader::kPartialSuffix, std::ios::binary)
            << PngBytes(8, 8).substr(0, 30);
    }
    { std::ofstream(data / "notes.part") << "not ours"; }
    EXPECT_FALSE(downloader->IsAssetCached(url));
    // The next run sweeps it away; files that are not ours stay.
    app.reset();
    // The second app gets the same data folder, so its start meets the leftovers of the first.
    engine::AppOptions options;
    options.dataDir = data.path();
    app = std::make_unique<engine::App>(options);
    // Instance() is asked again because the fixture's pointer was taken from the app just
    // destroyed. The path in file was computed while that app was alive.
    ASSERT_NE(AssetDownloader::Instance(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file.string() + AssetDownloader::kPartialSuffix));
    EXPECT_TRUE(std::filesystem::exists(data / "notes.part"));
}

}  // namespace
