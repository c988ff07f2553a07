/*
 * Checks the booster and offer records read from JSON, from the shipped file down to a broken one.
 * The shipped record must load with its ids in place and with rigs and texts that exist, and the
 * built-in copy must equal it field by field. Damaged copies of that record then go through the
 * parser, each expected to give one exact error text. The last test loads a bad file from a
 * temporary content root, a setting shared by the whole process, so it has to put the old root
 * back before it ends.
 */
#include "game/boosters/tool_data.h"

#include "engine/anim/rig_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resource/resources.h"
#include "game/core/record_reader.h"
#include "game/ui/localization.h"
#include "game/ui/text_id.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(ToolDataTest, TheShippedOffersLoadWithTheirFixedIdsAndRigs) {
    std::optional<ToolData> data = ToolData::Load();
    ASSERT_TRUE(data);
    for (int i = 0; i < ToolData::BOOSTERS; ++i) {
        const DataTool& tool = data->boosters[i];
        EXPECT_EQ(tool.IdTool, i);
        EXPECT_GT(tool.Prices, 0) << tool.TitleTool;  // a booster is always sold for coins
        // The offer view plays this rig's "active" animation.
        auto rig = engine::RigLibrary::Shared().Get(tool.Preview);
        // Stops the test here on a missing rig, because the next check dereferences it.
        ASSERT_TRUE(rig) << tool.Preview;
        EXPECT_TRUE(rig->FindAnimation("active")) << tool.Preview;
    }
    EXPECT_EQ(data->unlockSlot.IdTool, 3);
    // Closing the continue offer must lead to the lose view, which hangs on this id.
    EXPECT_EQ(data->continueOffer.IdTool, 4);
    // Every offer's texts exist in the table.
    engine::World world;
    Localization::Ensure();
    for (const DataTool* t : {&data->boosters[0], &data->boosters[1], &data->boosters[2],
                              &data->unlockSlot, &data->continueOffer}) {
        EXPECT_FALSE(Localization::Get()->GetStr(t->IdLanguageTitle).empty()) << t->TitleTool;
        EXPECT_FALSE(Localization::Get()->GetStr(t->IdLanguageDescription).empty()) << t->TitleTool;
    }
}

// When the file is refused the game plays on the built-in copy; it must not drift from the
// file (a free booster, a continue without its lose view).
TEST(ToolDataTest, TheBuiltInOffersAreTheShippedOnes) {
    std::optional<ToolData> data = ToolData::Load();
    ASSERT_TRUE(data);
    const ToolData builtIn = ToolData::BuiltIn();
    // The checks are EXPECT, so one run reports every field that differs. The title is printed
    // because a failure in here carries the same line number for all five offers.
    auto same = [](const DataTool& a, const DataTool& b) {
        EXPECT_EQ(a.IdTool, b.IdTool) << a.TitleTool;
        EXPECT_EQ(a.TitleTool, b.TitleTool);
        EXPECT_EQ(a.Preview, b.Preview) << a.TitleTool;
        EXPECT_EQ(a.Prices, b.Prices) << a.TitleTool;
        EXPECT_EQ(a.IdLanguageTitle, b.IdLanguageTitle) << a.TitleTool;
        EXPECT_EQ(a.IdLanguageDescription, b.IdLanguageDescription) << a.TitleTool;
    };
    for (int i = 0; i < ToolData::BOOSTERS; ++i)
        same(data->boosters[i], builtIn.boosters[i]);
    same(data->unlockSlot, builtIn.unlockSlot);
    same(data->continueOffer, builtIn.continueOffer);
}

TEST(ToolDataTest, AMalformedRecordIsRefusedNamingFieldAndProblem) {
    nlohmann::json good = *engine::Resources::LoadJson(ToolData::RESOURCE);
    auto parse = [](const nlohmann::json& j) { ToolData::Parse(j); };
    // The untouched record must pass first, otherwise the errors below could come from the shipped
    // data and not from the change made.
    ASSERT_EQ(RecordFile::Check(good, parse), "");
    // Each change works on a fresh copy, so damage never adds up: after the case that erases
    // booster 2, the next one again finds three boosters.
    auto with = [&](auto change) {
        nlohmann::json j = good;
        change(j);
        return RecordFile::Check(j, parse);
    };
    struct Case {
        std::function<void(nlohmann::json&)> change;
        std::string error;
    };
    // Texts are compared whole, so path and wording both count. A fixed id is reported as a range
    // of one value: after the swap, index 0 holds id 1 and fails "0 to 0". The "Price" case leaves
    // "Prices" intact, so only the check for unknown fields can refuse it.
    const std::vector<Case> cases = {
        {[](auto& j) { j["boosters"].erase(2); }, "boosters: must hold 3 boosters, has 2"},
        {[](auto& j) { j["boosters"][1]["Prices"] = -5; },
         "boosters[1].Prices: must be 0 to 1000000, got -5"},
        {[](auto& j) { j["boosters"][1]["Prices"] = "120"; },
         "boosters[1].Prices: must be a whole number"},
        // Boosters stand in TYPE_TOOL order: a swapped pair would sell the wrong tool.
        {[](auto& j) { std::swap(j["boosters"][0], j["boosters"][1]); },
         "boosters[0].IdTool: must be 0 to 0, got 1"},
        {[](auto& j) { j["continue"]["IdTool"] = 3; }, "continue.IdTool: must be 4 to 4, got 3"},
        {[](auto& j) { j["unlockSlot"].erase("TitleTool"); }, "unlockSlot.TitleTool: missing"},
        {[](auto& j) { j["boosters"][2]["TitleTool"] = ""; },
         "boosters[2].TitleTool: must not be empty"},
        {[](auto& j) { j["boosters"][0]["IdLanguageTitle"] = 5000; },
         // The range follows the text table, which grows with new texts.
         "boosters[0].IdLanguageTitle: must be 0 to " + std::to_string(TextId::COUNT - 1) +
             ", got 5000"},
        {[](auto& j) { j["boosters"][0]["Price"] = 1; }, "boosters[0].Price: unknown field"},
        {[](auto& j) { j.erase("continue"); }, "continue: missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with(c.change), c.error);
}

TEST(ToolDataTest, LoadingABadFileLogsOneLineNamingTheFile) {
    const std::filesystem::path previous = engine::Resources::ContentRoot();
    // The process id keeps test processes running side by side out of each other's directory.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tool_data_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. The record has several faults, yet one error line is expected.
    std::ofstream(root / "data" / "tools.json") << R"({"boosters": [], "continue": {}})";
    std::vector<std::string> errors;
    // The listener writes to a local vector by reference and must be removed before that vector
    // goes away.
    int id = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error)
            errors.push_back(line);
    });
    engine::Resources::SetContentRoot(root);
    // EXPECT, not ASSERT: an early return here would skip the cleanup and leave the temporary root
    // and the listener in place for later tests.
    EXPECT_FALSE(ToolData::Load());
    engine::Resources::SetContentRoot(previous);
    engine::Log::RemoveListener(id);
    std::filesystem::remove_all(root);
    // Guards the reads of the first element below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("tools.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("boosters: must be a non-empty array"), std::string::npos)
        << errors[0];
}

}  // namespace
