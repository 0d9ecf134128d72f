/*
 * Checks how scenes, templates and data assets are found, loaded and shared, and what a caller
 * hears when that fails. Depending on the call, a failure shows up as a list of errors, a
 * LoadFailed message, a faulted task or a line in the captured log. Loading over frames moves on
 * when the test runs a frame, so the tests step the runtime by hand and look at the state in
 * between. Comparisons of pointers check that asking twice for one asset gives the same object.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFiles.h"

namespace SceneFileTests {

// --- Build list -----------------------------------------------------------------------------

TEST_F(SceneFiles, BuildListGivesIndicesInFileOrder) {
    const BuildList& list = loader.GetBuildList();
    ASSERT_EQ(list.Count(), 2);
    // ScenePath returns a pointer that is null where the index has no usable scene, so it is
    // dereferenced just for entries known to be good.
    EXPECT_EQ(*list.ScenePath(0), "scenes/lobby.json");
    EXPECT_EQ(*list.ScenePath(1), "scenes/street.json");
    EXPECT_EQ(list.ScenePath(2), nullptr);
    // The "./" is resolved before comparing, so different spellings of one path find the same
    // index. A path that is not listed gives -1.
    EXPECT_EQ(list.IndexOf("scenes/./street.json"), 1);
    EXPECT_EQ(list.IndexOf("scenes/none.json"), -1);

    std::vector<std::string> failures;
    // The listener holds the vector by reference, so no load may fail through this loader once the
    // test body has ended.
    loader.LoadFailed.Add([&](const std::string& message) { failures.push_back(message); });
    // With two entries the valid indices are 0 and 1, so 2 is the first one past the end.
    SceneLoader::Result result = loader.Load(2);
    EXPECT_EQ(result.scene, nullptr);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].ToString(),
              "build.json: no scene with build index 2 (the list has 2)");
    EXPECT_EQ(runtime.SceneCount(), 0u);
    // The event puts the text of the returned error behind a sentence that names the requested
    // build index.
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "the scene with build index 2 could not be loaded: build.json: no "
                            "scene with build index 2 (the list has 2)"}));
    EXPECT_TRUE(loader.Load(0).scene);
    EXPECT_EQ(failures.size(), 1u) << "a load that works reports nothing";
}

TEST_F(BrokenSceneFiles, BuildListKeepsIndicesOfGoodEntries) {
    std::vector<AssetError> errors;
    BuildList list;
    // The result is false as soon as entries are faulty, yet the list stays usable for the good
    // ones.
    EXPECT_FALSE(list.Load(assets, errors));
    // Faulty entries are counted and keep their place. Dropping them would shift the build index
    // of each scene after them.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(*list.ScenePath(0), "scenes/unknown_type.json");
    EXPECT_EQ(list.ScenePath(1), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString(),
              "build.json: field 'scenes[1]': missing asset file 'scenes/gone.json'");
    EXPECT_EQ(errors[1].field, "scenes[2]");
}

// --- Loading over frames --------------------------------------------------------------------

TEST_F(SceneFiles, AsyncLoadActivatesAfterFramesWithReferencesInPlace) {
    Task<Scene*> task = loader.LoadSceneAsync(1);
    // Calling LoadSceneAsync adds nothing by itself. The scene appears in the first frame and is
    // activated in the second.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(runtime.SceneCount(), 0u);

    runtime.RunFrame(0.016);  // built, still inactive
    ASSERT_EQ(runtime.SceneCount(), 1u);
    Scene& scene = runtime.SceneAt(0);
    EXPECT_FALSE(scene.IsLoaded());
    EXPECT_FALSE(task.IsCompleted());
    // The reference is kept over the next frame on purpose: activation wakes the objects that were
    // already built and does not build new ones.
    Demo::AwakeProbe& probe = Get<Demo::AwakeProbe>(scene.FindRoot("Probe"));
    EXPECT_EQ(probe.priceSeenInAwake, -1);  // not woken yet
    EXPECT_FALSE(probe.IsActiveAndEnabled());

    runtime.RunFrame(0.016);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), &scene);
    EXPECT_TRUE(scene.IsLoaded());
    EXPECT_EQ(scene.BuildIndex(), 1);
    EXPECT_TRUE(probe.IsActiveAndEnabled());
    // An empty reference would have left -2 here. 55 is the price that the scene sets on a bed two
    // templates deep.
    EXPECT_EQ(probe.priceSeenInAwake, 55);  // the reference and the override were in place
    // The scene was not loaded a frame ago, so it must be marked as loaded before its objects are
    // woken.
    EXPECT_TRUE(probe.sceneLoadedInAwake);
}

TEST_F(BrokenSceneFiles, AsyncLoadOfABrokenSceneFaultsAndAddsNothing) {
    std::vector<std::string> failures;
    loader.LoadFailed.Add([&](const std::string& message) { failures.push_back(message); });
    Task<Scene*> task = loader.LoadSceneAsync(0);
    // One frame is enough for the fault to come out, while a load that works needs a second one to
    // activate.
    runtime.RunFrame(0.016);
    ASSERT_EQ(failures.size(), 1u) << "a program waiting for the scene hears of the failure";
    // Searching backwards from position 0 can match just at the start, so a result of 0 means that
    // the message begins with this text.
    EXPECT_EQ(failures[0].rfind("the scene with build index 0 could not be loaded: "
                                "scenes/unknown_type.json",
                                0),
              0u)
        << failures[0];
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_EQ(runtime.SceneCount(), 0u);
    try {
        // Asking a faulted task for its result throws the stored error. The try block is there so
        // that the error's contents can be looked at, and FAIL leaves the test if nothing is
        // thrown.
        task.Result();
        FAIL() << "no fault";
    } catch (const SceneLoadError& error) {
        ASSERT_FALSE(error.Errors().empty());
        EXPECT_EQ(error.Errors().back().file, "scenes/unknown_type.json");
    }
}

// --- Templates at run time ------------------------------------------------------------------

TEST_F(SceneFiles, TemplateIsBuiltOnceAndCopiesOwnTheirReferences) {
    const ObjectTemplate* guest = assets.Templates().Get("templates/guest.json");
    ASSERT_NE(guest, nullptr);
    // Another spelling of the same path gives the template already built, not a second one.
    EXPECT_EQ(assets.Templates().Get("templates/./guest.json"), guest);
    // The template's own tree belongs to no scene. What enters the runtime are the copies made by
    // Instantiate.
    EXPECT_EQ(guest->Root().GetScene(), nullptr);

    GameObject& a = runtime.Instantiate(guest->Root(), {1, 0, 0}, Quaternion::Identity);
    GameObject& b = runtime.Instantiate(guest->Root(), {2, 0, 0}, Quaternion::Identity);
    const Demo::Walker& walkerA = Get<Demo::Walker>(&a);
    const Demo::Walker& walkerB = Get<Demo::Walker>(&b);
    EXPECT_EQ(walkerA.speed, 2.5f);
    // A reference copied as it stands would still lead to the template's bag. It has to be moved
    // to the matching child of the copy.
    EXPECT_EQ(walkerA.bag.Get(), a.Find("Bag"));
    EXPECT_EQ(walkerB.bag.Get(), b.Find("Bag"));
    // Making copies leaves the template's own reference alone, so later copies start from the same
    // state.
    EXPECT_EQ(Get<Demo::Walker>(&guest->Root()).bag.Get(), guest->Root().Find("Bag"));
    // A data asset is shared, not copied.
    EXPECT_NE(walkerA.config.Get(), nullptr);
    // Two null pointers would be equal as well, which is why null is ruled out first.
    EXPECT_EQ(walkerA.config.Get(), walkerB.config.Get());
}

TEST_F(BrokenSceneFiles, BrokenTemplateIsNullAndLoggedOnce) {
    EXPECT_EQ(assets.Templates().Get("templates/two_roots.json"), nullptr);
    // The failure is remembered: the second request gives null again without another line in the
    // log.
    EXPECT_EQ(assets.Templates().Get("templates/two_roots.json"), nullptr);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/two_roots.json"), std::string::npos);
}

// --- Data assets ----------------------------------------------------------------------------

TEST_F(SceneFiles, DataAssetIsLoadedOnceWithItsFields) {
    // Without an error list to fill, this form of Data reports to the log, which is where the test
    // looks for problems.
    Demo::Config* config = assets.Data<Demo::Config>("data/config.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->slots, 3);
    EXPECT_EQ(config->fileName, "hotel-save.json");
    EXPECT_EQ(config->difficulty, Demo::Mood::Angry);
    EXPECT_EQ(config->Path(), "data/config.json");
    EXPECT_EQ(assets.Data<Demo::Config>("data/config.json"), config);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // Comes after the check for an empty log, because asking for the wrong type gives null and
    // logs an error.
    EXPECT_EQ(assets.Data<Demo::Prices>("data/config.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "data/config.json: the data asset is a Demo::Config, not a "
                             "Demo::Prices"));
}

TEST_F(BrokenSceneFiles, DataAssetErrorsNameTheFile) {
    std::vector<AssetError> errors;
    EXPECT_EQ(assets.Data("data/unknown_type.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "data/unknown_type.json: unknown data asset type 'Demo::Nothing'");
    // Emptied between the calls so that each size check counts the errors of a single call.
    errors.clear();
    EXPECT_EQ(assets.Data("data/missing.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "data/missing.json: missing asset file");
    errors.clear();
    // The path climbs out of the assets folder and is turned down for that reason, with a
    // different message from that of a missing file.
    EXPECT_EQ(assets.Data("../good/data/config.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("not inside the assets folder"), std::string::npos);
}

}  // namespace SceneFileTests
