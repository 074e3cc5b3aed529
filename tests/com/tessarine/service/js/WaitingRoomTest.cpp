#include "com/tessarine/service/js/WaitingRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using com::tessarine::core::util::MemoryBudget;
using com::tessarine::service::js::CollectionBeforeRefusal;
using com::tessarine::service::js::WaitingRoom;

namespace {

using Answer = CollectionBeforeRefusal::Answer;

// A game whose level holds its whole budget of 16 bytes, headless (a collection takes none of the game's clock). In
// frame 1 its script is refused twice, which spends the frame's collections that give nothing back, and may let go of
// its level; what waits is tried again as frame 2 begins, after the script ran.
class LevelSwitch {
public:
    LevelSwitch() : rule(host()), room(budget, rule) {
        EXPECT_TRUE(budget.take(16, level));
        running = true;
        for (int refusal = 0; refusal < 2; ++refusal) {
            EXPECT_FALSE(rule.attempt([this] { return budget.take(1, refused); }));
        }
        running = false;
    }

    // The script lets go of the level: the next collection gives its bytes back.
    void letGo() { letGoOfLevel = true; }

    // A request for bytes that holds held while it waits; answers are noted as "load" or "error", with the bytes
    // the budget held when they were told.
    Answer ask(uint64 bytes, uint64 held, const std::function<bool()>& wanted = nullptr,
               const std::function<void()>& letGo = nullptr) {
        WaitingRoom::Request request;
        request.bytes = bytes;
        request.heldBytes = held;
        request.wanted = wanted;
        request.letGo = letGo;
        request.answered = [this](Answer answer, MemoryBudget::Charge&& charge) {
            told.push_back((answer == Answer::GRANTED ? "load with " : "error with ") +
                           std::to_string(budget.getUsed()) + " used");
            granted.push_back(std::move(charge));
        };
        MemoryBudget::Charge charge;
        const Answer answer = room.admit(request, charge);
        granted.push_back(std::move(charge));
        return answer;
    }

    // The next frame begins after the script ran: what waits is tried again.
    void nextFrame() {
        ++frame;
        ++scriptRuns;
        room.pass();
    }

    MemoryBudget budget{16};
    CollectionBeforeRefusal rule;
    WaitingRoom room;
    std::vector<std::string> told;
    int collections = 0;

private:
    CollectionBeforeRefusal::Host host() {
        CollectionBeforeRefusal::Host made;
        made.collect = [this] {
            ++collections;
            if (letGoOfLevel) {
                level.release();
            }
        };
        made.frame = [this] { return frame; };
        made.scriptRuns = [this] { return scriptRuns; };
        made.scriptRunning = [this] { return running; };
        made.nanoseconds = [this] { return frame * 16666667; };
        return made;
    }

    MemoryBudget::Charge level;
    MemoryBudget::Charge refused;
    std::vector<MemoryBudget::Charge> granted;
    bool letGoOfLevel = false;
    bool running = false;
    uint64 frame = 1;
    uint64 scriptRuns = 1;
};

} // namespace

// The switch of levels: the game lets go of its level in the frame its collections are spent, and the next level's
// pictures arrive. Each waits for the collection made for it; a file, read again once granted, holds nothing while it
// waits, nor does a data URL, decoded again from its image's src, so however many there are, all wait; only bytes that
// cannot be had again (a network body) take room, a quarter of the budget, and one that finds it full lets go of them
// to fetch them again, or, when it cannot, is answered at once. The next frame's collection, made for the first,
// answers for all: all are tried before any is told, so the game's script, which an answer runs, comes after every try.
TEST(WaitingRoomTest, EveryPictureWaitsForACollectionMadeForItAndOnlyWhatCannotBeReadAgainTakesRoom) {
    LevelSwitch game;
    game.letGo();
    std::vector<Answer> admitted;
    for (int file = 0; file < 5; ++file) {
        admitted.push_back(game.ask(2, 0));
    }
    admitted.push_back(game.ask(2, 3));
    admitted.push_back(game.ask(2, 3));
    // A network body that finds the room full lets go of its bytes, to fetch them again, and waits with the rest.
    bool letGo = false;
    admitted.push_back(game.ask(2, 3, nullptr, [&letGo] { letGo = true; }));
    EXPECT_EQ(std::vector<Answer>({Answer::WAIT, Answer::WAIT, Answer::WAIT, Answer::WAIT, Answer::WAIT, Answer::WAIT,
                                   Answer::REFUSED, Answer::WAIT}),
              admitted);
    EXPECT_TRUE(letGo);
    EXPECT_EQ(7u, game.room.getWaitingCount());
    EXPECT_EQ(3u, game.room.getHeldBytes());
    EXPECT_EQ(2, game.collections);

    game.nextFrame();
    EXPECT_EQ(std::vector<std::string>(7, "load with 14 used"), game.told);
    EXPECT_EQ(3, game.collections) << "one collection for all";
    EXPECT_TRUE(game.room.isEmpty());
    EXPECT_EQ(0u, game.room.getHeldBytes());
}

// A level kept: the collection made for the first waiting picture, after it was asked, finds no room, and answers
// every picture waiting then. One no longer wanted (its image given another src) leaves unanswered, giving back its
// room.
TEST(WaitingRoomTest, WhatACollectionMadeForItCannotFitIsRefusedAndWhatIsNoLongerWantedLeaves) {
    LevelSwitch game;
    bool wanted = true;
    EXPECT_EQ(Answer::WAIT, game.ask(2, 0));
    EXPECT_EQ(Answer::WAIT, game.ask(2, 3, [&wanted] { return wanted; }));
    EXPECT_EQ(Answer::WAIT, game.ask(2, 0));
    wanted = false;
    game.nextFrame();
    EXPECT_EQ(std::vector<std::string>(2, "error with 16 used"), game.told);
    EXPECT_EQ(3, game.collections);
    EXPECT_TRUE(game.room.isEmpty());
    EXPECT_EQ(0u, game.room.getHeldBytes());
}
