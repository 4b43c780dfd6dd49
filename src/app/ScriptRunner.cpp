/*
 * Turns script text into calls on the running app. Run reads the lines, RunLine splits one into
 * words and picks the command, and the helpers below carry it out, through a hook where one is set
 * and on the app's own services otherwise. Game time moves only through the step hook, so input
 * commands end by running frames that let the app react; settle alone waits in real time. Failures
 * travel back as false with a reason in `error`, to which Run adds the line number. The dump
 * commands gather the game's, the scene's and the ads' state into JSON.
 */
#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "ads/config/AdConfig.h"
#include "ads/promotion/SelfAdComponents.h"
#include "app/AdsHarness.h"
#include "app/HarnessGame.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/WorkerTasks.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/net/WebRequests.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    // Without a '#', find answers npos and substr keeps the whole line. The cut also falls inside
    // a word, and there is no quoting, so an argument can hold neither '#' nor a space. "tap 10 20
    // # deal" gives three words.
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool ToNumber(const std::string& text, double& out) {
    char* tail = nullptr;
    out = std::strtod(text.c_str(), &tail);
    // The tail must sit at the end of the text, so "12px" is refused. strtod also reads "inf" and
    // "nan", and turns "1e999" into infinity; isfinite refuses these.
    return !text.empty() && tail && *tail == '\0' && std::isfinite(out);
}

bool ToInt(const std::string& text, int& out) {
    double d = 0;
    // Whole numbers in any notation pass: "3.0" gives 3 and "1e3" gives 1000, while "2.5" fails.
    // The limit of 1e9 keeps the cast within int. On failure `out` keeps its value.
    if (!ToNumber(text, d) || d != std::floor(d) || std::abs(d) > 1e9) return false;
    out = int(d);
    return true;
}

// A stored text as valid UTF-8: every byte that does not belong to a well-formed sequence becomes
// the four characters "\xNN", so a record written by a damaged or foreign program stays readable.
std::string EscapeInvalidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // The length comes from the lead byte alone. 0 marks a byte that cannot start a sequence:
        // a stray continuation byte, C0 and C1 (overlong only), and F5 upwards.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // Overlong forms, surrogates and code points past U+10FFFF are refused by the second byte.
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        // The length is tested against the end of the text first, so the loop below cannot read
        // past it. E2 82 AC passes as three bytes; ED A0 80, a surrogate, fails because A0 is
        // above the 9F allowed after ED.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = k == 1 ? byte(i + 1) >= low && byte(i + 1) <= high : (byte(i + k) & 0xC0) == 0x80;
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += fmt::format("\\x{:02X}", lead);
            // Only the lead is given up, and the next byte is tried as a new start, so good text
            // after a broken byte survives: C3 41 becomes \xC3 followed by A.
            ++i;
        }
    }
    return out;
}

void CollectTexts(const engine::Node& node, nlohmann::json& out) {
    // An inactive node ends the walk for its whole subtree, so children that are active themselves
    // but hidden by a parent stay out. Of two nodes with the same path, the later text replaces
    // the earlier.
    if (!node.activeSelf()) return;
    if (auto* text = node.GetComponent<engine::Text>()) out[node.Path()] = text->text();
    for (auto& child : node.children()) CollectTexts(*child, out);
}

// What `click` would press now, in tree order.
void CollectButtons(const engine::Node& node, nlohmann::json& out) {
    if (!node.activeSelf()) return;
    if (auto* button = node.GetComponent<engine::Button>(); button && button->IsInteractable())
        out.push_back(node.Path());
    for (auto& child : node.children()) CollectButtons(*child, out);
}

// Every node under `root`, the root itself left out.
void VisitNodes(engine::Node& root, const std::function<void(engine::Node&)>& visit) {
    // Parents come before their children, and inactive nodes are visited too; ClickTarget needs
    // those to report hidden matches. The visitor must not add or remove children while the loop
    // runs over them.
    for (auto& child : root.children()) {
        visit(*child);
        VisitNodes(*child, visit);
    }
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) text += (text.empty() ? "" : ", ") + path;
    return text;
}

}  // namespace

bool ScriptRunner::RunFile(const std::filesystem::path& file, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ec;
    std::ifstream in(file);
    // The overload with an error code does not throw; if the check itself fails it answers false
    // and the stream is read as usual.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = "cannot read the script " + file.string();
        return false;
    }
    return Run(in, error);
}

bool ScriptRunner::Run(std::istream& script, std::string& error) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        // Blank and comment lines count as well, so the number in a message is the line's place in
        // the file.
        ++number;
        std::string why;
        if (!RunLine(line, why)) {
            error = "script line " + std::to_string(number) + ": " + why + " (" + line + ")";
            return false;
        }
        // Quitting is a success: the remaining lines are not read and the run answers true.
        if (quit_) break;
    }
    // getline stops the loop both at the end of the script and on a read error. Only the latter
    // sets the bad bit, so a script that was cut off does not pass as finished.
    if (script.bad()) {
        error = "the script could not be read to its end (after line " + std::to_string(number) + ")";
        return false;
    }
    return true;
}

// Each branch checks its arguments before it touches the app, then acts; falling out of the chain
// means success. `error` should come in empty, because Fail keeps whatever text it already finds
// there.
bool ScriptRunner::RunLine(const std::string& line, std::string& error) {
    const auto w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    // A line fails with the first reason found; a later, vaguer one does not replace it.
    const auto Fail = [&error](std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    };
    auto want = [&](std::size_t count) {
        // The count leaves out the command word: "tap 10 20" has three words and satisfies
        // want(2).
        if (w.size() == count + 1) return true;
        return Fail(cmd + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    };
    // Reads two words from `at` on without a bounds check, so the callers test the word count
    // first, relying on || to stop there.
    auto point = [&](std::size_t at, engine::Vector2& p) {
        double x = 0, y = 0;
        // A pixel is a float further on; a number beyond a float's range has no pixel to stand for.
        const auto pixel = [](double v) { return std::abs(v) <= std::numeric_limits<float>::max(); };
        if (!ToNumber(w[at], x) || !ToNumber(w[at + 1], y) || !pixel(x) || !pixel(y)) {
            return Fail("coordinates must be numbers");
        }
        p = {float(x), float(y)};
        return true;
    };
    // CardGrip and the card and pile branches use hooks_.game without a null check, so this has to
    // come before them.
    auto needGame = [&]() {
        if (hooks_.game) return true;
        return Fail(cmd + " needs the game table, which is not set up");
    };
    engine::Vector2 p, q;
    if (cmd == "wait") {
        double s = 0;
        // With a wrong word count, want has already written its message and this one is dropped.
        // The day's limit also keeps the frame count, about 5.18 million, well inside an int.
        if (!want(1) || !ToNumber(w[1], s) || s < 0 || s > kMaxWaitSeconds)
            return Fail("wait takes seconds from 0 to a day");
        Wait(s);
    } else if (cmd == "frames") {
        int n = 0;
        if (!want(1) || !ToInt(w[1], n) || n < 0 || n > int(kMaxWaitSeconds / kFrame))
            return Fail("frames takes a count up to a day's frames");
        Frames(n);
    } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
        if (!want(2) || !point(1, p)) return false;
        if (cmd == "tap") Tap(p);
        if (cmd == "press") Press(p);
        if (cmd == "move") Move(p);
        if (cmd == "release") Release(p);
    } else if (cmd == "drag") {
        double seconds = 0.3;
        // Five words mean no duration was given and 0.3 seconds stands; a sixth word replaces it.
        if ((w.size() != 5 && w.size() != 6) || !point(1, p) || !point(3, q) ||
            (w.size() == 6 && (!ToNumber(w[5], seconds) || seconds < 0 || seconds > kMaxWaitSeconds))) {
            return Fail("drag takes X1 Y1 X2 Y2 [SECONDS], seconds up to a day");
        }
        Drag(p, q, seconds);
    } else if (cmd == "tap-card" || cmd == "tap-pile") {
        int id = 0;
        if (!want(1) || !ToInt(w[1], id)) return Fail(cmd + " takes an id");
        if (!needGame()) return false;
        // For a card, CardGrip has already put its own reason into `error`, so the pile message
        // below only shows for tap-pile.
        const auto at = cmd == "tap-card" ? CardGrip(id, error) : hooks_.game->PileCenter(id);
        if (!at) {
            return Fail("no such pile " + w[1] + " on the table");
        }
        Tap(*at);
    } else if (cmd == "drag-card") {
        int card = 0, pile = 0;
        if (!want(2) || !ToInt(w[1], card) || !ToInt(w[2], pile))
            return Fail("drag-card takes a card id and a pile id");
        if (!needGame()) return false;
        const auto grip = CardGrip(card, error);
        if (!grip) return false;
        const auto centre = hooks_.game->CardCenter(card);
        const auto target = hooks_.game->PileTopCenter(pile);
        if (!centre || !target) {
            return Fail("no such pile " + w[2] + " on the table");
        }
        // The pointer travels by the distance between the two centres, which keeps the offset of
        // the grip. With the card's centre at (100, 200), the grip at (110, 250) and the target at
        // (400, 300), the release is at (410, 350) and the card's centre arrives on the target.
        Drag(*grip, *grip + (*target - *centre), 0.3);
    } else if (cmd == "click") {
        if (!want(1) || !Click(w[1], error)) return false;
    } else if (cmd == "wheel") {
        int notches = 0;
        if (!want(3) || !point(1, p)) return false;
        if (!ToInt(w[3], notches) || notches < -100 || notches > 100)
            return (error = "wheel takes a point and whole notches from -100 to 100", false);
        if (hooks_.wheel)
            hooks_.wheel(p, notches);
        else
            app_.Service<engine::EventSystem>().Scroll(p, {0, float(notches)});
        Frames(1);
    } else if (cmd == "mark") {
        if (!want(1)) return false;
        // Without the hook the line is accepted and does nothing, so a benchmark script also plays
        // in other runners.
        if (hooks_.mark) hooks_.mark(w[1]);
    } else if (cmd == "key") {
        if (!want(1) || w[1] != "back") return Fail("only 'key back' is known");
        if (hooks_.backKey)
            hooks_.backKey();
        else
            app_.Service<engine::EventSystem>().BackKey();
        Frames(1);
    } else if (cmd == "background" || cmd == "foreground") {
        if (!want(0)) return false;
        ToBackground(cmd == "background");
    } else if (cmd == "screenshot") {
        if (!want(1)) return false;
        if (!hooks_.screenshot) {
            return Fail("screenshots are not available");
        }
        return hooks_.screenshot(w[1], error);
    } else if (cmd == "dump") {
        if (!want(1)) return false;
        return WriteJson(w[1], Dump(), error);
    } else if (cmd == "prefs") {
        if (!want(1)) return false;
        return WriteJson(w[1], PrefsDump(), error);
    } else if (cmd == "screen") {
        // Turns or resizes the simulated device: the screen the app sees changes, then one frame runs.
        int width = 0, height = 0;
        // Splits at the first 'x': "1920x1080" gives 1920 and 1080. A missing side leaves an empty
        // text, which ToInt refuses.
        const auto x = w.size() == 2 ? w[1].find('x') : std::string::npos;
        if (x == std::string::npos || !ToInt(w[1].substr(0, x), width) ||
            !ToInt(w[1].substr(x + 1), height) || width <= 0 || height <= 0 || width > 16384 ||
            height > 16384) {
            return Fail("screen takes WIDTHxHEIGHT");
        }
        if (hooks_.resize) {
            hooks_.resize(width, height);
        } else {
            app_.screen().width = width;
            app_.screen().height = height;
        }
        Frames(1);
    } else if (cmd == "settle") {
        double s = kDefaultSettleSeconds;
        if (w.size() > 2 || (w.size() == 2 && (!ToNumber(w[1], s) || s < 0 || s > 3600)))
            return error = "settle takes at most one argument, seconds of real time up to an hour", false;
        // The answer is not used: running out of time logs a warning, and the script goes on with
        // the next line.
        Settle(s);
    } else if (cmd == "ad") {
        if (!want(1) || (w[1] != "close" && w[1] != "watch")) return Fail("ad takes close or watch");
        if (w[1] == "close") {
            if (!AdsHarness(app_).Close(error)) return false;
            Frames(1);
        } else if (!WatchAd(error)) {
            return false;
        }
    } else if (cmd == "quit") {
        if (!want(0)) return false;
        // Only raises the flag; Run looks at it after this line has succeeded, and closing the app
        // is left to the caller.
        quit_ = true;
    } else {
        return Fail("unknown command " + cmd);
    }
    return true;
}

void ScriptRunner::Frames(int n) {
    // The step hook is required: an unset std::function throws when called. The other hooks are
    // tested before use.
    for (int i = 0; i < n; ++i) hooks_.step(kFrame);
}

void ScriptRunner::Wait(double seconds) {
    // Rounds to the nearest frame, since kFrame is a float slightly above 1/60: 0.3 seconds
    // divides to just under 18, which a plain cast would cut to 17. A wait shorter than half a
    // frame runs none.
    Frames(int(std::lround(seconds / kFrame)));
}

bool ScriptRunner::WatchAd(std::string& error) {
    AdsHarness ads(app_);
    auto left = ads.CountdownLeft(error);
    if (!left) return false;
    // Rounded up so that the frames cover the whole countdown: 5 seconds left gives 300 frames.
    Frames(int(std::ceil(*left / kFrame)));
    // A frame's rounding may stop just short of the end.
    for (int extra = 0; extra < 10 && (left = ads.CountdownLeft(error)) && *left > 0; ++extra) Frames(1);
    return true;
}

bool ScriptRunner::Settle(double seconds) {
    auto& requests = app_.Service<engine::WebRequests>();
    auto& workers = app_.Service<engine::WorkerTasks>();  // pictures decoding, documents parsing
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        AdsHarness ads(app_);
        // Any one source of work keeps the wait going. This is tested before the deadline, so
        // "settle 0" still succeeds when nothing is pending.
        const bool busy = requests.InFlight() > 0 || workers.Pending() > 0 || !app_.mainThread().empty() ||
                          ads.EventsPending() || (hooks_.game && hooks_.game->Busy());
        if (!busy) return true;
        if (std::chrono::steady_clock::now() >= until) {
            engine::Log::Warning(fmt::format("settle: {} web requests still in flight after {} s",
                                             requests.InFlight(), seconds));
            return false;
        }
        if (hooks_.settleStep) {
            hooks_.settleStep();
        } else if (!app_.mainThread().empty() || ads.EventsPending()) {
            app_.mainThread().Pump();
            ads.PumpEvents();
        } else {
            // Only other threads can make progress now; the short sleep keeps this loop from
            // taking a whole core meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void ScriptRunner::SendPointer(Hooks::Pointer phase, engine::Vector2 p) {
    if (hooks_.pointer) {
        hooks_.pointer(phase, p);
    } else {
        auto& events = app_.Service<engine::EventSystem>();
        if (phase == Hooks::Pointer::Down) events.PointerDown(p);
        if (phase == Hooks::Pointer::Move) events.PointerMove(p);
        if (phase == Hooks::Pointer::Up) events.PointerUp(p);
    }
    // One frame for each event, so the app updates between a press, a move and a release instead
    // of meeting them all at once.
    Frames(1);
}

void ScriptRunner::ToBackground(bool toBackground) {
    // The two directions mirror each other: focus goes before the pause begins and returns after
    // the pause ends. With the hook set, a frame runs both ways.
    if (hooks_.background) {
        hooks_.background(toBackground);
    } else if (toBackground) {
        app_.SetFocused(false);
        app_.SetPaused(true);
    } else {
        app_.SetPaused(false);
        app_.SetFocused(true);
    }
    // Coming back shows a frame at once; going away leaves the app as the background leaves it.
    if (!toBackground || hooks_.background) Frames(1);
}

void ScriptRunner::Press(engine::Vector2 p) {
    SendPointer(Hooks::Pointer::Down, p);
}

void ScriptRunner::Move(engine::Vector2 p) {
    SendPointer(Hooks::Pointer::Move, p);
}

void ScriptRunner::Release(engine::Vector2 p) {
    SendPointer(Hooks::Pointer::Up, p);
}

void ScriptRunner::Tap(engine::Vector2 p) {
    Press(p);
    Release(p);
}

void ScriptRunner::Drag(engine::Vector2 from, engine::Vector2 to, double seconds) {
    Press(from);
    // At least one step, so a drag of 0 seconds still moves and the division below is by no zero.
    // 0.3 seconds makes 18 moves, 20 frames with the press and the release. The last step has a
    // fraction of exactly 1 and lands on `to`.
    const int steps = std::max(1, int(std::lround(seconds / kFrame)));
    for (int i = 1; i <= steps; ++i) Move(engine::Vector2::Lerp(from, to, float(i) / float(steps)));
    Release(to);
}

std::optional<engine::Vector2> ScriptRunner::CardGrip(int card, std::string& error) const {
    if (auto at = hooks_.game->CardTapPoint(card)) return at;
    const std::string id = std::to_string(card);
    // A card that has a centre is on the table, so the missing tap point means it is covered;
    // without a centre the id itself is unknown.
    error = hooks_.game->CardCenter(card)
                ? "card " + id + " is wholly covered: no point of it takes the pointer"
                : "no such card " + id + " on the table";
    return std::nullopt;
}

engine::Node* ScriptRunner::ClickTarget(const std::string& path, std::string& error) const {
    // Active nodes at the full path, active nodes whose path ends with it in whole names, hidden ones.
    std::vector<engine::Node*> atPath, endingWith;
    std::vector<std::string> hidden;
    auto collect = [&](engine::Node& root) {
        VisitNodes(root, [&](engine::Node& node) {
            const std::string full = node.Path();
            const bool exact = full == path;
            // The added slash makes the suffix match whole names: "Play" finds "Menu/Play" but not
            // "Menu/AutoPlay".
            if (!exact && !full.ends_with("/" + path)) return;
            if (!node.activeInHierarchy())
                hidden.push_back(full);
            else
                (exact ? atPath : endingWith).push_back(&node);
        });
    };
    collect(app_.sceneRoot());
    collect(app_.persistentRoot());
    // Exact matches shut out the suffix matches, so a full path stays usable when a longer path
    // ends the same way. Two active nodes sharing one full path are still ambiguous and fail
    // below.
    const auto& named = atPath.empty() ? endingWith : atPath;
    if (named.size() == 1) return named.front();
    if (named.empty()) {
        error = "no active node at or ending with " + path;
        if (!hidden.empty()) error += " (hidden: " + Joined(hidden) + ")";
    } else {
        std::vector<std::string> paths;
        for (const engine::Node* node : named) paths.push_back(node->Path());
        error = path + " names " + std::to_string(named.size()) + " active nodes: " + Joined(paths);
    }
    return nullptr;
}

bool ScriptRunner::Click(const std::string& path, std::string& error) {
    engine::Node* node = ClickTarget(path, error);
    if (!node) return false;
    auto* button = node->GetComponent<engine::Button>();
    // A button wins over a toggle on the same node; the toggle is only looked for when there is no
    // button.
    if (!button) return ClickToggle(*node, error);
    if (!node->activeInHierarchy() || !button->IsInteractable()) {
        error = node->Path() + " cannot be clicked now (hidden or not interactable)";
        return false;
    }
    // Pressed directly, with no screen position involved, unlike tap, which goes through pointer
    // events. The frame after it lets the app react before the next line.
    button->Press();
    Frames(1);
    return true;
}

// A toggle flips as the pointer's click would flip it (a toggle of a group that is on stays on).
bool ScriptRunner::ClickToggle(engine::Node& node, std::string& error) {
    auto* toggle = node.GetComponent<engine::Toggle>();
    if (!toggle) {
        error = node.Path() + " is not a button or a toggle";
        return false;
    }
    if (!node.activeInHierarchy() || !toggle->IsInteractable()) {
        error = node.Path() + " cannot be clicked now (hidden or not interactable)";
        return false;
    }
    toggle->OnPointerClick(engine::PointerEventData{});
    Frames(1);
    return true;
}

nlohmann::json ScriptRunner::Dump() const {
    nlohmann::json out = nlohmann::json::object();
    // The game writes first, so the generic keys set below replace any of the same name. "dialogs"
    // is the exception: the game's list is kept, and an empty one is added only when it gave none.
    if (hooks_.game) hooks_.game->Dump(out);
    nlohmann::json texts = nlohmann::json::object();
    CollectTexts(app_.sceneRoot(), texts);
    CollectTexts(app_.persistentRoot(), texts);
    out["texts"] = std::move(texts);
    nlohmann::json buttons = nlohmann::json::array();
    CollectButtons(app_.sceneRoot(), buttons);
    CollectButtons(app_.persistentRoot(), buttons);
    out["buttons"] = std::move(buttons);
    if (!out.contains("dialogs")) out["dialogs"] = nlohmann::json::array();
    // In the background: the quit window's exit and the background line put it there.
    out["paused"] = app_.isPaused();
    out["adConfig"] = AdConfigDump();
    out["ads"] = AdsHarness(app_).Dump();
    out["promotion"] = pz::SelfAdComponents::Dump(app_);
    return out;
}

nlohmann::json ScriptRunner::AdConfigDump() const {
    // Found, not created: a dump changes nothing.
    const auto* config = app_.FindObjectOfType<pz::AdConfig>(true);
    // The null pointer becomes a JSON null, which a reader can tell from a configuration that
    // exists but is not ready.
    if (!config) return nullptr;
    return {{"isInit", config->isInit},
            {"ready", config->ready()},
            {"mode", config->remoteConfig ? int(config->remoteConfig->GetMode()) : 0},
            {"providers", config->providers},
            {"showBanner", config->showBanner},
            {"showInterstitial", config->showInterstitial},
            {"showRewardedVideo", config->showRewardedVideo},
            {"show_interval", config->show_interval},
            {"show_cd", config->show_cd},
            {"forChildAge", config->forChildAge}};
}

nlohmann::json ScriptRunner::PrefsDump() const {
    nlohmann::json out = nlohmann::json::object();
    // Not a structured binding: clang before 16 cannot capture one in the lambda (the fuzz build).
    for (const auto& entry : app_.prefs().All()) {
        // The JSON library throws when it writes out a string that is not valid UTF-8, so one
        // damaged record would cost the whole dump. Keys are escaped as well as values.
        const std::string key = EscapeInvalidUtf8(entry.first);
        std::visit(
            [&](const auto& v) {
                // The lambda is compiled for each type a preference can hold; the branch has to be
                // decided at compile time because only strings can go to the escaping function.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out[key] = EscapeInvalidUtf8(v);
                else
                    out[key] = v;
            },
            entry.second);
    }
    return out;
}

bool ScriptRunner::WriteJson(const std::filesystem::path& file, const nlohmann::json& value,
                             std::string& error) const {
    std::ofstream out(file);
    out << value.dump(1) << '\n';
    // Closed before the check: a full disk only shows when the buffer reaches the file.
    out.close();
    // Stream errors stick, so this one test covers a file that did not open, a failed write and a
    // failed close.
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace app
