#include "game/core/configs.h"

#include <gtest/gtest.h>

TEST(ConfigsTest, CountryCodeOfSystemLanguage) {
    const struct {
        const char* language;
        const char* code;
    } cases[] = {
        {"English", "US"},
        {"Vietnamese", "VN"},
        // Codes that are not the language's home country, kept as the ranking shows them.
        {"Bulgarian", "BJ"},
        {"Faroese", "FU"},
        {"Greek", "JR"},
        {"Portuguese", "BZ"},
        {"Basque", "US"},
        // Multi-word names as the platform reports them.
        {"Serbo-Croatian", "SP"},
        {"Chinese (simplified)", "CN"},
        {"Chinese (traditional)", "CN"},
        {"Unknown", "NONE"},
        // Not in the table.
        {"Klingon", "NONE"},
        {"", "NONE"},
        {"english", "NONE"},
    };
    for (auto c : cases)
        EXPECT_EQ(Configs::CountryCodeOf(c.language), c.code) << c.language;
    EXPECT_EQ(Configs::COUTRY_CODES.count("Klingon"), 0u);
}
