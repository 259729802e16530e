/*
 * Checks who holds the instance of a singleton component, what becomes of a duplicate, and when
 * the instance is given up. Tests add components to the fixture's world or register scene
 * builders, then step the world so that loads and removals take effect before they look. The
 * instance belongs to the type and is reached through static calls, so no test passes it around.
 * The last two tests cover a data asset read from disk and a switch that gates interface input.
 */
#include <gtest/gtest.h>

#include "Utilities/EventSystemSingleton.h"
#include "Utilities/NetworkBehaviourSingletonComponent.h"
#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "Utilities/SingletonComponent.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"

namespace {
class Manager : public SingletonComponent<Manager> {};
class NetManager : public NetworkBehaviourSingletonComponent<NetManager> {};

struct Singletons : ::testing::Test {
    engine::testing::TestWorld world;
};
}  // namespace

TEST_F(Singletons, TheFirstToWakeWinsAndALateDuplicateStaysUnlessPersistent) {
    auto& first = world.scene().CreateObject("First").AddComponent<Manager>();
    auto& second = world.scene().CreateObject("Second").AddComponent<Manager>();
    // No step has run yet, so the instance is set while the component is added, not on the first
    // frame.
    EXPECT_EQ(Manager::Instance(), &first);
    world.Step();
    EXPECT_NE(engine::GameObject::Find("Second"), nullptr);

    engine::GameObject* third = &world.scene().CreateObject("Third");
    auto* persistent = &third->AddComponent<Manager>();
    (void)persistent;
    // isDontDestroyOnLoad is read when the object wakes; set before waking through a builder.
    engine::SceneManager::Register("Copies", 0, [](engine::Scene& s) {
        s.CreateObject("Copy").AddComponent<Manager>().isDontDestroyOnLoad = true;
    });
    // Loading additively keeps the object named First alive, so the copy wakes while the instance
    // is taken.
    engine::SceneManager::LoadScene("Copies", engine::LoadSceneMode::Additive);
    world.Step();
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_EQ(Manager::Instance(), &first);
    (void)second;
}

TEST_F(Singletons, APersistentManagerSurvivesAndDestroysTheCopyOfItsReloadedScene) {
    engine::SceneManager::Register("Home", 0, [](engine::Scene& s) {
        s.CreateObject("Manager").AddComponent<Manager>().isDontDestroyOnLoad = true;
    });
    world.LoadScene("Home");
    Manager* original = Manager::Instance();
    ASSERT_NE(original, nullptr);
    engine::SceneManager::LoadScene("Home");
    world.Step();
    world.Step();
    EXPECT_EQ(Manager::Instance(), original);
    // One object means the original alone: the copy made by the second load has left the
    // persistent scene too.
    EXPECT_EQ(engine::SceneManager::DontDestroyOnLoadScene().objects().size(), 1u);
}

TEST_F(Singletons, ASceneManagerIsGoneOnceItsSceneUnloads) {
    engine::SceneManager::Register("A", 0,
                                   [](engine::Scene& s) { s.CreateObject("M").AddComponent<Manager>(); });
    // Scene B is empty, so nothing in it can take the instance over.
    engine::SceneManager::Register("B", 1, [](engine::Scene&) {});
    world.LoadScene("A");
    EXPECT_TRUE(Manager::Exists());
    world.LoadScene("B");
    EXPECT_FALSE(Manager::Exists());
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(Singletons, ANetworkDuplicateLogsOneWarning) {
    engine::LogCapture log;
    world.scene().CreateObject("A").AddComponent<NetManager>();
    world.scene().CreateObject("B").AddComponent<NetManager>();
    EXPECT_EQ(log.Count("[SingletonComponent] Instance already set for type "), 1);
}

namespace {
struct MissingAsset : ScriptableObjectSingletonComponent<MissingAsset> {
    int value = 0;
};
// The JSON library finds this function through the type of its argument, so it has to sit in the
// same namespace as that type. A missing key leaves 0.
void from_json(const engine::Json& j, MissingAsset& a) {
    a.value = j.value("value", 0);
}
}  // namespace

TEST_F(Singletons, ADataAssetThatIsMissingIsNoneAndTriedAgain) {
    auto dir = std::filesystem::temp_directory_path() / ("curbside-so-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Resources::SetRoot(dir);
    // This failed lookup must not be remembered: the same call has to succeed once the file
    // exists.
    EXPECT_FALSE(ScriptableObjectSingletonComponent<MissingAsset>::Exists());
    engine::Files::WriteAllAtomic(dir / (engine::TypeName<MissingAsset>() + ".json"), R"({"value": 9})");
    ASSERT_TRUE(ScriptableObjectSingletonComponent<MissingAsset>::Exists());
    EXPECT_EQ(ScriptableObjectSingletonComponent<MissingAsset>::Instance()->value, 9);
    std::filesystem::remove_all(dir);
}

TEST_F(Singletons, SwitchingTheEventSystemOffGatesInterfaceInput) {
    auto& go = world.scene().CreateObject("EventSystem");
    auto& system = go.AddComponent<engine::ui::EventSystem>();
    auto& holder = go.AddComponent<EventSystemSingleton>();
    holder.eventSystem = &system;
    // Starts from enabled, so the false below comes from SetActive.
    EXPECT_TRUE(engine::ui::EventSystem::InputEnabled());
    holder.SetActive(false);
    EXPECT_FALSE(holder.Active());
    EXPECT_FALSE(engine::ui::EventSystem::InputEnabled());
    holder.SetActive(true);
    EXPECT_TRUE(engine::ui::EventSystem::InputEnabled());
}
