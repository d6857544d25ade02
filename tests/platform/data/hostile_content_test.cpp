// Data files written to break the loader: each is refused with a named error, on one line and
// of bounded length, and validation goes on to list the errors of every other file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/ContentLibrary.h"
#include "platform/data/DataError.h"
#include "platform/data/FileLoader.h"
#include "platform/data/SceneData.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An object of the scene with one Text component whose fields are given.
std::string TextScene(const std::string& fields) {
    return R"({"objects": [{"id": "label", "components": [{"type": "Text", "fields": )" + fields +
           "}]}]}";
}

// One input and what its error must say. Both expected and where have to be found in the same
// error.
struct HostileCase {
    const char* name;
    std::string text;
    const char* expected;  // part of the message
    const char* where;     // part of the field path, or ""
};

const HostileCase HostileCases[] = {
    {"a field value nested thousands deep",
     TextScene(R"({"text": )" + Repeat("[", 5000) + Repeat("]", 5000) + "}"), "nested too deep",
     "objects[0].components[0].fields.text[0]"},
    {"children nested thousands deep",
     R"({"objects": [)" + Repeat(R"({"name": "a", "children": [)", 3000) + Repeat("]}", 3000) +
         "]}",
     "nested too deep", "children[0]"},
    {"a number too large for a double", TextScene(R"({"fontSize": 1e309})"), "out of range",
     "fields.fontSize"},
    {"a number too large for a float", TextScene(R"({"fontSize": 1e39})"),
     "out of range for a float", "fontSize"},
    {"a string holding a NUL", TextScene(R"({"text": "a\u0000b"})"), "NUL character",
     "fields.text"},
    {"a name holding a line break", R"({"objects": [{"name": "two\nlines"}]})", "line break",
     "objects[0].name"},
    {"a key holding a line break", TextScene(R"({"te\nxt": 1})"), "line break", ""},
    {"a wrong type with a huge value", TextScene(R"({"fontSize": ")" + Repeat("x", 100000) + "\"}"),
     "expected a number", "fontSize"},
    {"an unknown key a megabyte long", R"({")" + Repeat("k", 1 << 20) + R"(": 1, "objects": []})",
     "unknown key", ""},
    {"malformed text with a long line", R"({"objects": [)" + Repeat("x", 5000), "malformed JSON",
     ""},
};

TEST(HostileContent, EachIsANamedErrorOnOneShortLine) {
    engine::ContentLibrary library{fs::path(HB_TEST_DATA_DIR) / "content"};
    for (const HostileCase& c : HostileCases) {
        SCOPED_TRACE(c.name);
        try {
            // The text is loaded from memory, and the path is the name its errors must begin with.
            engine::LoadSceneText(library, c.text, "scenes/hostile.json", "Hostile", -1);
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::DataLoadError& e) {
            ASSERT_FALSE(e.errors.empty());
            bool named = false;
            for (const engine::DataError& error : e.errors) {
                std::string line = error.ToString();
                EXPECT_EQ(line.find('\n'), std::string::npos) << line;
                // A std::string can hold a NUL in its middle, and printing it as a C string would
                // cut the line off there.
                EXPECT_EQ(line.find('\0'), std::string::npos);
                // Some inputs run to 100000 characters or a megabyte, so a message that quoted
                // them whole would fail here. The failure text is cut for the same reason.
                EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
                EXPECT_THAT(line, testing::StartsWith("scenes/hostile.json"));
                // An empty where is found in any field, so those cases are judged by the message
                // alone.
                if (line.find(c.expected) != std::string::npos &&
                    error.field.find(c.where) != std::string::npos)
                    named = true;
            }
            EXPECT_TRUE(named) << e.errors.front().ToString();
        }
    }
}

// Replaces the file if it exists and makes its folders first. Binary mode keeps the text as given
// on every platform.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(HostileContent, ValidationGoesOnAfterABadFileAndNamesTheFileOfEveryError) {
    // The test works on its own copy of the content, so the shared test data is never changed.
    fs::path root = fs::temp_directory_path() / ("hivebreak-hostile-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::copy(fs::path(HB_TEST_DATA_DIR) / "content", root, fs::copy_options::recursive);
    // The copy must start without errors, so that those found later come from the files written
    // below.
    ASSERT_TRUE(engine::ValidateContent(root).empty()) << "the test content should be valid";

    Write(root / "layers.json", R"({"layers": {"7": 5}})");
    // This opens 3000 lists and closes one, so it is malformed as well as too deep. The depth has
    // to be noticed on the way down, before the missing brackets are.
    Write(root / "scenes" / "deep.json", R"({"objects": )" + Repeat("[", 3000) + "]");
    Write(root / "scenes" / "huge.json", R"({"settings": {"agentRadius": 1e309}, "objects": []})");
    // The 200 nested objects are closed properly, so depth and not syntax is what the test looks
    // for here. They sit under an extra key of the root.
    Write(root / "prefabs" / "Deep.json", R"({"root": {"name": "Deep", "x": )" +
                                              Repeat("{\"a\":", 200) + "1" + Repeat("}", 200) +
                                              "}}");
    Write(root / "assets" / "items" / "Bad.json", R"({"type": "Nope\u0000"})");

    std::vector<engine::DataError> errors = engine::ValidateContent(root);
    // Looks for the file and the text in the same error, so a message reported against the wrong
    // file does not count.
    auto hasError = [&](const std::string& file, const std::string& part) {
        for (const engine::DataError& e : errors)
            if (e.file == file && e.ToString().find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(hasError("layers.json", "the name must be a string"));
    EXPECT_TRUE(hasError("scenes/deep.json", "nested too deep"));
    EXPECT_TRUE(hasError("scenes/huge.json", "out of range"));
    EXPECT_TRUE(hasError("prefabs/Deep.json", "nested too deep"));
    EXPECT_TRUE(hasError("assets/items/Bad.json", "NUL character"));
    // The one-line rule holds for every error of the run, not only the five looked up above.
    for (const engine::DataError& e : errors)
        EXPECT_EQ(e.ToString().find('\n'), std::string::npos) << e.ToString();
    fs::remove_all(root);
}

// Inputs the fuzz targets once crashed or stalled on, kept so that they never do again.
TEST(HostileContent, FuzzFindingsLoadWithoutCrashing) {
    engine::ContentLibrary library{std::nullopt};
    const fs::path dir = fs::path(HB_TEST_DATA_DIR) / "fuzz" / "content";
    // Checked first because directory_iterator throws when the folder is missing.
    ASSERT_TRUE(fs::is_directory(dir));
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra brackets around the first iterator keep this from being read as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            // Loading and being refused with a DataLoadError are both fine; any other exception
            // fails the test.
            engine::LoadSceneText(library, text, "fuzz.json", "Fuzz", -1);
        } catch (const engine::DataLoadError& e) {
            for (const engine::DataError& error : e.errors)
                EXPECT_EQ(error.ToString().find('\n'), std::string::npos);
        }
        std::vector<engine::DataError> errors;
        // The same bytes also go through the build list reader, which puts its errors in the list.
        // They are not checked, as getting through the call is the test.
        engine::ReadBuildListText(text, "scenes.json", errors);
    }
}

}  // namespace
