/*
 * Fades one looping audio source up and down and lets callers wait for the end of a fade-out.
 * Awake records the authored volume and silences the source; Start then follows the settings
 * screen's switch in the main menu and in drift games. FadeIn and FadeOut both go through
 * StartFade, with the latest fade kept in tween. Completions of fade-outs are held apart from the
 * tweens, so stopping a fade or destroying the object still reports them, each once.
 */
#include "Sound/BackgroundMusic.h"

#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
// The player's switch; off while there is no player record.
bool MusicOn() {
    auto record = SaveSystem::PlayerData();
    return record && record->SettingsData()->MusicOn();
}
bool IsDriftGame() {
    auto* modes = GameModeManager::Instance();
    return modes && modes->gameMode == GameModeManager::GameMode::DRIFT;
}
}  // namespace

void BackgroundMusic::Awake() {
    SetInstance();
    AdjustMaxVolume();
}

void BackgroundMusic::Start() {
    const SceneType scene = SceneDeterminer::SceneType();
    if (scene == SceneType::MainMenu || (scene == SceneType::Game && IsDriftGame())) {
        Subscribe();
        OnMusicStateChanged();
    }
}

// Unsubscribes first, so that no switch event can start a new fade during the teardown.
void BackgroundMusic::OnDestroy() {
    Unsubscribe();
    // The fades die with the object; whoever waits for a fade-out still hears of its end.
    engine::tween::Kill(*this);
    tween.Reset();
    currentFadeOut_.reset();
    // Iterates over a copy, because RunCompletion erases from pendingFadeOuts_ while the loop
    // runs.
    auto pending = pendingFadeOuts_;
    for (auto& completion : pending) RunCompletion(completion);
}

void BackgroundMusic::OnMusicStateChanged() {
    if (MusicOn())
        FadeIn();
    else
        FadeOut();
}

// The flag matters because the volume is only the authored one before the first silencing; a later
// reading would take 0 or a value from the middle of a fade as the maximum.
void BackgroundMusic::AdjustMaxVolume() {
    if (maxVolumeAdjusted || !audioSource) return;
    maxVolume = audioSource->volume();
    audioSource->SetVolume(0);
    maxVolumeAdjusted = true;
}

void BackgroundMusic::StopTween() {
    if (tween.IsActive()) tween.Kill();
    tween.Reset();
    // The scene loader waits for a fade-out's end, so a stopped fade-out still reports it.
    if (auto completion = std::exchange(currentFadeOut_, nullptr)) RunCompletion(completion);
}

// The action is taken out of its shared slot before it is called, so a second call for the same
// completion does nothing. The argument must not refer to an element of pendingFadeOuts_, since
// the erase would move or destroy it.
void BackgroundMusic::RunCompletion(const Completion& completion) {
    std::erase(pendingFadeOuts_, completion);
    if (auto action = std::exchange(*completion, nullptr)) action();
}

engine::tween::Tween BackgroundMusic::StartFade(float endVolume, std::function<void()> onFinished) {
    engine::Ref<engine::audio::AudioSource> source = audioSource;
    auto fade = engine::tween::To([source] { return source ? source->volume() : 0.0f; },
                                  [source](float v) {
                                      if (source) source->SetVolume(v);
                                  },
                                  endVolume, fadeDuration);
    // Held weakly, because the callback belongs to the fade itself and a strong pointer would keep
    // the fade alive through its own callback.
    std::weak_ptr<engine::tween::detail::TweenCore> core = fade.core();
    // Unscaled time lets the fade go on while the game is paused, and the target is what lets
    // OnDestroy kill every fade of this object.
    fade.SetEase(engine::tween::Ease::Linear)
        .SetUpdate(engine::tween::UpdateType::Unscaled)
        .SetTarget(*this)
        .OnComplete([this, core, onFinished = std::move(onFinished)] {
            // Forget the fade only when it is still the latest one.
            if (tween.core() == core.lock()) tween.Reset();
            // Runs after tween is cleared, so a new fade started by the callback is not forgotten
            // here.
            onFinished();
        });
    return fade;
}

void BackgroundMusic::FadeIn(std::function<void()> onCompleted) {
    if (!audioSource) {
        if (onCompleted) onCompleted();
        return;
    }
    AdjustMaxVolume();
    StopTween();
    // Music that is still playing keeps its present volume, so a fade-out turned around at 0.3
    // rises from 0.3 instead of jumping to 0.
    if (!audioSource->isPlaying()) {
        audioSource->SetVolume(0);
        audioSource->Play();
    }
    tween = StartFade(maxVolume, [onCompleted = std::move(onCompleted)] {
        if (onCompleted) onCompleted();
    });
}

void BackgroundMusic::FadeOut(std::function<void()> onCompleted) {
    auto completion = std::make_shared<std::function<void()>>(onCompleted ? std::move(onCompleted) : [] {});
    if (!audioSource) {
        (*completion)();
        return;
    }
    AdjustMaxVolume();
    pendingFadeOuts_.push_back(completion);
    auto fade = StartFade(0.0f, [this, completion] {
        // A later fade-out may have taken this place already, and its completion must stay.
        if (currentFadeOut_ == completion) currentFadeOut_.reset();
        if (audioSource) audioSource->Stop();
        RunCompletion(completion);
    });
    tween = fade;
    currentFadeOut_ = completion;
}

void BackgroundMusic::Subscribe() {
    if (subscribed) return;
    // The scene's settings screen raises its music switch after the player turned the music on or off.
    if (SettingsScreen* settings = SettingsScreen::InstanceOrNone()) {
        settings->onChangeMusicState.Add(this, [this] { OnMusicStateChanged(); });
        subscribed = true;
    }
}

void BackgroundMusic::Unsubscribe() {
    if (!subscribed) return;
    if (SettingsScreen* settings = SettingsScreen::InstanceOrNone())
        settings->onChangeMusicState.Remove(this);
    subscribed = false;
}
