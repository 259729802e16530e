/*
 * Checks the loader that keeps several scenes loaded side by side and makes one of them active
 * when the child object of the same name is activated. The fixture registers small scenes built in
 * code; a test sets the child names, loads the menu scene and steps the world. Control runs from
 * an activated child, through the loader's next frame, to the active scene, and from there to the
 * OnActiveSceneChanged component in each of the scenes A, B and C, which shows or hides its object
 * and reports to the test. Switching works once the missing scenes are loaded; until then the
 * garage button is locked and its spinner turns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainMenu/MultiScenePRO.h"
#include "MainMenu/OnActiveSceneChanged.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::SceneManager;

// A menu scene holding the loader (its children named by `children`, all inactive as authored),
// the garage button with its spinner, and three scenes A, B and C, each showing its "Shown" object
// while it is the active scene and recording what its onChanged reported.
struct MultiSceneLoader : ::testing::Test {
    engine::testing::TestWorld world;
    std::vector<std::string> children;
    engine::Object listener;
    std::vector<std::pair<std::string, bool>> reports;

    void SetUp() override {
        // The builder runs when the scene is loaded, not here, and reads children through this. A
        // test can therefore fill children in its first lines, but has to do so before it loads
        // Menu.
        SceneManager::Register("Menu", 0, [this](engine::Scene& scene) {
            auto& button = scene.CreateObject("GarageButton");
            button.AddComponent<engine::ui::Image>();
            auto& spinner = button.CreateChild("LoadingImage");
            auto& image = spinner.AddComponent<engine::ui::Image>();
            auto& root = scene.CreateObject("Loader");
            // The children start inactive, so a test activates one to ask for a scene. The loader
            // component is added after they exist.
            for (const auto& name : children) root.CreateChild(name).SetActive(false);
            auto& loader = root.AddComponent<MultiScenePRO>();
            loader.garageButton = &button.AddComponent<engine::ui::Button>();
            loader.garageButtonLoadingImage = &image;
            loader.garageButtonLoadingRectTransform = &engine::ui::RectTransform::Of(spinner);
        });
        int index = 1;
        // The builder captures name by value because it runs long after this loop variable is
        // gone.
        for (std::string name : {"A", "B", "C"})
            SceneManager::Register(name, index++, [this, name](engine::Scene& scene) {
                auto& root = scene.CreateObject(name + "Root");
                auto& shown = root.CreateChild("Shown");
                auto& changed = root.AddComponent<OnActiveSceneChanged>();
                changed.isActiveOpenObject = &shown;
                changed.onChanged.Add(listener, [this, name](bool own) { reports.emplace_back(name, own); });
            });
    }

    // Looked up afresh on each call, because the loader belongs to the Menu scene and goes away
    // with it. The pointer is not checked, so Menu has to be loaded.
    MultiScenePRO& TheLoader() { return *engine::GameObject::Find("Loader")->GetComponent<MultiScenePRO>(); }
    void Activate(const std::string& child) {
        TheLoader().transform().Find(child)->gameObject().SetActive(true);
    }
    // Also false while the scene is not loaded, so a false answer alone does not prove that a
    // loaded scene is hidden.
    static bool Shows(const std::string& scene) {
        engine::GameObject* root = engine::GameObject::Find(scene + "Root");
        return root && root->transform().Find("Shown")->gameObject().activeSelf();
    }
    std::vector<std::string> ActiveChildren() {
        std::vector<std::string> names;
        for (const auto& child : TheLoader().childs)
            if (child->activeSelf()) names.push_back(child->name());
        return names;
    }
    static std::string Active() { return SceneManager::GetActiveScene().name(); }
    void LoadAll() {
        // A failed ASSERT leaves this helper only; the calling test goes on, and its own checks
        // then run with the loading unfinished.
        ASSERT_TRUE(world.RunUntil([&] { return TheLoader().loaded(); }, 2));
    }
};
}  // namespace

TEST_F(MultiSceneLoader,
       WithEveryChildLoadedActivatingAnotherChildSwitchesChildAndActiveSceneInTheNextFrame) {
    children = {"A", "B", "C"};
    world.LoadScene("A");
    for (const char* name : {"B", "C", "Menu"})
        SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
    // Carries out the queued loads without running a frame, so A is still active and the loader
    // has not had its first frame when the next check is made.
    SceneManager::ProcessPending();
    ASSERT_EQ(Active(), "A");
    world.Step();
    EXPECT_TRUE(TheLoader().loaded()) << "nothing to wait for";
    EXPECT_EQ(TheLoader().currentIndex, 0);
    EXPECT_EQ(ActiveChildren(), std::vector<std::string>{"A"});
    EXPECT_TRUE(Shows("A"));
    EXPECT_FALSE(Shows("C"));
    // Drops the reports made while the scenes were loading, so that what is compared below comes
    // from the one switch.
    reports.clear();

    Activate("C");
    EXPECT_EQ(Active(), "A") << "the switch waits for the loader's frame";
    world.Step();
    EXPECT_EQ(TheLoader().currentIndex, 2);
    EXPECT_EQ(ActiveChildren(), std::vector<std::string>{"C"});
    EXPECT_EQ(Active(), "C");
    EXPECT_TRUE(Shows("C"));
    EXPECT_FALSE(Shows("A"));
    EXPECT_FALSE(Shows("B"));
    // One switch tells each loaded listener once, in the order the scenes were loaded, and the
    // flag is true just for the scene that became active. Menu has no such listener and so does
    // not appear.
    const std::vector<std::pair<std::string, bool>> told = {{"A", false}, {"B", false}, {"C", true}};
    EXPECT_EQ(reports, told);

    // Of two children activated together the first in order wins.
    TheLoader().transform().Find("C")->gameObject().SetActive(false);
    Activate("B");
    Activate("A");
    world.Step();
    EXPECT_EQ(ActiveChildren(), std::vector<std::string>{"A"});
    EXPECT_EQ(Active(), "A");
}

TEST_F(MultiSceneLoader,
       LoadsTheMissingScenesBesideTheMenuWithTheSpinnerTurningAndActivatesNoChildOfNoScene) {
    children = {"A", "B"};
    world.LoadScene("Menu");
    auto& loader = TheLoader();
    engine::Time::SetTimeScale(0);  // the spinner turns on real time
    world.Step();
    ASSERT_FALSE(loader.loaded());
    EXPECT_TRUE(loader.garageButtonLoadingImage->enabled());
    EXPECT_FALSE(loader.garageButton->IsInteractable());
    EXPECT_TRUE(loader.scenes.empty());
    const engine::Quaternion before = loader.garageButtonLoadingRectTransform->transform().localRotation();
    // In 0.1 s the spinner turns by -300 * 0.1 = -30 degrees, which reads as 330 in Euler angles
    // from 0 to 360. Measuring the turn relative to the earlier rotation makes the starting angle
    // irrelevant.
    world.Step(0.1f);
    const engine::Quaternion after = loader.garageButtonLoadingRectTransform->transform().localRotation();
    EXPECT_NEAR((engine::Quaternion::Inverse(before) * after).eulerAngles().z, 330, 0.1f)
        << "-300 degrees a second about its own z axis";

    LoadAll();
    EXPECT_NE(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("B"), nullptr);
    ASSERT_EQ(loader.scenes.size(), 2u);
    // The scene handles are kept in the order of the children, so index 1 belongs to B.
    EXPECT_EQ(loader.scenes[1], SceneManager::GetSceneByName("B")->handle());
    EXPECT_EQ(Active(), "Menu");
    // No child is named after the active scene Menu, so there is no index to take and no child is
    // switched on.
    EXPECT_EQ(loader.currentIndex, -1);
    EXPECT_TRUE(ActiveChildren().empty());
    EXPECT_FALSE(Shows("A"));
    EXPECT_FALSE(loader.garageButtonLoadingImage->enabled());
    EXPECT_TRUE(loader.garageButton->IsInteractable());
    const engine::Quaternion still = loader.garageButtonLoadingRectTransform->transform().localRotation();
    world.Step();
    EXPECT_EQ(engine::Quaternion::Angle(still,
                                        loader.garageButtonLoadingRectTransform->transform().localRotation()),
              0);

    Activate("B");
    world.Step();
    EXPECT_EQ(Active(), "B");
    EXPECT_TRUE(Shows("B"));
}

TEST_F(MultiSceneLoader, AChildActivatedBeforeLoadingEndsIsOnlyLoggedAndLoadingEndsOnTheActiveScenesChild) {
    engine::LogCapture log;
    children = {"Menu", "B", "C"};
    world.LoadScene("Menu");
    auto& loader = TheLoader();
    world.Step();
    ASSERT_FALSE(loader.loaded());
    Activate("C");
    world.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MultiScenePRO.OpenScene : 2 : 0 : 2 : -1"));
    EXPECT_EQ(Active(), "Menu");
    // The index has already moved to the third child although the scene was not switched, so until
    // loading ends currentIndex need not match the active scene.
    EXPECT_EQ(loader.currentIndex, 2);

    LoadAll();
    EXPECT_EQ(Active(), "Menu");
    // The end of loading goes by the active scene: Menu is child 0, so the index returns to 0 and
    // the request for C is dropped rather than carried out late.
    EXPECT_EQ(loader.currentIndex, 0);
    EXPECT_EQ(ActiveChildren(), std::vector<std::string>{"Menu"});
    EXPECT_FALSE(Shows("C"));
    EXPECT_EQ(log.Count("MultiScenePRO.OpenScene"), 1);
}

TEST_F(MultiSceneLoader, ASingleLoadUnloadsTheScenesLoadedBesideAndTheirListenersGo) {
    children = {"Menu", "A"};
    world.LoadScene("Menu");
    LoadAll();
    // A Ref turns false once the component it points at is destroyed, so it can be tested after
    // the scene is gone, where a plain pointer could not.
    engine::Ref<OnActiveSceneChanged> changed(
        engine::GameObject::Find("ARoot")->GetComponent<OnActiveSceneChanged>());
    Activate("A");
    world.Step();
    ASSERT_EQ(Active(), "A");

    // Without a mode the load replaces what is there, so Menu and A both go and one scene remains.
    SceneManager::LoadScene("B");
    world.Step();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(Active(), "B");
    EXPECT_FALSE(changed);
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Loader"), nullptr);
}
