/*
 * Feeds broken scene files to the loader and checks that no scene is built and that the errors
 * name the right file, object and field. Each row of a table pairs a scene with one error it must
 * give, and one parameterized test runs them all, using the loader, runtime and log of its base
 * fixture. A further test checks that loading goes on after the first error and keeps the errors
 * in order. The last two run the checker over whole folders, one without faults and one where each
 * broken file has to be reported.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFiles.h"

namespace SceneFileTests {

// --- Errors ---------------------------------------------------------------------------------

struct ErrorCase {
    const char* file;     // scene under broken/scenes
    // Differs from the loaded scene when the fault is in a file the scene uses:
    // template_cycle.json is loaded, but the error names templates/cycle_b.json.
    const char* where;    // the file the error names
    // A path with slashes from the root object down. An object without a name appears by its
    // position, as in "Hall/#0".
    const char* object;   // "" when the error is about the whole file
    const char* field;    // "" when it is not about one field
    // Searched for in the whole ToString() text, so it may include the position, as the "4:18" of
    // malformed.json does.
    const char* message;  // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing case would not be shown by its file name.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.file;
}

// Keeps BrokenSceneFiles free of parameters, so that the plain TEST_F below can use it as well.
class SceneFileErrors : public BrokenSceneFiles, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFileErrors, NamesFileObjectAndFieldAndBuildsNothing) {
    const ErrorCase& c = GetParam();
    SceneLoader::Result result = loader.LoadFile(std::string("scenes/") + c.file);
    // One error is enough to reject the scene: there is no partial result, and the runtime must
    // neither count a scene nor have an active one.
    EXPECT_EQ(result.scene, nullptr);
    EXPECT_EQ(runtime.SceneCount(), 0u);
    EXPECT_EQ(runtime.ActiveScene(), nullptr);
    ASSERT_FALSE(result.errors.empty());

    // A file can give several errors, and a row asks for only one of them. The text of them all is
    // gathered so that a failure shows what was reported instead.
    bool found = false;
    std::string all;
    for (const AssetError& error : result.errors) {
        const std::string text = error.ToString();
        all += "\n  " + text;
        // File, object and field must be equal to those of the row, so an empty string in a row
        // demands an error without that part. Only the message is matched loosely.
        const bool matches = error.file == c.where && error.object == c.object &&
                             error.field == c.field && text.find(c.message) != std::string::npos;
        if (matches) {
            found = true;
            // Every error reaches the log too.
            EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;
        }
    }
    EXPECT_TRUE(found) << "expected " << c.where << " / " << c.object << " / " << c.field << " / "
                       << c.message << ", got:" << all;
}

// A file with several faults has one row for each, such as malformed_collider.json with "size" and
// "radius". Indices in field paths count from zero, so "stops[1].wait" is in the second stop. Some
// messages list the declared fields, enum values or methods, so adding one to a demo type changes
// the expected text. In broken_data.json both ends are reported: the unknown field in the data
// file and the scene field that refers to it. The value 1e+39 fits a double but exceeds the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    EachKind, SceneFileErrors,
    ::testing::Values(
        ErrorCase{"unknown_type.json", "scenes/unknown_type.json", "Thing", "",
                  "unknown component type 'Demo::Nope'"},
        ErrorCase{"unknown_field.json", "scenes/unknown_field.json", "Bed", "prise",
                  "unknown field (the declared fields are: enabled, price, lamp)"},
        ErrorCase{"unknown_record_field.json", "scenes/unknown_record_field.json", "Sign",
                  "stops[0].wiat", "unknown field (the declared fields are: at, wait, mood)"},
        ErrorCase{"missing_name.json", "scenes/missing_name.json", "Hall/#0", "",
                  "missing \"name\""},
        ErrorCase{"missing_type.json", "scenes/missing_type.json", "Hall", "", "missing \"type\""},
        ErrorCase{"mistyped.json", "scenes/mistyped.json", "Bed", "price",
                  "expected a whole number in the range of int, got a string (\"cheap\")"},
        ErrorCase{"mistyped_vector.json", "scenes/mistyped_vector.json", "Sign", "offset",
                  "expected [x, y, z]"},
        ErrorCase{"malformed_collider.json", "scenes/malformed_collider.json", "Bell", "size",
                  "expected [x, y, z]"},
        ErrorCase{"malformed_collider.json", "scenes/malformed_collider.json", "Bell", "radius",
                  "expected a number"},
        ErrorCase{"mistyped_record_item.json", "scenes/mistyped_record_item.json", "Sign",
                  "stops[1].wait", "expected a number"},
        ErrorCase{"missing_ref.json", "scenes/missing_ref.json", "Bed", "lamp",
                  "refers to 'nobody', but no object or component in this file has that id"},
        ErrorCase{"wrong_ref_type.json", "scenes/wrong_ref_type.json", "Lamp", "lamp",
                  "'shelfBed', a Demo::Bed, but the field refers to a Demo::Lamp"},
        ErrorCase{"no_such_component.json", "scenes/no_such_component.json", "Bed", "lamp",
                  "the object 'empty', which has no Demo::Lamp component"},
        ErrorCase{"duplicate_id.json", "scenes/duplicate_id.json", "Bed 2", "id",
                  "the id 'bed' is used twice in this file"},
        ErrorCase{"template_cycle.json", "templates/cycle_b.json", "B/Inner A", "template",
                  "template cycle: templates/cycle_a.json -> templates/cycle_b.json -> "
                  "templates/cycle_a.json"},
        ErrorCase{"unknown_enum.json", "scenes/unknown_enum.json", "Sign", "mood",
                  "unknown value 'Furious' (the values are: Calm, Busy, Angry)"},
        ErrorCase{"missing_asset.json", "scenes/missing_asset.json", "Sign", "picture",
                  "missing asset file 'images/nope.png'"},
        ErrorCase{"missing_clip.json", "scenes/missing_clip.json", "Speaker", "clip",
                  "missing asset file 'sounds/nope.wav'"},
        ErrorCase{"missing_clip.json", "scenes/missing_clip.json", "Radio", "clip",
                  "an audio clip is a .wav or .ogg file, got 'images/sign.png'"},
        ErrorCase{"missing_template.json", "scenes/missing_template.json", "Ghost Room", "template",
                  "missing asset file 'templates/nope.json'"},
        ErrorCase{"malformed.json", "scenes/malformed.json", "", "",
                  "scenes/malformed.json:4:18: malformed JSON: syntax error"},
        ErrorCase{"bad_override.json", "scenes/bad_override.json", "Room 1/sofa", "overrides",
                  "no object with the id or name path 'sofa' in templates/room.json"},
        ErrorCase{"two_root_template.json", "templates/two_roots.json", "", "",
                  "a template has exactly one root object"},
        ErrorCase{"broken_data.json", "data/broken.json", "", "slotz", "unknown field"},
        ErrorCase{"broken_data.json", "scenes/broken_data.json", "Sign", "config",
                  "the data asset 'data/broken.json' did not load"},
        ErrorCase{"missing_method.json", "scenes/missing_method.json", "Bell", "rang[1]",
                  "no method 'Blink' on Demo::Lamp of object 'Lamp' (its methods: Toggle)"},
        ErrorCase{"missing_method.json", "scenes/missing_method.json", "Bell", "rang[2]",
                  "object 'Door' has no Demo::Lamp for method 'Toggle'"},
        ErrorCase{"two_event_systems.json", "scenes/two_event_systems.json", "UI 2", "",
                  "a second Engine::EventSystem (the first is on 'UI 1'): a scene holds one"},
        ErrorCase{"wrong_data_type.json", "scenes/wrong_data_type.json", "Sign", "config",
                  "'data/prices.json' is a Demo::Prices, but the field refers to a Demo::Config"},
        ErrorCase{"float_range.json", "scenes/float_range.json", "Lamp", "brightness",
                  "expected a number in the range of float, got a number (1e+39)"},
        ErrorCase{"invalid_data.json", "scenes/invalid_data.json", "Hall/Shelf", "books",
                  "component Demo::Shelf, field 'books': a shelf needs at least one book"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) {
        // The name is cut at the dot, which GoogleTest doesn't allow in test names. The index
        // keeps rows for the same file apart: the two for malformed_collider.json become
        // malformed_collider_7 and malformed_collider_8.
        std::string name = param.param.file;
        name = name.substr(0, name.find('.')) + "_" + std::to_string(param.index);
        return name;
    });

TEST_F(BrokenSceneFiles, CollectsEveryErrorOfAFile) {
    SceneLoader::Result result = loader.LoadFile("scenes/several.json");
    EXPECT_EQ(result.scene, nullptr);
    std::vector<std::string> fields;
    for (const AssetError& error : result.errors) {
        fields.push_back(error.object + "." + error.field);
    }
    // Compares vectors, so the order counts as well as the content: both errors of Bed come before
    // those of Sign. An extra or a repeated error fails too.
    EXPECT_EQ(fields, (std::vector<std::string>{"Bed.price", "Bed.lamp", "Sign.tint", "Sign.mood"}))
        << ::testing::PrintToString(fields);
}

// --- Checker --------------------------------------------------------------------------------

TEST(SceneCheck, GoodFolderHasNoErrors) {
    // Both checker tests register the demo types themselves, so either can run alone or first.
    // Files that name Demo types can only be checked once those are known.
    RegisterDemoTypes();
    std::vector<AssetError> errors = SceneCheck::CheckAll(kFixtures / "good");
    // Joined only for the failure message, so one run shows all the errors.
    std::string all;
    for (const AssetError& error : errors) {
        all += "\n" + error.ToString();
    }
    EXPECT_TRUE(errors.empty()) << all;
}

TEST(SceneCheck, BrokenFolderReportsEveryBrokenFile) {
    RegisterDemoTypes();
    std::vector<AssetError> errors = SceneCheck::CheckAll(kFixtures / "broken");
    // A set, because a file with several faults yields several errors but should count once here.
    std::set<std::string> files;
    for (const AssetError& error : errors) {
        files.insert(error.file);
    }
    // The broken files outside the scenes folder are listed by hand, so a new one has to be added
    // here or the comparison below fails.
    std::set<std::string> expected = {"build.json",
                                      "data/bad_unique_id.json",
                                      "data/broken.json",
                                      "data/unknown_type.json",
                                      "skeletons/broken.json",
                                      "templates/cycle_a.json",
                                      "templates/cycle_b.json",
                                      "templates/two_roots.json"};
    // Scenes are read from the folder itself, so a new broken scene is expected without a change
    // here, and it must then give an error under its own name. The iterator doesn't go into
    // subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures / "broken/scenes")) {
        const std::string name = "scenes/" + entry.path().filename().string();
        // These two are broken only through the files they use.
        if (name != "scenes/template_cycle.json" && name != "scenes/two_root_template.json") {
            expected.insert(name);
        }
    }
    // Equality works both ways: it fails for a broken file that was not reported and for an error
    // against a file that is not expected.
    EXPECT_EQ(files, expected);
    // Reported once although several files use them.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const AssetError& e) { return e.field == "slotz"; }),
              1);
}

}  // namespace SceneFileTests
