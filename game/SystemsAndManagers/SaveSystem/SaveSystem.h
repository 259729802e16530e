#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "Utilities/SingletonComponent.h"
#include "WebServer/WebServerError.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace SaveSystemDataArchitecture {
class PlayerData;
}
class SaveSystemPacketForWeb;

// Owner of the player record and the login record: loads both from their enciphered files, writes
// them at scene loads, focus loss, quitting and on request, and every 180 s of real time decides
// whether the changed fields go to the web server.
//
// The record is only ever read on the main thread: a save takes a copy of its values there, under
// the save lock, and a worker task turns the copy into its JSON text, enciphers and writes it, the
// lock taken only to check and note which save was written. A file that exists but
// cannot be read is moved aside (".corrupt" and a time stamp) before anything new is written.
class SaveSystem : public SingletonComponent<SaveSystem> {
public:
    using SyncCallback = std::function<void(bool success, std::optional<WebServerError> error)>;

    static constexpr const char* DataFileName = "/Data.json";
    static constexpr const char* LoginFileName = "/LoginInfo.json";
    // Seconds of unscaled time between two synchronisation decisions.
    static constexpr float databaseUpdateRate = 180;
    // Unforced saves closer than this many seconds of game time to the last save are dropped.
    static constexpr float minimumSaveInterval = 0.5f;

    // Raised by every setter of the player record that changes a stored value; lowered once an
    // upload of the changes has been confirmed by the web server.
    static inline engine::RuntimeLocal<std::atomic<bool>> anyUpdateForServer{false};
    // Set when the save system starts; CreateInstance makes one only while it is false.
    static inline engine::RuntimeLocal<std::atomic<bool>> IsInstanceCreatedForOneTime{false};
    // The game's scaled time, copied each frame.
    static inline engine::RuntimeLocal<std::atomic<float>> timeTime{0.0f};

    // The save lock (re-entrant): saving, removing the record file, the synchronisation decision
    // and the packing of the upload.
    static std::recursive_mutex& lockObject();
    // The data folder, "\" written as "/"; recorded when the save system wakes.
    static std::string persistentDataPath();

    // The current login; none until the login file was loaded.
    std::shared_ptr<LoginInfo> loginInfo;
    // A login is recorded (any method but None); nothing is saved while it is false.
    std::atomic<bool> logined{false};

    bool loadedLoginInfo() const { return loadedLoginInfo_; }
    bool loadedLocalData() const { return loadedLocalData_; }

    // The record of the live save system, made fresh when it has none; none without a save system.
    // While the record file is being read, it waits for the read to end and gives what it read: a
    // fresh record never takes the place of a saved one that is still on its way. Never call it
    // under the save lock.
    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> PlayerData();
    // Gives the instance a fresh record with every section and list made (after a read of the
    // record file under way has ended).
    void InitPlayerData();

    // Load the login file once; an unreadable one is kept aside and counts as no login. The Async
    // forms run on a task and queue the completion action to the main thread, also after a failure.
    void AsyncLoadLoginInfo(std::function<void()> onComplete = {});
    void LoadLoginInfo();
    // Load the record file once; an unreadable one (a folder included) is kept aside and reported,
    // and the record then starts fresh on its first use. A second load asked for while one runs
    // waits for it.
    void AsyncLoadDataFromLocal(std::function<void()> onComplete = {});
    void LoadDataFromLocal();
    // Read a record from an enciphered text, or from the plain JSON text fetched from the web server
    // when the flag is set. A text of 17 characters or fewer is no record; a text that does not read
    // leaves the record as it was.
    void AsyncLoadData(std::string encryptedData, std::function<void()> onComplete,
                       bool isItNonEncryptedCompressedDataFromWeb);
    void LoadData(const std::string& encryptedData, bool isItNonEncryptedDataFromWeb);

    // Writes both files now (off the main thread: queued to it). An unforced save within 0.5 s of
    // game time of the last one does nothing. Throws when a file cannot be written.
    static void SaveLocal(bool isForce);
    // The same, the files written on a task; the completion action runs on the main thread.
    static void AsyncSaveLocal(std::function<void()> onComplete, bool isForce);
    // A forced save followed by a synchronisation decision, once both files were loaded.
    static void Save();
    static void AsyncSave(std::function<void()> onComplete = {});

    // The synchronisation decision: uploads the changed fields when forced, or for a PlayGames or
    // GameCenter login with an id whose record changed. The callback runs on the main thread, and
    // only when an upload was started. One upload is in flight at a time: one asked for meanwhile
    // waits for it to end and then sends what the server has still not confirmed.
    static void SyncWithDatabase(SyncCallback callback, bool force, const std::string& authID);
    // Packs the record on a task and uploads the packets under authID (empty: the login's id). The
    // record's JSON is taken on the main thread (off it, the call is queued to it).
    void InternalSyncWithDatabase(SyncCallback callback, const std::string& authID);
    // Forgets what the server confirmed: the next upload starts from a fresh packer and carries
    // every field (the first upload of an account's server record).
    static void ForgetSyncedFields();

    // Deletes the record file; the login file stays.
    static void RemoveData();
    static bool IsMainThread();

    // The file's text deciphered; throws when the file cannot be read or deciphered.
    static std::string GetDecryptedJsonFromPath(const std::filesystem::path& path);
    static std::optional<std::string> DecryptJson(const std::string& text);
    static std::optional<std::string> EncryptJson(const std::string& text);
    // Enciphers the content and writes it whole (through a temporary file). Throws when the cipher
    // refuses the text or the write fails.
    static void SaveJsonWithEncrypt(const std::filesystem::path& path, const std::string& content);

    // The compact JSON text of the whole record, every character outside ASCII escaped as \uXXXX.
    static std::string SerializeData(SaveSystemDataArchitecture::PlayerData& data);
    // A new record read from JSON text; throws when the text is not JSON or a value does not convert.
    static std::shared_ptr<SaveSystemDataArchitecture::PlayerData> DeserializeData(const std::string& text);

    // Reports a failed task: the analytics event "TaskError_<n>" and an error line with the login
    // method and the masked sign-in id.
    static void PrintTaskError(int taskNumber, const std::string& failure);

    // Makes a save system on an object named "SaveSystem" when none exists and none was made
    // before, and loads both files at once; off the main thread it is queued to it.
    static void CreateInstance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    ~SaveSystem() override;

protected:
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> playerData;

private:
    // What one save writes, taken on the main thread under the save lock.
    struct RecordCopy;
    struct SpareTape;
    struct Snapshot {
        std::uint64_t sequence = 0;
        std::shared_ptr<const RecordCopy> record;
        std::optional<std::string> loginText;
    };
    enum class LoadOutcome { Loaded, NoData, Failed };

    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> CurrentRecord() const;
    void SetRecord(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record);
    LoadOutcome ReadRecordText(const std::string& text, bool fromWeb);
    // The load of the record file: claimed by one caller, waited for by the others.
    bool ClaimLocalLoad();
    void ReadLocalRecord();
    void EndLocalLoad();
    void WaitForLocalLoad();
    // Moves a file aside to "<name>.corrupt-<UTC time>" (".unread-" for a record file this run never
    // read); false when it could not be moved, and the file is then never replaced in this run.
    static bool KeepAside(const std::filesystem::path& path, bool neverRead);

    std::shared_ptr<Snapshot> TakeSnapshot();
    static void WriteSnapshot(const Snapshot& snapshot);
    // The text enciphered for the file; throws when the cipher refuses it.
    static std::string EncipherFor(const std::filesystem::path& path, const std::string& content);
    // Writes an enciphered text whole (through a temporary file).
    static void WriteEnciphered(const std::filesystem::path& path, const std::string& enciphered);
    // Taken by whoever writes the files, so that writes and removals never overlap; never taken by
    // the main thread's share of an asynchronous save.
    static std::mutex& writeLock();
    // A copy of the current record's values, for a save or an upload to turn into JSON.
    std::shared_ptr<const RecordCopy> CopyRecord();
    static void StartTask(int taskNumber, std::function<void()> work, std::function<void()> onComplete);
    static void RunOnMainThread(std::function<void()> action);
    // The synchronisation decision; record is the record's copy when a save has just taken it.
    void Decide(SyncCallback callback, bool force, const std::string& authID,
                std::shared_ptr<const RecordCopy> record);
    void StartSync(SyncCallback callback, const std::string& authID,
                   std::shared_ptr<const RecordCopy> record);
    struct UploadLine;
    // The upload in flight has ended: the next waiting one starts.
    static void UploadEnded(const std::shared_ptr<UploadLine>& line);
    // One upload decided on: its line, its caller, the account and the packer it packs with.
    struct Upload {
        std::shared_ptr<UploadLine> line;
        SyncCallback callback;
        std::string account;
        std::shared_ptr<SaveSystemPacketForWeb> packer;
        bool wasRaised = false;
        // Calls the caller back, then lets the next waiting upload go (also when the callback throws).
        void Finish(bool success, std::optional<WebServerError> error) const;
    };
    // Packs on a worker, posts what changed and confirms what the server took.
    engine::Routine Uploading(Upload upload, std::shared_ptr<const RecordCopy> record);
    void OnSceneLoaded();
    // Makes the platform's game-services sign-in ready for GameServices, with its debug log.
    void ActivateSignInClient();

    static std::filesystem::path DataFile();
    static std::filesystem::path LoginFile();

    // The memory of the last record copy, kept for the next one.
    std::shared_ptr<SpareTape> spareTape_;
    // Guards the record pointer, which a loading task may replace.
    mutable std::mutex recordMutex_;
    std::atomic<bool> loadedLoginInfo_{false};
    std::atomic<bool> loadedLocalData_{false};
    // A read of the record file is under way; guarded by loadMutex_.
    bool localLoadUnderWay_ = false;
    std::thread::id loadingThread_;
    std::mutex loadMutex_;
    std::condition_variable localLoadEnded_;
    // Made at the first synchronisation and kept; shared with the packing task.
    std::shared_ptr<SaveSystemPacketForWeb> lastSaveSystemPackageForWeb;
    // The upload in flight and those waiting for it (main thread only).
    std::shared_ptr<UploadLine> uploads_;
    float databaseUpdateTime = 0;
    bool hasTheMainMenuOpenedOnce = false;
    bool subscribed_ = false;
};
