#include "game/meta/ranking.h"

#include "engine/platform/system_language.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"
#include "game/core/configs.h"
#include "game/core/record_reader.h"
#include "game/core/user_data.h"
#include "game/meta/flag_images.h"
#include "meta_fixture.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

class RankingTest : public MetaFixture {
  protected:
    void SetUp() override {
        MetaFixture::SetUp();
        auto loaded = CountryTable::Load();
        ASSERT_TRUE(loaded);
        table = *loaded;
    }

    std::map<std::string, int> SavedScores() const {
        std::map<std::string, int> out;
        for (const auto& c : table.countries)
            out[c.CountryCode] = UserData::GetGountryScore(c.CountryCode);
        return out;
    }
    static int Thousands(int score) { return score / Ranking::SCORE_MULTY; }

    CountryTable table;
};

// Every language name the platform can report for a device locale: each two-letter language
// code, and Chinese with its scripts and regions.
std::set<std::string> PlatformLanguageNames() {
    std::set<std::string> names;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            names.insert(engine::LanguageNameFromCode(std::string{a, b}));
    for (const char* zh : {"zh", "zh_CN", "zh_SG", "zh-Hans", "zh_TW", "zh_HK", "zh-Hant", "zh_MO"})
        names.insert(engine::LanguageNameFromCode(zh));
    names.insert(engine::LanguageNameFromCode(""));
    return names;
}

TEST_F(RankingTest, EveryLanguageThePlatformReportsFindsItsCountry) {
    const std::set<std::string> names = PlatformLanguageNames();
    std::set<std::string> listed;
    for (const auto& c : table.countries)
        listed.insert(c.CountryCode);

    for (const std::string& name : names) {
        const std::string code = Ranking::ToCountryCode(name);
        if (name == "Unknown") {
            EXPECT_EQ(code, "NONE");
            continue;
        }
        EXPECT_NE(code, "NONE") << name << " is reported by the platform but not in the table";
        EXPECT_TRUE(listed.count(code)) << name << " gives " << code << ", which has no row";
    }
    // And the other way: every name of the table is one the platform reports.
    for (const auto& [language, code] : Configs::COUTRY_CODES)
        EXPECT_TRUE(names.count(language)) << language << " is never reported by the platform";

    EXPECT_EQ(Ranking::ToCountryCode(engine::LanguageNameFromCode("zh_CN")), "CN");
    EXPECT_EQ(Ranking::ToCountryCode(engine::LanguageNameFromCode("zh-Hant-TW")), "CN");
    EXPECT_EQ(Ranking::ToCountryCode(engine::LanguageNameFromCode("pt_BR")), "BZ");
}

TEST_F(RankingTest, EveryFlagIsARealPictureWithRoundedCorners) {
    std::vector<std::string> flags{table.user.Flag};
    for (const auto& c : table.countries)
        flags.push_back(c.Flag);
    engine::SpriteLibrary library;
    EXPECT_EQ(FlagImages::Load(library, flags), 0);
    EXPECT_TRUE(Problems().empty());

    // Vietnam: a yellow star on red. The file draws it on a transparent margin of its
    // 320 x 240, which is cut away before the picture is halved.
    const engine::SpriteImage* vn = library.Find(FlagImages::SpriteName("vn"));
    ASSERT_TRUE(vn);
    EXPECT_LT(vn->width, 160);
    EXPECT_LT(vn->height, 120);
    EXPECT_NEAR(float(vn->width) / vn->height, 1.5f, 0.1f);
    auto pixel = [&](int x, int y) { return &vn->rgba[(size_t(y) * vn->width + x) * 4]; };
    const int w = vn->width, h = vn->height;
    EXPECT_LT(pixel(0, 0)[3], 128);  // the picture's own rounded corners
    EXPECT_LT(pixel(w - 1, h - 1)[3], 128);
    EXPECT_EQ(pixel(w / 2, 1)[3], 255);  // no margin left at the edges
    EXPECT_EQ(pixel(1, h / 2)[3], 255);
    EXPECT_GT(pixel(w / 8, h / 2)[0], 180);  // red field
    EXPECT_LT(pixel(w / 8, h / 2)[2], 80);
    EXPECT_GT(pixel(w / 2, h / 2)[1], 150);  // yellow star in the middle

    // A missing picture is one line naming its file; the others still load.
    FlagImages::SetFolder(std::filesystem::temp_directory_path() / "tollberry_no_flags");
    EXPECT_EQ(FlagImages::Load(library, {"vn", "xx_missing"}), 1);
    FlagImages::SetFolder(FlagImages::DEFAULT_FOLDER);
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("xx_missing.png"), std::string::npos);
}

// Pictures packed at a row's size (the web build's) are cropped but not halved again; the
// system's full-size ones are halved. Each case: the drawn part's size, then what is kept.
TEST(FlagImagesPrepare, HalvesOnlyPicturesLargerThanARowShowsThem) {
    struct Case {
        int drawnWidth, drawnHeight, keptWidth, keptHeight;
    };
    for (const Case c : {Case{300, 200, 150, 100}, Case{169, 120, 84, 60}, Case{168, 112, 168, 112},
                         Case{150, 100, 150, 100}}) {
        // The drawn part sits on a 3-pixel transparent margin, as in the system's files.
        engine::SpriteImage source;
        source.width = c.drawnWidth + 6;
        source.height = c.drawnHeight + 6;
        source.rgba.assign(static_cast<size_t>(source.width) * source.height * 4, 0);
        for (int y = 3; y < 3 + c.drawnHeight; ++y)
            for (int x = 3; x < 3 + c.drawnWidth; ++x) {
                uint8_t* p = &source.rgba[(static_cast<size_t>(y) * source.width + x) * 4];
                p[0] = 200;
                p[3] = 255;
            }
        const engine::SpriteImage kept = FlagImages::Prepare(source);
        EXPECT_EQ(kept.width, c.keptWidth) << c.drawnWidth;
        EXPECT_EQ(kept.height, c.keptHeight) << c.drawnWidth;
        ASSERT_FALSE(kept.rgba.empty());
        EXPECT_EQ(kept.rgba[3], 255) << "no margin left, " << c.drawnWidth;
        EXPECT_EQ(kept.rgba[0], 200) << c.drawnWidth;
    }
}

TEST_F(RankingTest, FirstLaunchDrawsEachBaseOnceAndKeepsIt) {
    engine::Random random(5);
    auto board = Ranking::LoadCountryData(table, "Vietnamese", 1, random);
    for (const auto& c : board.countries) {
        if (c.CountryCode == "VN")
            continue;  // the player's country: drawn from the player's own range, below
        const auto& authored =
            *std::find_if(table.countries.begin(), table.countries.end(),
                          [&](auto& t) { return t.CountryCode == c.CountryCode; });
        EXPECT_GE(c.Score, authored.BaseScoreRange.x * 1000) << c.CountryCode;
        EXPECT_LT(c.Score, authored.BaseScoreRange.y * 1000) << c.CountryCode;
        EXPECT_EQ(UserData::GetGountryScore(c.CountryCode), c.Score);
    }
    // The player's country: the VN row itself, with the player's draw from the default range.
    EXPECT_EQ(board.user.CountryCode, "VN");
    EXPECT_EQ(board.user.Name, "Vietnam");
    EXPECT_EQ(board.user.Flag, "vn");
    EXPECT_GE(board.user.Score, 50000);
    EXPECT_LT(board.user.Score, 80000);
    ASSERT_GE(board.userRank, 0);
    EXPECT_EQ(board.countries[board.userRank].CountryCode, "VN");
    EXPECT_EQ(board.countries[board.userRank].Score, board.user.Score);
    for (size_t i = 1; i < board.countries.size(); ++i)
        EXPECT_GE(board.countries[i - 1].Score, board.countries[i].Score);

    // Built again in the same launch (a new scene, a new seed): the same scores.
    const auto before = SavedScores();
    engine::Random other(77);
    auto again = Ranking::LoadCountryData(table, "Vietnamese", 1, other);
    EXPECT_EQ(SavedScores(), before);
    EXPECT_EQ(again.user.Score, board.user.Score);
}

TEST_F(RankingTest, LaterLaunchesGrowEveryScoreThePlayersMost) {
    engine::Random random(5);
    Ranking::LoadCountryData(table, "Russian", 1, random);
    for (int session = 2; session <= 4; ++session) {
        const auto before = SavedScores();
        auto board = Ranking::LoadCountryData(table, "Russian", session, random);
        for (const auto& [code, score] : SavedScores()) {
            const int grown = score - before.at(code);
            if (code == "RU") {
                EXPECT_GE(grown, 30000);
                EXPECT_LT(grown, 40000);
            } else {
                EXPECT_GE(grown, 10000) << code;
                EXPECT_LT(grown, 30000) << code;
            }
        }
        EXPECT_EQ(board.user.Score, UserData::GetGountryScore("RU"));
    }
}

TEST_F(RankingTest, HandWorkedBoardFromSavedScores) {
    // Every score saved and the first launch: nothing is drawn, the order is the saved one.
    int score = 100000;
    for (const auto& c : table.countries)
        UserData::SetCountryScore(c.CountryCode, score -= 1000);
    UserData::SetCountryScore("DE", 500000);
    UserData::SetCountryScore("BZ", 400000);
    engine::Random random(1);
    auto board = Ranking::LoadCountryData(table, "Portuguese", 1, random);
    ASSERT_GE(board.countries.size(), 4u);
    EXPECT_EQ(board.countries[0].CountryCode, "DE");
    EXPECT_EQ(board.countries[1].CountryCode, "BZ");  // Portuguese speakers count for "BZ"
    EXPECT_EQ(board.countries[1].Name, "Brazil");
    EXPECT_EQ(board.countries[2].CountryCode, table.countries[0].CountryCode);  // 99000
    EXPECT_EQ(board.userRank, 1);
    EXPECT_EQ(board.user.Score, 400000);
    EXPECT_EQ(board.user.Flag, "br");

    // Rows: medals for the top three, numbers from the fourth.
    EXPECT_EQ(Ranking::MedalIndex(0), 0);
    EXPECT_EQ(Ranking::MedalIndex(2), 2);
    EXPECT_EQ(Ranking::MedalIndex(3), -1);
    EXPECT_EQ(Ranking::RankText(3), "4");
}

TEST_F(RankingTest, AnUnlistedLanguageKeepsTheAuthoredPlayerRow) {
    engine::Random random(3);
    auto board = Ranking::LoadCountryData(table, "Klingon", 2, random);
    EXPECT_EQ(board.user.CountryCode, "NONE");
    EXPECT_EQ(board.user.Name, "World");
    EXPECT_EQ(board.user.Flag, "_united_nations");
    EXPECT_EQ(board.userRank, -1);
    // Base 50..80 thousand, grown by 30..40 thousand: the second launch's build.
    EXPECT_GE(board.user.Score, 80000);
    EXPECT_LT(board.user.Score, 120000);
    EXPECT_EQ(UserData::GetGountryScore("NONE"), board.user.Score);
    EXPECT_EQ(board.countries.size(), table.countries.size());
}

TEST_F(RankingTest, ABadCountryFileNamesFileFieldAndProblem) {
    nlohmann::json good = *engine::Resources::LoadJson(CountryTable::RESOURCE);
    auto parse = [](const nlohmann::json& j) { CountryTable::Parse(j); };
    auto with = [&](auto change) {
        nlohmann::json j = good;
        change(j);
        return RecordFile::Check(j, parse);
    };
    EXPECT_EQ(with([](auto&) {}), "");
    EXPECT_EQ(with([](auto& j) { j["countries"][4]["CountryCode"] = "US"; }),
              "countries[4].CountryCode: 'US' is listed twice");
    EXPECT_EQ(with([](auto& j) {
                  j["countries"][1]["BaseScoreRange"] = {70, 40};
              }),
              "countries[1].BaseScoreRange: must be [low, high] with 0 <= low < high <= 1000000");
    EXPECT_EQ(with([](auto& j) { j["countries"][0]["Flag"] = "../../etc/passwd"; }),
              "countries[0].Flag: must be a flag file name without folder or '.png'");
    EXPECT_EQ(with([](auto& j) { j["user"].erase("Name"); }), "user.Name: missing");
    EXPECT_EQ(with([](auto& j) { j["countries"] = nlohmann::json::array(); }),
              "countries: must be a non-empty array");
}

}  // namespace
