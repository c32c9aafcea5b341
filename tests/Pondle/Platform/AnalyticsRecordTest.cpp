// The analytics client of this platform: one JSON line per event, and the in-memory capture.
#include <Pondle/Platform/Services/AnalyticsRecord.h>

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "TempDir.h"

using Pondle::AnalyticsRecord;

TEST(AnalyticsRecordTest, EachEventIsOneJsonLineAndIsCapturedOnlyWhileCapturing)
{
    PondleTest::TempDir dir;
    AnalyticsRecord record;
    record.setFile(dir.file("analytics.jsonl"));
    // Sent before capturing is switched on, so it must appear in the file but not in the capture.
    record.logEvent("page_view", {{"location", "screen_loading"}});
    record.setCapturing(true);
    record.logEvent("", {{"quote", "a \"b\"\nc"}});

    std::ifstream file(dir.file("analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    // With exceptions turned off, a malformed line becomes a discarded value that fails the checks
    // below instead of throwing out of the test. An unescaped newline in the quote would split its
    // event and give three lines instead of two.
    for (std::string line; std::getline(file, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "page_view"}, {"context", {{"location", "screen_loading"}}}}));
    EXPECT_EQ(lines[1]["event"], "nil_scope") << "an event without a name";
    EXPECT_EQ(lines[1]["context"]["quote"], "a \"b\"\nc") << "texts are escaped, one event per line";

    // Two events were written but one captured, and it carries the same replacement name as the
    // file.
    ASSERT_EQ(record.capturedEvents().size(), 1u);
    EXPECT_EQ(record.capturedEvents()[0].name, "nil_scope");
    record.clearCapture();
    EXPECT_TRUE(record.capturedEvents().empty());
}

TEST(AnalyticsRecordTest, AFileThatCannotBeWrittenIsLoggedAndTheEventStillCaptured)
{
    PondleTest::TempDir dir;
    AnalyticsRecord record;
    // Opening a file for appending does not create its parent folder, so this path makes the write
    // fail.
    record.setFile(dir.file("missing-folder/analytics.jsonl"));
    record.setCapturing(true);
    const std::string log = PondleTest::loggedDuring([&] { record.logEvent("timing", {}); });
    EXPECT_NE(log.find("cannot append event timing"), std::string::npos) << log;
    // The capture does not depend on the write succeeding.
    EXPECT_EQ(record.capturedEvents().size(), 1u);
}
