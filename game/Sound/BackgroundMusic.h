#pragma once
// The music loop of the main menu and of drift games: it fades in and out with the player's
// music switch and fades out for the scene loader before each change of scene.
#include <functional>
#include <memory>
#include <vector>

#include "Utilities/SingletonComponent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

class BackgroundMusic : public SingletonComponent<BackgroundMusic> {
public:
    // Authored: the source with the music clip, its looping and its full volume.
    engine::Ref<engine::audio::AudioSource> audioSource;
    float fadeDuration = 0.5f;
    // The fade last started, while it runs.
    engine::tween::Tween tween;
    float maxVolume = -1;
    bool maxVolumeAdjusted = false;
    bool subscribed = false;

    // Starts the music when it is silent and fades it up to the authored volume.
    void FadeIn(std::function<void()> onCompleted = nullptr);
    // Fades the music to silence and stops it. onCompleted always runs: when the fade ends, when a
    // fade-in stops it first, when the object goes away meanwhile, and at once without a source.
    void FadeOut(std::function<void()> onCompleted = nullptr);
    // FadeIn when the music is on, else FadeOut.
    void OnMusicStateChanged();
    // Once per object: remembers the authored volume as maxVolume and silences the source.
    void AdjustMaxVolume();
    // Stops the running fade without finishing it (a fade-out's completion action still runs).
    void StopTween();
    // Attach or detach OnMusicStateChanged to the settings screen's music event, each at most once.
    void Subscribe();
    void Unsubscribe();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Completion = std::shared_ptr<std::function<void()>>;
    engine::tween::Tween StartFade(float endVolume, std::function<void()> onFinished);
    void RunCompletion(const Completion& completion);

    // Completion actions of the fade-outs still running, and the one of the fade-out in `tween`.
    std::vector<Completion> pendingFadeOuts_;
    Completion currentFadeOut_;
};
