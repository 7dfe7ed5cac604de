/*
 * Feeds malformed and borderline JSON to parseJsonText, and unusable paths to readJsonFile, then
 * inspects the DataError that each refusal throws. Both functions take a display name beside the
 * text or path, and the error has to give that name back through file(). Parse failures must also
 * carry a JSON pointer to the offending value and a message that is plain printable ASCII.
 */
#include "engine/scene/JsonFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

using namespace snap;
using snap::test::TempDir;

namespace {

// The openers and closers surround a single 1, so nested(2, "[", "]") gives [[1]] and depth equals
// the number of containers.
std::string nested(int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonFile, RefusesHostileTextNamingThePathOfTheValue) {
    struct Case {
        std::string text;
        const char* path;
        const char* expected;
    };
    // Element 0 is an ordinary 1, so the oversized integer sits at index 1 and its pointer is
    // "/1".
    std::string longNumber = "[1, ";  // 400 digits
    longNumber.append(400, '9').append("]");
    // Pointers escape "~" as "~0" and "/" as "~1", so key "a/b~" reads "a~1b~0". A deep path is
    // shortened to its first six and last two steps: 6 + 248 + 2 = 256, the depth limit.
    const Case cases[] = {
        {R"({"objects": [{}, {}, {}, {"position": [1e400, 0, 0]}]})", "/objects/3/position/0",
         "a double can hold, found 1e400"},
        {R"({"n": -1e400})", "/n", "a double can hold"},
        {longNumber, "/1", "a double can hold"},
        {"{\"name\": \"A\xff\"}", "/name", "valid UTF-8"},
        {"{\"a/b~\": [\"\xc3\x28\"]}", "/a~1b~0/0", "valid UTF-8"},
        {R"({"k": "\ud800"})", "/k", "valid UTF-8"},
        {nested(1'000'000, "[", "]"), "/0/0/0/0/0/0/... (248 more)/0/0", "nested at most 256 deep"},
        {nested(300, "{\"a\":", "}"), "/a/a/a/a/a/a/... (248 more)/a/a", "nested at most 256 deep"},
        {R"({"a": [1, 2)", "/a/2", "valid JSON"},
        {"", "", "valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            parseJsonText(c.text, "data/x.json");
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "data/x.json");
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            std::string what = e.what();
            EXPECT_TRUE(
                std::all_of(what.begin(), what.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
                << "messages stay printable: " << what;
        }
    }
}

TEST(JsonFile, AcceptsWhatIsWithinEveryLimit) {
    // One level below the limit of 256.
    Json j = parseJsonText(nested(255, "[", "]"), "x.json");
    EXPECT_TRUE(j.is_array());
    // Both numbers sit at the edges of a double; the tiny one is subnormal and must not count as
    // out of range.
    Json k = parseJsonText(R"({"big": 1.7e308, "tiny": -4.9e-324, "text": "caf\u00e9 \u2713"})", "x.json");
    EXPECT_DOUBLE_EQ(k["big"].get<double>(), 1.7e308);
    EXPECT_EQ(k["text"], "caf\xc3\xa9 \xe2\x9c\x93");
}

TEST(JsonFile, RefusesAFolderOrAMissingFileInAFilesPlace) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "publisher.json");
    std::ofstream(dir.path / "ok.json") << R"({"a": 1})";
    EXPECT_EQ(readJsonFile(dir.path / "ok.json", "ok.json")["a"], 1);
    const std::pair<const char*, const char*> cases[] = {{"publisher.json", "found a folder"},
                                                         {"missing.json", "found none"}};
    for (auto& [name, expected] : cases) {
        try {
            readJsonFile(dir.path / name, name);
            ADD_FAILURE() << name;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), name);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
