/*
 * Checks how SceneManager loads, unloads and switches scenes. The fixture registers three
 * builders, each making one named object, and tests tell which scenes are present by finding those
 * objects or holding Refs to them. Calls on SceneManager only ask for a change and a later
 * world.Step carries it out, whereas world.LoadScene has finished when it returns.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
struct Marker : Component {};

struct Scenes : ::testing::Test {
    engine::testing::TestWorld world;
    // Registered anew for each test, because a fresh world starts with no scenes.
    void SetUp() override {
        SceneManager::Register("First", 0,
                               [](Scene& s) { s.CreateObject("FirstObject").AddComponent<Marker>(); });
        SceneManager::Register("Second", 1, [](Scene& s) { s.CreateObject("SecondObject"); });
        SceneManager::Register("Extra", 2, [](Scene& s) { s.CreateObject("ExtraObject"); });
    }
};
}  // namespace

TEST_F(Scenes, ASingleLoadReplacesTheSceneAtTheEndOfTheFrame) {
    world.LoadScene(0);
    Ref<GameObject> first(GameObject::Find("FirstObject"));
    ASSERT_TRUE(first);
    SceneManager::LoadScene("Second");
    // Still true after the request: the old scene lives on until the Step below finishes the
    // frame.
    EXPECT_TRUE(first);
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(Scenes, AdditiveLoadsKeepTheActiveSceneAndUnloadAlone) {
    world.LoadScene(0);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    Ref<GameObject> extra(GameObject::Find("ExtraObject"));
    ASSERT_TRUE(extra);
    auto op = SceneManager::UnloadSceneAsync("Extra");
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(extra);
    EXPECT_TRUE(GameObject::Find("FirstObject"));
}

TEST_F(Scenes, PersistentObjectsSurviveASingleLoad) {
    world.LoadScene(0);
    GameObject* obj = GameObject::Find("FirstObject");
    auto& child = obj->CreateChild("Child");
    // Refs are used because the raw pointer would dangle if the load destroyed the object. The Ref
    // to the root matters most, since only the child is handed to DontDestroyOnLoad.
    Ref<GameObject> ref(obj), childRef(child);
    DontDestroyOnLoad(child);  // moves the whole root
    SceneManager::LoadScene(1);
    world.Step();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(ref->scene().name(), "DontDestroyOnLoad");
}

TEST_F(Scenes, AnAsyncLoadRisesTo09AndWaitsForActivation) {
    world.LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Holds the load back at 0.9. However many frames pass, it is not done and the old scene stays
    // active until this is set to true.
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        world.Step();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    int completions = 0;
    Object listener;
    // Added while the operation is still pending. The count must end at exactly 1, so neither a
    // missed nor a repeated call would pass.
    op->completed.Add(listener, [&](AsyncOperation&) { ++completions; });
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(Scenes, UnknownScenesAreLoggedAndNothingLoads) {
    LogCapture log;
    world.LoadScene(0);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // No scene has index 42, so the request must leave the active scene in place even after a
    // step.
    SceneManager::LoadScene(42);
    world.Step();
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    // A full asset path works as a name: without folders and extension it is Second, registered at
    // index 1.
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Assets/Scenes/Second.unity"), 1);
}

TEST_F(Scenes, SceneLoadedIsRaisedOncePerLoad) {
    int loaded = 0;
    Object listener;
    SceneManager::sceneLoaded.Add(listener, [&](Scene&, LoadSceneMode) { ++loaded; });
    world.LoadScene(0);
    SceneManager::LoadScene(1);
    world.Step();
    // The handler writes to a local counter by reference, so it is taken off before the test ends.
    SceneManager::sceneLoaded.Remove(listener);
    EXPECT_EQ(loaded, 2);
}
