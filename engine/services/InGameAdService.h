#pragma once
// The in-game advertising service: adverts placed on surfaces inside the 3D scene, whose
// visibility is measured through one camera. Main thread. The agent of the run is the local one
// (LocalInGameAdService) unless a test or a real platform puts another one, or none, in its place.
#include <map>
#include <memory>
#include <string>

namespace engine {
class Camera;
}

namespace engine::services {

class InGameAdService {
public:
    enum class AgeSegment { Unknown, Age13To17, Age18To24, Age25To44, Age45To64, Age65AndOver };
    enum class Gender { Unknown, Male, Female };
    enum class Mode { Mobile, Desktop };

    // What the game tells the service about the player.
    struct UserData {
        AgeSegment ageSegment = AgeSegment::Unknown;
        Gender gender = Gender::Unknown;
        std::map<std::string, std::string> extraData;
        std::string text;
    };

    virtual ~InGameAdService() = default;

    // Puts the key into the service's settings.
    virtual void SetApiKey(const std::string& apiKey) = 0;
    // Starts the service; with restrictUserDataCollection it collects nothing about the player.
    virtual void Initialize(const std::string& apiKey, Mode mode, bool restrictUserDataCollection,
                            const UserData& userData) = 0;
    // The camera whose view decides which adverts are seen; none stops measuring.
    virtual void SetMainCamera(Camera* camera) = 0;

    // None when the device has no in-game advertising.
    static std::shared_ptr<InGameAdService> Agent();
    static void SetAgent(std::shared_ptr<InGameAdService> agent);
};

}  // namespace engine::services
