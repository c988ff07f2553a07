#include "game/core/record_reader.h"

#include <gtest/gtest.h>

namespace {

// A number past the signed range used to be read as signed and wrap round to a small one
// (18446744073709551615 as -1), slipping past the range check.
TEST(RecordReaderTest, WholeNumbersBeyondTheIntRangeAreRefusedNotWrapped) {
    for (const char* text : {R"({"n": 18446744073709551615})", R"({"n": 4294967297})",
                             R"({"n": -9223372036854775808})"}) {
        const nlohmann::json j = nlohmann::json::parse(text);
        RecordReader reader(j, "day", {"n"});
        try {
            reader.Integer("n");
            ADD_FAILURE() << "accepted " << text;
        } catch (const RecordError& e) {
            EXPECT_EQ(e.field, "day.n") << text;
            EXPECT_EQ(e.problem, "is out of range") << text;
        }
    }
}

}  // namespace
