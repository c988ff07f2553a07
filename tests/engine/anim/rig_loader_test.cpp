/*
 * Reads rig files written in JSON and checks the bones, images and animations they give, the
 * single error line that refuses a bad one, and the pictures a library draws from them. The tests
 * share a scratch folder and a list of logged errors: a test writes a file, loads it, then looks
 * at both the result and the list. The one good text serves the loader test and two library tests,
 * so its numbers come back in their expectations. The last test leaves the scratch folder alone
 * and loads the rigs under the content root instead.
 */
#include "engine/anim/rig_loader.h"
#include "engine/anim/rig_library.h"
#include "engine/core/log.h"
#include "engine/render/sprite_library.h"
#include "engine/resource/resources.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RigLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process share the path, which works because TearDown removes the folder
        // after each.
        dir_ = fs::temp_directory_path() / ("tollberry-rigs-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Lines of other levels are dropped, so the tests can count exactly one line for each
        // refused file.
        listener_ = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error)
                errors_.push_back(line);
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture does; a
        // line logged later would be pushed into a dead vector.
        Log::RemoveListener(listener_);
        fs::remove_all(dir_);
    }
    // The name given here becomes the rig's name: "hand" makes hand.json, which loads as the rig
    // "hand". Writing the same name again replaces the file.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / (name + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller passes the path to a loader.
        std::ofstream(p) << text;
        return p.string();
    }
    fs::path dir_;
    int listener_ = 0;
    std::vector<std::string> errors_;
};

// The bones differ on purpose: arm draws an image of this file and gives no size, while tab names
// an outside sprite and states its own. Likewise "wave" leaves its duration out, while "long"
// states 2 although its last key is at 1.
const char* kGood = R"({
  "size": [200, 100],
  "images": { "dot": { "size": [20, 20], "shapes": [ { "circle": [0, 0, 9], "fill": "#E5484D" } ] } },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "position": [10, 0], "rotation": 30, "scale": 2,
      "image": "dot", "pivot": [0.5, 0] },
    { "name": "tab", "parent": "arm", "sprite": "icon/home", "size": [40, 40], "color": "#FFFFFF80" }
  ],
  "animations": {
    "wave": { "bones": { "arm": { "rotate": [[0, 0, "OutQuad"], [0.5, 90]],
                                   "scale": [[0, 1], [0.5, 1.5, 0.5]] } } },
    "long": { "duration": 2, "bones": { "tab": { "alpha": [[0, 1], [1, 0, "InBack"]] } } }
  }
})";

}  // namespace

TEST_F(RigLoaderTest, AGoodFileGivesItsBonesImagesAndAnimations) {
    auto rig = RigLoader::LoadFile(Write("hand", kGood));
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(rig->name, "hand");
    EXPECT_EQ(rig->size, glm::vec2(200, 100));
    ASSERT_EQ(rig->bones.size(), 3u);
    const RigBone& arm = rig->bones[1];
    // A parent is named in the file but kept as an index into bones; root comes first, so it is 0.
    EXPECT_EQ(arm.parent, 0);
    EXPECT_EQ(arm.position, glm::vec2(10, 0));
    EXPECT_EQ(arm.rotation, 30.0f);
    EXPECT_EQ(arm.scale, glm::vec2(2.0f));
    // An image of the file itself is named after its rig and its key, here "hand" and "dot". The
    // library test finds the picture under this same name, while a sprite named directly, as on
    // tab, stays as written.
    EXPECT_EQ(arm.sprite, "rig/hand/dot");
    EXPECT_EQ(arm.size, glm::vec2(20, 20));  // the image's own size
    EXPECT_EQ(arm.pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(rig->bones[2].sprite, "icon/home");
    // The last two hex digits of #FFFFFF80 are the alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(rig->bones[2].color.a, 128 / 255.0f, 1e-6f);

    const RigAnimation* wave = rig->FindAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->duration, 0.5f);  // its last key
    // Rotate and scale each get a timeline, though both move the one bone.
    ASSERT_EQ(wave->timelines.size(), 2u);
    EXPECT_EQ(wave->timelines[0].keys[0].ease, Ease::OutQuad);
    // A scale key of one number scales both ways.
    EXPECT_EQ(wave->timelines[1].keys[0].value, glm::vec2(1.0f));
    // Three numbers are the time, then x and y: [0.5, 1.5, 0.5] is a key at 0.5 scaling by 1.5 and
    // 0.5.
    EXPECT_EQ(wave->timelines[1].keys[1].value, glm::vec2(1.5f, 0.5f));
    // A stated duration wins over the last key, 2 against 1.
    EXPECT_FLOAT_EQ(rig->FindAnimation("long")->duration, 2.0f);
    EXPECT_EQ(rig->FindAnimation("nope"), nullptr);
}

TEST_F(RigLoaderTest, ABadFileIsRefusedInOneLineNamingFileAndField) {
    struct Case {
        const char* text;
        // Searched for as part of the line. Indices count from 0, so alpha[1][0] points at the
        // time of the second key, which at 0.5 comes before the first key's 1.
        const char* field;  // expected in the line
    } cases[] = {
        {"{ \"bones\": [ { \"name\": \"a\" } ", "not valid JSON"},
        {"{ \"size\": [1, 1] }", "bones: missing"},
        {R"({ "bones": [ { "name": "a", "parent": "b" } ] })", "bones[0].parent"},
        {R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })", "bones[1].name"},
        {R"({ "bones": [ { "name": "a", "image": "none" } ] })", "bones[0].image"},
        {R"({ "bones": [ { "name": "a", "position": [1] } ] })", "bones[0].position"},
        {R"({ "bones": [ { "name": "a", "color": "red" } ] })", "bones[0].color"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "bones": { "b": { "rotate": [[0, 1]] } } } } })",
         "animations.x.bones.b"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "bones": { "a": { "spin": [[0, 1]] } } } } })",
         "animations.x.bones.a.spin"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "bones": { "a": { "rotate": [[0, 1, "Wobbly"]] } } } } })",
         "animations.x.bones.a.rotate[0]"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "bones": { "a": { "translate": [[0, 1]] } } } } })",
         "animations.x.bones.a.translate[0]"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "bones": { "a": { "alpha": [[1, 1], [0.5, 0]] } } } } })",
         "animations.x.bones.a.alpha[1][0]"},
        {R"({ "bones": [ { "name": "a" } ],
              "animations": { "x": { "duration": 0.1, "bones": { "a": { "alpha": [[1, 1]] } } } } })",
         "animations.x.duration"},
        {R"({ "images": { "i": { "size": [10, 10], "shapes": [ { "blob": 1 } ] } },
              "bones": [ { "name": "a" } ] })",
         "images.i.shapes[0]"},
        {R"({ "images": { "i": { "size": [10, 10], "shapes": [ { "circle": [0, 0] , "fill": "#fff" } ] } },
              "bones": [ { "name": "a" } ] })",
         "images.i.shapes[0].circle"},
    };
    for (const Case& c : cases) {
        // The list gathers over the whole test, so it is emptied for each case to make the count
        // of one hold.
        errors_.clear();
        std::string path = Write("bad", c.text);
        std::string error;
        EXPECT_EQ(RigLoader::LoadFile(path, &error), nullptr) << c.field;
        ASSERT_EQ(errors_.size(), 1u) << c.field;
        // The caller's string and the logged line must be the same text.
        EXPECT_EQ(errors_[0], error);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    errors_.clear();
    // Here no string is passed for the error; the refusal still has to reach the log.
    EXPECT_EQ(RigLoader::LoadFile((dir_ / "missing.json").string()), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("missing.json"), std::string::npos);
}

TEST_F(RigLoaderTest, TheLibraryDrawsARigsImagesAndReportsABadOneOnce) {
    SpriteLibrary sprites;
    RigLibrary library;
    library.SetFolder(dir_);
    library.SetSprites(&sprites);
    library.SetPixelsPerUnit(2.0f);
    Write("hand", kGood);
    // Valid JSON, but bones is a number instead of a list, so the file is refused for its content.
    Write("broken", "{ \"bones\": 3 }");
    errors_.clear();
    EXPECT_EQ(library.LoadAll(), std::vector<std::string>{"hand"});
    EXPECT_EQ(errors_.size(), 1u);
    // Read, but drawn only when first asked for (a rig not shown holds no pictures).
    EXPECT_EQ(sprites.Find("rig/hand/dot"), nullptr);
    // Getting the rig is what makes its picture available: the same Find gave null just before.
    ASSERT_NE(library.Get("hand"), nullptr);
    const SpriteImage* dot = sprites.Find("rig/hand/dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width, 40);  // 20 units at 2 pixels each
    // Asked again, the refused rig stays none without a second line.
    EXPECT_EQ(library.Get("broken"), nullptr);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(library.Get("../hand"), nullptr);
}

TEST_F(RigLoaderTest, PicturesOutliveNoLibraryAndComeAgainAfterAnUpload) {
    // Declared outside the block below so that it outlives the library, which the last check
    // depends on.
    SpriteLibrary sprites;
    Write("hand", kGood);
    {
        RigLibrary library;
        library.SetFolder(dir_);
        library.SetSprites(&sprites);
        ASSERT_NE(library.Get("hand"), nullptr);
        ASSERT_NE(sprites.Find("rig/hand/dot"), nullptr);
        // A renderer that has uploaded the picture lets its pixels go; they are drawn again.
        sprites.LetGoMadePixels("rig/hand/dot");
        ASSERT_NE(sprites.Find("rig/hand/dot"), nullptr);
        EXPECT_EQ(sprites.Find("rig/nobody/dot"), nullptr);
        EXPECT_EQ(sprites.Find("rig/hand/nothing"), nullptr);
        // Let go once more, so the last Find cannot be answered from pixels still held and has to
        // turn to the source.
        sprites.LetGoMadePixels("rig/hand/dot");
    }
    // The rig library is gone: its source makes nothing, and nothing dangles.
    EXPECT_EQ(sprites.Find("rig/hand/dot"), nullptr);
}

TEST_F(RigLoaderTest, EveryRigTheGameShipsLoads) {
    RigLibrary library;
    SpriteLibrary sprites;
    library.SetSprites(&sprites);
    library.SetFolder(Resources::ContentRoot() / "rigs");
    std::vector<std::string> loaded = library.LoadAll();
    // The message is evaluated only when the check fails, so errors_[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(errors_.empty()) << errors_[0];
    // The animations the interface plays by name.
    struct Want {
        const char* rig;
        std::vector<const char*> animations;
    } wants[] = {
        {"logo", {"animation"}},
        {"mascot", {"active", "idle", "droop", "point"}},
        {"gift", {"active", "animation", "idle"}},
        {"nav_icon", {"on", "off"}},
        {"tool_shuffle", {"active"}},
        {"tool_sort", {"active"}},
        {"tool_vip", {"active"}},
    };
    for (const Want& w : wants) {
        auto rig = library.Get(w.rig);
        ASSERT_NE(rig, nullptr) << w.rig;
        // A rig with a renamed animation would still load without an error, so the names need a
        // check of their own.
        for (const char* a : w.animations)
            EXPECT_NE(rig->FindAnimation(a), nullptr) << w.rig << " " << a;
    }
}
