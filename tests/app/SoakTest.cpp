// A long game of random play through the real windows: the mouse on the real board view, mixed
// with saves, loads, settings changes, restarts at every level and stops, checking the game
// record after every step.
//
// The count of actions is kCiActions unless the environment variable PUZZLE_SOAK_ACTIONS gives
// another (PUZZLE_SOAK_ACTIONS=100000 for the full soak, best in a sanitizer build). Both
// generators, the game's and the actions', have fixed seeds, so a run that fails repeats
// exactly; PUZZLE_SOAK_SEED gives the actions another seed, to explore. Only this test reads
// these variables; the program itself reads HOME and the XDG folders, and the package test's
// VEXLO_PUZZLE_QUIT_AFTER_START.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest/QTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>

#include "SoakInvariants.h"
#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "app/windows/SettingsDialog.h"
#include "engine/Game.h"
#include "engine/Random.h"
#include "engine/SaveLoad.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/system/ProgramFolder.h"
#include "support/ModalAnswer.h"
#include "support/RecordingHost.h"

namespace {

using platform::Point;

constexpr int kCiActions = 3000;
constexpr std::uint32_t kGameSeed = 20240611;
constexpr std::uint32_t kActionSeed = 977;
// How far beyond the board's origin and the view a move may take the pointer, in pixels.
constexpr int kFarAway = 20000;
// A step that makes no progress for this long has hung.
constexpr auto kHangLimit = std::chrono::seconds(120);

long fromEnvironment(const char* name, long fallback) {
    if (const char* value = std::getenv(name)) {
        const long number = std::strtol(value, nullptr, 10);
        if (number > 0) return number;
    }
    return fallback;
}

// Ends the process when the soak stops making progress: a press whose hand-on never ends would
// otherwise hold the test until the runner's timeout, with nothing said.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              long seen = -1;
              auto since = std::chrono::steady_clock::now();
              while (!done_) {
                  wake_.wait_for(lock, std::chrono::seconds(1));
                  const long now = beat_.load();
                  if (now != seen) {
                      seen = now;
                      since = std::chrono::steady_clock::now();
                  } else if (!done_ && std::chrono::steady_clock::now() - since > kHangLimit) {
                      std::fprintf(stderr, "soak: action %ld made no progress for %lld s\n", now,
                                   static_cast<long long>(kHangLimit.count()));
                      std::abort();
                  }
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void beat(long action) { beat_.store(action); }

private:
    std::atomic<long> beat_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Closes every error box that a command shows and keeps its text: in this soak any error box is
// a fault.
class ErrorBoxCatcher {
public:
    ErrorBoxCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->done(0);
            }
        });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

struct Figures {
    long actions = 0;
    long presses = 0;
    long handOns = 0;
    int longestChain = 0;
    long moves = 0;
    long releases = 0;
    long aimedDrags = 0;
    long saves = 0;
    long loads = 0;
    long settings = 0;
    std::array<long, 3> restarts{};
    long stops = 0;
    long pictures = 0;
    long joins = 0;
    long wins = 0;
    long champions = 0;
};

// A picture with its own colour at every pixel but for a few pure white spots, which are
// background inside the pieces: presses there are handed on too.
platform::Bitmap soakPicture(int width, int height) {
    platform::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y,
                platform::Pixel((x * 5 % 250) << 16 | (y * 7 % 250) << 8 | ((x + y) * 3 % 250)));
    for (int k = 0; k < 6; ++k) {
        const int cx = (k * 37 + 11) % width, cy = (k * 53 + 17) % height;
        picture.fillRect({cx, cy, cx + 4, cy + 3}, platform::kWhite);
    }
    return picture;
}

class SoakTest : public testing_support::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        view = form->boardView();
        RandSeed(kGameSeed);
        countDeliveries();
        for (const auto& [name, size] :
             {std::pair{"wide.bmp", QSize(200, 150)}, std::pair{"tall.bmp", QSize(150, 200)}}) {
            pictures.push_back(folder.file(name));
            testkit::writeFile(pictures.back(),
                               platform::encodeBmp24(soakPicture(size.width(), size.height())));
        }
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        releaseAllButtons();
    }
    void TearDown() override {
        releaseAllButtons();
        WindowsFixture::TearDown();
    }

    // Wraps every piece's press handler to count the presses delivered to pieces; a hand-on
    // chain that ran past every piece is cut here so that the soak can report it.
    void countDeliveries() {
        for (int row = 1; row <= kGridSide; ++row) {
            for (int col = 1; col <= kGridSide; ++col) {
                platform::ImageControl& piece = *Game.Pieces[row][col];
                piece.onMouseDown = [this, handler = piece.onMouseDown](
                                        platform::ImageControl& sender, platform::MouseButton b,
                                        platform::ShiftState shift, int x, int y) {
                    if (++deliveries > kMaxPieces + 2) return;
                    handler(sender, b, shift, x, y);
                };
            }
        }
    }

    // QTest keeps the buttons it pressed across tests: start and end with none held.
    void releaseAllButtons() {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(view, b, {}, QPoint(1, 1));
        held = {};
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }

    platform::Container& board() { return form->board(); }
    platform::ImageControl& piece(int index) {
        return *Game.Pieces[(index - 1) / Game.Cols + 1][(index - 1) % Game.Cols + 1];
    }
    int rotation(int index) {
        return Game.Rotation[(index - 1) / Game.Cols + 1][(index - 1) % Game.Cols + 1];
    }

    // The widget point that shows a board point. QTest takes the widget point (0, 0) for the
    // widget's centre, so that one point is nudged a pixel down.
    QPoint widgetPoint(Point p) {
        const QPoint w = view->toWidget(p);
        return w.isNull() ? QPoint(0, 1) : w;
    }

    // A point of the piece's image whose pixel is (or is not) white, on the board; a point
    // where the piece lies on top when one is found.
    Point pointOn(int index, bool white) {
        const platform::ImageControl& p = piece(index);
        Point found{p.left() + 1, p.top() + 1};
        for (int attempt = 0; attempt < 40; ++attempt) {
            const int x = pick(std::max(p.width(), 1)), y = pick(std::max(p.height(), 1));
            if ((p.picture().pixel(x, y) == platform::kWhite) != white) continue;
            found = {p.left() + x, p.top() + y};
            if (board().controlAt(found) == &p) break;
        }
        return found;
    }
    // Anywhere on the board view, as a player reaches any part of it by scrolling.
    Point anywhereOnBoard() {
        return view->toBoard(
            QPoint(pick(std::max(view->width(), 1)), pick(std::max(view->height(), 1))));
    }
    Point farAway() {
        return {pick(2 * kFarAway + 795) - kFarAway, pick(2 * kFarAway + 565) - kFarAway};
    }
    // Near the pointer, anywhere on the board, or far outside the view.
    Point somewhere() {
        const int where = pick(100);
        if (where < 40) {
            const Point p = board().pointer();
            return {p.x + pick(61) - 30, p.y + pick(61) - 30};
        }
        return where < 75 ? anywhereOnBoard() : farAway();
    }
    // A point on a piece (a picture pixel or a white one) or on the bare board.
    Point pressPoint() {
        if (Game.Count > 0 && soak::gameOnBoard(Game) && chance(75))
            return pointOn(1 + pick(Game.Count), chance(35));
        return anywhereOnBoard();
    }

    Qt::MouseButton anyButton() {
        const int b = pick(10);
        return b < 6 ? Qt::LeftButton : b < 9 ? Qt::RightButton : Qt::MiddleButton;
    }
    Qt::KeyboardModifiers anyModifiers() {
        return chance(25) ? Qt::ControlModifier : Qt::NoModifier;
    }

    // The mouse, as Qt events on the board view.

    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Point at,
               bool doubled = false) {
        // Below zoom 1 the pointer shows the first board point at or past `at`.
        const bool reachesAPiece =
            board().captured() || board().controlAt(view->toBoard(widgetPoint(at)));
        deliveries = 0;
        if (doubled)
            QTest::mouseDClick(view, button, modifiers, widgetPoint(at));
        else
            QTest::mousePress(view, button, modifiers, widgetPoint(at));
        held |= button;
        ++figures.presses;
        figures.handOns += std::max(deliveries - 1, 0);
        figures.longestChain = std::max(figures.longestChain, deliveries);
        if (deliveries > Game.Count + 1)
            note("a press was delivered " + std::to_string(deliveries) + " times with " +
                 std::to_string(Game.Count) + " pieces: the hand-on did not end");
        if (reachesAPiece && deliveries == 0) note("a press on a piece reached no piece");
    }
    void move(Point to) {
        QTest::mouseMove(view, widgetPoint(to));
        ++figures.moves;
    }
    void release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, Point at) {
        QTest::mouseRelease(view, button, modifiers, widgetPoint(at));
        held &= ~button;
        ++figures.releases;
        if (board().captured()) note("a release left the mouse captured");
    }

    // Actions. Each returns what it did, for the report of a failure.

    std::string randomPress() {
        const Qt::MouseButton button = anyButton();
        const Qt::KeyboardModifiers modifiers = anyModifiers();
        const Point at = pressPoint();
        press(button, modifiers, at);
        return describe("press", button, modifiers, at);
    }
    std::string randomMove() {
        const Point to = somewhere();
        move(to);
        return describe("move", Qt::NoButton, {}, to);
    }
    std::string randomRelease() {
        Qt::MouseButton button = anyButton();
        if (held != Qt::NoButton && chance(70))
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if (held.testFlag(b)) button = b;
        const Point at = somewhere();
        release(button, anyModifiers(), at);
        return describe("release", button, {}, at);
    }
    // Press, release, then the double press and its release, as Qt delivers a double click.
    std::string doublePress() {
        const Qt::MouseButton button = anyButton();
        const Qt::KeyboardModifiers modifiers = anyModifiers();
        const Point at = pressPoint();
        press(button, modifiers, at);
        release(button, modifiers, at);
        press(button, modifiers, at, true);
        release(button, modifiers, at);
        return describe("double press", button, modifiers, at);
    }

    // The true neighbours of a piece in the picture's grid.
    std::vector<int> neighboursOf(int index) {
        std::vector<int> near;
        const int row = (index - 1) / Game.Cols, col = (index - 1) % Game.Cols;
        if (row > 0) near.push_back(index - Game.Cols);
        if (row + 1 < Game.Rows) near.push_back(index + Game.Cols);
        if (col > 0) near.push_back(index - 1);
        if (col + 1 < Game.Cols) near.push_back(index + 1);
        return near;
    }

    // A piece and one of its true neighbours: any pair, or with `building` a piece outside the
    // group of piece 1 beside one inside it, as a player who builds the picture from one
    // corner picks them. False when there is no such pair.
    bool pairToJoin(bool building, int& index, int& other) {
        if (!soak::gameOnBoard(Game) || Game.Count < 2) return false;
        if (!building) {
            index = 1 + pick(Game.Count);
            const std::vector<int> near = neighboursOf(index);
            if (near.empty()) return false;
            other = near[std::size_t(pick(int(near.size())))];
            return true;
        }
        const std::vector<bool> joined = groupOfPieceOne();
        std::vector<std::pair<int, int>> pairs;
        for (int i = 1; i <= Game.Count; ++i)
            if (!joined[std::size_t(i)])
                for (int j : neighboursOf(i))
                    if (joined[std::size_t(j)]) pairs.emplace_back(i, j);
        if (pairs.empty()) return false;
        std::tie(index, other) = pairs[std::size_t(pick(int(pairs.size())))];
        return true;
    }

    // Turns a piece with the right button until it is turned as its neighbour is, as a player
    // lines up two pieces before joining them.
    void turnAlike(int index, int other) {
        for (int turn = 0; turn < 3 && rotation(index) != rotation(other); ++turn) {
            const Point at = pointOn(index, false);
            press(Qt::RightButton, {}, at);
            release(Qt::RightButton, {}, at);
        }
    }

    // Drags a piece to about where it joins its neighbour, in the direction the neighbour's
    // turn requires, and lets go: with `close` within the snapping distance, otherwise within it
    // or just beyond it, now and then with Ctrl or ended by the right button.
    void dragBeside(int index, int other, bool close) {
        ++figures.aimedDrags;
        const int k = rotation(other);
        const int ri = (index - 1) / Game.Cols, ci = (index - 1) % Game.Cols;
        const int ro = (other - 1) / Game.Cols, co = (other - 1) % Game.Cols;
        const int grid = ro < ri ? 1 : co < ci ? 2 : ro > ri ? 3 : 4;
        int screen = (grid - k + 5) % 4;
        if (screen == 0) screen = 4;
        const int s = Game.PicHeight / Game.Rows;
        const platform::ImageControl& neighbour = piece(other);
        Point target{neighbour.left(), neighbour.top()};
        target.x += screen == 2 ? s : screen == 4 ? -s : 0;
        target.y += screen == 1 ? s : screen == 3 ? -s : 0;
        if (close) {
            const int dx = pick(Game.SnapDistance), dy = pick(Game.SnapDistance - dx);
            target.x += chance(50) ? dx : -dx;
            target.y += chance(50) ? dy : -dy;
        } else {
            const int reach = Game.SnapDistance + 3;
            target.x += pick(reach) - reach / 2;
            target.y += pick(reach) - reach / 2;
        }

        const platform::ImageControl& moved = piece(index);
        const Point grip = pointOn(index, false);
        const Point offset{grip.x - moved.left(), grip.y - moved.top()};
        const bool plain = close || chance(90);
        const Qt::KeyboardModifiers modifiers = plain ? Qt::NoModifier : Qt::ControlModifier;
        press(Qt::LeftButton, modifiers, grip);
        const Point to{target.x + offset.x, target.y + offset.y};
        const int steps = 1 + pick(4);
        for (int n = 1; n <= steps; ++n)
            move({grip.x + (to.x - grip.x) * n / steps, grip.y + (to.y - grip.y) * n / steps});
        release(close || chance(92) ? Qt::LeftButton : Qt::RightButton, modifiers, to);
    }

    std::string aimedTurn() {
        int index = 0, other = 0;
        if (!pairToJoin(chance(50), index, other)) return "aimed turn (no pair)";
        turnAlike(index, other);
        return "aimed turn of " + std::to_string(index) + " to " + std::to_string(other);
    }
    std::string aimedDrag() {
        int index = 0, other = 0;
        if (!pairToJoin(chance(50), index, other)) return "aimed drag (no pair)";
        dragBeside(index, other, false);
        return "aimed drag of " + std::to_string(index) + " to " + std::to_string(other);
    }
    // A player who sets about finishing the picture: piece after piece joined to the group of
    // piece 1, until the game ends or the attempts run out.
    std::string solve() {
        int attempts = 0, index = 0, other = 0;
        for (; attempts < 3 * Game.Count && !Game.Stopped && pairToJoin(true, index, other);
             ++attempts) {
            turnAlike(index, other);
            dragBeside(index, other, true);
        }
        return "solve, " + std::to_string(attempts) + " drags";
    }

    std::string save() {
        if (!form->saveAction->isEnabled()) return "save (not offered)";
        static const char* const names[] = {"game", "second.pzl", "Партия.PZL"};
        const std::string chosen = folder.file(names[pick(3)]);
        const std::string path = SavedGameName(chosen);
        soak::BoardState state;
        form->runFileDialog = [&](QFileDialog&) {
            state = soak::captureBoard(Game, pictureWindow->Imag);
            return QString::fromStdString(chosen);
        };
        form->saveAction->trigger();
        saved[path] = std::move(state);
        ++figures.saves;
        std::string done = "save to " + path;
        if (chance(50)) done += "; " + load(path);
        return done;
    }
    std::string load(const std::string& path) {
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        form->openAction->trigger();
        ++figures.loads;
        const std::string difference =
            soak::compareLoaded(saved.at(path), soak::captureBoard(Game, pictureWindow->Imag));
        if (!difference.empty()) note("the game loaded from " + path + " differs: " + difference);
        if (form->menuState() != kMenuAfterLoad) note("the menu after a load is not set for it");
        return "load of " + path;
    }
    std::string loadAny() {
        if (saved.empty()) return "load (nothing saved yet)";
        auto it = saved.begin();
        std::advance(it, pick(int(saved.size())));
        return load(it->first);
    }

    // The settings dialog, answered with OK, "Отмена" or its close button; now and then the
    // record is set directly, as a test may.
    std::string changeSettings() {
        ++figures.settings;
        const int level = pick(3), distance = 1 + pick(100);
        if (chance(15)) {
            Game.Level = level;
            Game.SnapDistance = distance;
            return "settings set directly";
        }
        const int way = pick(10);
        const int levelBefore = Game.Level, distanceBefore = Game.SnapDistance;
        ModalAnswer answer([&](QWidget* modal) {
            if (modal != settingsDialog) {
                note("an unexpected modal window instead of the settings");
                modal->close();
                return;
            }
            settingsDialog->levelButtons[std::size_t(level)]->click();
            settingsDialog->snapSlider->setValue(distance);
            if (way < 7)
                settingsDialog->okButton->click();
            else if (way < 9)
                settingsDialog->cancelButton->click();
            else
                settingsDialog->close();
        });
        form->settingsAction->trigger();
        if (!answer.answered()) note("the settings dialog was not shown");
        const bool taken = way < 7;
        if (Game.Level != (taken ? level : levelBefore) ||
            Game.SnapDistance != (taken ? distance : distanceBefore))
            note("the settings dialog did not leave the settings as answered");
        return std::string("settings ") + (taken ? "OK" : way < 9 ? "cancelled" : "closed");
    }

    std::string newPicture() {
        const std::string& path = pictures[std::size_t(pick(int(pictures.size())))];
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        form->newGameAction->trigger();
        ++figures.pictures;
        return "new picture " + path;
    }
    // After a load "Перезапуск игры" is not offered: the player ends the game or opens the
    // picture again first.
    std::string restart() {
        std::string done;
        if (!form->restartAction->isEnabled()) done = (chance(50) ? stop() : newPicture()) + "; ";
        const int level = Game.Level;
        form->restartAction->trigger();
        ++figures.restarts[std::size_t(level)];
        return done + "restart at level " + std::to_string(level);
    }
    std::string stop() {
        if (!form->stopAction->isEnabled()) return "stop (not offered)";
        form->stopAction->trigger();
        ++figures.stops;
        return "stop";
    }

    std::string step() {
        const int roll = pick(1000);
        if (roll < 230) return randomPress();
        if (roll < 560) return randomMove();
        if (roll < 760) return randomRelease();
        if (roll < 790) return doublePress();
        if (roll < 890) return aimedDrag();
        if (roll < 930) return aimedTurn();
        if (roll < 943) return chance(30) ? solve() : aimedDrag();
        if (roll < 955) return save();
        if (roll < 963) return loadAny();
        if (roll < 978) return changeSettings();
        if (roll < 990) return restart();
        if (roll < 994) return stop();
        return newPicture();
    }

    // What went wrong in the last step, or an empty text.
    std::string check() {
        if (!problem.empty()) return std::exchange(problem, {});
        if (!errors.texts.empty())
            return "an error box: " + std::exchange(errors.texts, {}).front();
        bool won = false;
        for (const std::string& message : std::exchange(dialogs.messages, {})) {
            if (message != "Игра завершена") return "a message box: " + message;
            won = true;
            ++figures.wins;
        }
        figures.champions += long(std::exchange(dialogs.inputCaptions, {}).size());
        if (dialogs.answers.empty())
            dialogs.answers.push_back("Игрок " + std::to_string(figures.wins));
        if (won && (!Game.Stopped || form->playClock.isActive() || form->menuState() != kMenuIdle))
            return "a won game is still running";
        const bool playing = soak::gameOnBoard(Game) && !Game.Stopped;
        if (form->playClock.isActive() != playing)
            return playing ? "a game in play has no clock" : "the clock runs with no game in play";
        if (form->saveAction->isEnabled() != playing)
            return playing ? "a game in play cannot be saved" : "saving is offered with no game";
        if (Game.Count > 0 && allJoined() && playing) return "every piece joined, no end";
        return soak::checkInvariants(Game);
    }

    // The group of piece 1, found as the game finds groups.
    std::vector<bool> groupOfPieceOne() {
        std::vector<bool> seen(std::size_t(Game.Count) + 1);
        std::vector<int> stack{1};
        seen[1] = true;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (int j = 1; j <= Game.Count; ++j)
                if (!seen[std::size_t(j)] && Game.Links[i][j] > 0) {
                    seen[std::size_t(j)] = true;
                    stack.push_back(j);
                }
        }
        return seen;
    }
    bool allJoined() {
        const std::vector<bool> joined = groupOfPieceOne();
        return std::count(joined.begin() + 1, joined.end(), true) == Game.Count;
    }

    void note(const std::string& what) {
        if (problem.empty()) problem = what;
    }

    static std::string describe(const char* what, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers, Point at) {
        std::ostringstream out;
        out << what;
        if (button == Qt::LeftButton) out << " left";
        if (button == Qt::RightButton) out << " right";
        if (button == Qt::MiddleButton) out << " middle";
        if (modifiers & Qt::ControlModifier) out << " with Ctrl";
        out << " at (" << at.x << ", " << at.y << ")";
        return out.str();
    }

    BoardView* view = nullptr;
    std::vector<std::string> pictures;

    std::mt19937 rng{std::uint32_t(fromEnvironment("PUZZLE_SOAK_SEED", kActionSeed))};
    ErrorBoxCatcher errors;
    Qt::MouseButtons held;
    int deliveries = 0;
    std::string problem;
    std::map<std::string, soak::BoardState> saved;
    Figures figures;
};

TEST_F(SoakTest, RandomPlayKeepsTheGameWhole) {
    const long actions = fromEnvironment("PUZZLE_SOAK_ACTIONS", kCiActions);
    const auto started = std::chrono::steady_clock::now();
    Watchdog watchdog;
    std::deque<std::string> recent;
    int links = 0;

    newPicture();
    restart();
    ASSERT_EQ(check(), "");
    for (long n = 1; n <= actions; ++n) {
        watchdog.beat(n);
        recent.push_back(step());
        if (recent.size() > 12) recent.pop_front();
        QCoreApplication::processEvents();  // paints the board; the clock may tick
        figures.actions = n;
        if (const std::string failure = check(); !failure.empty()) {
            std::string history;
            for (const std::string& action : recent) history += "\n  " + action;
            FAIL() << "after action " << n << ": " << failure << "\nthe last actions:" << history;
        }
        const int now = soak::countLinks(Game);
        figures.joins += std::max(now - links, 0);
        links = now;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "soak: %ld actions in %.1f s: %ld presses (%ld handed on, longest chain %d), %ld moves, "
        "%ld releases, %ld aimed drags, %ld joins, %ld wins (%ld champions), %ld saves, %ld "
        "loads, %ld settings, restarts %ld/%ld/%ld at levels 0/1/2, %ld stops, %ld pictures\n",
        figures.actions, seconds, figures.presses, figures.handOns, figures.longestChain,
        figures.moves, figures.releases, figures.aimedDrags, figures.joins, figures.wins,
        figures.champions, figures.saves, figures.loads, figures.settings, figures.restarts[0],
        figures.restarts[1], figures.restarts[2], figures.stops, figures.pictures);
    // The seeds give every kind of step, restarts at every level among them.
    EXPECT_GT(figures.saves, 0);
    EXPECT_GT(figures.loads, 0);
    EXPECT_GT(figures.handOns, 0);
    EXPECT_GT(figures.joins, 0);
    for (long restarts : figures.restarts) EXPECT_GT(restarts, 0);
}

}  // namespace
