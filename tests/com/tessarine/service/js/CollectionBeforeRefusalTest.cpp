#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <gtest/gtest.h>

using com::tessarine::service::js::CollectionBeforeRefusal;

namespace {

// Who asks the budget in a frame: the game's script, through its calls; the host, after it entered the script; or
// the host, with the script never run.
enum class Asker { SCRIPT, HOST_AFTER_SCRIPT, HOST_ALONE };

// A game with a budget of 10 bytes, some held by live objects and some by garbage, which a collection gives back. A
// collection takes collectMicros of a clock that moves on by frameMicros each frame.
class Game {
public:
    static const uint64 LIMIT = 10;

    Game(uint64 frameMicros, uint64 collectMicros, Asker asker)
        : frameMicros(frameMicros), collectMicros(collectMicros), asker(asker), collector(host()) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void startFrame(uint64 frame) {
        this->frame = frame;
        now += frameMicros;
        scriptRuns += asker == Asker::HOST_ALONE ? 0 : 1;
    }

    // One request for bytes, kept live when granted.
    bool ask(uint64 bytes) {
        scriptRunning = asker == Asker::SCRIPT;
        const bool granted = collector.attempt([this, bytes] {
            if (live + garbage + bytes > LIMIT) {
                return false;
            }
            live += bytes;
            return true;
        });
        scriptRunning = false;
        return granted;
    }

    // The game lets go of everything it holds.
    void dropAll() {
        garbage += live;
        live = 0;
    }

    uint64 live = 0;
    uint64 collections() const { return collector.getCollectionCount(); }

private:
    CollectionBeforeRefusal::Host host() {
        CollectionBeforeRefusal::Host made;
        made.collect = [this] {
            garbage = 0;
            now += collectMicros;
        };
        made.frame = [this] { return frame; };
        made.scriptRuns = [this] { return scriptRuns; };
        made.scriptRunning = [this] { return scriptRunning; };
        made.microseconds = [this] { return now; };
        return made;
    }

    const uint64 frameMicros;
    const uint64 collectMicros;
    const Asker asker;
    uint64 garbage = 0;
    uint64 frame = 0;
    uint64 now = 0;
    uint64 scriptRuns = 0;
    bool scriptRunning = false;
    CollectionBeforeRefusal collector;
};

// A small heap collected in half a millisecond, at 60 frames a second; a large one, collected in a tenth of a
// second, in frames of a millisecond.
const uint64 SMALL_FRAME = 16667;
const uint64 SMALL_COLLECTION = 500;
const uint64 LARGE_FRAME = 1000;
const uint64 LARGE_COLLECTION = 100000;

// A level fills the budget at frame 0; its successor asks for a piece each frame, refused, until frame 50 drops
// everything and asks for two more pieces in that frame.
int refusedUntilDroppedAtFifty(Game& game, int frame) {
    if (frame == 0) {
        return game.ask(10) ? 0 : -1;
    }
    if (frame == 50) {
        game.dropAll();
    }
    return (game.ask(3) ? 1 : 0) + (frame == 50 && game.ask(3)) + (frame == 50 && game.ask(3));
}

} // namespace

// Games asking each frame: a collection is forced only before a refusal, only when the script may have dropped
// something since the last one, and a collection that frees nothing may cost the game no more than a sixteenth of its
// time, while one that lets the request through is always made. A game that is refused every frame therefore runs
// almost as fast as one that is not, however large its heap; a level dropped and asked for in the frame of a refusal,
// or in a frame after one without, is made at once.
TEST(CollectionBeforeRefusalTest, CollectsBeforeARefusalWhenItMayFreeSomethingAndFruitlessOnesTakeLittleTime) {
    const struct Case {
        const char* name;
        uint64 frameMicros;
        uint64 collectMicros;
        Asker asker;
        int frames;
        // What the game does in a frame; answers its grants.
        int (*play)(Game& game, int frame);
        int grants;
        uint64 collections;
    } cases[] = {
        {"the whole budget made and dropped a frame", SMALL_FRAME, SMALL_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return game.ask(10) ? 1 : 0;
         },
         100, 99},
        {"the whole budget made and dropped a frame, on a large heap: every collection lets a request through",
         LARGE_FRAME, LARGE_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return game.ask(10) ? 1 : 0;
         },
         100, 99},
        {"two halves made and dropped a frame", SMALL_FRAME, SMALL_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return (game.ask(5) ? 1 : 0) + (game.ask(5) ? 1 : 0);
         },
         200, 99},
        {"garbage piling up slowly: a collection every tenth frame", SMALL_FRAME, SMALL_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return game.ask(1) ? 1 : 0;
         },
         100, 9},
        {"two wholes made and dropped a frame: the second is refused after a collection of its own", SMALL_FRAME,
         SMALL_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return (game.ask(10) ? 1 : 0) + (game.ask(10) ? 1 : 0);
         },
         100, 199},
        {"two wholes a frame asked by the host: the second waits, as the script did not run since the collection",
         SMALL_FRAME, SMALL_COLLECTION, Asker::HOST_AFTER_SCRIPT, 100,
         [](Game& game, int) {
             game.dropAll();
             return (game.ask(10) ? 1 : 0) + (game.ask(10) ? 1 : 0);
         },
         100, 100},
        {"a budget filled and kept", SMALL_FRAME, SMALL_COLLECTION, Asker::SCRIPT, 100,
         [](Game& game, int) { return game.ask(5) ? 1 : 0; }, 2, 98},
        {"a full budget kept live and asked every frame, on a small heap: a collection a frame", SMALL_FRAME,
         SMALL_COLLECTION, Asker::SCRIPT, 190,
         [](Game& game, int frame) { return (frame == 0 && game.ask(10)) + (game.ask(1) ? 1 : 0); }, 1, 190},
        {"a full budget kept live and asked every frame, on a large heap: a collection each 1.6 seconds", LARGE_FRAME,
         LARGE_COLLECTION, Asker::SCRIPT, 3000,
         [](Game& game, int frame) { return (frame == 0 && game.ask(10)) + (game.ask(1) ? 1 : 0); }, 1, 2},
        {"a full budget asked for with no script run: nothing can have been dropped", SMALL_FRAME, SMALL_COLLECTION,
         Asker::HOST_ALONE, 190,
         [](Game& game, int frame) { return (frame == 0 && game.ask(10)) + (game.ask(1) ? 1 : 0); }, 1, 1},
        {"a level refused for 50 frames drops everything: its successor's three are made at once", SMALL_FRAME,
         SMALL_COLLECTION, Asker::SCRIPT, 51, refusedUntilDroppedAtFifty, 3, 50},
        {"on a large heap, a level refused in the frame it is dropped in: its successor's three are made at once",
         LARGE_FRAME, LARGE_COLLECTION, Asker::SCRIPT, 51,
         [](Game& game, int frame) {
             if (frame == 0) {
                 return game.ask(10) ? 0 : -1;
             }
             int grants = game.ask(3) ? 1 : 0;
             if (frame == 50) {
                 game.dropAll();
                 for (int i = 0; i < 3; ++i) {
                     grants += game.ask(3) ? 1 : 0;
                 }
             }
             return grants;
         },
         3, 2},
        {"on a large heap, a level dropped in a frame without refusals: its successor's three are made the next",
         LARGE_FRAME, LARGE_COLLECTION, Asker::SCRIPT, 52,
         [](Game& game, int frame) {
             if (frame == 0) {
                 return game.ask(10) ? 0 : -1;
             }
             if (frame == 50) {
                 game.dropAll();
                 return 0;
             }
             return (game.ask(3) ? 1 : 0) + (frame == 51 && game.ask(3)) + (frame == 51 && game.ask(3));
         },
         3, 2},
        // The first request after the drop is just like those of the frames before it, which were refused.
        {"on a large heap, a level dropped in a frame that asks for its successor before any refusal: two of three",
         LARGE_FRAME, LARGE_COLLECTION, Asker::SCRIPT, 51, refusedUntilDroppedAtFifty, 2, 2},
    };
    for (const Case& test : cases) {
        Game game(test.frameMicros, test.collectMicros, test.asker);
        int grants = 0;
        for (int frame = 0; frame < test.frames; ++frame) {
            game.startFrame(static_cast<uint64>(frame));
            grants += test.play(game, frame);
        }
        EXPECT_EQ(test.grants, grants) << test.name;
        EXPECT_EQ(test.collections, game.collections()) << test.name;
    }
}
