#include "engine/platform/system_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LanguageNameFromCode;

namespace {
struct LanguageCase {
    std::string code;
    std::string name;
};
}  // namespace

TEST(SystemLanguageTest, LocaleCodesMapToLanguageNames) {
    const std::vector<LanguageCase> cases = {
        // The five interface languages, with and without region and encoding.
        {"en", "English"},
        {"en_US", "English"},
        {"vi", "Vietnamese"},
        {"vi_VN.UTF-8", "Vietnamese"},
        {"ru-RU", "Russian"},
        {"es_MX", "Spanish"},
        {"pt_BR", "Portuguese"},
        {"pt-PT", "Portuguese"},
        // Case does not matter.
        {"EN_gb", "English"},
        {"Vi", "Vietnamese"},
        // Languages the ranking table names.
        {"de", "German"},
        {"ja_JP", "Japanese"},
        {"nb_NO", "Norwegian"},
        {"sr_RS", "Serbo-Croatian"},
        {"hr", "Serbo-Croatian"},
        {"iw", "Hebrew"},
        {"in_ID", "Indonesian"},
        // Chinese by script and region.
        {"zh", "Chinese"},
        {"zh_CN", "Chinese (simplified)"},
        {"zh-Hans", "Chinese (simplified)"},
        {"zh_TW", "Chinese (traditional)"},
        {"zh-Hant-HK", "Chinese (traditional)"},
        {"zh_HK.UTF-8", "Chinese (traditional)"},
        // Nothing we can name.
        {"", "Unknown"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"xx_YY", "Unknown"},
        {"english", "Unknown"},
    };
    for (const LanguageCase& c : cases)
        EXPECT_EQ(LanguageNameFromCode(c.code), c.name) << "code \"" << c.code << "\"";
}
