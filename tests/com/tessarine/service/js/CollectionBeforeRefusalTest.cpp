#include "com/tessarine/service/js/CollectionBeforeRefusal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using com::tessarine::service::js::CollectionBeforeRefusal;

namespace {

// Who asks the budget in a frame: the game's script, through its calls; the host, after it entered the script; or
// the host, with the script never run.
enum class Asker { SCRIPT, HOST_AFTER_SCRIPT, HOST_ALONE };

// A game with a budget of 10 bytes, some held by live objects and some by garbage, which a collection gives back. A
// collection takes collectNanos of the game's clock, which moves on by frameNanos each frame.
class Game {
public:
    static const uint64 LIMIT = 10;

    Game(uint64 frameNanos, uint64 collectNanos, Asker asker)
        : frameNanos(frameNanos), collectNanos(collectNanos), asker(asker), collector(host()) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A frame begins: the host tries the pictures that wait again, does its own work, then the script runs.
    void startFrame(uint64 frame, const std::function<void()>& hostWork = nullptr) {
        this->frame = frame;
        now += frameNanos;
        std::vector<Picture> waited;
        waited.swap(waiting);
        for (const Picture& picture : waited) {
            answerPicture(picture, true);
        }
        if (hostWork) {
            hostWork();
        }
        scriptRuns += asker == Asker::HOST_ALONE ? 0 : 1;
    }

    // One request for bytes, kept live when granted, made by the game's asker or by who.
    bool ask(uint64 bytes) { return ask(bytes, asker); }
    bool ask(uint64 bytes, Asker who) {
        scriptRunning = who == Asker::SCRIPT;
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

    // A picture of bytes asked for by the host, as a picture's load asks once its file is read: a picture that may
    // wait is tried again at the start of each later frame until it is answered (pictures()).
    void askPicture(uint64 bytes) {
        const Picture picture = {pictureAnswers.size(), bytes, now, CollectionBeforeRefusal::Wait()};
        pictureAnswers.emplace_back();
        answerWaits.push_back(0);
        answerPicture(picture, false);
    }

    // How many pictures may wait at once (the host's waiting room); unbounded unless set.
    void setWaitingRoom(size_t pictures) { waitingRoom = pictures; }

    // How long each answered picture waited on the game's clock, in the order they were asked for.
    const std::vector<uint64>& pictureWaits() const { return answerWaits; }

    // The game's clock now.
    uint64 clock() const { return now; }

    // What each picture was answered, in the order they were asked for: "load N" or "error N" with the frame N in
    // which it was answered, or "waiting".
    std::vector<std::string> pictures() const {
        std::vector<std::string> answers;
        for (const std::string& answer : pictureAnswers) {
            answers.push_back(answer.empty() ? "waiting" : answer);
        }
        return answers;
    }

    // The game lets go of everything it holds.
    void dropAll() {
        garbage += live;
        live = 0;
    }

    uint64 live = 0;
    uint64 collections() const { return collector.getCollectionCount(); }

private:
    struct Picture {
        size_t index;
        uint64 bytes;
        uint64 since;
        CollectionBeforeRefusal::Wait wait;
    };

    void answerPicture(Picture picture, bool waited) {
        const bool roomToWait = waited || waiting.size() < waitingRoom;
        const CollectionBeforeRefusal::Answer answer = collector.attemptOrWait(
            [this, &picture] {
                if (live + garbage + picture.bytes > LIMIT) {
                    return false;
                }
                live += picture.bytes;
                return true;
            },
            picture.wait, roomToWait);
        if (answer == CollectionBeforeRefusal::Answer::WAIT) {
            EXPECT_TRUE(roomToWait) << "a picture with no room to wait is answered at once";
            waiting.push_back(picture);
        } else {
            pictureAnswers[picture.index] =
                (answer == CollectionBeforeRefusal::Answer::GRANTED ? "load " : "error ") + std::to_string(frame);
            answerWaits[picture.index] = now - picture.since;
        }
    }

    CollectionBeforeRefusal::Host host() {
        CollectionBeforeRefusal::Host made;
        made.collect = [this] {
            garbage = 0;
            now += collectNanos;
        };
        made.frame = [this] { return frame; };
        made.scriptRuns = [this] { return scriptRuns; };
        made.scriptRunning = [this] { return scriptRunning; };
        made.nanoseconds = [this] { return now; };
        return made;
    }

    const uint64 frameNanos;
    const uint64 collectNanos;
    const Asker asker;
    uint64 garbage = 0;
    uint64 frame = 0;
    uint64 now = 0;
    uint64 scriptRuns = 0;
    bool scriptRunning = false;
    std::vector<std::string> pictureAnswers;
    std::vector<uint64> answerWaits;
    std::vector<Picture> waiting;
    size_t waitingRoom = static_cast<size_t>(-1);
    CollectionBeforeRefusal collector;
};

// A small heap collected in half a millisecond, at 60 frames a second; a large one, collected in a tenth of a
// second, in frames of a millisecond.
const uint64 SMALL_FRAME = 16667000;
const uint64 SMALL_COLLECTION = 500000;
const uint64 LARGE_FRAME = 1000000;
const uint64 LARGE_COLLECTION = 100000000;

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

// The game's clock at 60 frames a second: headless it stands still within a frame, so a collection takes none of it;
// in a window a collection takes its length, half a millisecond with a small heap and a tenth of a second with a
// few million live objects.
struct GameClock {
    const char* name;
    uint64 collectNanos;
};
const uint64 SIXTIETH = 16666667;
const GameClock HEADLESS = {"headless", 0};
const GameClock SMALL_HEAP_WINDOW = {"in a window, with a small heap", 500000};
const GameClock MEDIUM_HEAP_WINDOW = {"in a window, with a heap collected in 3 ms", 3000000};
const GameClock LARGE_HEAP_WINDOW = {"in a window, with a large heap", 100000000};

// When a game that was refused since frame 1 lets go of its level: at the start of frame 11 before it asks; in frame
// 11 after a refusal; at the end of frame 11, after a refusal; in frame 11, without asking for anything. Or never.
enum class Drop { AT_START, AFTER_A_REFUSAL, AT_THE_END, WITHOUT_ASKING, NEVER };
const char* const DROP_NAMES[] = {"let go of at the start of frame 11", "let go of in frame 11 after a refusal",
                                  "let go of at the end of frame 11", "let go of in frame 11 without asking",
                                  "never let go of"};

const int DROP_FRAME = 11;
const uint64 CANVAS = 2;
const int LEVEL = 5; // canvases, the whole budget

// Frame 0 makes a level of five canvases; each frame until the drop asks for one canvas more, refused. After the drop
// the game asks once a frame for each canvas its next level lacks (who asks: builder), until the level is whole; then,
// levels times in all, it drops that level at the start of the next frame and makes another. Answers the frames in
// which a level became whole.
std::vector<int> framesWithAWholeLevel(Game& game, Drop drop, Asker builder, int levels, int frames) {
    std::vector<int> whole;
    int held = 0;
    bool dropped = false;
    for (int frame = 0; frame < frames; ++frame) {
        game.startFrame(static_cast<uint64>(frame));
        if (frame == 0) {
            for (int i = 0; i < LEVEL; ++i) {
                held += game.ask(CANVAS) ? 1 : 0;
            }
            continue;
        }
        if (!dropped) {
            const bool dropNow = frame == DROP_FRAME && drop != Drop::NEVER;
            if (!dropNow || drop == Drop::AFTER_A_REFUSAL || drop == Drop::AT_THE_END) {
                EXPECT_FALSE(game.ask(CANVAS)) << "frame " << frame;
            }
            if (!dropNow) {
                continue;
            }
            game.dropAll();
            held = 0;
            dropped = true;
            if (drop == Drop::AT_THE_END || drop == Drop::WITHOUT_ASKING) {
                continue;
            }
        } else if (held == LEVEL) {
            if (static_cast<int>(whole.size()) == levels) {
                break;
            }
            game.dropAll();
            held = 0;
        }
        for (int missing = LEVEL - held; missing > 0; --missing) {
            held += game.ask(CANVAS, builder) ? 1 : 0;
        }
        if (held == LEVEL) {
            whole.push_back(frame);
        }
    }
    return whole;
}

// Frame 0 makes a level of five canvases, the whole budget; frames 1 to refusedFrames each ask for one canvas more,
// refused, and the last then lets go of the level (or not) and sets the src of two pictures of two canvases each.
// The host starts one picture's load at the start of each of the next two frames, before the script runs. Answers
// what each picture was answered by the last frame.
std::vector<std::string> picturesAfterALevel(Game& game, int refusedFrames, bool letGo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const bool loadsAPicture = frame > refusedFrames && frame <= refusedFrames + 2;
        game.startFrame(static_cast<uint64>(frame), [&game, loadsAPicture] {
            if (loadsAPicture) {
                game.askPicture(2 * CANVAS);
            }
        });
        if (frame == 0) {
            for (int i = 0; i < LEVEL; ++i) {
                game.ask(CANVAS);
            }
        } else if (frame <= refusedFrames) {
            EXPECT_FALSE(game.ask(CANVAS)) << "frame " << frame;
        }
        if (frame == refusedFrames && letGo) {
            game.dropAll();
        }
    }
    return game.pictures();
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
        uint64 frameNanos;
        uint64 collectNanos;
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
        {"a full budget kept live and asked ten times every frame on a clock a collection does not move (headless): "
         "two fruitless collections a frame at most",
         SMALL_FRAME, 0, Asker::SCRIPT, 100,
         [](Game& game, int frame) {
             int grants = frame == 0 && game.ask(10);
             for (int i = 0; i < 10; ++i) {
                 grants += game.ask(1) ? 1 : 0;
             }
             return grants;
         },
         1, 200},
        {"a full budget kept live and asked every frame, on a large heap: a collection each 1.6 seconds", LARGE_FRAME,
         LARGE_COLLECTION, Asker::SCRIPT, 3000,
         [](Game& game, int frame) { return (frame == 0 && game.ask(10)) + (game.ask(1) ? 1 : 0); }, 1, 3},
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
        Game game(test.frameNanos, test.collectNanos, test.asker);
        int grants = 0;
        for (int frame = 0; frame < test.frames; ++frame) {
            game.startFrame(static_cast<uint64>(frame));
            grants += test.play(game, frame);
        }
        EXPECT_EQ(test.grants, grants) << test.name;
        EXPECT_EQ(test.collections, game.collections()) << test.name;
    }
}

// A game refused for ten frames lets go of its level and asks for the next one's canvases. Headless, where a
// collection takes none of the game's clock, every request after the script let go of something collects, however
// its frame began: the level is whole in the frame it is asked for, the same in every run. In a window a collection
// that gave nothing back must be paid for first, so a game refused every frame spends about a sixteenth of its time
// collecting once it has spent an allowance of a second's debt: a level asked for at the start of a frame after a
// refused one collects within the allowance (ten refused frames with a heap collected in 3 ms) and may wait past it
// (with a large heap, its first request), one asked for after a refusal of its frame or after a frame without one
// does not, nor does one asked for after a collection that was granted its request. A picture the host decodes after the script returned
// collects too when the script let go of its level after the last collection, within the same run.
TEST(CollectionBeforeRefusalTest, ALevelLetGoOfGetsItsCanvasesInTheFrameTheGameClockAllows) {
    const struct Case {
        GameClock clock;
        Drop drop;
        Asker builder;
        int levels;
        int frames;
        std::vector<int> whole;
        uint64 collections;
    } cases[] = {
        {HEADLESS, Drop::AT_START, Asker::SCRIPT, 1, 100, {11}, 11},
        {HEADLESS, Drop::AFTER_A_REFUSAL, Asker::SCRIPT, 1, 100, {11}, 12},
        {HEADLESS, Drop::AT_THE_END, Asker::SCRIPT, 1, 100, {12}, 12},
        {HEADLESS, Drop::WITHOUT_ASKING, Asker::SCRIPT, 5, 100, {12, 13, 14, 15, 16}, 15},
        {HEADLESS, Drop::AFTER_A_REFUSAL, Asker::HOST_AFTER_SCRIPT, 1, 100, {11}, 12},
        {HEADLESS, Drop::NEVER, Asker::SCRIPT, 0, 600, {}, 599},
        {SMALL_HEAP_WINDOW, Drop::AT_START, Asker::SCRIPT, 1, 100, {11}, 11},
        {SMALL_HEAP_WINDOW, Drop::AFTER_A_REFUSAL, Asker::SCRIPT, 1, 100, {11}, 12},
        {SMALL_HEAP_WINDOW, Drop::AT_THE_END, Asker::SCRIPT, 1, 100, {12}, 12},
        {SMALL_HEAP_WINDOW, Drop::WITHOUT_ASKING, Asker::SCRIPT, 5, 100, {12, 13, 14, 15, 16}, 15},
        {SMALL_HEAP_WINDOW, Drop::NEVER, Asker::SCRIPT, 0, 600, {}, 599},
        {MEDIUM_HEAP_WINDOW, Drop::AT_START, Asker::SCRIPT, 1, 100, {11}, 11},
        {MEDIUM_HEAP_WINDOW, Drop::AFTER_A_REFUSAL, Asker::SCRIPT, 1, 100, {11}, 12},
        {MEDIUM_HEAP_WINDOW, Drop::NEVER, Asker::SCRIPT, 0, 600, {}, 244},
        {LARGE_HEAP_WINDOW, Drop::AT_START, Asker::SCRIPT, 1, 100, {12}, 2},
        {LARGE_HEAP_WINDOW, Drop::AFTER_A_REFUSAL, Asker::SCRIPT, 1, 100, {11}, 2},
        {LARGE_HEAP_WINDOW, Drop::AT_THE_END, Asker::SCRIPT, 1, 100, {13}, 2},
        {LARGE_HEAP_WINDOW, Drop::WITHOUT_ASKING, Asker::SCRIPT, 5, 100, {12, 13, 14, 15, 16}, 6},
        {LARGE_HEAP_WINDOW, Drop::AFTER_A_REFUSAL, Asker::HOST_AFTER_SCRIPT, 1, 100, {11}, 2},
        {LARGE_HEAP_WINDOW, Drop::NEVER, Asker::SCRIPT, 0, 600, {}, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.clock.name) + ": the level " + DROP_NAMES[static_cast<int>(test.drop)] +
                     (test.levels > 1 ? ", then made anew each frame" : "") +
                     (test.builder == Asker::SCRIPT ? "" : ", the next asked for by the host after the script"));
        Game game(SIXTIETH, test.clock.collectNanos, Asker::SCRIPT);
        EXPECT_EQ(test.whole, framesWithAWholeLevel(game, test.drop, test.builder, test.levels, test.frames));
        EXPECT_EQ(test.collections, game.collections());
    }
}

// A game refused a canvas for some frames lets go of its level and asks for two pictures, whose loads the host starts
// in the next two frames. A picture's error is final, where a refused canvas can be asked for again next frame: so a
// picture that does not fit while the rule allows no collection waits, its load pending, and is tried again at the
// start of each frame until a collection the rule allows has been made for it. Headless each loads in the frame its
// load starts in; in a window, past the allowance (40 refused frames with a heap collected in 3 ms, or any with a
// large heap), the first waits a frame, where before it failed, and the second fits after its collection. A level
// kept: each picture fails only after a collection made after it was asked for (in a window the second after the
// first's, the script having dropped nothing since).
TEST(CollectionBeforeRefusalTest, APictureThatMayNotCollectYetWaitsAndLoadsInTheFrameTheGameClockAllows) {
    const struct Case {
        GameClock clock;
        int refusedFrames;
        bool letGo;
        int frames;
        std::vector<std::string> answers;
        uint64 collections;
    } cases[] = {
        {HEADLESS, 10, true, 100, {"load 11", "load 12"}, 11},
        {HEADLESS, 10, false, 100, {"error 11", "error 12"}, 12},
        {MEDIUM_HEAP_WINDOW, 10, true, 100, {"load 11", "load 12"}, 11},
        {MEDIUM_HEAP_WINDOW, 40, true, 100, {"load 42", "load 42"}, 38},
        {MEDIUM_HEAP_WINDOW, 40, false, 100, {"error 42", "error 42"}, 38},
        {LARGE_HEAP_WINDOW, 10, true, 100, {"load 12", "load 12"}, 2},
        {LARGE_HEAP_WINDOW, 60, true, 100, {"load 62", "load 62"}, 3},
        {LARGE_HEAP_WINDOW, 10, false, 100, {"error 12", "error 12"}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.clock.name) + ", " + std::to_string(test.refusedFrames) + " refused frames" +
                     (test.letGo ? "" : ", the level kept"));
        Game game(SIXTIETH, test.clock.collectNanos, Asker::SCRIPT);
        EXPECT_EQ(test.answers, picturesAfterALevel(game, test.refusedFrames, test.letGo, test.frames));
        EXPECT_EQ(test.collections, game.collections());
    }
}

// A game that holds its whole budget, is refused canvases every frame (or never) and has a new picture read at the
// start of each of frames 1 to 20 (or 1 to 170): each picture is answered (with its error: nothing was let go
// of) within the bound of the game's clock, however often the game is refused. Headless in the next frame at the
// latest; in a window within LONGEST_WAIT_NANOSECONDS and the frame that follows it, although the canvases keep the
// collections' debt above the allowance; and there the collections take no more of the game's clock than the debt
// allows, with about one collection a second more for the pictures, however many wait. With a waiting room of two
// pictures (of bytes that cannot be read again), a picture that finds it full is answered as a canvas is, so that no
// more than two ever wait.
TEST(CollectionBeforeRefusalTest, AWaitingPictureIsAnsweredWithinTheBoundWhateverElseTheGameAsks) {
    const GameClock heap1500k = {"in a window, with a heap of 1.5 million objects collected in 50 ms", 50000000};
    const struct Case {
        GameClock clock;
        int refusalsAFrame;
        size_t waitingRoom;
        int pictureFrames = 20;
    } cases[] = {
        {HEADLESS, 1, 1000},          {HEADLESS, 2, 1000},          {HEADLESS, 1000, 1000},
        {MEDIUM_HEAP_WINDOW, 1, 1000}, {MEDIUM_HEAP_WINDOW, 2, 1000}, {MEDIUM_HEAP_WINDOW, 1000, 1000},
        {heap1500k, 1, 1000},          {heap1500k, 2, 1000},          {heap1500k, 1000, 1000},
        {LARGE_HEAP_WINDOW, 2, 1000},  {LARGE_HEAP_WINDOW, 1000, 1000}, {heap1500k, 2, 2},
        {HEADLESS, 1000, 2},
        {MEDIUM_HEAP_WINDOW, 0, 1000, 170}, {heap1500k, 0, 1000, 170}, {heap1500k, 2, 1000, 170},
        {MEDIUM_HEAP_WINDOW, 0, 2, 170},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.clock.name) + ", refused " + std::to_string(test.refusalsAFrame) +
                     " times a frame, room for " + std::to_string(test.waitingRoom) + " waiting pictures, " +
                     std::to_string(test.pictureFrames) + " frames with a picture");
        const int pictures = test.pictureFrames;
        Game game(SIXTIETH, test.clock.collectNanos, Asker::SCRIPT);
        game.setWaitingRoom(test.waitingRoom);
        for (int frame = 0; frame < 240; ++frame) {
            game.startFrame(static_cast<uint64>(frame), [&game, frame, pictures] {
                if (frame >= 1 && frame <= pictures) {
                    game.askPicture(CANVAS);
                }
            });
            if (frame == 0) {
                for (int i = 0; i < LEVEL; ++i) {
                    game.ask(CANVAS);
                }
                continue;
            }
            for (int refusal = 0; refusal < test.refusalsAFrame; ++refusal) {
                EXPECT_FALSE(game.ask(CANVAS));
            }
        }
        if (test.clock.collectNanos != 0) {
            // What the debt lets fruitless collections take (a share of the clock, the allowance, a collection
            // beyond it), and one collection a bound's length for the pictures.
            const uint64 share = (game.clock() + CollectionBeforeRefusal::ALLOWANCE_NANOSECONDS) /
                                     CollectionBeforeRefusal::TIME_SHARE + test.clock.collectNanos;
            const uint64 forPictures =
                (game.clock() / CollectionBeforeRefusal::LONGEST_WAIT_NANOSECONDS + 1) * test.clock.collectNanos;
            EXPECT_LE(game.collections() * test.clock.collectNanos, share + forPictures);
        }
        const std::vector<std::string> answers = game.pictures();
        ASSERT_EQ(static_cast<size_t>(pictures), answers.size());
        // A frame's length on the game's clock: the frame and its fruitless collections.
        const uint64 aFrame = SIXTIETH + CollectionBeforeRefusal::MOST_FRUITLESS_A_FRAME * test.clock.collectNanos;
        for (int picture = 0; picture < pictures; ++picture) {
            SCOPED_TRACE("picture asked for in frame " + std::to_string(picture + 1));
            ASSERT_EQ(0u, answers[picture].rfind("error ", 0)) << answers[picture];
            const int answeredIn = std::stoi(answers[picture].substr(6));
            if (test.clock.collectNanos == 0) {
                EXPECT_LE(answeredIn, picture + 2);
            } else {
                EXPECT_LE(game.pictureWaits()[picture], CollectionBeforeRefusal::LONGEST_WAIT_NANOSECONDS + aFrame);
            }
        }
    }
}

// Past its second, a waiting picture is not answered by a collection made since it was asked for the game's other
// requests: the game may have let go of its level after it. A game refused canvases every frame asks for a picture,
// which waits; after a collection made for a canvas, it lets go of its level and asks for nothing more. The picture
// collects for itself once it is due, and loads, within its bound.
TEST(CollectionBeforeRefusalTest, AWaitingPictureIsRefusedOnlyByACollectionMadeAfterTheGameLastRan) {
    const GameClock heap1500k = {"in a window, with a heap of 1.5 million objects collected in 50 ms", 50000000};
    const struct Case {
        GameClock clock;
        int refusalsAFrame;
        int askFrame;
        int dropFrame;
        std::string answer;
    } cases[] = {
        {MEDIUM_HEAP_WINDOW, 2, 45, 80, "load 82"},
        {heap1500k, 2, 5, 50, "load 62"},
        {LARGE_HEAP_WINDOW, 2, 5, 50, "load 59"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.clock.name) + ", refused " + std::to_string(test.refusalsAFrame) +
                     " times a frame, a picture asked for in frame " + std::to_string(test.askFrame) +
                     " and the level let go of in frame " + std::to_string(test.dropFrame));
        Game game(SIXTIETH, test.clock.collectNanos, Asker::SCRIPT);
        uint64 collectionsAtAsk = 0;
        uint64 collectionsAtDrop = 0;
        std::string atDrop;
        for (int frame = 0; frame < 200; ++frame) {
            game.startFrame(static_cast<uint64>(frame), [&game, &collectionsAtAsk, frame, &test] {
                if (frame == test.askFrame) {
                    game.askPicture(2 * CANVAS);
                    collectionsAtAsk = game.collections();
                }
            });
            if (frame == 0) {
                for (int i = 0; i < LEVEL; ++i) {
                    game.ask(CANVAS);
                }
            } else if (frame < test.dropFrame) {
                for (int refusal = 0; refusal < test.refusalsAFrame; ++refusal) {
                    EXPECT_FALSE(game.ask(CANVAS));
                }
            } else if (frame == test.dropFrame) {
                collectionsAtDrop = game.collections();
                atDrop = game.pictures()[0];
                game.dropAll();
            }
        }
        EXPECT_EQ("waiting", atDrop) << "the picture waited until the level was let go of";
        EXPECT_LT(collectionsAtAsk, collectionsAtDrop) << "a collection was made while the picture waited";
        EXPECT_EQ(test.answer, game.pictures()[0]);
        EXPECT_LE(game.pictureWaits()[0], CollectionBeforeRefusal::LONGEST_WAIT_NANOSECONDS + SIXTIETH +
                                              CollectionBeforeRefusal::MOST_FRUITLESS_A_FRAME *
                                                  test.clock.collectNanos);
    }
}
