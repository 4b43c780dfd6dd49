/*
 * Follows analytics events from a journal, whose own writer thread appends them as JSON lines to a
 * file, through an uploader that posts those lines in batches, to an HTTP collector running inside
 * the test. The file in a fresh temporary folder is what links journal and uploader, so records
 * are written there first and uploaded from there. The collector answers with scripted statuses
 * and remembers ids and names, which lets a test tell lost, repeated and reordered events apart.
 * Callbacks and HTTP handlers run on other threads, so the helpers keep what they gather behind a
 * mutex.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsJournal.h"
#include "analytics/AnalyticsUploader.h"
#include "analytics/AnalyticsWorld.h"
#include "engine/Log.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace analytics_test {
namespace {

// The provider picks the file, here gameanalytics.jsonl. Only the event name is bounded here;
// params go in as given, so a test that wants a value cut calls Bounded on it itself.
pz::AnalyticsRecord Record(std::string event, nlohmann::json params = nlohmann::json::object()) {
    pz::AnalyticsRecord record;
    record.provider = "gameanalytics";
    record.event = pz::AnalyticsRecord::Bounded(event);
    record.params = std::move(params);
    return record;
}

// Adds one per matching line, however often the text occurs within that line.
int CountWarnings(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

// Collects log lines of level Warning and above for as long as it lives. lines() hands out a copy
// made under the lock, so a test can go through it while other threads still log.
class Warnings {
  public:
    Warnings()
        : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              std::lock_guard lock(mutex_);
              if (level >= engine::LogLevel::Warning) lines_.emplace_back(text);
          })) {}
    // The sink holds this object's address, so it has to be gone before the members are.
    ~Warnings() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    int id_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Six awkward strings serve as both name and value, then one record has a huge value and one a
// huge name: eight lines, of which 6 and 7 are the huge ones. Parsing them back shows that
// embedded newlines and quotes were escaped and did not break a line in two.
TEST(AnalyticsJournal, HostileNamesAndValuesStayOneValidJsonLineEachAndHugeValuesAreCut) {
    testing_support::TempDir dir;
    const std::string huge(1024 * 1024, 'x');
    // The third string needs its explicit length of 9: built from the bare literal it would end at
    // the embedded NUL, after 3 characters.
    const std::vector<std::string> hostile = {
        "quote\"s",        "new\nline",   std::string("nul\0ctl\x01\x1f", 9),
        "bad\xff\xfeutf8", "cut\xe2\x82", "back\\slash"};
    {
        pz::AnalyticsJournal journal({dir.path() / "analytics"});
        for (const auto& text : hostile)
            journal.Append(Record(text, {{"value", pz::AnalyticsRecord::Bounded(text)}}));
        journal.Append(Record("huge", {{"value", pz::AnalyticsRecord::Bounded(huge)}}));
        journal.Append(Record(huge));
    }
    // No Flush was called. The journal went out of scope just above, so its destructor has to have
    // brought the queued records to the file.
    const auto lines = ReadLines(dir / "analytics/gameanalytics.jsonl");
    ASSERT_EQ(lines.size(), hostile.size() + 2);
    EXPECT_EQ(lines[0]["event"], "quote\"s");
    EXPECT_EQ(lines[1]["params"]["value"], "new\nline");
    EXPECT_EQ(lines[2]["event"], std::string("nul\0ctl\x01\x1f", 9));
    // Each of the two invalid bytes, ff and fe, becomes a replacement character of its own (ef bf
    // bd) and the text around them stays.
    EXPECT_EQ(lines[3]["event"], "bad\xef\xbf\xbd\xef\xbf\xbdutf8");
    EXPECT_EQ(lines[6]["params"]["value"].get<std::string>().size(), pz::AnalyticsRecord::kMaxTextBytes);
    EXPECT_EQ(lines[7]["event"].get<std::string>().size(), pz::AnalyticsRecord::kMaxTextBytes);
    std::set<std::string> ids;
    for (const auto& line : lines) ids.insert(line["id"].get<std::string>());
    EXPECT_EQ(ids.size(), lines.size()) << "every event has its own id";
    // A cut never splits a character.
    const std::string accented = std::string(pz::AnalyticsRecord::kMaxTextBytes - 1, 'a') + "\xc3\xa9";
    // The text is one byte over the limit and ends in a two-byte character. A cut at exactly
    // kMaxTextBytes would keep c3 without its a9, so the whole character goes and the size ends
    // one below the limit.
    EXPECT_EQ(pz::AnalyticsRecord::Bounded(accented).size(), pz::AnalyticsRecord::kMaxTextBytes - 1);
}

// Covers two separate failures: a file that cannot be opened, and one that opens but refuses the
// data. In both, the lost records must be counted in dropped() while the log gets a single line.
TEST(AnalyticsJournal, AnUnwritableFolderOrAFullDiskDropsEventsWithOneLogLineAndNoCrash) {
    testing_support::TempDir dir;
    Warnings warnings;
    {
        // A regular file takes the folder's name, so neither the folder nor a journal file inside
        // it can be created.
        std::ofstream(dir / "analytics") << "a file where the folder should be";
        pz::AnalyticsJournal journal({dir.path() / "analytics"});
        for (int i = 0; i < 200; ++i) {
            journal.Append(Record("lost"));
            // Flushes at 0, 50, 100 and 150, with one more after the loop, force several failed
            // attempts, so the single warning expected below is not just the result of a single
            // try.
            if (i % 50 == 0) journal.Flush();
        }
        journal.Flush();
        EXPECT_EQ(journal.dropped(), 200u);
    }
    EXPECT_EQ(CountWarnings(warnings.lines(), "cannot open"), 1) << "one line a minute, not one per event";

    std::filesystem::create_directories(dir / "full");
    // Opening /dev/full succeeds and writing to it fails with "No space left on device", which
    // reaches the write error path. The link carries the journal's own file name so that the
    // journal opens it.
    std::filesystem::create_symlink("/dev/full", dir / "full/gameanalytics.jsonl");
    {
        pz::AnalyticsJournal journal({dir.path() / "full"});
        // A flush per record makes the records fail one by one instead of as one batch, and still
        // only one warning may appear.
        for (int i = 0; i < 20; ++i) {
            journal.Append(Record("lost"));
            journal.Flush();
        }
        EXPECT_EQ(journal.dropped(), 20u);
    }
    EXPECT_EQ(CountWarnings(warnings.lines(), "No space left"), 1);
}

TEST(AnalyticsJournal, AHalfWrittenLastLineFromACrashIsCutBeforeNewLinesFollow) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "analytics");
    // The file ends inside the second record, with no newline. Appending straight after it would
    // glue "after" to the fragment and spoil both, so the fragment a-2 is given up while the
    // complete line a-1 stays.
    std::ofstream(dir / "analytics/gameanalytics.jsonl") << R"({"id":"a-1","event":"kept"})"
                                                         << "\n"
                                                         << R"({"id":"a-2","ev)";
    {
        pz::AnalyticsJournal journal({dir.path() / "analytics"});
        journal.Append(Record("after"));
    }
    const auto lines = ReadLines(dir / "analytics/gameanalytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(lines[1]["event"], "after");
}

// What the writer thread told of each of its waits: whether it had a deadline, and what was queued.
class WriterWaits {
  public:
    // Called on the writer's thread. Entries are kept in order, so the last one tells how the
    // writer most recently went to sleep.
    void Note(bool timed, std::size_t queued) {
        std::lock_guard lock(mutex_);
        waits_.push_back({timed, queued});
        changed_.notify_all();
    }
    // Waits until the writer is going to sleep with nothing to write and `done` holds then; answers
    // whether that came (the bound is a safety net, not a measure).
    bool AsleepAnd(const std::function<bool()>& done) {
        std::unique_lock lock(mutex_);
        // The condition is also checked before the first wait, so a writer that already sleeps
        // counts at once. `done` runs with the mutex held: it may read files, but calling back
        // into this object would deadlock. Note needs the same mutex, so no new wait can be
        // recorded while `done` looks.
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
            return !waits_.empty() && !waits_.back().timed && waits_.back().queued == 0 && done();
        });
    }
    // Waits with a deadline while nothing was queued: a writer that wakes to find nothing to do.
    int TimedWithNothingQueued() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& w : waits_) n += w.timed && w.queued == 0;
        return n;
    }

  private:
    struct Wait {
        bool timed;
        std::size_t queued;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Wait> waits_;
};

TEST(AnalyticsJournal, TheWriterSleepsUntilARecordComesAndWritesItWithoutAFlush) {
    testing_support::TempDir dir;
    const auto file = dir / "analytics/gameanalytics.jsonl";
    // Declared before the journal and therefore destroyed after it, because the writer can call
    // onWait until the journal is gone.
    WriterWaits waits;
    pz::AnalyticsJournal::Options options{dir.path() / "analytics"};
    options.onWait = [&](bool timed, std::size_t queued) { waits.Note(timed, queued); };
    pz::AnalyticsJournal journal(options);
    ASSERT_TRUE(waits.AsleepAnd([] { return true; })) << "a fresh journal sleeps until there is work";

    // A burst: its first record wakes the writer, which writes all of it with no flush asked for.
    for (const char* event : {"first", "second", "third"}) journal.Append(Record(event));
    // The sleep noted before the burst may still be the latest entry, so sleeping alone proves
    // nothing here. Only the line count shows that the writer woke and wrote; until it reaches 3
    // the wait goes on to the next note.
    ASSERT_TRUE(waits.AsleepAnd([&] { return ReadLines(file).size() == 3; }))
        << "the burst was written and the writer slept again";
    EXPECT_EQ(ReadLines(file)[2]["event"], "third");

    journal.Append(Record("flushed"));
    journal.Flush();
    // Read without waiting: when Flush returns, the record must already be in the file.
    EXPECT_EQ(ReadLines(file).size(), 4u);
    ASSERT_TRUE(waits.AsleepAnd([] { return true; }));
    EXPECT_EQ(waits.TimedWithNothingQueued(), 0) << "only a queued record ever sets the writer a deadline";
}

// A collector on 127.0.0.1 that answers from a script of statuses, then 200, and keeps each event it
// accepted once, by its id, counting repeats.
class Collector {
  public:
    // Fill this before the first post, since the handler reads it under a mutex that tests do not
    // take. With {413, 413} the first two posts are refused and the third is accepted.
    std::vector<int> statuses;  // answered in turn before the 200s
    std::atomic<int> delayMs{0};

    Collector() {
        server_.server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            // Sleeps before taking the lock, so a slow answer does not hold up the tests' calls to
            // events() or posts().
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            std::lock_guard lock(mutex_);
            ++posts_;
            // Stays false once a single post has come without the header.
            gzip_ = gzip_ && request.get_header_value("Content-Encoding") == "gzip";
            // A scripted status returns before the body is looked at, so a refused batch leaves no
            // events or ids behind.
            if (answered_ < statuses.size()) {
                response.status = statuses[answered_++];
                return;
            }
            std::string body = request.body;
            // The HTTP library may have unpacked the body already while the header still says
            // gzip, so the two leading gzip bytes decide whether there is anything to unpack.
            if (body.size() >= 2 && uint8_t(body[0]) == 0x1f && uint8_t(body[1]) == 0x8b) body = Gunzip(body);
            std::size_t start = 0;
            // Only text closed by a newline counts as a line: "a\nb" yields just "a". A batch must
            // therefore end in a newline for its last event to be seen.
            for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1) {
                const auto line = nlohmann::json::parse(body.substr(start, end - start), nullptr, false);
                if (line.is_discarded()) {
                    ++invalid_;
                    continue;
                }
                // insert reports whether the id was new, so an event sent again raises the
                // duplicate count and leaves events_ in order of first arrival.
                if (ids_.insert(line.value("id", "")).second)
                    events_.push_back(line.value("event", ""));
                else
                    ++duplicates_;
            }
            response.status = 200;
        });
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(server_.Start());
    }
    // Stopped first: a handler still running must not outlive what it writes to.
    ~Collector() { server_.Stop(); }
    std::string Url() const { return server_.Url("/events"); }
    int posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int duplicates() {
        std::lock_guard lock(mutex_);
        return duplicates_;
    }
    bool allGzip() {
        std::lock_guard lock(mutex_);
        return gzip_ && invalid_ == 0;
    }

  private:
    static std::string Gunzip(const std::string& data) {
        z_stream stream{};
        // 15 is the largest window and adding 16 makes zlib expect a gzip header and trailer
        // instead of its own.
        inflateInit2(&stream, 15 + 16);
        std::string out;
        char buffer[16384];
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = uInt(data.size());
        int result = Z_OK;
        // Unpacks one buffer at a time and appends before the result is tested, so the last piece
        // is kept: 40000 bytes come out as 16384, 16384 and 7232. The end of the stream or an
        // error, including input that stops short, leaves the loop with what was unpacked so far.
        while (result == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = inflate(&stream, Z_NO_FLUSH);
            out.append(buffer, sizeof buffer - stream.avail_out);
        }
        inflateEnd(&stream);
        return out;
    }

    testing_support::LocalHttpServer server_;
    std::mutex mutex_;
    std::size_t answered_ = 0;
    int posts_ = 0;
    int duplicates_ = 0;
    int invalid_ = 0;
    bool gzip_ = true;
    std::set<std::string> ids_;
    std::vector<std::string> events_;
};

// Lines "e0".."e{n-1}" in the journal's file, written and closed.
void WriteEvents(const std::filesystem::path& dir, int n, int from = 0) {
    // The journal is closed on return, so an uploader made next finds the complete file. A second
    // call appends to the same file, and `from` continues the numbering: n = 3, from = 10 gives
    // e10 to e12.
    pz::AnalyticsJournal journal({dir});
    for (int i = from; i < from + n; ++i) journal.Append(Record("e" + std::to_string(i)));
}

// Batches of 4 let a handful of events fill several posts, and the 300 ms limits keep a test with
// a stalled collector short.
pz::AnalyticsUploader::Options Fast(const std::string& url) {
    pz::AnalyticsUploader::Options options;
    options.url = url;
    options.batchLines = 4;
    options.timeoutMs = 300;
    options.connectTimeoutMs = 300;
    return options;
}

// The names a collector should hold, with `to` left out: Names(7, 12) is e7 to e11.
std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i < to; ++i) names.push_back("e" + std::to_string(i));
    return names;
}

// Ten events in batches of 4 go out as 4, 4 and 2, so the fourth call finds nothing and is Idle.
TEST(AnalyticsUploader, BatchesArriveGzippedOnceAndTheNextLaunchResumesAfterThem) {
    testing_support::TempDir dir;
    Collector collector;
    WriteEvents(dir.path(), 10);
    {
        pz::AnalyticsUploader uploader(dir.path(), Fast(collector.Url()));
        std::vector<pz::AnalyticsUploader::Outcome> outcomes;
        for (int i = 0; i < 4; ++i) outcomes.push_back(uploader.PostOneBatch().outcome);
        using O = pz::AnalyticsUploader::Outcome;
        EXPECT_EQ(outcomes, (std::vector<O>{O::Sent, O::Sent, O::Sent, O::Idle}));
    }
    WriteEvents(dir.path(), 3, 10);
    // A new uploader on the same folder shares no memory with the first, so where to resume must
    // come from disk. Starting over at e0 would show up as duplicates.
    pz::AnalyticsUploader next(dir.path(), Fast(collector.Url()));
    while (next.PostOneBatch().outcome != pz::AnalyticsUploader::Outcome::Idle) {
    }
    EXPECT_EQ(collector.events(), Names(0, 13));
    EXPECT_EQ(collector.duplicates(), 0);
    EXPECT_TRUE(collector.allGzip());
}

TEST(AnalyticsUploader, FailuresBackOffDoublingUpToTheCapAndNothingIsLost) {
    struct Case {
        std::vector<int> statuses;
        int delayMs;
    };
    // The first case fails through status codes worth retrying, the second through a collector
    // that takes 800 ms against a limit of 300 ms.
    for (const Case& c : {Case{{500, 503, 429, 408}, 0}, Case{{}, 800}}) {
        testing_support::TempDir dir;
        Collector collector;
        collector.statuses = c.statuses;
        collector.delayMs = c.delayMs;  // longer than the uploader waits: never answers
        WriteEvents(dir.path(), 3);
        auto options = Fast(collector.Url());
        options.backoffMaxSeconds = 4;
        pz::AnalyticsUploader uploader(dir.path(), options);
        std::vector<double> waits;
        // PostOneBatch is called again at once; the test only reads the wait that is due and never
        // sits through it. Doubling gives 1, 2, 4 and then 8, which the cap of 4 holds at 4.
        for (int i = 0; i < 4; ++i) {
            const auto result = uploader.PostOneBatch();
            EXPECT_EQ(result.outcome, pz::AnalyticsUploader::Outcome::Retry);
            waits.push_back(uploader.BackoffSeconds());
        }
        EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 4}));
        collector.delayMs = 0;
        EXPECT_EQ(uploader.PostOneBatch().outcome, pz::AnalyticsUploader::Outcome::Sent);
        EXPECT_EQ(uploader.BackoffSeconds(), 0);
        EXPECT_EQ(uploader.PostOneBatch().outcome, pz::AnalyticsUploader::Outcome::Idle);
        // In the slow case a handler still finishes after the uploader has given up and stores its
        // lines, so the same batch can arrive several times. Keeping events by id is what makes
        // the list come out as e0 to e2 once each.
        EXPECT_EQ(collector.events(), Names(0, 3));
    }
}

// A split gives nothing up: the next, smaller batch starts at the same event, so e0 is in all
// three refused posts. Only when it is refused by itself is it skipped, and e1 to e4 must still
// arrive.
TEST(AnalyticsUploader, TooLargeHalvesTheBatchAndAnEventRefusedAloneIsDropped) {
    testing_support::TempDir dir;
    Collector collector;
    collector.statuses = {413, 413, 413};
    WriteEvents(dir.path(), 5);
    pz::AnalyticsUploader uploader(dir.path(), Fast(collector.Url()));
    using O = pz::AnalyticsUploader::Outcome;
    EXPECT_EQ(uploader.PostOneBatch().outcome, O::Split);    // 4 lines
    EXPECT_EQ(uploader.PostOneBatch().outcome, O::Split);    // 2 lines
    EXPECT_EQ(uploader.PostOneBatch().outcome, O::Dropped);  // e0 alone: refused, dropped
    while (uploader.PostOneBatch().outcome != O::Idle) {
    }
    EXPECT_EQ(collector.events(), Names(1, 5));
}

TEST(AnalyticsUploader, ABacklogOverItsBoundsInEventsOrBytesKeepsTheNewestEvents) {
    struct Case {
        std::size_t maxLines;
        int bytesOfLines;  // the byte bound as this many whole last lines and a little; 0: none
        int firstKept;
    };
    // Of e0 to e11, a bound of 5 lines keeps e7 onwards, and bytes for 3 lines keep e9 onwards.
    // With both set, the tighter one wins: 2 lines against 3 leaves e10 and e11.
    for (const Case& c : {Case{5, 0, 7}, Case{100, 3, 9}, Case{2, 3, 10}}) {
        testing_support::TempDir dir;
        Collector collector;
        WriteEvents(dir.path(), 12);
        auto options = Fast(collector.Url());
        options.maxQueueLines = c.maxLines;
        if (c.bytesOfLines > 0) {
            std::ifstream in(dir / "gameanalytics.jsonl");
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            // Ten spare bytes put the bound in the middle of an older line, which must then be
            // left out whole and not sent as a fragment.
            std::size_t bytes = 10;  // into the line before them
            // Adds up the last lines from the end, with one more byte each for the newline that
            // getline removed.
            for (int i = 0; i < c.bytesOfLines; ++i)
                bytes += lines[lines.size() - 1 - std::size_t(i)].size() + 1;
            options.maxQueueBytes = bytes;
        }
        pz::AnalyticsUploader uploader(dir.path(), options);
        while (uploader.PostOneBatch().outcome != pz::AnalyticsUploader::Outcome::Idle) {
        }
        EXPECT_EQ(collector.events(), Names(c.firstKept, 12)) << c.maxLines << " " << c.bytesOfLines;
    }
}

// Covers plain http to another host, a different scheme even on this machine, a file URL and a
// string with no scheme. Each must give one warning and leave no cursor file, the uploader's
// record of its progress.
TEST(AnalyticsUploader, ACollectorAddressThatIsNotHttpsOrThisMachineIsRefused) {
    for (const char* url :
         {"http://example.com/events", "ftp://127.0.0.1/events", "file:///etc/passwd", "events"}) {
        testing_support::TempDir dir;
        Warnings warnings;
        WriteEvents(dir.path(), 2);
        {
            pz::AnalyticsUploader uploader(dir.path(), Fast(url));
            uploader.Start();
        }
        EXPECT_EQ(CountWarnings(warnings.lines(), "collector address is refused"), 1) << url;
        EXPECT_FALSE(std::filesystem::exists(pz::AnalyticsUploader::CursorOf(dir / "gameanalytics.jsonl")))
            << url;
    }
}

TEST(AnalyticsUploader, TheJournalsThreadsDeliverWhatTheAppWroteWhileTheCollectorWasDown) {
    testing_support::TempDir dir;
    auto port = 0;
    {
        // Starting and then destroying a server yields a port number that was just free, so
        // connections to it are refused.
        testing_support::LocalHttpServer probe;  // a port nobody listens on once it is gone
        ASSERT_TRUE(probe.Start());
        port = probe.port();
    }
    {
        pz::AnalyticsJournal::Options down{dir.path(),
                                           "http://127.0.0.1:" + std::to_string(port) + "/events"};
        down.upload = Fast(down.collectorUrl);
        pz::AnalyticsJournal journal(down);
        for (int i = 0; i < 6; ++i) journal.Append(Record("e" + std::to_string(i)));
        journal.Flush();
    }
    Collector collector;
    pz::AnalyticsJournal::Options up{dir.path(), collector.Url()};
    up.upload = Fast(collector.Url());
    // Nothing is appended to this journal, so whatever the collector receives was left in the file
    // by the first one. It is declared after the collector and so stops uploading before the
    // collector goes away.
    pz::AnalyticsJournal journal(up);
    // Polls for at most about 5 seconds (500 times 10 ms), since delivery runs on the journal's
    // threads. Running out of time is not an error here; the comparison below then fails.
    for (int i = 0; i < 500 && collector.events().size() < 6; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(collector.events(), Names(0, 6));
}

}  // namespace
}  // namespace analytics_test
