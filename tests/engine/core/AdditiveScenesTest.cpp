/*
 * Checks which scene an object belongs to when several are loaded, and what goes when one of them
 * is unloaded. The fixture leaves Menu and Side loaded with Side active, and the tests then spawn
 * or reparent a template object and compare its scene. Loads and unloads are asked for first and
 * checked after a world.Step.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
struct Counted : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// A menu with a side scene loaded beside it and made the active one.
struct AdditiveScenes : ::testing::Test {
    engine::testing::TestWorld world;
    void SetUp() override {
        // The counter is static and outlives a test, so it starts again from zero each time.
        Counted::destroyed = 0;
        SceneManager::Register("Menu", 0, [](Scene& s) { s.CreateObject("Car").CreateChild("Body"); });
        SceneManager::Register("Side", 1, [](Scene& s) { s.CreateObject("Stand"); });
        SceneManager::Register("Map", 2, [](Scene& s) { s.CreateObject("Road"); });
        Templates::Register("Sticker", [](Scene& s) -> GameObject& {
            auto& go = s.CreateObject("Sticker");
            go.AddComponent<Counted>();
            return go;
        });
        world.LoadScene("Menu");
        SceneManager::LoadScene("Side", LoadSceneMode::Additive);
        // The step lets the additive load finish before the next line looks Side up and
        // dereferences the result.
        world.Step();
        SceneManager::SetActiveScene(*SceneManager::GetSceneByName("Side"));
    }
    // Dereferences without a check, so the named scene must be loaded.
    static Scene& Named(const char* name) { return *SceneManager::GetSceneByName(name); }
};
}  // namespace

// Side is active throughout, so the second sticker landing in Menu shows that the parent's scene
// outweighs the active one.
TEST_F(AdditiveScenes, ObjectsMadeWithoutAParentGoToTheActiveSceneAndWithOneToItsScene) {
    GameObject* loose = Instantiate("Sticker");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(&loose->scene(), &Named("Side"));
    Transform& body = GameObject::Find("Car/Body")->transform();
    GameObject* placed = Instantiate("Sticker", &body);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(&placed->scene(), &Named("Menu"));
}

TEST_F(AdditiveScenes, AChildFollowsItsParentsSceneAndGoesWithIt) {
    GameObject& sticker = *Instantiate("Sticker");
    sticker.CreateChild("Outline");
    // The Ref turns false once the object is destroyed, which lets the test ask about it after the
    // unload, when the plain reference must not be used.
    Ref<GameObject> ref(&sticker);
    sticker.transform().SetParent(&GameObject::Find("Car/Body")->transform());
    EXPECT_EQ(&sticker.scene(), &Named("Menu"));
    // Moving the sticker takes its whole subtree along, so the child made back in Side is now in
    // Menu too.
    EXPECT_EQ(&GameObject::Find("Car/Body/Sticker/Outline")->scene(), &Named("Menu"));
    // Back to a root it stays where its parent was.
    sticker.transform().SetParent(nullptr);
    EXPECT_EQ(&sticker.scene(), &Named("Menu"));
    sticker.transform().SetParent(&GameObject::Find("Car/Body")->transform());

    // The side scene's unload leaves it; the menu's takes it with the car.
    auto unload = SceneManager::UnloadSceneAsync("Side");
    world.Step();
    ASSERT_TRUE(unload->isDone());
    ASSERT_TRUE(ref);
    EXPECT_EQ(Counted::destroyed, 0);
    // A load without the additive mode replaces what is loaded; Menu goes, and the sticker with
    // it, destroyed exactly once.
    SceneManager::LoadScene("Map");
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Counted::destroyed, 1);
}

// Side is active and Menu is not, yet both lose their objects and Map alone remains, as the active
// scene.
TEST_F(AdditiveScenes, ASingleLoadUnloadsEverySceneWhicheverIsActive) {
    Ref<GameObject> stand(GameObject::Find("Stand")), car(GameObject::Find("Car"));
    SceneManager::LoadScene("Map");
    world.Step();
    EXPECT_FALSE(stand);
    EXPECT_FALSE(car);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Map");
}
