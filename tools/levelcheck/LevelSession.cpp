/*
 * Sets up a level on the headless engine and steps it frame by frame to the points where a player
 * has to act. Open checks the level files, fills the game's state, adds one of the two players and
 * starts the play scene. RunToDecision then advances the game, and Figures reads the board in
 * between. The engine and the game state are reached through static calls as well as members, so a
 * session is not isolated from the rest of its process; callers get that isolation by forking.
 */
#include "tools/levelcheck/LevelSession.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/play/AimPlayer.h"
#include "game/play/AutoPlayer.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"
#include "game/state/LevelXmlReader.h"
#include "game/state/SaveManager.h"

namespace {

// A volley that is still in flight after this long has found an endless path.
constexpr int kMaxFramesPerRound = 60 * 60 * 10;

std::string LevelFile(const std::string& dir, int level) {
    return dir + "/GameData_Levels_" + std::to_string(level) + ".xml";
}

}  // namespace

Expected<std::unique_ptr<LevelSession>> LevelSession::Open(const std::string& dir, int level,
                                                           bool simple,
                                                           const std::string& dataDir) {
    using R = Expected<std::unique_ptr<LevelSession>>;
    // Both files are read and parsed before the engine is built, so a missing or malformed file
    // fails without starting anything.
    std::string text;
    const std::string countsPath = dir + "/GameData_Levels_BallCount.xml";
    if (!engine::ReadWholeFile(countsPath, text))
        return R::Failure(countsPath + ": cannot be read");
    auto counts = LevelXmlReader::ParseBallCount(text);
    if (!counts) return R::Failure(countsPath + ": " + counts.error);
    // Levels count from 1, so the size of the list is itself a valid level number.
    if (level < 1 || level > static_cast<int>(counts->LevelBallCount->size()))
        return R::Failure("there is no level " + std::to_string(level) + " in " + countsPath);
    const std::string path = LevelFile(dir, level);
    if (!engine::ReadWholeFile(path, text)) return R::Failure(path + ": cannot be read");
    auto rows = LevelXmlReader::ParseLevel(text);
    if (!rows) return R::Failure(path + ": " + rows.error);

    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<LevelSession> s(new LevelSession);
    engine::EngineConfig config;
    config.headless = true;
    s->engine_ = std::make_unique<engine::Engine>(config);
    engine::Folders::SetPersistentData(dataDir);
    // The saves of a checked game are thrown away with its folder: none waits for the disk.
    engine::AtomicFile::SetFlushing(false);
    Informations::ResetToProcessStart();
    SaveManager::SetTheData_Level_BallCount(*counts);
    // On a failure here the half-built session is destroyed on return, and its destructor turns
    // flushing back on.
    if (auto set = SaveManager::SetTheData_Level_Separate(*rows); !set)
        return R::Failure(path + ": " + set.error);
    Informations::CurrentLevelInt = level;
    Informations::LatestLevel = level;
    game::RegisterPlayScene();
    // Only one of simple_ and aims_ gets set. The other stays null, and RunToDecision tells the
    // two kinds of session apart by that. aims() dereferences its pointer, so it may be called
    // only on a session opened without `simple`.
    engine::GameObject* player = engine::GameObject::Create(simple ? "AutoPlayer" : "AimPlayer");
    engine::GameObject::DontDestroyOnLoad(player);
    if (simple)
        s->simple_ = player->AddComponent<game::AutoPlayer>();
    else
        s->aims_ = player->AddComponent<game::AimPlayer>();
    s->engine_->StartScene("PlayScene");
    // One frame runs before the manager is looked up in the started scene.
    s->engine_->RunFrame();
    s->manager_ =
        engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
    return R::Of(std::move(s));
}

LevelSession::~LevelSession() {
    engine::AtomicFile::SetFlushing(true);
}

// The state is tested before each frame, so a call on a level that has already ended returns at
// once without moving the game. The end of the level is tested first and so wins over a waiting
// aim. Each call has a fresh allowance of 36000 frames.
LevelSession::State LevelSession::RunToDecision() {
    for (int i = 0; i < kMaxFramesPerRound; ++i) {
        if (manager_->LevelEnded()) return manager_->LevelWon() ? State::Won : State::Lost;
        if (aims_ && aims_->AwaitingAim()) return State::Ready;
        if (simple_ && !simple_->result().empty()) return State::Stuck;  // its round limit
        if (engine_->quitRequested()) return State::Stuck;
        engine_->RunFrame();
    }
    return State::Stuck;
}

// Adds up what is left to clear. Blocks in rows 4 and 7 give 4 free rows; with no counted block on
// the board, freeRows is the full VerBlockCount.
BoardFigures LevelSession::Figures() const {
    BoardFigures f;
    f.balls = manager_->BallSpawnAmount;
    const game::BlockManager* board = manager_->blockManager;
    int lowest = game::BlockManager::VerBlockCount;
    for (int y = 0; y < game::BlockManager::VerBlockCount; ++y)
        for (int x = 0; x < game::BlockManager::HorBlockCount; ++x) {
            const game::Block* b = board->BlockAt(x, y);
            // Other block types add nothing to the totals and do not lower the free row count
            // either.
            if (!b || (b->BlockType != 1 && b->BlockType != 3)) continue;
            f.hpLeft += b->block_CurrentHP;
            ++f.blocksLeft;
            if (y < lowest) lowest = y;
        }
    f.freeRows = lowest;
    // Rows still to enter count towards hit points and blocks, but not towards free rows. A cell
    // of kind 6 holding 20 adds 20 hit points and one block; one holding 0 is passed over.
    if (Informations::CurrentLevelQueue)
        for (const LevelRow& row : *Informations::CurrentLevelQueue)
            for (const auto& cell : row) {
                const int kind = cell[0];
                if ((kind == 1 || (kind >= 5 && kind <= 7)) && cell[1] > 0) {
                    f.hpLeft += cell[1];
                    ++f.blocksLeft;
                }
            }
    return f;
}

int LevelSession::Rounds() const {
    return manager_->RoundsPlayed();
}

double LevelSession::GameSeconds() const {
    return engine::Time::time;
}
