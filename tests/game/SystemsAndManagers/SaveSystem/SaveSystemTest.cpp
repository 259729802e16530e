/*
 * Checks how the save system reads, writes and sets aside its two files, the player record and the
 * login. A test usually builds a SaveWorld, places files or fills the record, drives the save
 * system through its calls or engine events, then compares the deciphered files, the log and the
 * event counts. The record and the current instance are reached through static calls on
 * SaveSystem, so each test works in its own SaveWorld. Tests that need a file present at loading
 * pass false to SaveWorld, write the file, and add the save system afterwards. Asynchronous work
 * needs the pool to finish and the main thread to step before its completion can be checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

#include "engine/crypto/Aes128Cbc.h"
#include "engine/crypto/Base64.h"
#include "game/SystemsAndManagers/SaveSystem/SaveWorld.h"

namespace {

using namespace save_testing;
namespace Records = SaveSystemDataArchitecture;
using Method = LoginInfo::LoginMethod;

// 18 characters long, which matters to the masking test: the log there shows 14 asterisks followed
// by the last four, cdef.
const char* kSignInId = "g-0123456789abcdef";

std::shared_ptr<Records::SerializableColor> ColorOf(float r, float g, float b, float a) {
    return std::make_shared<Records::SerializableColor>(engine::Color(r, g, b, a));
}

// Puts a value into every part of the record, texts outside ASCII included.
void Fill(Records::PlayerData& record) {
    record.SetUserID(std::string("u-1029"));
    // The literal is split because e is a hex digit: written in one piece, \x9Fe would be read as
    // a single escape that does not fit in a char.
    record.SetUsername(
        std::string("Ay\xC5\x9F"
                    "e"));  // Ayşe
    record.SetGold(150);
    record.SetCash(-75);
    record.SetUserLevel(12);
    record.AppVersionHistory()->push_back("1.0.0");
    auto testDrive = std::make_shared<Records::TestDriveCar>();
    testDrive->SetCarId(std::string("Chiron"));
    testDrive->SetAvailableTestDriveCount(1);
    record.TestDriveCars()->push_back(testDrive);
    auto car = std::make_shared<Records::Car>();
    car->SetId(std::string("Golf"));
    car->SetIsActive(true);
    // 0.1 and 1/3 have no exact binary form, so the round trip also shows that writing and reading
    // floats again gives the same text.
    car->SetWheelColor(ColorOf(0.25f, 0.1f, 1.0f / 3.0f, 1));
    car->SetFinalDriveRatio(3.95f);
    car->SetEngineStage(3);
    auto sticker = std::make_shared<Records::CarSticker>();
    sticker->SetId(std::string("text"));
    sticker->SetIsText(true);
    sticker->SetText(std::string("\xC3\x87ok h\xC4\xB1zl\xC4\xB1"));  // Çok hızlı
    sticker->SetPosition(
        std::make_shared<Records::SerializableVector3>(engine::Vector3(0.1f, -0.35f, 1.25f)));
    car->SetStickers(std::make_shared<std::vector<std::shared_ptr<Records::CarSticker>>>(
        std::vector<std::shared_ptr<Records::CarSticker>>{sticker}));
    record.Cars()->push_back(car);
    record.ExpData()->SetTotalExp(5400);
    record.SettingsData()->SetSelectedLanguage(std::string("Turkish"));
    record.SettingsData()->SetFps(60);
    record.TutorialData()->SetTutorialCompleted(true);
    record.LevelSystemData()->SetUnlockedParkingLevelCount(37);
    record.DailySystemsData()->SetTimeDifference(-3);
    record.EventSystemData()->SetTimeEventLastUnlockedLevel(3);
    record.NetworkData()->SetServerRegion(ServerRegion::Region::Japan);
    record.OtherData()->TakenPromos()->push_back("WELCOME");
}

// Turns raw bytes into the hex form that the openssl command line takes for its key and
// initialisation vector.
std::string Hex(const std::string& text) {
    std::string out;
    // Room for two digits and the terminating zero.
    char buffer[3];
    // Unsigned on purpose: where char is signed, a byte such as 0xC5 would widen to a negative int
    // and print as ffffffc5, of which the buffer would keep only ff.
    for (unsigned char c : text) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        out += buffer;
    }
    return out;
}

// Enciphered with the right cipher and a key that is not the game's.
std::string EncipheredWithKey(const std::string& text, const std::string& key) {
    // The vector is the one the game uses, so the key and the text are the only things a caller
    // varies.
    const std::string iv = EncryptionAndDecryption::SecurityIV();
    return engine::crypto::Base64::Encode(engine::crypto::Aes128Cbc::Encrypt(
        engine::crypto::ViewOf(text), engine::crypto::ViewOf(key), engine::crypto::ViewOf(iv)));
}

// Keeps every worker of the task pool busy until released, so that a task started meanwhile
// waits in the queue.
struct PoolBlocker {
    std::promise<void> go;
    // Must stay declared after go, because members are initialised in declaration order and this
    // one is taken from the promise.
    std::shared_future<void> released = go.get_future().share();
    PoolBlocker() {
        // The future is captured by value, so a waiting task does not depend on this object still
        // being alive.
        for (int i = 0; i < 8; ++i) engine::TaskPool::Run([f = released] { f.wait(); });
    }
    void Release() { go.set_value(); }
};

// Loads both files the way the splash does, through the tasks and their completion actions.
void LoadAsTheSplashDoes(SaveWorld& w) {
    bool login = false, data = false;
    w.save->AsyncLoadLoginInfo([&] { login = true; });
    ASSERT_TRUE(w.SettleUntil([&] { return login; }));
    w.save->AsyncLoadDataFromLocal([&] { data = true; });
    ASSERT_TRUE(w.SettleUntil([&] { return data; }));
}

}  // namespace

// The first world writes the files, the second starts from the same bytes and has to end up with
// the same record. Records are compared by their serialized text, which covers every serialized
// field without naming each one.
TEST(SaveSystemFiles, AFullRecordAndTheLoginGoThroughTheFilesAndComeBack) {
    std::string record, dataBytes, loginBytes;
    {
        SaveWorld w;
        w.LogIn(Method::PlayGames, kSignInId);
        Fill(*SaveSystem::PlayerData());
        record = SaveSystem::SerializeData(*SaveSystem::PlayerData());
        SaveSystem::SaveLocal(true);
        EXPECT_EQ(SaveWorld::Deciphered(w.DataFile()), record);
        EXPECT_EQ(SaveWorld::Deciphered(w.LoginFile()),
                  std::string(R"({"loginMethod":1,"authID":")") + kSignInId + "\"}");
        // The bytes are taken into memory so that they outlive the first world, which ends with
        // this block.
        dataBytes = ReadFile(w.DataFile());
        loginBytes = ReadFile(w.LoginFile());
    }
    // The files have to be in place before the save system is added and the load is started.
    SaveWorld next(false);
    WriteFile(next.DataFile(), dataBytes);
    WriteFile(next.LoginFile(), loginBytes);
    next.AddSaveSystem();
    LoadAsTheSplashDoes(next);
    ASSERT_TRUE(next.save->loadedLoginInfo());
    ASSERT_TRUE(next.save->loadedLocalData());
    EXPECT_TRUE(next.save->logined);
    EXPECT_EQ(next.save->loginInfo->loginMethod, Method::PlayGames);
    EXPECT_EQ(next.save->loginInfo->authID, kSignInId);
    EXPECT_EQ(SaveSystem::SerializeData(*SaveSystem::PlayerData()), record);
    EXPECT_EQ(SaveSystem::PlayerData()->Username(),
              "Ay\xC5\x9F"
              "e");
}

// Proves the file format against an independent tool: Base64 on one line around AES-128 in CBC
// mode. It needs openssl on the path of the machine that runs the tests.
TEST(SaveSystemFiles, TheSaveFileOpensWithOpensslAndTheConfiguredKey) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    Fill(*SaveSystem::PlayerData());
    SaveSystem::SaveLocal(true);
    const auto plain = w.world.DataPath() / "plain.json";
    // The -A switch tells openssl to expect the Base64 text as one unbroken line. Key and vector
    // are given in hex, so openssl derives nothing from a password.
    const std::string command = "openssl enc -d -aes-128-cbc -base64 -A -K " +
                                Hex(EncryptionAndDecryption::SecurityKey()) + " -iv " +
                                Hex(EncryptionAndDecryption::SecurityIV()) + " -in '" +
                                w.DataFile().string() + "' -out '" + plain.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadFile(plain), SaveSystem::SerializeData(*SaveSystem::PlayerData()));
}

// Each case fails at a different stage of reading, yet must end the same way: the original bytes
// moved to a corrupt- name, one error, one of each event, and an empty record for the player.
TEST(SaveSystemFiles, AnUnreadableSaveIsKeptAsideReportedAndTheGameStartsFresh) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        // A world is needed here only because filling and serializing go through the current
        // player record. It ends before the cases run, each in a world of its own.
        SaveWorld w;
        Fill(*SaveSystem::PlayerData());
        const std::string valid = SaveWorld::Enciphered(SaveSystem::SerializeData(*SaveSystem::PlayerData()));
        // Both JSON cases at the end are longer than 17 characters (the array has 22), so they are
        // refused for their content and not passed over as too short to be a record. The text
        // outside ASCII uses the right key, which leaves its raw UTF-8 bytes as the reason for
        // refusal.
        cases = {
            {"not a cipher text", "this is not a save file at all"},
            {"cut off half way", valid.substr(0, valid.size() / 2)},
            {"another game's key", EncipheredWithKey(R"({"Gold":123456789,"Cash":5})", "0123456789abcdef")},
            {"text outside ASCII", EncipheredWithKey("{\"Username\":\"Ay\xC5\x9F"
                                                     "e and more\"}",
                                                     EncryptionAndDecryption::SecurityKey())},
            {"no record", SaveWorld::Enciphered("[1,2,3,4,5,6,7,8,9,10]")},
            {"a value that does not read", SaveWorld::Enciphered(R"({"Gold":"plenty of coins"})")},
        };
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveWorld w(false);
        WriteFile(w.DataFile(), c.bytes);
        // Login method 3 is the guest login, as the check further down confirms. With a login
        // present, the forced save later in this test does write its files.
        WriteFile(w.LoginFile(), SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
        engine::LogCapture log;
        w.AddSaveSystem();
        LoadAsTheSplashDoes(w);

        EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
        auto kept = FilesStartingWith(w.world.DataPath(), "Data.json.corrupt-");
        // An ASSERT, because kept[0] is used right after and would be out of range on an empty
        // list.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(w.world.DataPath() / kept[0]), c.bytes);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NewDataIsResetted1 : "));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is kept as " + kept[0]));
        EXPECT_EQ(EventCount("NewDataIsResettedBecauseOfException1_False"), 1);
        EXPECT_EQ(EventCount("NewDataIsResettedBecauseOfException1WithException_False"), 1);

        // The player goes on with a fresh record, and the kept file survives the next save.
        EXPECT_EQ(SaveSystem::PlayerData()->Gold(), 0);
        EXPECT_EQ(w.save->loginInfo->loginMethod, Method::Guest);
        SaveSystem::SaveLocal(true);
        EXPECT_EQ(SaveWorld::Deciphered(w.DataFile()), SaveSystem::SerializeData(*SaveSystem::PlayerData()));
        // Compared again after the save, since the new Data.json must not touch the copy set
        // aside.
        EXPECT_EQ(ReadFile(w.world.DataPath() / kept[0]), c.bytes);
    }
}

// Pins the length limit from both sides. The braces, the quoted name and the colon take 9
// characters, so 8 digits give 17 and the gold stays 0, while 9 digits give 18 and the value is
// read. The short text is passed over without an error or a copy.
TEST(SaveSystemFiles, ADecipheredTextOf17CharactersIsNoRecordAnd18IsOne) {
    for (const auto& [text, gold] : std::vector<std::pair<std::string, int>>{
             {R"({"Gold":12345678})", 0}, {R"({"Gold":123456789})", 123456789}}) {
        SCOPED_TRACE(text);
        SaveWorld w(false);
        WriteFile(w.DataFile(), SaveWorld::Enciphered(text));
        engine::LogCapture log;
        w.AddSaveSystem();
        LoadAsTheSplashDoes(w);
        EXPECT_EQ(SaveSystem::PlayerData()->Gold(), gold);
        // The prefix ends in a dot, so it misses Data.json itself but catches a copy set aside
        // under any suffix.
        EXPECT_TRUE(FilesStartingWith(w.world.DataPath(), "Data.json.").empty());
        EXPECT_FALSE(log.Contains("NewDataIsResetted"));
    }
}

// A file of zero bytes is treated like no file at all: loading counts as done, the record is
// empty, and no copy is kept.
TEST(SaveSystemFiles, AnEmptyOrMissingSaveIsNoRecordAndNothingIsReported) {
    for (bool empty : {true, false}) {
        SaveWorld w(false);
        if (empty) WriteFile(w.DataFile(), "");
        engine::LogCapture log;
        w.AddSaveSystem();
        LoadAsTheSplashDoes(w);
        EXPECT_TRUE(w.save->loadedLocalData());
        EXPECT_EQ(SaveSystem::PlayerData()->Cars()->size(), 0u);
        EXPECT_FALSE(log.Contains("NewDataIsResetted"));
        EXPECT_TRUE(FilesStartingWith(w.world.DataPath(), "Data.json.").empty());
    }
}

// Only the login is loaded here, so the good record on disk stays unread. The first save must
// therefore move it to an unread- name instead of overwriting progress that the game has not seen.
TEST(SaveSystemFiles, AnUnreadableLoginIsNoLoginAndTheUnreadSaveIsKeptBeforeAFreshOneReplacesIt) {
    SaveWorld w(false);
    const std::string save = SaveWorld::Enciphered(R"({"Gold":4200,"Username":"Returning"})");
    WriteFile(w.DataFile(), save);
    WriteFile(w.LoginFile(), "garbage!");
    engine::LogCapture log;
    w.AddSaveSystem();
    bool loaded = false;
    w.save->AsyncLoadLoginInfo([&] { loaded = true; });
    ASSERT_TRUE(w.SettleUntil([&] { return loaded; }));

    EXPECT_TRUE(w.save->loadedLoginInfo());
    EXPECT_FALSE(w.save->logined);
    EXPECT_EQ(w.save->loginInfo->loginMethod, Method::None);
    auto kept = FilesStartingWith(w.world.DataPath(), "LoginInfo.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(w.world.DataPath() / kept[0]), "garbage!");
    EXPECT_EQ(EventCount("TaskError_0"), 1);
    // The two bracketed dashes stand where later tests show the login method and the masked id;
    // with no login both are empty.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Kiro] [SaveSystem] [TaskError0] [-] [-] : "));

    // With no login the splash reads no record; a guest login then starts a fresh one, and the
    // save it writes keeps the old file first.
    w.save->InitPlayerData();
    w.save->loginInfo->GuestLogin();
    SaveSystem::SaveLocal(true);
    auto unread = FilesStartingWith(w.world.DataPath(), "Data.json.unread-");
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(ReadFile(w.world.DataPath() / unread[0]), save);
    EXPECT_EQ(SaveWorld::Deciphered(w.DataFile()), SaveSystem::SerializeData(*SaveSystem::PlayerData()));
    // Later saves replace the file as usual.
    SaveSystem::SaveLocal(true);
    // Still one copy: by now the file on disk is one the game wrote itself, so there is nothing
    // unread to keep.
    EXPECT_EQ(FilesStartingWith(w.world.DataPath(), "Data.json.unread-").size(), 1u);
}

// The limit is measured in game time from the last save that was written. Attempts at 0.4 s and
// 0.6 s give a dropped and a written save, which also shows that a dropped attempt does not
// restart the wait: counted from that attempt, only 0.2 s would have passed.
TEST(SaveSystemFiles, UnforcedSavesCloserThanHalfASecondAreDropped) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    // Tells whether both files were written since the last call, then removes them so that the
    // next answer is about the next save alone.
    auto saved = [&] {
        bool was = std::filesystem::exists(w.DataFile()) && std::filesystem::exists(w.LoginFile());
        std::filesystem::remove(w.DataFile());
        std::filesystem::remove(w.LoginFile());
        return was;
    };
    w.world.RunFor(1.0f, 0.25f);
    SaveSystem::SaveLocal(false);
    EXPECT_TRUE(saved());
    w.world.Step(0.25f);
    w.world.Step(0.15f);
    SaveSystem::SaveLocal(false);
    EXPECT_FALSE(saved()) << "0.4 s after the last save";
    w.world.Step(0.2f);
    SaveSystem::SaveLocal(false);
    EXPECT_TRUE(saved()) << "0.6 s after the last save";
    w.world.Step(0.1f);
    SaveSystem::SaveLocal(true);
    EXPECT_TRUE(saved()) << "a forced save 0.1 s after";

    // Game time stands still at time scale 0: every unforced save after the first is dropped.
    engine::Time::SetTimeScale(0);
    w.world.RunFor(1.0f, 0.25f);
    SaveSystem::SaveLocal(false);
    EXPECT_FALSE(saved());
    bool done = false;
    SaveSystem::AsyncSaveLocal([&] { done = true; }, false);
    w.Settle();
    // A dropped save still runs its completion, so a caller waiting on it is not left hanging.
    EXPECT_TRUE(done);
    EXPECT_FALSE(saved());
    engine::Time::SetTimeScale(1);
    w.world.RunFor(0.75f, 0.25f);
    SaveSystem::SaveLocal(false);
    EXPECT_TRUE(saved());
}

// The limit is inclusive: losing focus just before 3 s writes nothing, at 3.0 s it writes both
// files.
TEST(SaveSystemFiles, FocusLossSavesFromThreeSecondsOfGameTime) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    w.AdvanceTo(2.9);
    // Guards the test itself, in case advancing by frames overshoots the limit and makes the next
    // check meaningless.
    ASSERT_LT(engine::Time::time(), 3.0f);
    engine::Application::RaiseFocus(false);
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    w.AdvanceTo(3.0);
    engine::Application::RaiseFocus(true);
    EXPECT_FALSE(std::filesystem::exists(w.DataFile())) << "regaining focus saves nothing";
    engine::Application::RaiseFocus(false);
    EXPECT_TRUE(std::filesystem::exists(w.DataFile()));
    EXPECT_TRUE(std::filesystem::exists(w.LoginFile()));
}

// Nothing settles the pool between the quit event and the check, so the file must already be
// written when RaiseQuit returns. Destruction is checked after one step, when the instance is gone
// as well.
TEST(SaveSystemFiles, QuittingAndDestructionSaveOnTheMainThread) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    SaveSystem::PlayerData()->SetGold(10);
    w.world.RunFor(1.0f);
    engine::Application::RaiseQuit();
    EXPECT_NE(SaveWorld::Deciphered(w.DataFile()).find(R"("Gold":10)"), std::string::npos);

    SaveSystem::PlayerData()->SetGold(20);
    // One second is more than the half second limit, so the second save cannot be dropped for
    // following the first too closely.
    w.world.RunFor(1.0f);
    engine::Destroy(&w.save->gameObject());
    w.world.Step();
    EXPECT_EQ(SaveSystem::Instance(), nullptr);
    EXPECT_NE(SaveWorld::Deciphered(w.DataFile()).find(R"("Gold":20)"), std::string::npos);
}

// Goes through the direct saves, the tasks, focus loss and quitting in turn. The 4 s run takes the
// clock past the 3 s focus limit, so the missing login is what holds the focus save back.
TEST(SaveSystemFiles, WithoutALoginNoFileIsEverWritten) {
    SaveWorld w;
    w.LogIn(Method::None);
    SaveSystem::PlayerData()->SetGold(99);
    w.world.RunFor(4.0f);
    SaveSystem::SaveLocal(true);
    SaveSystem::AsyncSaveLocal({}, true);
    SaveSystem::AsyncSave();
    SaveSystem::Save();
    engine::Application::RaiseFocus(false);
    engine::Application::RaiseQuit();
    w.Settle();
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    EXPECT_FALSE(std::filesystem::exists(w.LoginFile()));
}

// The record is captured when the save is requested, not when the task runs. Gold goes from 100 to
// 999 and a car is added while the task waits, and the file must still show 100 and no cars.
TEST(SaveSystemFiles, ASaveWritesTheRecordAsItWasWhenAskedFor) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    SaveSystem::PlayerData()->SetGold(100);
    {
        PoolBlocker busy;
        bool done = false;
        SaveSystem::AsyncSaveLocal([&] { done = true; }, true);
        // The task has not run yet; the player goes on playing.
        SaveSystem::PlayerData()->SetGold(999);
        (*SaveSystem::PlayerData()->Cars()).push_back(std::make_shared<Records::Car>());
        busy.Release();
        w.Settle();
        EXPECT_TRUE(done);
    }
    auto written = SaveSystem::DeserializeData(SaveWorld::Deciphered(w.DataFile()));
    EXPECT_EQ(written->Gold(), 100);
    EXPECT_TRUE(written->Cars()->empty());
}

// The lock is taken while the task is still queued, so the task meets it held once the pool is
// released.
TEST(SaveSystemFiles, TheSaveTaskWritesOnlyUnderTheSaveLock) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    PoolBlocker busy;
    SaveSystem::AsyncSave();
    std::unique_lock held(SaveSystem::lockObject());
    busy.Release();
    // Gives the task time to write if it ignored the lock. A slow machine can only make this check
    // pass too easily, not fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    // Must come before WaitIdle: the task needs this lock, so waiting for it while holding the
    // lock would deadlock.
    held.unlock();
    engine::TaskPool::WaitIdle();
    EXPECT_TRUE(std::filesystem::exists(w.DataFile()));
}

// The task holds the record with gold 1 while a direct save writes gold 2. When the task finally
// runs, it has to leave the newer file alone.
TEST(SaveSystemFiles, AnOlderSaveFinishingLateNeverReplacesANewerOne) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    SaveSystem::PlayerData()->SetGold(1);
    PoolBlocker busy;
    SaveSystem::AsyncSaveLocal({}, true);
    SaveSystem::PlayerData()->SetGold(2);
    SaveSystem::SaveLocal(true);
    busy.Release();
    engine::TaskPool::WaitIdle();
    EXPECT_EQ(SaveSystem::DeserializeData(SaveWorld::Deciphered(w.DataFile()))->Gold(), 2);
}

// The two asynchronous saves report under different numbers, 3 and 8, and both still call their
// completion. The direct save has no task to report for it and throws to its caller.
TEST(SaveSystemFiles, AFailedSaveTaskIsReportedAndItsCompletionStillRuns) {
    SaveWorld w(false);
    // The data folder lies under a plain file, so nothing can be written there.
    WriteFile(w.world.DataPath() / "blocker", "x");
    engine::Application::SetPersistentDataPath(w.world.DataPath() / "blocker" / "data");
    w.AddSaveSystem();
    engine::LogCapture log;

    w.LogIn(Method::Guest);
    bool done = false;
    SaveSystem::AsyncSaveLocal([&] { done = true; }, true);
    w.Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(EventCount("TaskError_3"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Kiro] [SaveSystem] [TaskError3] [Guest] [-] : "));

    w.save->loginInfo->PlayGamesLogin(kSignInId);
    done = false;
    SaveSystem::AsyncSave([&] { done = true; });
    w.Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(EventCount("TaskError_8"), 1);
    EXPECT_TRUE(log.Contains("[TaskError8] [PlayGames] [**************cdef] : "));
    // The full id must be absent from every captured line, not only from the one checked above.
    EXPECT_FALSE(log.Contains(kSignInId));
    EXPECT_THROW(SaveSystem::SaveLocal(true), std::runtime_error);
}

TEST(SaveSystemFiles, EverySceneLoadAfterTheFirstSaves) {
    SaveWorld w;
    engine::SceneManager::Register("First", 0, [](engine::Scene&) {});
    engine::SceneManager::Register("Second", 1, [](engine::Scene&) {});
    // The save system, the dispatcher and the hub must outlive the scene change, or there would be
    // nothing left to react to the second load.
    w.save->isDontDestroyOnLoad = true;
    engine::DontDestroyOnLoad(w.save->gameObject());
    engine::DontDestroyOnLoad(w.dispatcher->gameObject());
    engine::DontDestroyOnLoad(w.hub->gameObject());
    w.LogIn(Method::Guest);

    w.world.LoadScene("First");
    w.Settle();
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    w.world.LoadScene("Second");
    w.Settle();
    EXPECT_TRUE(std::filesystem::exists(w.DataFile()));
}

// Removing the record deletes only its own file, so the player is still logged in afterwards.
TEST(SaveSystemFiles, RemovingTheRecordKeepsTheLogin) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    SaveSystem::SaveLocal(true);
    SaveSystem::RemoveData();
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    EXPECT_TRUE(std::filesystem::exists(w.LoginFile()));
}

// Both files are loaded by the time CreateInstance returns, with no step or settling in between.
// The second call comes after the first instance was destroyed and must still create nothing.
TEST(SaveSystemFiles, CreateInstanceMakesOneLoadedSaveSystemOnce) {
    SaveWorld w(false);
    WriteFile(w.LoginFile(), SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
    WriteFile(w.DataFile(), SaveWorld::Enciphered(R"({"Gold":777,"Username":"Someone"})"));
    SaveSystem::CreateInstance();
    ASSERT_NE(SaveSystem::Instance(), nullptr);
    EXPECT_EQ(SaveSystem::Instance()->gameObject().name(), "SaveSystem");
    EXPECT_TRUE(SaveSystem::Instance()->logined);
    EXPECT_EQ(SaveSystem::PlayerData()->Gold(), 777);
    w.world.Step();
    engine::Destroy(&SaveSystem::Instance()->gameObject());
    w.world.Step();
    SaveSystem::CreateInstance();
    EXPECT_EQ(SaveSystem::Instance(), nullptr);
}

TEST(SaveSystemFiles, AFreshRecordHasEverySectionAndListAndIsNotMarkedChanged) {
    SaveWorld w;
    // Raised first, so that finding it lowered shows that making the fresh record cleared it.
    SaveSystem::anyUpdateForServer = true;
    auto record = SaveSystem::PlayerData();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(SaveSystem::anyUpdateForServer);
    EXPECT_TRUE(w.save->loadedLocalData());
    EXPECT_EQ(SaveSystem::PlayerData(), record);
    Records::PlayerData blank;
    EXPECT_EQ(SaveSystem::SerializeData(*record), SaveSystem::SerializeData(blank));
}

// The worker only hands the request over: after the pool is idle there is still no file, and the
// next main thread step writes it.
TEST(SaveSystemFiles, ASaveAskedForOnAWorkerIsWrittenOnTheMainThread) {
    SaveWorld w;
    w.LogIn(Method::Guest);
    engine::TaskPool::Run([] { SaveSystem::SaveLocal(true); });
    engine::TaskPool::WaitIdle();
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
    w.world.Step();
    EXPECT_TRUE(std::filesystem::exists(w.DataFile()));
}

// The calls come from a worker, where a save would normally be queued for the main thread. Without
// a save system nothing may stay in that queue, yet the completion still runs.
TEST(SaveSystemFiles, WithoutASaveSystemSavesAndUploadsDoNothing) {
    SaveWorld w(false);
    bool done = false;
    engine::TaskPool::Run([&] {
        SaveSystem::SaveLocal(true);
        SaveSystem::Save();
        SaveSystem::SyncWithDatabase({}, true, "");
        SaveSystem::AsyncSaveLocal([&] { done = true; }, true);
    });
    w.Settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    EXPECT_EQ(SaveSystem::PlayerData(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(w.DataFile()));
}

// Asking for the record during a load has to wait for that load and return its result. If a blank
// record were made instead, the next save would replace the player's 4200 gold with it.
TEST(SaveSystemFiles, NothingMakesAFreshRecordWhileTheSavedOneIsStillBeingRead) {
    SaveWorld w(false);
    const std::string saved = SaveWorld::Enciphered(R"({"Gold":4200,"Cash":900,"Username":"Returning"})");
    WriteFile(w.LoginFile(), SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
    // A busy disk: the record file gives its text only when the "disk" thread writes it.
    ASSERT_EQ(::mkfifo(w.DataFile().c_str(), 0600), 0);
    w.AddSaveSystem();
    w.save->LoadLoginInfo();
    bool loaded = false;
    w.save->AsyncLoadDataFromLocal([&] { loaded = true; });
    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(w.DataFile(), std::ios::binary) << saved;
    });

    // Meanwhile the game saves and an answer that needs the record arrives.
    SaveSystem::SaveLocal(true);
    auto record = SaveSystem::PlayerData();
    // The writer can finish only because the load has opened the other end of the pipe.
    disk.join();
    EXPECT_EQ(record->Gold(), 4200);
    EXPECT_EQ(record->Username(), "Returning");
    ASSERT_TRUE(w.SettleUntil([&] { return loaded; }));
    // The same object as before: finishing the load does not swap the record under code that
    // already holds it.
    EXPECT_EQ(SaveSystem::PlayerData(), record);

    SaveSystem::SaveLocal(true);
    // The saved record was read, so the save has no reason to keep a corrupt- or unread- copy.
    EXPECT_TRUE(FilesStartingWith(w.world.DataPath(), "Data.json.").empty());
    EXPECT_EQ(SaveSystem::DeserializeData(SaveWorld::Deciphered(w.DataFile()))->Cash(), 900);
}

// Covers a path that cannot be read as a file at all. For the record this is reported under number
// 0, unlike unreadable content, which is reported under 1.
TEST(SaveSystemFiles, AFolderInThePlaceOfAFileIsKeptAsideAndTheFileIsWrittenAgain) {
    for (const char* name : {"Data.json", "LoginInfo.json"}) {
        SCOPED_TRACE(name);
        SaveWorld w(false);
        const bool isData = std::string(name) == "Data.json";
        if (isData) WriteFile(w.LoginFile(), SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
        // The inner folder makes the outer one non-empty, so finding it later shows that the
        // folder was moved whole and not emptied.
        std::filesystem::create_directories(w.world.DataPath() / name / "inside");
        engine::LogCapture log;
        w.AddSaveSystem();
        LoadAsTheSplashDoes(w);

        auto kept = FilesStartingWith(w.world.DataPath(), std::string(name) + ".corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_directory(w.world.DataPath() / kept[0] / "inside"));
        if (isData) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NewDataIsResetted0 : "));
            EXPECT_EQ(EventCount("NewDataIsResettedBecauseOfException0"), 1);
            EXPECT_EQ(SaveSystem::PlayerData()->Gold(), 0);
        } else {
            EXPECT_EQ(w.save->loginInfo->loginMethod, Method::None);
            // Without a login no save would be written, so this case starts a record and logs in
            // as guest first.
            w.save->InitPlayerData();
            w.save->loginInfo->GuestLogin();
        }
        SaveSystem::SaveLocal(true);
        EXPECT_TRUE(std::filesystem::is_regular_file(w.DataFile()));
        EXPECT_TRUE(std::filesystem::is_regular_file(w.LoginFile()));
        EXPECT_EQ(SaveWorld::Deciphered(w.LoginFile()), R"({"loginMethod":3,"authID":""})");
    }
}

// Keeps a huge broken file from flooding the log: the message carries an excerpt and the full
// length.
TEST(SaveSystemFiles, AnUnreadableSaveOfAnySizeIsLoggedByItsFirst4KiBAndItsLength) {
    SaveWorld w(false);
    WriteFile(w.LoginFile(), SaveWorld::Enciphered(R"({"loginMethod":3,"authID":""})"));
    // 3 << 20 is 3145728 bytes. The letter A is valid Base64 and the length divides by 4, giving
    // 2359296 bytes, a whole number of 16 byte cipher blocks, so neither the alphabet nor the
    // length gives the file away.
    WriteFile(w.DataFile(), std::string(3 << 20, 'A'));
    engine::LogCapture log;
    w.AddSaveSystem();
    LoadAsTheSplashDoes(w);
    bool found = false;
    for (const auto& line : log.Lines()) {
        if (line.text.find("NewDataIsResetted1 : ") == std::string::npos) continue;
        found = true;
        // The bound is 8492 characters, enough for two excerpts and some wording, and far below
        // the size of the file.
        EXPECT_LT(line.text.size(), 2u * 4096 + 300);
        EXPECT_NE(line.text.find(std::string(4096, 'A') + "... [the first 4096 of 3145728 bytes] || False"),
                  std::string::npos);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(FilesStartingWith(w.world.DataPath(), "Data.json.corrupt-").size(), 1u);
}

// Leftovers are told apart by their names: .json.tmp, a process id, an underscore and a counter in
// digits. Adding the save system removes those of other processes, whichever JSON file they belong
// to.
TEST(SaveSystemFiles, TemporaryFilesOfWritesCutShortAreRemovedAtStart) {
    SaveWorld w(false);
    // Carries the id of the running process, so it could be a write still under way and has to
    // stay.
    const std::string ours = "LoginInfo.json.tmp" + std::to_string(::getpid()) + "_7";
    for (const std::string& name :
         {std::string("Data.json.tmp2147483646_0"), std::string("prefs.json.tmp2147483645_12"), ours,
          std::string("notes.tmp"), std::string("Data.json.tmp12_x")})
        WriteFile(w.world.DataPath() / name, "half a file");
    engine::LogCapture log;
    w.AddSaveSystem();
    EXPECT_TRUE(FilesStartingWith(w.world.DataPath(), "Data.json.tmp2147483646").empty());
    EXPECT_TRUE(FilesStartingWith(w.world.DataPath(), "prefs.json.tmp").empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Removed Data.json.tmp2147483646_0"));
    // A write of this process, and files that only look alike, stay.
    EXPECT_EQ(FilesStartingWith(w.world.DataPath(), ours).size(), 1u);
    EXPECT_EQ(FilesStartingWith(w.world.DataPath(), "notes.tmp").size(), 1u);
    EXPECT_EQ(FilesStartingWith(w.world.DataPath(), "Data.json.tmp12_x").size(), 1u);
}
