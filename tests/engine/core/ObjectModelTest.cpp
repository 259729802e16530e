/*
 * Checks how objects and components wake, update, die, are looked up and place themselves in
 * space, by driving a TestWorld and comparing the outcome. Recorder sends a line per callback
 * through the shared journal pointer, which the Journal fixture aims at its own lines for the
 * length of a test. Tests then read those lines back, or watch a Ref, which turns false once its
 * target is gone. Destroy takes effect in a later step, so the world is stepped between that call
 * and the final checks, while DestroyImmediate needs no step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
// Null except between SetUp and TearDown, and Note drops its line while it is null.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
    if (journal) journal->push_back(line);
}

struct Recorder : Component {
    std::string label = "r";
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void Update() override { Note(label + ".Update"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

// Members die in reverse order, so lines is gone before world takes its objects apart. TearDown
// has cleared the journal by then, which keeps a late OnDisable or OnDestroy from writing into a
// dead vector.
struct Journal : ::testing::Test {
    engine::testing::TestWorld world;
    std::vector<std::string> lines;
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    // Matches a whole line anywhere in the list, so it proves that a callback ran but neither when
    // nor how often.
    bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};
}  // namespace

TEST_F(Journal, LifecycleRunsAwakeEnableStartUpdateInOrder) {
    auto& go = world.scene().CreateObject("A");
    go.AddComponent<Recorder>();
    world.Step();
    // Must be an ASSERT: the next check builds a range up to begin() + 4, which fewer than four
    // lines would not hold. Lines after the fourth are allowed and ignored.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 4)),
              (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(Journal, ADestroyedObjectLivesUntilTheEndOfTheFrameThenItsRefReadsNone) {
    auto& go = world.scene().CreateObject("A");
    auto& rec = go.AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> recRef(rec);
    Ref<Transform> transformRef(go.transform());
    // Asks for the end without carrying it out. The Refs to the object and its transform still
    // read true until Step finishes the frame.
    Destroy(&go);
    EXPECT_TRUE(goRef);  // still there inside the frame
    EXPECT_TRUE(transformRef);
    world.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(transformRef);
    // A dead Ref has two faces: get() hands back nullptr for callers that test it, while the arrow
    // throws instead of touching the freed component.
    EXPECT_EQ(recRef.get(), nullptr);
    EXPECT_THROW(recRef->label, NullReferenceError);
    EXPECT_TRUE(Has("r.OnDisable"));
    EXPECT_TRUE(Has("r.OnDestroy"));
}

TEST_F(Journal, ADestroyedComponentLeavesItsObjectTheTransformAndTheOthers) {
    auto& go = world.scene().CreateObject("A");
    auto& first = go.AddComponent<Recorder>();
    auto& second = go.AddComponent<Recorder>();
    Ref<Recorder> firstRef(first);
    Ref<Transform> transformRef(go.transform());
    Destroy(&first);
    Destroy(&go.transform());  // refused: an object keeps its transform
    world.Step();
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(transformRef);
    // The transform comes first in the list and the surviving component keeps its place after it.
    EXPECT_EQ(go.components(), (std::vector<Component*>{&go.transform(), &second}));
}

TEST_F(Journal, DestroyingAParentDestroysItsChildren) {
    auto& parent = world.scene().CreateObject("Parent");
    auto& child = parent.CreateChild("Child");
    Ref<GameObject> childRef(child);
    Destroy(&parent);
    world.Step();
    EXPECT_FALSE(childRef);
    // objects() lists children as well as roots, so an empty list shows that the child left along
    // with its parent.
    EXPECT_TRUE(world.scene().objects().empty());
}

TEST_F(Journal, DelayedDestroyWaitsForGameTime) {
    auto& go = world.scene().CreateObject("A");
    Ref<GameObject> ref(go);
    Destroy(&go, 1.0f);
    // 0.5 s is short of the 1.0 s delay. The next run brings the total to 1.1 s, a margin that
    // spares the test from depending on the exact frame at which the delay ends.
    world.RunFor(0.5f);
    EXPECT_TRUE(ref);
    world.RunFor(0.6f);
    EXPECT_FALSE(ref);
}

TEST_F(Journal, AnInactiveObjectWakesOnlyWhenActivated) {
    auto& go = world.scene().CreateObject("A");
    go.SetActive(false);
    // Added while the object is off, so even Awake has to wait: after a whole frame the journal is
    // still empty.
    go.AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(lines.empty());
    go.SetActive(true);
    world.Step();
    EXPECT_TRUE(Has("r.Awake"));
    EXPECT_TRUE(Has("r.Start"));
}

TEST_F(Journal, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
    auto& parent = world.scene().CreateObject("Parent");
    auto& rec = parent.CreateChild("Child").AddComponent<Recorder>();
    world.Step();
    parent.SetActive(false);
    // Being active in the hierarchy depends on the parents too, while activeSelf keeps the child's
    // own switch, which nobody touched.
    EXPECT_FALSE(rec.gameObject().activeInHierarchy());
    EXPECT_TRUE(rec.gameObject().activeSelf());
    // Cleared after the deactivation, so the lines of the first frame and of the switch-off are
    // gone and any line found later must come from the next frame.
    lines.clear();
    world.Step();
    EXPECT_TRUE(lines.empty());
}

TEST_F(Journal, ComponentLookupsCoverChildrenParentsAndTheScene) {
    auto& root = world.scene().CreateObject("Root");
    auto& child = root.CreateChild("Child");
    auto& grandChild = child.CreateChild("Grand");
    auto& rec = grandChild.AddComponent<Recorder>();
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rec);
    // The search upwards begins at the object itself, so it finds grandChild's own transform and
    // not that of child.
    EXPECT_EQ(grandChild.GetComponentInParent<Transform>(), &grandChild.transform());
    EXPECT_EQ(FindObjectOfType<Recorder>(), &rec);
    // Switches off the middle object. The recorder's own object stays on, yet the default lookups
    // skip it, and passing true brings it back.
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &rec);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), &rec);
    // This path starts below root and reaches inactive objects, whereas GameObject::Find takes a
    // path that begins with the root's name and passes over inactive ones.
    EXPECT_EQ(root.transform().Find("Child/Grand"), &grandChild.transform());
    EXPECT_EQ(GameObject::Find("Root/Child/Grand"), nullptr);  // inactive
    child.SetActive(true);
    EXPECT_EQ(GameObject::Find("Root/Child/Grand"), &grandChild);
    // The expected text contains the enclosing namespace, so moving Recorder out of it changes the
    // result.
    EXPECT_EQ(TypeName<Recorder>(), "(anonymous namespace)::Recorder");
}

TEST_F(Journal, BuildersWireFieldsBeforeAnythingWakes) {
    struct Wired : Component {
        int value = 0;
        // Starts at -1 so that an Awake that never ran can be told from one that ran too early and
        // saw 0.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = value; }
    };
    Wired* wired = nullptr;
    SceneManager::Register("Built", 0, [&](Scene& scene) {
        wired = &scene.CreateObject("W").AddComponent<Wired>();
        // Assigned after AddComponent has returned. Awake can see 42 only if waking is held back
        // until the builder is done.
        wired->value = 42;
    });
    world.LoadScene("Built");
    ASSERT_NE(wired, nullptr);
    EXPECT_EQ(wired->seenAtAwake, 42);
}

TEST_F(Journal, TransformsComposeParentPositionRotationAndScale) {
    auto& parent = world.scene().CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = parent.CreateChild("C");
    child.transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn
    // about Y makes it (2, 0, 0), and the parent's position moves it to (12, 0, 0).
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // With true the child keeps its place in the world as it leaves the parent, so its position
    // stays at 12 and the parent's scale of 2 passes into its own.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child.transform().lossyScale().x, 2.0f, 1e-4f);
}

TEST_F(Journal, InverseTransformPointUndoesEveryParentsScaleRotationAndPosition) {
    auto& parent = world.scene().CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    auto& child = parent.CreateChild("C");
    child.transform().SetLocalPosition({0, 0, 1});  // at (12, 0, 0) in the world
    // Undoes the parent first: (14, 0, 0) less (10, 0, 0) is (4, 0, 0), turned back (0, 0, 4),
    // halved (0, 0, 2). Taking off the child's own (0, 0, 1) leaves (0, 0, 1).
    Vector3 local = child.transform().InverseTransformPoint({14, 0, 0});
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    EXPECT_NEAR(local.z, 1.0f, 1e-4f) << "two world metres are one local metre under a parent scaled twice";

    // An uneven parent scale above a rotated child shears space, which one combined position,
    // rotation and scale cannot express. The round trip therefore holds only if the inverse undoes
    // the levels one by one.
    parent.transform().SetLocalScale({2, 3, 4});
    child.transform().SetLocalRotation(Quaternion::Euler(30, 0, 45));
    child.transform().SetLocalScale({0.5f, 1, 2});
    for (Vector3 q : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}}) {
        Vector3 back = child.transform().InverseTransformPoint(child.transform().TransformPoint(q));
        EXPECT_NEAR(back.x, q.x, 1e-3f);
        EXPECT_NEAR(back.y, q.y, 1e-3f);
        EXPECT_NEAR(back.z, q.z, 1e-3f);
    }
}

TEST_F(Journal, DestroyingOrKeepingASubtreeLeavesTheOtherObjectsInTheirOrder) {
    Scene& scene = world.scene();
    auto names = [](const Scene& s) {
        std::vector<std::string> out;
        for (auto& o : s.objects()) out.push_back(o->name());
        return out;
    };
    scene.CreateObject("First");
    GameObject& doomed = scene.CreateObject("Doomed");
    doomed.CreateChild("DoomedChild").CreateChild("DoomedGrandchild");
    scene.CreateObject("Middle");
    GameObject& kept = scene.CreateObject("Kept");
    GameObject& keptChild = kept.CreateChild("KeptChild");
    scene.CreateObject("Last");
    // Created after Last, so the doomed subtree is not one unbroken run in order of creation, and
    // removing it must not disturb the objects made in between.
    doomed.CreateChild("LateDoomedChild");

    DestroyImmediate(&doomed);
    EXPECT_EQ(names(scene), (std::vector<std::string>{"First", "Middle", "Kept", "KeptChild", "Last"}));
    DontDestroyOnLoad(keptChild);  // the whole tree from its root goes
    EXPECT_EQ(names(scene), (std::vector<std::string>{"First", "Middle", "Last"}));
    auto persistent = names(SceneManager::DontDestroyOnLoadScene());
    // Guards the end() - 2 below. Only the last two names are compared, so the persistent scene
    // may hold other objects before them.
    ASSERT_GE(persistent.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(persistent.end() - 2, persistent.end()),
              (std::vector<std::string>{"Kept", "KeptChild"}));
    EXPECT_EQ(&keptChild.scene(), &SceneManager::DontDestroyOnLoadScene());
}
