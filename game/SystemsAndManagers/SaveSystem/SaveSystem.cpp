/*
 * Keeps the player's record and login in memory, in two enciphered local files and, by uploads of
 * changed fields, on a web server. A load deciphers a file and swaps in a whole new record; until
 * it ends, other threads that ask for the record wait. A save copies the values on the main thread
 * under the save lock (lockObject) and numbers the copy, and WriteSnapshot then enciphers and
 * writes it, often on a worker. Uploads run one at a time: pack what differs, send it, and mark it
 * as synced once the server agrees. Where two locks are needed, writeLock is taken before
 * lockObject.
 */
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveRecordJson.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemPacketForWeb.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/Extensions.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TaskPool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/services/SignInService.h"

namespace {

// The run's state of the two files and of the saves, guarded by the save lock.
struct FileState {
    // Empty until Awake fills it; until then persistentDataPath() works the folder out on each
    // call.
    std::string persistentDataPath;
    float lastSaveTime = 0;
    // Every save takes a number on the main thread; a worker writes only a newer save than the
    // last one written, so a slow task never puts an older record back.
    std::uint64_t sequence = 0;
    // Starts at 0, and the first save takes number 1, so nothing counts as stale before the first
    // write.
    std::uint64_t lastWrittenSequence = 0;
    // True once this run has looked for the record file, moved it aside or written it. While it is
    // false, WriteSnapshot moves an existing file aside before it writes.
    bool dataFileExamined = false;
    // Raised when a bad file could not be renamed. WriteSnapshot then throws instead of replacing
    // that file, and nothing here lowers the flag again.
    bool dataFileLocked = false;
    bool loginFileLocked = false;
};

// Hands out a reference to shared state, so a caller must hold lockObject for as long as it uses
// the result. WriteSnapshot takes a copy instead where it needs the flags for longer.
FileState& Files() {
    static const engine::RuntimeLocal<FileState> state;
    return state.get();
}

// The deciphered record text of a file that holds no record is at most this long.
constexpr size_t kNoDataLength = 17;
// Measured against the engine's running time: losing focus at 2.9 seconds saves nothing, at 3.0 it
// may.
constexpr float kFocusSaveMinimumTime = 3.0f;

// Gives text such as four year digits, two each for month and day, a dash and six time digits: 15
// characters, without colons, so it fits in a file name. gmtime_r fills the local struct, because
// workers may call this at the same time as the main thread.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// At most the first 4 KiB of a text for a report (a save file may be any size), with the length of
// the whole when it was cut; never cut inside a UTF-8 character.
std::string Excerpt(const std::string& text) {
    constexpr size_t kMaximum = 4096;
    if (text.size() <= kMaximum) return text;
    // text[end] exists, because the text is longer than the limit. If byte 4096 is the second byte
    // of a two-byte character, the loop steps back to 4095, where that character starts, and the
    // cut drops it whole.
    size_t end = kMaximum;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "... [the first " + std::to_string(end) + " of " +
           std::to_string(text.size()) + " bytes]";
}

// The error_code overload does not throw; a path that is missing or can't be examined counts as no
// folder.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

// ---- Statics

std::recursive_mutex& SaveSystem::lockObject() {
    // Recursive because methods that hold it call others that lock it again: SaveLocal calls
    // TakeSnapshot, and Decide calls StartSync. It is held for copies and flags, not during the
    // cipher or the writing of a file.
    static std::recursive_mutex lock;
    return lock;
}

std::string SaveSystem::persistentDataPath() {
    std::lock_guard lock(lockObject());
    // Before Awake the engine is asked directly and the answer is not stored; both ways give
    // forward slashes.
    if (Files().persistentDataPath.empty()) {
        std::string path = engine::Application::persistentDataPath().string();
        for (char& c : path)
            if (c == '\\') c = '/';
        return path;
    }
    return Files().persistentDataPath;
}

std::filesystem::path SaveSystem::DataFile() {
    // Joined as plain strings with no separator put in between, so DataFileName has to bring its
    // own if the folder path doesn't end in one. LoginFile works the same way.
    return persistentDataPath() + DataFileName;
}

std::filesystem::path SaveSystem::LoginFile() {
    return persistentDataPath() + LoginFileName;
}

bool SaveSystem::IsMainThread() {
    return engine::MainThread::IsCurrent();
}

void SaveSystem::RunOnMainThread(std::function<void()> action) {
    engine::MainThread::Post(std::move(action));
}

// ---- The record

std::shared_ptr<SaveSystemDataArchitecture::PlayerData> SaveSystem::CurrentRecord() const {
    // This mutex guards the pointer, not the fields of the record. The caller shares ownership, so
    // a record stays alive for its holders even after SetRecord has replaced it.
    std::lock_guard lock(recordMutex_);
    return playerData;
}

void SaveSystem::SetRecord(std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record) {
    std::lock_guard lock(recordMutex_);
    playerData = std::move(record);
}

// Returns the record and makes a fresh one if none exists; it is null when there is no instance.
// The call may block while another thread is loading the file.
std::shared_ptr<SaveSystemDataArchitecture::PlayerData> SaveSystem::PlayerData() {
    SaveSystem* instance = Instance();
    if (!instance) return nullptr;
    if (auto record = instance->CurrentRecord()) return record;
    // A record on its way from the file is the player's, not a fresh one.
    instance->WaitForLocalLoad();
    // Looks again, because the load just waited for may have set a record. A fresh one is made
    // only if the file gave none.
    if (auto record = instance->CurrentRecord()) return record;
    instance->InitPlayerData();
    return instance->CurrentRecord();
}

// Replaces whatever record is current with an empty one whose parts are all built first, so that
// other threads never see it half made.
void SaveSystem::InitPlayerData() {
    WaitForLocalLoad();
    auto record = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    record->SetExpData(std::make_shared<SaveSystemDataArchitecture::ExpData>());
    record->SetSettingsData(std::make_shared<SaveSystemDataArchitecture::SettingsData>());
    record->SetTutorialData(std::make_shared<SaveSystemDataArchitecture::TutorialData>());
    record->SetLevelSystemData(std::make_shared<SaveSystemDataArchitecture::LevelSystemData>());
    record->SetDailySystemsData(std::make_shared<SaveSystemDataArchitecture::DailySystemsData>());
    record->SetEventSystemData(std::make_shared<SaveSystemDataArchitecture::EventSystemData>());
    record->SetNetworkData(std::make_shared<SaveSystemDataArchitecture::NetworkData>());
    record->SetOtherData(std::make_shared<SaveSystemDataArchitecture::OtherData>());
    // The lists are set to empty ones, so a reader of a fresh record gets an empty list and not
    // null.
    record->EventSystemData()->SetIndexesOfFoundedMysteryRewardsInCity(std::make_shared<std::vector<int>>());
    record->EventSystemData()->SetIndexesOfFoundedMysteryRewardsInMountain(
        std::make_shared<std::vector<int>>());
    record->OtherData()->SetFreeRewardsGetted(
        std::make_shared<std::vector<FreeRewardButtonUI::RewardType>>());
    record->SetAppVersionHistory(std::make_shared<std::vector<std::string>>());
    record->SetCars(std::make_shared<std::vector<std::shared_ptr<SaveSystemDataArchitecture::Car>>>());
    record->SetTestDriveCars(
        std::make_shared<std::vector<std::shared_ptr<SaveSystemDataArchitecture::TestDriveCar>>>());
    // Lowered after the setters have run and before the record is published. With the flag down,
    // Decide starts no unforced sync for a record that holds only defaults.
    anyUpdateForServer = false;
    SetRecord(std::move(record));
    // ClaimLocalLoad refuses from now on, so a later load can't put the file's record over this
    // one. Save and AsyncSave also wait for this flag.
    loadedLocalData_ = true;
}

std::string SaveSystem::SerializeData(SaveSystemDataArchitecture::PlayerData& data) {
    return Extensions::SerializeSaveSystemObject(data);
}

std::shared_ptr<SaveSystemDataArchitecture::PlayerData> SaveSystem::DeserializeData(const std::string& text) {
    JsonValueConverterForSaveValues converter;
    // Text can be well-formed JSON and still be no record, such as a list or a bare number; that
    // is refused below. ReadRecordText turns the exception into LoadOutcome::Failed.
    auto json = engine::Json::parse(text);
    if (!json.is_object())
        throw std::runtime_error("The save text holds no player record: " + text.substr(0, 64));
    auto data = std::make_shared<SaveSystemDataArchitecture::PlayerData>();
    SaveRecordJson::Populate(json, *data, converter);
    return data;
}

// ---- Cipher and files

std::optional<std::string> SaveSystem::DecryptJson(const std::string& text) {
    return EncryptionAndDecryption::Decrypt(text);
}

std::optional<std::string> SaveSystem::EncryptJson(const std::string& text) {
    return EncryptionAndDecryption::Encrypt(text);
}

// Throws both when the file can't be read and when it doesn't decipher, so text that is returned
// did come out of the cipher.
std::string SaveSystem::GetDecryptedJsonFromPath(const std::filesystem::path& path) {
    auto text = engine::Files::ReadAll(path);
    if (!text) throw std::runtime_error("Could not read " + path.string());
    std::string plain;
    if (!EncryptionAndDecryption::TryDecrypt(*text, plain))
        throw std::runtime_error("Could not decipher " + path.string());
    return plain;
}

void SaveSystem::SaveJsonWithEncrypt(const std::filesystem::path& path, const std::string& content) {
    WriteEnciphered(path, EncipherFor(path, content));
}

// The path is used for the error message alone. Enciphering is kept apart from writing so that
// WriteSnapshot can do it before it takes the write lock.
std::string SaveSystem::EncipherFor(const std::filesystem::path& path, const std::string& content) {
    auto enciphered = EncryptJson(content);
    // The cipher's refusal is never written over a readable file.
    if (!enciphered || *enciphered == "-")
        throw std::runtime_error("SaveSystem.SaveJsonWithEncrypt: the cipher refused the text for " +
                                 path.string());
    return std::move(*enciphered);
}

// Every system error leaves here as a runtime_error; a full disk gets its own message with the
// path and the size that didn't fit.
void SaveSystem::WriteEnciphered(const std::filesystem::path& path, const std::string& enciphered) {
    try {
        engine::Files::WriteAllAtomic(path, enciphered);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::no_space_on_device)
            throw std::runtime_error("SaveSystem.DiskFullError: Path: " + path.string() + " Size: " +
                                     std::to_string(enciphered.size()) + " bytes. Err: " + e.what());
        throw std::runtime_error(e.what());
    }
}

// Renames the file within its folder, so its bytes stay available, and returns whether that
// worked. It serves both files, and also a folder that sits where a file should be.
bool SaveSystem::KeepAside(const std::filesystem::path& path, bool neverRead) {
    std::lock_guard lock(lockObject());
    const std::string base = path.string() + (neverRead ? ".unread-" : ".corrupt-") + UtcStamp();
    std::filesystem::path target = base;
    // Two files set aside in the same second would share a name, so the second one ends in "-2",
    // the third in "-3". On some platforms a rename replaces an existing target without an error.
    for (int n = 2; engine::Files::Exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    // Decides which of the two lock flags a failed rename raises; only the last part of the path
    // is compared.
    const bool isData = path.filename() == std::filesystem::path(DataFileName).filename();
    if (ec) {
        (isData ? Files().dataFileLocked : Files().loginFileLocked) = true;
        engine::Log::Error("[SaveSystem] " + path.filename().string() + " could not be kept aside (" +
                           ec.message() + "); it will not be replaced in this run");
        return false;
    }
    // The path is free now, so the next save may create the file there without moving anything
    // aside first.
    if (isData) Files().dataFileExamined = true;
    engine::Log::Error("[SaveSystem] " + path.filename().string() + " was " +
                       (neverRead ? "never read" : "unreadable") + " and is kept as " +
                       target.filename().string());
    return true;
}

// ---- Loading

void SaveSystem::LoadLoginInfo() {
    // Runs its work once; later calls return at once. Whatever the file holds, loginInfo is not
    // null afterwards.
    if (loadedLoginInfo_) return;
    const auto path = LoginFile();
    std::shared_ptr<LoginInfo> info;
    if (engine::Files::Exists(path)) {
        try {
            if (IsFolder(path)) throw std::runtime_error(path.string() + " is a folder, not a file");
            auto text = engine::Files::ReadAll(path);
            if (!text) throw std::runtime_error("Could not read " + path.string());
            // An empty file means no login. It isn't treated as damaged, so it stays where it is
            // and the next save may replace it.
            if (!text->empty()) {
                std::string plain;
                if (!EncryptionAndDecryption::TryDecrypt(*text, plain))
                    throw std::runtime_error("Could not decipher " + path.string());
                info = std::make_shared<LoginInfo>(LoginInfo::FromJson(engine::Json::parse(plain)));
            }
        } catch (const std::exception& e) {
            // An unreadable login counts as none; the file is kept for a look later.
            KeepAside(path, false);
            PrintTaskError(0, e.what());
            info.reset();
        }
    }
    if (!info) info = std::make_shared<LoginInfo>();
    {
        // Saves read both values under this lock, so they can't pair a new login with the old
        // flag.
        std::lock_guard lock(lockObject());
        loginInfo = info;
        logined = info->loginMethod != LoginInfo::LoginMethod::None;
    }
    // Set last, because Save and AsyncSave take it to mean that loginInfo and logined are ready.
    loadedLoginInfo_ = true;
}

// Web text comes as plain JSON, file text has to be deciphered first. The current record is
// replaced only on Loaded; with NoData or Failed it stays as it was, and just Failed makes
// ReadLocalRecord move the file aside.
SaveSystem::LoadOutcome SaveSystem::ReadRecordText(const std::string& text, bool fromWeb) {
    if (text.empty()) return LoadOutcome::NoData;
    try {
        std::shared_ptr<SaveSystemDataArchitecture::PlayerData> record;
        if (!fromWeb) {
            std::string plain;
            if (!EncryptionAndDecryption::TryDecrypt(text, plain))
                throw std::runtime_error("The save text does not decipher");
            // A text of 17 bytes still counts as no data and is no error; one of 18 goes to the
            // parser and fails there if it is no record.
            if (plain.size() <= kNoDataLength) return LoadOutcome::NoData;
            record = DeserializeData(plain);
        } else {
            if (text.size() <= kNoDataLength) return LoadOutcome::NoData;
            record = DeserializeData(text);
        }
        SetRecord(std::move(record));
        return LoadOutcome::Loaded;
    } catch (const std::exception& e) {
        const std::string flag = fromWeb ? "True" : "False";
        // The exception text may quote the input, so it is shortened as well as the save text
        // itself.
        const std::string failure = Excerpt(e.what());
        engine::Log::Error("NewDataIsResetted1 : " + failure + " || " + Excerpt(text) + " || " + flag);
        PluginCenter::Send(AnalyticsEvents::NewDataIsResettedBecauseOfException1(fromWeb));
        PluginCenter::Send(AnalyticsEvents::NewDataIsResettedBecauseOfException1WithException(fromWeb),
                           {AnalyticsEvents::Exception, failure});
        return LoadOutcome::Failed;
    }
}

void SaveSystem::LoadData(const std::string& encryptedData, bool isItNonEncryptedDataFromWeb) {
    // The outcome is dropped: a caller learns of a failure only through the log and the events,
    // and keeps the record it had.
    ReadRecordText(encryptedData, isItNonEncryptedDataFromWeb);
}

// Checks and claims in one locked step, so of several threads just one gets true. That one must go
// on to ReadLocalRecord, whose end wakes the waiting threads; a claim left open would block them
// for good.
bool SaveSystem::ClaimLocalLoad() {
    std::lock_guard lock(loadMutex_);
    if (loadedLocalData_ || localLoadUnderWay_) return false;
    localLoadUnderWay_ = true;
    return true;
}

void SaveSystem::EndLocalLoad() {
    {
        std::lock_guard lock(loadMutex_);
        // Set after a failed load or a missing file too: it says that the file has been dealt
        // with, not that a record exists.
        loadedLocalData_ = true;
        localLoadUnderWay_ = false;
        loadingThread_ = {};
    }
    localLoadEnded_.notify_all();
}

void SaveSystem::WaitForLocalLoad() {
    std::unique_lock lock(loadMutex_);
    // The loading thread would otherwise wait for its own end if code run by the load asked for
    // the record. Between the claim and the start of the load the stored id is that of no thread,
    // so everyone waits.
    if (loadingThread_ == std::this_thread::get_id()) return;
    localLoadEnded_.wait(lock, [this] { return !localLoadUnderWay_; });
}

void SaveSystem::ReadLocalRecord() {
    {
        std::lock_guard lock(loadMutex_);
        loadingThread_ = std::this_thread::get_id();
    }
    // Ends the load on every way out, exceptions included. Locals are destroyed in reverse order,
    // so the save lock taken at the bottom is released before the waiting threads are woken.
    struct EndOnExit {
        SaveSystem* self;
        ~EndOnExit() { self->EndLocalLoad(); }
    } end{this};

    const auto path = DataFile();
    const bool folder = IsFolder(path);
    if (folder || engine::Files::Exists(path)) {
        // A folder is not opened but given the same empty result as a failed read, so both are
        // reported and moved aside by one branch.
        auto text = folder ? std::nullopt : engine::Files::ReadAll(path);
        if (!text) {
            const std::string failure =
                folder ? path.string() + " is a folder, not a file" : "Could not read " + path.string();
            engine::Log::Error("NewDataIsResetted0 : " + failure);
            PluginCenter::Send(AnalyticsEvents::NewDataIsResettedBecauseOfException0,
                               {AnalyticsEvents::Exception, failure});
            PluginCenter::Send(AnalyticsEvents::NewDataIsResettedBecauseOfException0WithException,
                               {AnalyticsEvents::Exception, failure});
            KeepAside(path, false);
        } else if (ReadRecordText(*text, false) == LoadOutcome::Failed) {
            KeepAside(path, false);
        }
    }
    std::lock_guard lock(lockObject());
    // Set whether the file was missing, read or moved aside. A file that could not be moved is
    // still protected by dataFileLocked, which WriteSnapshot checks separately.
    Files().dataFileExamined = true;
}

void SaveSystem::LoadDataFromLocal() {
    // Either way the load is over when this returns, unless the loading thread itself calls it:
    // that call returns at once.
    if (ClaimLocalLoad())
        ReadLocalRecord();
    else
        WaitForLocalLoad();
}

void SaveSystem::AsyncLoadLoginInfo(std::function<void()> onComplete) {
    StartTask(
        0, [this] { LoadLoginInfo(); }, std::move(onComplete));
}

void SaveSystem::AsyncLoadDataFromLocal(std::function<void()> onComplete) {
    // Claimed here, before the task runs, so that nothing makes a fresh record in between.
    const bool claimed = ClaimLocalLoad();
    StartTask(
        1,
        [this, claimed] {
            // Without the claim the task still waits, so onComplete doesn't run before a load that
            // another call began has ended.
            if (claimed)
                ReadLocalRecord();
            else
                WaitForLocalLoad();
        },
        std::move(onComplete));
}

void SaveSystem::AsyncLoadData(std::string encryptedData, std::function<void()> onComplete,
                               bool isItNonEncryptedCompressedDataFromWeb) {
    StartTask(
        2,
        [this, text = std::move(encryptedData), isItNonEncryptedCompressedDataFromWeb] {
            LoadData(text, isItNonEncryptedCompressedDataFromWeb);
        },
        std::move(onComplete));
}

// ---- Saving

struct SaveSystem::SpareTape {
    // Room for the copies of two saves under way at once (one writing, the next one taken).
    static constexpr size_t kKept = 2;
    // Needed because a copy gives its tape back on whichever thread lets go of it last, while
    // CopyRecord may be taking one.
    std::mutex mutex;
    std::vector<SaveRecordJson::Tape> tapes;
    // The size of the last copy, for a new one made while every spare is in use.
    size_t tokens = 0;
    size_t textBytes = 0;
};

// A record's values taken on the main thread; its JSON is made once, by the first worker that
// needs it (the save's task or the upload's packing).
struct SaveSystem::RecordCopy {
    SaveRecordJson::Tape tape;
    // Both are mutable because copies are passed round as const and still build their JSON on
    // first use.
    mutable std::once_flag made;
    mutable std::optional<engine::Json> json;
    // Where the tape's memory goes back when the copy is done with, for the next save to reuse.
    std::shared_ptr<SpareTape> spare;

    // With two spares already kept, this tape's memory is simply freed. The copy shares ownership
    // of the spares, so it may outlive the SaveSystem that made it.
    ~RecordCopy() {
        if (!spare) return;
        std::lock_guard lock(spare->mutex);
        if (spare->tapes.size() < SpareTape::kKept) spare->tapes.push_back(std::move(tape));
    }

    // The first caller builds the JSON while others wait. If building throws, the once_flag stays
    // unset and the next call tries again. The reference lasts only as long as the copy.
    const engine::Json& Json() const {
        std::call_once(made, [this] {
            JsonValueConverterForSaveValues converter;
            json = tape.ToJson(converter);
        });
        return *json;
    }
};

// Lets one thread at a time change the files. Take it before lockObject and not while holding
// that: a thread that locked them the other way round could deadlock with WriteSnapshot or
// RemoveData.
std::mutex& SaveSystem::writeLock() {
    static std::mutex lock;
    return lock;
}

// Returns null when there is no record. Both callers hold the save lock, which also keeps two
// threads from creating spareTape_ at once.
std::shared_ptr<const SaveSystem::RecordCopy> SaveSystem::CopyRecord() {
    auto record = CurrentRecord();
    if (!record) return nullptr;
    if (!spareTape_) spareTape_ = std::make_shared<SpareTape>();
    auto copy = std::make_shared<RecordCopy>();
    copy->spare = spareTape_;
    SaveRecordJson::Tape reuse;
    {
        std::lock_guard lock(spareTape_->mutex);
        if (!spareTape_->tapes.empty()) {
            reuse = std::move(spareTape_->tapes.back());
            spareTape_->tapes.pop_back();
        }
        // Asks for an eighth more than the last copy used, so that a record that grew a little
        // still fits: after 8000 tokens it reserves 9000. The first copy finds zeros and reserves
        // nothing extra.
        reuse.Reserve(spareTape_->tokens + spareTape_->tokens / 8,
                      spareTape_->textBytes + spareTape_->textBytes / 8);
    }
    copy->tape = SaveRecordJson::Tape::Of(*record, std::move(reuse));
    std::lock_guard lock(spareTape_->mutex);
    spareTape_->tokens = copy->tape.tokens();
    spareTape_->textBytes = copy->tape.textBytes();
    return copy;
}

// The number and the values are taken under one hold of the lock, so a higher number never carries
// older values. A missing record or login leaves its part empty, and WriteSnapshot then doesn't
// touch that file.
std::shared_ptr<SaveSystem::Snapshot> SaveSystem::TakeSnapshot() {
    std::lock_guard lock(lockObject());
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->sequence = ++Files().sequence;
    snapshot->record = CopyRecord();
    if (loginInfo) snapshot->loginText = loginInfo->ToJson().dump(-1, ' ', true);
    return snapshot;
}

void SaveSystem::WriteSnapshot(const Snapshot& snapshot) {
    // If saves 5 and 6 are under way and 6 is written first, save 5 finds 5 <= 6 and gives up.
    auto isStale = [&snapshot] {
        std::lock_guard lock(lockObject());
        return snapshot.sequence <= Files().lastWrittenSequence;
    };
    // This early check only spares the cipher work. The one that decides comes after the write
    // lock is held, since a newer save may finish in between.
    if (isStale()) return;
    // The record's text and the cipher, outside every lock. A login text the cipher refuses fails
    // the save once the record file is written, as it always did.
    const auto dataPath = DataFile();
    const auto loginPath = LoginFile();
    std::optional<std::string> record, login;
    std::exception_ptr loginRefused;
    if (snapshot.record) {
        JsonValueConverterForSaveValues converter;
        record = EncipherFor(dataPath, snapshot.record->tape.ToText(converter));
    }
    if (snapshot.loginText) {
        try {
            login = EncipherFor(loginPath, *snapshot.loginText);
        } catch (...) {
            loginRefused = std::current_exception();
        }
    }

    // One writer at a time; a newer save written meanwhile wins.
    std::lock_guard writing(writeLock());
    if (isStale()) return;
    // Copies the flags so that the save lock is not held during disk work, and a save starting on
    // the main thread needn't wait for the disk.
    auto fileState = [] {
        std::lock_guard lock(lockObject());
        return Files();
    };
    if (record) {
        FileState files = fileState();
        // A record file this run never read is kept before a record replaces it.
        if (!files.dataFileExamined && !files.dataFileLocked && engine::Files::Exists(dataPath)) {
            KeepAside(dataPath, true);
            // KeepAside may have raised the lock flag, so the old copy of the state can't be used
            // for the check that follows.
            files = fileState();
        }
        if (files.dataFileLocked)
            throw std::runtime_error("SaveSystem: " + dataPath.string() +
                                     " could not be kept aside and is not replaced");
        WriteEnciphered(dataPath, *record);
        std::lock_guard lock(lockObject());
        // The file is now this run's own. Without this the next save would take it for an unread
        // one and move it aside.
        Files().dataFileExamined = true;
    }
    if (loginRefused) std::rethrow_exception(loginRefused);
    if (login) {
        if (fileState().loginFileLocked)
            throw std::runtime_error("SaveSystem: " + loginPath.string() +
                                     " could not be kept aside and is not replaced");
        WriteEnciphered(loginPath, *login);
    }
    std::lock_guard lock(lockObject());
    // Reached only if nothing above threw, so a save that failed on either file is not counted as
    // written.
    Files().lastWrittenSequence = snapshot.sequence;
}

void SaveSystem::SaveLocal(bool isForce) {
    // Off the main thread the call is posted and returns without having saved; failures are then
    // logged, as no caller is left to catch them. On the main thread they reach the caller.
    if (Instance() && !IsMainThread()) {
        RunOnMainThread([isForce] {
            try {
                SaveLocal(isForce);
            } catch (const std::exception& e) {
                engine::Log::Exception(std::string("[SaveSystem] [SaveLocal] ") + e.what());
            }
        });
        return;
    }
    std::shared_ptr<Snapshot> snapshot;
    {
        std::lock_guard lock(lockObject());
        // The interval itself is still too soon: if it were 5 and the last save came at 10, a call
        // at 15 would be skipped and one at 15.1 would go through.
        if (!isForce && timeTime - Files().lastSaveTime <= minimumSaveInterval) return;
        // Stamped before the login check, so a call that finds nobody logged in starts the
        // interval anew as well.
        Files().lastSaveTime = timeTime;
        SaveSystem* instance = Instance();
        if (!instance || !instance->logined) return;
        snapshot = instance->TakeSnapshot();
    }
    // Writes on the calling thread, after the save lock is released: WriteSnapshot takes the write
    // lock first, and holding the save lock here would reverse that order.
    WriteSnapshot(*snapshot);
}

void SaveSystem::AsyncSaveLocal(std::function<void()> onComplete, bool isForce) {
    if (Instance() && !IsMainThread()) {
        RunOnMainThread(
            [onComplete = std::move(onComplete), isForce] { AsyncSaveLocal(onComplete, isForce); });
        return;
    }
    // The values are copied now and written later on a worker, so changes made after this call are
    // not part of the save. When nothing is to be saved it stays null, and the task still runs so
    // that onComplete is called.
    std::shared_ptr<Snapshot> snapshot;
    {
        std::lock_guard lock(lockObject());
        if (isForce || timeTime - Files().lastSaveTime > minimumSaveInterval) {
            Files().lastSaveTime = timeTime;
            SaveSystem* instance = Instance();
            if (instance && instance->logined) snapshot = instance->TakeSnapshot();
        }
    }
    StartTask(
        3,
        [snapshot] {
            if (snapshot) WriteSnapshot(*snapshot);
        },
        std::move(onComplete));
}

void SaveSystem::Save() {
    if (Instance() && !IsMainThread()) {
        RunOnMainThread([] { Save(); });
        return;
    }
    SaveSystem* instance = Instance();
    // Until both loads have ended nothing is written or sent, as the record in memory may not be
    // the player's yet.
    if (!instance || !instance->loadedLoginInfo_ || !instance->loadedLocalData_) return;
    SaveLocal(true);
    SyncWithDatabase({}, false, "");
}

void SaveSystem::AsyncSave(std::function<void()> onComplete) {
    if (Instance() && !IsMainThread()) {
        RunOnMainThread([onComplete = std::move(onComplete)] { AsyncSave(onComplete); });
        return;
    }
    SaveSystem* instance = Instance();
    std::shared_ptr<Snapshot> snapshot;
    if (instance && instance->loadedLoginInfo_ && instance->loadedLocalData_) {
        std::lock_guard lock(lockObject());
        // The interval isn't checked here, but the time is stamped, so an unforced save right
        // after this one is skipped.
        Files().lastSaveTime = timeTime;
        if (instance->logined) snapshot = instance->TakeSnapshot();
    }
    StartTask(
        8,
        [snapshot] {
            if (snapshot) WriteSnapshot(*snapshot);
        },
        std::move(onComplete));
    if (!instance || !instance->loadedLoginInfo_ || !instance->loadedLocalData_) return;
    try {
        // The upload uses the copy just taken for the file, which saves a second pass over the
        // record. With nobody logged in there is no snapshot, and StartSync makes a copy itself if
        // it comes to an upload.
        instance->Decide({}, false, "", snapshot ? snapshot->record : nullptr);
    } catch (const std::exception& e) {
        PrintTaskError(4, e.what());
    }
}

void SaveSystem::RemoveData() {
    // A write under way ends first: a save taken before the removal never puts the file back.
    std::lock_guard writing(writeLock());
    std::lock_guard lock(lockObject());
    // Saves taken before the removal are not written afterwards.
    Files().lastWrittenSequence = ++Files().sequence;
    std::error_code ec;
    std::filesystem::remove(DataFile(), ec);
}

// The number only labels failures in the log and the event. onComplete is posted to the main
// thread after a failed task too, so it tells that the work has ended and not that it succeeded.
void SaveSystem::StartTask(int taskNumber, std::function<void()> work, std::function<void()> onComplete) {
    engine::TaskPtr task = engine::TaskPool::Run(std::move(work));
    task->ContinueWith([taskNumber, onComplete = std::move(onComplete)](const engine::Task& ended) {
        if (ended.isFaulted()) PrintTaskError(taskNumber, ended.errorText());
        if (onComplete) RunOnMainThread(onComplete);
    });
}

// ---- Synchronisation

void SaveSystem::SyncWithDatabase(SyncCallback callback, bool force, const std::string& authID) {
    // When no upload is started, here or because Decide declines, the callback is dropped without
    // a call, so a caller must not depend on hearing back.
    if (!Instance()) return;
    if (!IsMainThread()) {
        RunOnMainThread(
            [callback = std::move(callback), force, authID] { SyncWithDatabase(callback, force, authID); });
        return;
    }
    if (SaveSystem* instance = Instance()) instance->Decide(std::move(callback), force, authID, nullptr);
}

void SaveSystem::Decide(SyncCallback callback, bool force, const std::string& authID,
                        std::shared_ptr<const RecordCopy> record) {
    std::lock_guard lock(lockObject());
    // Force skips the login conditions and the change flag, but not the last check: a web client
    // and a record are needed in either case.
    bool wanted = force;
    if (!wanted && loginInfo) {
        const auto method = loginInfo->loginMethod;
        // An unforced sync needs an ID, a login that is neither Guest nor None, and a change since
        // the flag was last lowered.
        wanted = !loginInfo->authID.empty() && method != LoginInfo::LoginMethod::Guest &&
                 method != LoginInfo::LoginMethod::None && anyUpdateForServer;
    }
    if (!wanted || !WebServerCommunication::Instance() || !CurrentRecord()) return;
    StartSync(std::move(callback), authID, std::move(record));
}

void SaveSystem::InternalSyncWithDatabase(SyncCallback callback, const std::string& authID) {
    if (!IsMainThread()) {
        RunOnMainThread([callback = std::move(callback), authID] {
            if (SaveSystem* instance = Instance()) instance->InternalSyncWithDatabase(callback, authID);
        });
        return;
    }
    // Goes past the conditions in Decide altogether, so the web client may be missing; Uploading
    // checks for that itself.
    StartSync(std::move(callback), authID, nullptr);
}

void SaveSystem::ForgetSyncedFields() {
    std::lock_guard lock(lockObject());
    // The next upload then compares with a new packer that has nothing confirmed. An upload
    // already under way holds its own pointer to the old packer, so its confirmation doesn't reach
    // the new one.
    if (SaveSystem* instance = Instance()) instance->lastSaveSystemPackageForWeb.reset();
}

// Keeps uploads in single file, so that two never pack against the same confirmed copy at once. It
// has no lock of its own: the entry points hand over to the main thread before they reach it.
// Uploads share ownership, as they may outlive the instance.
struct SaveSystem::UploadLine {
    struct Waiting {
        SyncCallback callback;
        std::string authID;
    };
    bool inFlight = false;
    std::deque<Waiting> waiting;
};

void SaveSystem::UploadEnded(const std::shared_ptr<UploadLine>& line) {
    line->inFlight = false;
    SaveSystem* instance = Instance();
    // StartSync raises inFlight when it does start an upload, which ends the loop. If it returns
    // early or throws, the next waiting call gets its turn.
    while (!line->inFlight && !line->waiting.empty()) {
        UploadLine::Waiting next = std::move(line->waiting.front());
        line->waiting.pop_front();
        // Calls that waited on an instance that is gone or has been replaced are dropped, and
        // their callbacks are not called.
        if (!instance || instance->uploads_ != line) continue;
        try {
            instance->StartSync(std::move(next.callback), next.authID, nullptr);
        } catch (const std::exception& e) {
            PrintTaskError(4, e.what());
        }
    }
}

void SaveSystem::StartSync(SyncCallback callback, const std::string& authID,
                           std::shared_ptr<const RecordCopy> record) {
    if (!uploads_) uploads_ = std::make_shared<UploadLine>();
    std::shared_ptr<UploadLine> line = uploads_;
    // A waiting call keeps its callback and ID but not its record. UploadEnded passes null for it,
    // so the copy is taken when its turn comes and holds the newest values.
    if (line->inFlight) {
        line->waiting.push_back({std::move(callback), authID});
        return;
    }

    Upload upload{line, std::move(callback), {}, nullptr, false};
    {
        std::lock_guard lock(lockObject());
        // An ID passed in wins over the stored login's; with neither, the account is empty.
        upload.account = !authID.empty() ? authID : (loginInfo ? loginInfo->authID : std::string());
        if (!record) {
            record = CopyRecord();
            // Leaves before the change flag is lowered and the line is marked busy, so nothing has
            // to be undone.
            if (!record) return;
        }
        if (!lastSaveSystemPackageForWeb)
            lastSaveSystemPackageForWeb = std::make_shared<SaveSystemPacketForWeb>();
        upload.packer = lastSaveSystemPackageForWeb;
        // Changes made from here on raise the flag again and wait for the next decision.
        upload.wasRaised = anyUpdateForServer.exchange(false);
    }
    // Raised before the routine starts: should the routine run to its end inside the call, raising
    // it afterwards would leave the line busy for good.
    line->inFlight = true;
    StartRoutine(Uploading(std::move(upload), std::move(record)));
}

// The callback runs while the line is still busy, so a sync it asks for joins the queue. The line
// is passed on even if the callback throws; otherwise the waiting uploads would never start.
void SaveSystem::Upload::Finish(bool success, std::optional<WebServerError> error) const {
    try {
        if (callback) callback(success, std::move(error));
    } catch (...) {
        UploadEnded(line);
        throw;
    }
    UploadEnded(line);
}

// Goes through packing, sending and confirming. Each early return first calls Finish or
// UploadEnded, and a new one must do so too, or the line stays busy. The parameters are taken by
// value because they have to last across the waits.
engine::Routine SaveSystem::Uploading(Upload upload, std::shared_ptr<const RecordCopy> record) {
    // Packing, on a worker: what differs from the last confirmed copy. The packer is copied under the
    // save lock, the copy packs outside it, and the packer takes the result under the lock again.
    auto toSend = std::make_shared<std::vector<SaveSystemPacketForWeb::Packet>>();
    engine::TaskPtr packing =
        engine::TaskPool::Run([packer = upload.packer, record, account = upload.account, toSend] {
            // The JSON is built before the lock is taken, as that is the long part for a large
            // record.
            const engine::Json& recordJson = record->Json();
            SaveSystemPacketForWeb packed;
            {
                std::lock_guard lock(lockObject());
                packed = packer->Detached();
            }
            packed.Pack(recordJson, account);
            *toSend = *packed.packets;
            std::lock_guard lock(lockObject());
            packer->TakePack(packed);
        });
    // Awaited as a named wait: this compiler mishandles temporaries with captures in a co_await.
    engine::WaitUntil packed{[packing] { return packing->isCompleted(); }};
    co_await packed;
    if (packing->isFaulted()) {
        PrintTaskError(4, packing->errorText());
        // Only puts back what StartSync lowered. It never lowers the flag, so a change made during
        // the packing still counts.
        if (upload.wasRaised) anyUpdateForServer = true;
        upload.Finish(false, WebServerError::Create(ErrorType::Unknown));
        co_return;
    }
    // Nothing differs from the last confirmed copy, which counts as success without asking the
    // server.
    if (toSend->empty()) {
        if (upload.wasRaised) anyUpdateForServer = true;
        upload.Finish(true, std::nullopt);
        co_return;
    }

    // Sending: the web client posts the packets.
    engine::Ref<WebServerCommunication> client(WebServerCommunication::Instance());
    if (!client) {
        // Raised whatever it was before, unlike after a failed packing: here it is known that
        // there are fields the server has not confirmed.
        anyUpdateForServer = true;
        upload.Finish(false, WebServerError::Create(ErrorType::Unknown));
        co_return;
    }
    // Lives in the routine's own frame, so the pointer given to the client stays valid during the
    // wait.
    SaveSystemPacketForWeb sending;
    sending.packets = toSend;
    auto reply = client->SyncLocalDataWithDatabase(upload.account, &sending);
    engine::WaitUntil answered = WebServerCommunication::Answered(reply, client);
    co_await answered;
    if (!reply->isDone()) {
        // The client went away before it answered: what it carried was not confirmed and goes again;
        // its caller hears nothing, as from the client itself.
        anyUpdateForServer = true;
        UploadEnded(upload.line);
        co_return;
    }

    // Confirming: the server's answer.
    auto& [success, error] = reply->value();
    if (success) {
        std::lock_guard lock(lockObject());
        // Marks the packets that were sent and not the record as it is now, so a field changed
        // during the wait still differs and goes with a later upload.
        upload.packer->MarkAsSynced(upload.account, *toSend);
    } else {
        // The fields go again at the next decision.
        anyUpdateForServer = true;
    }
    // The lock above is released by now, so the callback doesn't run under it.
    upload.Finish(success, std::move(error));
}

void SaveSystem::PrintTaskError(int taskNumber, const std::string& failure) {
    const std::string number = std::to_string(taskNumber);
    // Task completions run on workers; the event is sent from the main thread.
    RunOnMainThread([taskNumber] { PluginCenter::Send(AnalyticsEvents::TaskError(taskNumber)); });
    // The dashes stay when no login is loaded. A guest shows the method but no ID, and other IDs
    // are masked before they reach the log.
    std::string method = "-";
    std::string id = "-";
    {
        std::lock_guard lock(lockObject());
        SaveSystem* instance = Instance();
        if (instance && instance->loginInfo) {
            method = LoginInfo::MethodName(instance->loginInfo->loginMethod);
            if (instance->loginInfo->loginMethod != LoginInfo::LoginMethod::Guest)
                id = LoginInfo::MaskID(instance->loginInfo->authID);
        }
    }
    engine::Log::Error("[Kiro] [SaveSystem] [TaskError" + number + "] [" + method + "] [" + id +
                       "] : " + failure);
}

void SaveSystem::CreateInstance() {
    if (!IsMainThread()) {
        RunOnMainThread([] { CreateInstance(); });
        return;
    }
    // The flag is checked besides Instance() because it stays up when the object is gone, so no
    // second one is made then.
    if (Instance() || IsInstanceCreatedForOneTime) return;
    IsInstanceCreatedForOneTime = true;
    SaveSystem* saveSystem = nullptr;
    {
        engine::DeferAwake wakeOnceWired;
        auto& object = engine::SceneManager::GetActiveScene().CreateObject("SaveSystem");
        saveSystem = &object.AddComponent<SaveSystem>();
        saveSystem->isDontDestroyOnLoad = true;
    }
    // Both loads run on this thread, after the scope above has closed, so when this returns the
    // two flags that Save checks are set and a save can go ahead.
    saveSystem->LoadLoginInfo();
    saveSystem->LoadDataFromLocal();
}

// ---- Lifecycle

SaveSystem::~SaveSystem() = default;

void SaveSystem::Awake() {
    {
        // The path is stored under the lock, and before the base class's Awake runs, so that code
        // that uses the instance from then on finds it filled in.
        std::lock_guard lock(lockObject());
        std::string path = engine::Application::persistentDataPath().string();
        for (char& c : path)
            if (c == '\\') c = '/';
        Files().persistentDataPath = path;
        // What writes cut short by a crash or a power cut left behind.
        for (const std::string& name : engine::Files::RemoveStaleTemporaries(path))
            engine::Log::Warning("[SaveSystem] Removed " + name + ", left by a write that was cut short");
    }
    SingletonComponent<SaveSystem>::Awake();
}

void SaveSystem::Start() {
    ActivateSignInClient();
    engine::SceneManager::sceneLoaded.Add(this,
                                          [this](engine::Scene&, engine::LoadSceneMode) { OnSceneLoaded(); });
    // Lets OnDestroy unsubscribe only if Start got as far as subscribing.
    subscribed_ = true;
    // Also covers an instance that did not come from CreateInstance, so that a later call there
    // makes no second one.
    IsInstanceCreatedForOneTime = true;
}

void SaveSystem::ActivateSignInClient() {
    if (auto signIn = engine::services::SignInService::Agent()) signIn->Activate(true);
}

void SaveSystem::OnSceneLoaded() {
    // The first scene load only raises the flag; each later one saves.
    if (!hasTheMainMenuOpenedOnce) {
        hasTheMainMenuOpenedOnce = true;
        return;
    }
    AsyncSave();
}

void SaveSystem::Update() {
    // Save intervals are measured with this copy, which moves on once per Update, so two saves
    // between updates see the same time.
    timeTime = engine::Time::time();
    databaseUpdateTime += engine::Time::unscaledDeltaTime();
    if (databaseUpdateTime >= databaseUpdateRate) {
        // Starts again from zero and drops the overshoot, so the time between two syncs is never
        // shorter than the rate.
        databaseUpdateTime = 0;
        SyncWithDatabase({}, false, "");
    }
}

void SaveSystem::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || engine::Time::time() < kFocusSaveMinimumTime) return;
    // Unforced, so the minimum interval still applies and quick changes of focus don't each write
    // the files.
    if (Instance() && logined && loadedLocalData_) SaveLocal(false);
}

void SaveSystem::OnApplicationQuit() {
    // Writes before it returns and not on a worker, so the save doesn't depend on a task finishing
    // while the program shuts down.
    SaveLocal(false);
}

void SaveSystem::OnDestroy() {
    if (subscribed_) engine::SceneManager::sceneLoaded.Remove(this);
    subscribed_ = false;
    // If OnApplicationQuit has just saved, timeTime has not moved on and the interval check turns
    // this save away.
    SaveLocal(false);
}
