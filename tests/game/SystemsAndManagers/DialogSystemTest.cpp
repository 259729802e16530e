/*
 * Exercises the pop-up layer: dialogs, short notices and the loading overlay, all shown through
 * static calls on one DialogSystem. Dialogs and notices come from pools, where isUseable marks an
 * entry free to show again, so several tests close an entry and check that the next call returns
 * the same one without traces of its former use. Time is advanced by hand through the test world,
 * which lets the notice timeline and the spinning mark be checked at exact moments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/DialogSystemLoadingRotator.h"
#include "SystemsAndManagers/WindowTemplates.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

namespace ui = engine::ui;

namespace {
struct DialogWorld {
    engine::testing::TestWorld world;
    // The templates must be registered before the first Instance() or Show call, which builds the
    // system from one.
    DialogWorld() { RegisterWindowTemplates(); }

    static ui::Button& ButtonOf(const engine::Ref<engine::GameObject>& object) {
        return *object->GetComponent<ui::Button>();
    }
};
}  // namespace

TEST(DialogSystem, IsMadeOnFirstUseFromItsTemplateAndSurvivesSceneChanges) {
    DialogWorld w;
    // The new scene is empty, so the equal pointer at the end means the object was carried over,
    // not built again.
    engine::SceneManager::Register("Other", 9, [](engine::Scene&) {});
    DialogSystem* system = DialogSystem::Instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->gameObject().name(), "DialogSystem");
    EXPECT_FALSE(system->LoadingArea->activeSelf());
    EXPECT_FALSE(system->DialogList.front()->gameObject().activeSelf());
    EXPECT_TRUE(system->DialogList.front()->isUseable);
    EXPECT_FALSE(system->IsAnyActiveDialog());
    w.world.LoadScene("Other");
    EXPECT_EQ(DialogSystem::Instance(), system);
}

TEST(DialogSystem, PoolGrowsByCopiesOnlyWhenEveryDialogIsInUse) {
    DialogWorld w;
    // None of the three is closed, so no call can reuse an earlier dialog and the pool has to
    // reach 3.
    for (int i = 0; i < 3; ++i) DialogSystem::ShowDialog(false, "t", "b");
    auto* system = DialogSystem::Instance();
    EXPECT_EQ(system->DialogList.size(), 3u);
    EXPECT_TRUE(system->IsAnyActiveDialog());
    // Copies are added as siblings, so the overlay must be kept last or a new dialog would draw
    // over it.
    EXPECT_EQ(system->LoadingArea->transform().GetSiblingIndex(), system->transform().childCount() - 1);
    DialogSystem::CloseAllDialogs();
    EXPECT_FALSE(system->IsAnyActiveDialog());
    Dialog* reused[3];
    for (auto& d : reused) d = DialogSystem::ShowDialog(true, "again", "b");
    EXPECT_EQ(system->DialogList.size(), 3u);
    // Each call must mark its dialog as in use at once, or the next call would hand out the same
    // one.
    EXPECT_NE(reused[0], reused[1]);
    EXPECT_NE(reused[1], reused[2]);
    EXPECT_EQ(reused[2]->Title->text(), "again");
}

TEST(DialogSystem, WithoutAutoCloseTheDialogStaysAndEveryPressRunsTheAction) {
    DialogWorld w;
    int yes = 0, no = 0;
    Dialog* d = DialogSystem::ShowDialog(
        false, "Quit?", "Really?", "yes", "no", [&] { ++yes; }, [&] { ++no; });
    EXPECT_EQ(d->Button1Text->text(), "yes");
    EXPECT_EQ(d->Button2Text->text(), "no");
    EXPECT_FALSE(d->Button3->activeSelf());
    EXPECT_TRUE(DialogWorld::ButtonOf(d->Button1).Click());
    // The second press counts as well: without auto close, pressing neither closes the dialog nor
    // removes its action.
    EXPECT_TRUE(DialogWorld::ButtonOf(d->Button1).Click());
    EXPECT_EQ(yes, 2);
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(d->gameObject().activeSelf());
    EXPECT_FALSE(d->isUseable);
    d->Close();
    EXPECT_FALSE(d->gameObject().activeSelf());
    EXPECT_FALSE(DialogWorld::ButtonOf(d->Button1).Click());
}

TEST(DialogSystem, AutoCloseClosesAfterTheActionEvenWithoutOne) {
    DialogWorld w;
    // A null action is allowed, and the button still closes the dialog.
    Dialog* d = DialogSystem::ShowDialog(true, "Note", "Saved", "ok", nullptr);
    EXPECT_TRUE(DialogWorld::ButtonOf(d->Button1).Click());
    EXPECT_TRUE(d->isUseable);
    EXPECT_FALSE(d->gameObject().activeSelf());
}

TEST(DialogSystem, AReusedDialogShowsOnlyItsNewButtonsWithTheirNewActions) {
    DialogWorld w;
    int old = 0, fresh = 0;
    Dialog* d = DialogSystem::ShowDialog(
        true, "t", "b", "1", "2", "3", [&] { ++old; }, [&] { ++old; }, [&] { ++old; });
    d->Close();
    Dialog* again = DialogSystem::ShowDialog(true, "t", "b", "only", [&] { ++fresh; });
    ASSERT_EQ(again, d);
    EXPECT_TRUE(again->Button1->activeSelf());
    EXPECT_FALSE(again->Button2->activeSelf());
    EXPECT_FALSE(again->Button3->activeSelf());
    EXPECT_EQ(again->Button2Text->text(), "");
    EXPECT_EQ(again->Button3Text->text(), "");
    // Hidden buttons must be emptied as well, or an old action would still be attached if a later
    // use showed the button again.
    EXPECT_EQ(DialogWorld::ButtonOf(again->Button2).onClick.listenerCount(), 0);
    EXPECT_EQ(DialogWorld::ButtonOf(again->Button3).onClick.listenerCount(), 0);
    DialogWorld::ButtonOf(again->Button1).Click();
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(old, 0);
}

TEST(DialogSystem, AnOpenDialogKeepsTouchesFromTheWindowsUnderIt) {
    DialogWorld w;
    auto& canvas = w.world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& play = canvas.CreateChild("Play");
    play.AddComponent<ui::Image>();
    auto& button = play.AddComponent<ui::Button>();
    Dialog* d = DialogSystem::ShowDialog(false, "Wait", "Busy");
    // Click() reports false while the dialog covers the button, although Play itself was never
    // disabled.
    EXPECT_FALSE(button.Click());
    d->Close();
    EXPECT_TRUE(button.Click());
}

TEST(DialogSystem, NoticeSlidesInStaysAndLeavesOnItsTimelineEvenWhilePaused) {
    DialogWorld w;
    // Scaled time now stands still, so all movement below has to run on unscaled time.
    engine::Time::SetTimeScale(0);
    ::Notify* n = DialogSystem::Notify("Not enough money");
    auto& rect = *n->_rectTransform;
    auto& group = *n->_canvasGroup;
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 357);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, n->Content->preferredWidth() + 50);
    w.world.RunFor(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 438);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    w.world.RunFor(2.6f, 0.05f);  // 3.1 s: still resting
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 438);
    EXPECT_FALSE(n->isUseable);
    w.world.RunFor(0.25f, 0.05f);  // 3.35 s: leaving, already faded out
    // Fading ends before the slide does, so at this moment the notice is invisible but its object
    // is still active.
    EXPECT_GT(rect.anchoredPosition().y, 438);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_TRUE(n->gameObject().activeSelf());
    w.world.RunFor(0.1f, 0.05f);  // past 3.43 s
    EXPECT_TRUE(n->isUseable);
    EXPECT_FALSE(n->gameObject().activeSelf());
}

TEST(DialogSystem, NoticesShownTogetherStackNewestOnTopAndEndOnTheirOwnTimelines) {
    DialogWorld w;
    ::Notify* first = DialogSystem::Notify("one");
    w.world.RunFor(1.0f, 0.05f);
    ::Notify* second = DialogSystem::Notify("two words");
    ASSERT_NE(first, second);
    EXPECT_TRUE(ui::GraphicRaycaster::DrawsOver(second->gameObject(), first->gameObject()));
    auto* system = DialogSystem::Instance();
    EXPECT_EQ(system->LoadingArea->transform().GetSiblingIndex(), system->transform().childCount() - 1);
    // The first notice is now 3.5 s old and past its 3.43 s, while the second is only 2.5 s old.
    w.world.RunFor(2.5f, 0.05f);  // 3.5 s
    EXPECT_TRUE(first->isUseable);
    EXPECT_FALSE(second->isUseable);
    w.world.RunFor(1.0f, 0.05f);
    EXPECT_TRUE(second->isUseable);
    EXPECT_EQ(DialogSystem::Notify("three"), first);  // reused, drawn on top again
    EXPECT_TRUE(ui::GraphicRaycaster::DrawsOver(first->gameObject(), second->gameObject()));
    EXPECT_EQ(system->NotifyList.size(), 2u);
}

TEST(DialogSystem, ANoticeClosedEarlyAndReusedIsNotClosedByItsOldTimeline) {
    DialogWorld w;
    ::Notify* n = DialogSystem::Notify("first");
    w.world.RunFor(2.0f, 0.05f);
    // Close() has to end the running timeline as well. Four seconds in, the reused notice is only
    // 2 s old and must still be showing.
    n->Close();
    ASSERT_EQ(DialogSystem::Notify("second"), n);
    w.world.RunFor(2.0f, 0.05f);  // the old timeline would have ended here
    EXPECT_FALSE(n->isUseable);
    EXPECT_EQ(n->Content->text(), "second");
}

TEST(DialogSystem, OneHideLoadingHidesTheOverlayWhateverWasShown) {
    DialogWorld w;
    DialogSystem::ShowLoading("Saving");
    DialogSystem::ShowLoading("Loading");
    auto* system = DialogSystem::Instance();
    EXPECT_TRUE(system->LoadingArea->activeSelf());
    EXPECT_EQ(system->LoadingCommentText->text(), "Loading");
    // Show calls aren't counted: two were made, and one hide is enough.
    DialogSystem::HideLoading();
    EXPECT_FALSE(system->LoadingArea->activeSelf());
}

TEST(DialogSystemLoadingRotator, SpinsClockwiseOnRealTimeWhilePaused) {
    DialogWorld w;
    DialogSystem::ShowLoading("");
    engine::Time::SetTimeScale(0);
    auto* mark = DialogSystem::Instance()->LoadingArea->GetComponentInChildren<DialogSystemLoadingRotator>();
    ASSERT_NE(mark, nullptr);
    w.world.Step(0.1f);  // starts
    w.world.RunFor(0.25f, 0.05f);
    const float z = mark->transform().localEulerAngles().z;
    // Clockwise means falling z. The steps total 0.1 + 0.25 = 0.35 s, which at 200 degrees a
    // second is 70, so z ends at 360 - 70 = 290. The fmod brings -70 and 290 to the same value.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 360.0f - 200.0f * 0.35f, 0.5f);
}
