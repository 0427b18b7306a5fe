/*
 * Plays a level by trying a spread of aims each round and keeping the one that leaves the best
 * board. Play runs each candidate in a forked child, which sends back only its score, and then
 * repeats the best aim in the real session. That real move is what advances the game and goes into
 * the list of aims. Score puts wins, losses and unfinished boards on a single scale so they can be
 * compared directly.
 */
#include "tools/levelcheck/SearchPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/play/AimPlayer.h"
#include "game/play/PlaySceneManager.h"
#include "tools/levelcheck/ChildRun.h"
#include "tools/levelgen/SeededRandom.h"

namespace {

// Far outside the scores of ordinary boards, yet small enough for a double to hold whole numbers
// exactly, so taking the rounds off a win still makes a difference.
constexpr double kWin = 1e15, kLoss = -1e15;
constexpr float kLowestAngle = 8, kHighestAngle = 172;

std::string Describe(const BoardFigures& f) {
    return std::to_string(f.blocksLeft) + " blocks with " + std::to_string(f.hpLeft) +
           " hit points left against " + std::to_string(f.balls) +
           (f.balls == 1 ? " ball" : " balls") + " a volley";
}

}  // namespace

// With 100 hit points, 4 blocks, 10 balls and 3 free rows, the blocks cost 20 and the danger of 2
// costs 4 * 10 * 4 = 160, which gives -280. Five or more free rows cost nothing. A win in fewer
// rounds scores higher, and a stuck volley ranks above a loss but below an ordinary board.
double SearchPlayer::Score(LevelSession::State state, const BoardFigures& f, int rounds) {
    switch (state) {
        case LevelSession::State::Won:
            return kWin - rounds;
        case LevelSession::State::Lost:
            return kLoss;
        case LevelSession::State::Stuck:
            return kLoss / 2;
        case LevelSession::State::Ready:
            break;
    }
    // At least 1, so blocks and low rows keep their weight when there are no balls.
    const double unit = std::max(1, f.balls);
    // A block is worth a few hit points more than it holds: clearing one opens a way in.
    double score = -static_cast<double>(f.hpLeft) - 0.5 * unit * f.blocksLeft;
    // Rows near the bottom are the loss coming: each one closer costs more.
    const int danger = std::max(0, 5 - f.freeRows);
    score -= 4.0 * unit * danger * danger;
    return score;
}

PlayResult SearchPlayer::Play(LevelSession& session, const Settings& settings) {
    PlayResult result;
    LevelSession::State state = session.RunToDecision();
    // Adding the level gives different levels different draws from the same seed. The product may
    // wrap, which is well defined for unsigned numbers.
    SeededRandom rng(settings.seed * 0x9e3779b97f4a7c15ull +
                     static_cast<uint64_t>(session.manager().PlayedLevel()));
    while (state == LevelSession::State::Ready) {
        const BoardFigures now = session.Figures();
        result.closest = std::min(result.closest, now.freeRows);
        if (session.Rounds() >= settings.maxRounds) {
            result.reason = "unfinished after " + std::to_string(session.Rounds()) + " rounds, " +
                            Describe(now);
            break;
        }
        // An even spread of aims across the whole arc, shifted a little each round.
        const double shift = rng.Unit();
        engine::Vec2 best{};
        double bestScore = 0;
        bool any = false;
        for (int i = 0; i < settings.candidates; ++i) {
            // With 12 candidates and a shift of 0.5, the angles run from about 14.8 to 165.2 in
            // steps of about 13.7.
            const float angle =
                kLowestAngle + (kHighestAngle - kLowestAngle) *
                                   static_cast<float>((i + shift) / settings.candidates);
            const engine::Vec2 pointer = game::AimPlayer::PointerFor(session.manager(), angle);
            std::string answer;
            const bool ok = RunInChild(
                [&] {
                    // This push and the round after it happen in the child's memory. The parent's
                    // session still stands at the start of the round for the next candidate.
                    session.aims().aims.push_back(pointer);
                    LevelSession::State after = session.RunToDecision();
                    char text[64];
                    std::snprintf(text, sizeof text, "%.17g",
                                  Score(after, session.Figures(), session.Rounds()));
                    return std::string(text);
                },
                answer);
            if (!ok) {
                result.reason = "a copy of the round could not be played";
                return result;
            }
            const double score = std::strtod(answer.c_str(), nullptr);
            // Board scores are zero or less, so `any` is needed to let the first one in past the
            // initial 0. On a tie the earlier aim stays.
            if (!any || score > bestScore) {
                best = pointer;
                bestScore = score;
                any = true;
            }
            // A win scores 1e15 less the rounds played, so the margin of 1e9 takes in any win
            // within the round limit.
            if (score >= kWin - 1e9) break;  // a win this round: nothing beats it
        }
        session.aims().aims.push_back(best);
        result.aims.push_back(best);
        state = session.RunToDecision();
    }
    result.rounds = session.Rounds();
    result.gameSeconds = session.GameSeconds();
    const BoardFigures end = session.Figures();
    // Stopping at the round limit leaves the state at Ready, so no branch here replaces the reason
    // set in the loop.
    if (state == LevelSession::State::Won) {
        result.won = true;
        result.reason.clear();
    } else if (state == LevelSession::State::Lost) {
        result.closest = 0;
        result.reason = "lost after " + std::to_string(result.rounds) +
                        " rounds: every aim tried let a block reach the bottom row, " +
                        Describe(end);
    } else if (state == LevelSession::State::Stuck) {
        result.reason = "a volley never came down";
    }
    return result;
}

// One call plays the whole game: a session with the autoplay has no aim player, so RunToDecision
// cannot return Ready and comes back only when the level has ended or got stuck.
PlayResult PlaySimple(LevelSession& session) {
    PlayResult result;
    LevelSession::State state = session.RunToDecision();
    result.rounds = session.Rounds();
    result.gameSeconds = session.GameSeconds();
    result.won = state == LevelSession::State::Won;
    if (!result.won)
        result.reason = (state == LevelSession::State::Lost ? "lost after " : "unfinished after ") +
                        std::to_string(result.rounds) + " rounds";
    return result;
}
