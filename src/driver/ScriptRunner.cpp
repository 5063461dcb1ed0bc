/*
 * Carries out driver script lines against a running game and turns the outcome into transcript
 * lines and an exit status. Each line is parsed, handed to the recorder when one is set, then
 * executed. Handlers return an empty string on success and an error text otherwise, and an error
 * ends the run, while a failed expectation just marks it as failed. Settings given before boot are
 * kept and written into components through a callback as the app makes them. Replay enters beside
 * the script path, feeding recorded frames and events straight into the world.
 */
#include "driver/ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "assembly/GameApp.h"
#include "assembly/Transcript.h"
#include "bot/Autoplay.h"
#include "driver/WorldHash.h"
#include "engine/StandIn.h"
#include "engine/ValueText.h"
#include "engine/World.h"
#include "packages/physics/Collider.h"
#include "packages/shooter/ShooterEnemy.h"
#include "packages/shooter/ShooterPlayer.h"
#include "packages/vehicle/DrivingControls.h"
#include "prefs/PreferenceStore.h"
#include "recording/InputRecorder.h"
#include "ui/Widgets.h"

namespace bl {

namespace {

// A guard against a typo that would run for days; a script that needs more says so in steps.
constexpr long long kMaxFramesAtOnce = 10'000'000;

// The commands that only make sense while the game runs.
bool playsTheGame(const std::string& name) {
    // execute passes these names through needRun first, so their branches use app_.world() without
    // a test of their own. A new command that reaches into the world without checking for a
    // running app belongs in this list.
    static const std::vector<std::string> names = {
        "frames", "seconds", "press", "call",       "trigger",    "collide", "pointer",
        "tap",    "key",     "kill",  "background", "foreground", "drive",   "worldhash"};
    // A linear search is enough for a list this short that is consulted once per executed command.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Rebuilds a command for a notice with single spaces between the words, so {"tap", "10", "20"}
// gives "tap 10 20". The blanks of the original line are not preserved.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

}  // namespace

// Defined here, not in the header, because the header only forward declares Autoplay and the
// unique_ptr needs the full type to delete it.
ScriptRunner::~ScriptRunner() = default;

ScriptRunner::ScriptRunner(GameApp& app, Transcript& transcript, std::ostream& errors)
    : app_(app), transcript_(transcript), errors_(errors), autoplay_(std::make_unique<Autoplay>()) {
    // The callback captures this runner by pointer, so the app must not make components through it
    // once the runner is gone.
    app_.setAfterFields([this](Component& component) { applyKeptSettings(component); });
}

// Lines count from 1, blank and comment lines included, so error messages match the script's own
// numbering. A stopping error gives status 2 even when an earlier expectation has already failed.
int ScriptRunner::run(std::istream& script) {
    std::string text;
    int line = 0;
    while (std::getline(script, text)) {
        if (!runLine(text, ++line)) {
            transcript_.flush();
            return kErrorStatus;
        }
    }
    transcript_.flush();
    return exitStatus();
}

// True means the line itself goes into the recording. While the game runs, `frames 60` is left out
// because its sixty frames are recorded one by one, and `dt` is left out because replayFrame
// receives each frame's duration. `press` is stored as a line, since it acts on the button
// directly and not through the input queue.
bool ScriptRunner::recordsAsCommand(const ScriptCommand& c) const {
    const std::string& first = c.name();
    // Time and input reach the recording as frames and events, while the game runs; otherwise
    // they only print their notice or error, which a replay prints again from the line.
    static const std::vector<std::string> recordedByEffect = {
        "frames", "seconds", "dt", "tap", "key", "pointer", "background", "foreground"};
    if (std::find(recordedByEffect.begin(), recordedByEffect.end(), first) ==
        recordedByEffect.end())
        return true;
    return !app_.running();
}

// The line is recorded before it is executed, so it comes ahead of the frames and events it causes
// and a line that fails is kept too. Errors from parsing, from execution and from kept settings
// all meet at the end, where they are printed once.
bool ScriptRunner::runLine(const std::string& text, int line) {
    std::string error;
    auto command = ScriptCommand::parse(text, line, error);
    // No command and no error means a blank or comment line: it succeeds and is not recorded.
    if (!command && error.empty()) return true;
    // A line that does not parse stops the run: a replay stops at it too.
    if (recorder_ && (!command || recordsAsCommand(*command))) recorder_->command(line, text);
    if (!command) {
        // A stand-in may take words of its own beyond the documented ones.
        std::vector<std::string> words = ScriptCommand::splitWords(text);
        if (error.rfind("unknown command", 0) == 0 && !words.empty() && standInFor(words[0]))
            error = standInCommand(words);
    } else {
        error = execute(*command);
    }
    if (error.empty() && !keptError_.empty()) {
        error = keptError_;
        line = keptErrorLine_;
    }
    if (error.empty()) return true;
    // Flushed first, so that the output leading up to the error is written before the message on
    // the other stream.
    transcript_.flush();
    errors_ << "error: line " << line << ": " << error << '\n';
    errors_.flush();
    return false;
}

// Built anew for each use because it takes the app's current world, which a boot or restart may
// change. Do not keep one across such a command.
ReferenceLookup ScriptRunner::lookup() const {
    return ReferenceLookup(app_.world(), app_.store());
}

// Shared by get and expect. It can fail in three steps, parsing the reference, finding its place
// and reading the value, and `error` holds the reason from whichever step failed.
std::optional<Value> ScriptRunner::readReference(const std::string& text,
                                                 std::string& error) const {
    auto ref = Reference::parse(text, error);
    if (!ref) return std::nullopt;
    ReferenceLookup look = lookup();
    auto place = look.find(*ref, error);
    if (!place) return std::nullopt;
    return look.read(*place, error);
}

// There are three outcomes: "" with ignored false means go ahead, "" with ignored true means the
// notice is printed and the command must be skipped, and a text means the run stops. The caller
// has to check both results.
std::string ScriptRunner::needRun(const ScriptCommand& c, bool& ignored) {
    ignored = false;
    if (app_.running()) return "";
    // Commands left over after a quit are tolerated so that the script can go on to its
    // expectations or a restart; before the first boot the same command is an error.
    if (quit_) {
        transcript_.line("[driver] the app has quit: " + joined(c.words) + " ignored");
        ignored = true;
        return "";
    }
    return c.name() + " needs a running app: boot first";
}

std::string ScriptRunner::execute(const ScriptCommand& c) {
    const std::string& name = c.name();
    if (playsTheGame(name)) {
        bool ignored = false;
        std::string error = needRun(c, ignored);
        // An ignored command returns the empty error here, which runLine counts as success.
        if (!error.empty() || ignored) return error;
    }
    std::string error;
    if (name == "boot" || name == "restart") {
        error = boot(c);
    } else if (name == "frames") {
        // The parser has already checked the form of the argument, so the optional is dereferenced
        // without a test. The other numeric arguments below rely on the same check.
        error = runFrames(*ValueText::readInteger(c.arg(0)));
    } else if (name == "seconds") {
        // Rounds up to whole frames, and the small subtraction absorbs division noise. At 1/60,
        // 0.5 seconds gives 30 frames even if the quotient lands a hair above 30, while 0.51
        // seconds gives 30.6 and so runs 31. The limit is tested on the double, before the cast,
        // because converting a value too large for long long is undefined.
        double frames = std::ceil(*ValueText::readNumber(c.arg(0)) / dt_ - 1e-9);
        if (frames > static_cast<double>(kMaxFramesAtOnce))
            return "at most " + std::to_string(kMaxFramesAtOnce) + " frames at a time";
        // A negative duration becomes zero frames.
        error = runFrames(std::max(0LL, static_cast<long long>(frames)));
    } else if (name == "dt") {
        // Holds for later `frames` and `seconds` commands, across restarts too, since boot does
        // not reset it.
        dt_ = *ValueText::readNumber(c.arg(0));
    } else if (name == "get") {
        error = get(c);
    } else if (name == "set") {
        error = set(c);
    } else if (name == "expect") {
        error = expect(c);
    } else if (name == "expect-log") {
        bool found = transcript_.findLog(c.arg(0) == "error", c.arg(1));
        if (found)
            transcript_.line("ok line " + std::to_string(c.line));
        else
            transcript_.line("FAIL line " + std::to_string(c.line) + ": no [" + c.arg(0) + "] " +
                             c.arg(1));
        if (!found && transcript_.droppedLogLines() > 0)
            transcript_.line("[driver] expect-log searched the last " +
                             std::to_string(transcript_.logLineLimit()) + " log lines; " +
                             std::to_string(transcript_.droppedLogLines()) +
                             " older ones were no longer kept");
        // Once set, failed_ stays set: a later success cannot turn exit status 1 back to 0.
        failed_ = failed_ || !found;
    } else if (name == "press") {
        error = press(c);
    } else if (name == "call") {
        error = call(c);
    } else if (name == "trigger" || name == "collide") {
        error = contact(c);
    } else if (name == "pointer") {
        Input& input = app_.world()->input();
        if (c.arg(0) == "down")
            input.queuePointerDown();
        else if (c.arg(0) == "up")
            input.queuePointerUp();
        else
            input.queuePointerMove(static_cast<float>(*ValueText::readNumber(c.arg(1))),
                                   static_cast<float>(*ValueText::readNumber(c.arg(2))));
    } else if (name == "tap") {
        // Down where it points in the next frame; up in the frame after, where it still is.
        Input& input = app_.world()->input();
        input.queuePointerPosition(static_cast<float>(*ValueText::readNumber(c.arg(0))),
                                   static_cast<float>(*ValueText::readNumber(c.arg(1))));
        input.queuePointerDown();
        // The release cannot be queued now, or down and up would both be waiting for the same
        // frame. runFrames queues it once the next frame has run.
        releaseAfterNextFrame_ = true;
    } else if (name == "key") {
        std::string key = c.arg(0);
        // A key name may contain spaces. The last argument is the direction and the rest are
        // joined, so `key left shift down` queues "left shift" as pressed; for a one-word name the
        // loop does not run.
        for (std::size_t i = 1; i + 1 < c.argCount(); ++i) key += " " + c.arg(i);
        app_.world()->input().queueKey(key, c.arg(c.argCount() - 1) == "down");
    } else if (name == "drive") {
        auto number = [&](std::size_t i) {
            // Left-out trailing numbers count as zero, so `drive 1` holds {1, 0, 0}.
            return c.argCount() > i ? static_cast<float>(*ValueText::readNumber(c.arg(i))) : 0.0f;
        };
        holdDrive({number(0), number(1), number(2)});
    } else if (name == "autoplay") {
        const bool on = c.arg(0) == "on";
        // Switching off in mid-run has the autoplay release its controls first, while there is
        // still a running world to release them in.
        if (!on && autoplayOn_ && app_.running()) autoplay_->release(*app_.world());
        autoplayOn_ = on;
    } else if (name == "background" || name == "foreground") {
        app_.world()->queueAppPause(name == "background");
    } else if (name == "network") {
        app_.services().setNetwork(c.arg(0) == "on");
    } else if (name == "prefs") {
        error = prefs(c);
    } else if (name == "worldhash") {
        worldHash(c);
    } else if (name == "screenshot") {
        // This early return skips finishQuit, which is harmless here because nothing has acted on
        // the game yet.
        if (!screenshot_) return "screenshot needs a drawn game (--window)";
        error = screenshot_(c.arg(0));
    } else {
        // ads, ad, consent, crash, kill: the stand-in SDKs and packages.
        if ((name == "consent" || name == "crash") && app_.running())
            return name + " is set before boot";
        error = standInCommand(c.words);
    }
    // A command can make the game ask to quit, for example a pressed button. Ending the run here
    // means the next line already sees an app that has quit.
    finishQuit();
    return error;
}

std::string ScriptRunner::boot(const ScriptCommand& c) {
    bool restart = c.name() == "restart";
    // `restart` is accepted after a quit as well as in mid-run, but not as the first start; `boot`
    // is refused only while the app runs.
    if (restart && !everBooted_) return "restart: the app has not booted yet";
    if (!restart && app_.running()) return "boot: the app is running already (restart it)";
    std::string scene = c.argCount() == 1 ? c.arg(0) : GameApp::kLaunchScene;
    quit_ = false;
    releaseAfterNextFrame_ = false;  // a tap of the run that ended goes with it
    // Only the autoplay's state is reset. autoplayOn_ is left alone, so `autoplay on` given before
    // a boot or in an earlier run still holds.
    autoplay_->reset();
    std::string error;
    if (everBooted_)
        error = app_.restart(scene);
    else
        error = app_.boot(scene);
    // Done on each successful start, because the recorder follows a particular world and this one
    // may be new.
    if (recorder_ && app_.running()) recorder_->attach(*app_.world());
    // Set even when the start failed, so the next attempt goes through app_.restart and not
    // app_.boot.
    everBooted_ = true;
    return error;
}

// Runs up to `count` frames, and none for zero or less. It may stop early on a quit or a
// kept-setting error and still returns "": execute then finishes the quit, and runLine reports the
// kept error.
std::string ScriptRunner::runFrames(long long count) {
    if (count > kMaxFramesAtOnce)
        return "at most " + std::to_string(kMaxFramesAtOnce) + " frames at a time";
    for (long long i = 0; i < count; ++i) {
        // Must come before step, so that the controls chosen by the autoplay act in this frame.
        if (autoplayOn_) autoplay_->beforeFrame(*app_.world(), dt_);
        app_.world()->step(dt_);
        // Queued after the step, so the frame just run saw the pointer go down and the following
        // one sees it go up. After `tap` and `frames 1`, the release waits in the queue until
        // another frame runs.
        if (releaseAfterNextFrame_) {
            releaseAfterNextFrame_ = false;
            app_.world()->input().queuePointerUp();
        }
        // A quit ends the run at the end of the frame that asked for it.
        if (app_.services().quitRequested() || !keptError_.empty()) break;
    }
    return "";
}

std::string ScriptRunner::get(const ScriptCommand& c) {
    std::string error;
    auto value = readReference(c.arg(0), error);
    if (!value) return error;
    transcript_.line(c.arg(0) + " = " + value->print());
    return "";
}

// Before boot, a class field is checked and kept for later, while a preference is written at once
// because it needs no running game. While the game runs, the value goes straight to the place
// found.
std::string ScriptRunner::set(const ScriptCommand& c) {
    std::string error;
    auto ref = Reference::parse(c.arg(0), error);
    if (!ref) return error;
    const std::string& text = c.arg(1);
    if (!app_.running() && ref->kind != Reference::Kind::Pref) {
        if (quit_) return "set: the app has quit (restart it first)";
        if (ref->kind != Reference::Kind::Class || ref->steps.empty())
            return "before boot, set takes CLASS.FIELD references only";
        const ClassInfo* cls = Registry::instance().findClass(ref->head);
        if (!cls) return "unknown class " + ref->head;
        // Checked now so that a bad field or value is reported at this line and not only when a
        // component of the class is made.
        error = ReferenceLookup::checkFieldPath(*cls, ref->steps, text);
        if (!error.empty()) return error;
        // Entries are added and never replaced. They are applied in script order, so 5 followed by
        // 7 for the same field leaves 7, and they apply again after a restart.
        kept_.push_back({c.line, cls, ref->steps, text});
        return "";
    }
    ReferenceLookup look = lookup();
    auto place = look.find(*ref, error);
    if (!place) return error;
    return look.write(*place, text);
}

// A mismatch is printed and remembered but returns "", so the script goes on. A reference that
// cannot be read returns an error and stops the run.
std::string ScriptRunner::expect(const ScriptCommand& c) {
    std::string error;
    auto actual = readReference(c.arg(0), error);
    if (!actual) return error;
    const std::string& expected = c.arg(1);
    bool ok;
    // With text after it, `@` names a second reference whose current value is compared. A lone "@"
    // is taken as ordinary expected text.
    if (expected.size() > 1 && expected[0] == '@') {
        auto other = readReference(expected.substr(1), error);
        if (!other) return error;
        ok = actual->matches(*other);
    } else {
        ok = actual->matches(expected);
    }
    std::string line = std::to_string(c.line);
    if (ok)
        transcript_.line("ok line " + line);
    else
        transcript_.line("FAIL line " + line + ": " + c.arg(0) + " = " + actual->print() +
                         ", expected " + expected);
    failed_ = failed_ || !ok;
    return "";
}

void ScriptRunner::worldHash(const ScriptCommand& c) {
    const std::string actual = worldHashText(hashWorld(*app_.world()));
    if (c.argCount() == 0) {
        transcript_.line("[driver] worldhash " + actual);
        return;
    }
    // The hashes are compared as text, so the script must give the same spelling that `worldhash`
    // without an argument prints.
    const bool ok = actual == c.arg(0);
    const std::string line = std::to_string(c.line);
    if (ok)
        transcript_.line("ok line " + line);
    else
        transcript_.line("FAIL line " + line + ": worldhash = " + actual + ", expected " +
                         c.arg(0));
    failed_ = failed_ || !ok;
}

std::string ScriptRunner::press(const ScriptCommand& c) {
    std::string error;
    auto ref = Reference::parse(c.arg(0), error);
    if (!ref) return error;
    SceneObject* object = lookup().findObject(*ref, error);
    if (!object) return error;
    auto* button = object->getComponent<Button>();
    if (!button) return c.arg(0) + " has no Button";
    // A button that cannot be pressed now gives a notice, not an error or a failed expectation; a
    // script that cares has to check the effect with `expect`.
    if (!button->canPress()) {
        transcript_.line("[driver] press " + c.arg(0) + " ignored");
        return "";
    }
    button->press();
    return "";
}

// Resolves the class and its operation first, then looks for a component of that class to call it
// on. An unknown name or wrong argument count is therefore reported before the scenes are
// searched.
std::string ScriptRunner::call(const ScriptCommand& c) {
    std::string error;
    auto ref = Reference::parse(c.arg(0), error);
    if (!ref) return error;
    const ClassInfo* cls = Registry::instance().findClass(ref->head);
    if (!cls) return "unknown class " + ref->head;
    const std::string& opName = ref->steps[0].name;
    const OpInfo* op = cls->op(opName);
    if (!op) return cls->name + " has no operation " + opName;
    if (op->takesInt && c.argCount() != 2) return opName + " takes an integer argument";
    if (!op->takesInt && c.argCount() == 2) return opName + " takes no argument";
    // The parsed reference names the operation as a step, which is not a place to look up. This
    // second reference keeps only the class, so the lookup yields the component itself.
    Reference holder;
    holder.kind = Reference::Kind::Class;
    holder.head = ref->head;
    holder.text = ref->head;
    ReferenceLookup look = lookup();
    auto place = look.find(holder, error);
    if (!place) return error;
    // The class can be known and still have no component in the scenes, and op->call needs a real
    // one.
    if (!place->component) return "no " + cls->name + " in the loaded scenes";
    int32_t argument =
        c.argCount() == 2 ? static_cast<int32_t>(*ValueText::readInteger(c.arg(1))) : 0;
    op->call(*place->component, argument);
    return "";
}

// The contact is queued on the world by object ids, and no handler is called from here. The first
// object must already exist, while the second may be made on the spot.
std::string ScriptRunner::contact(const ScriptCommand& c) {
    std::string error;
    auto selfRef = Reference::parse(c.arg(0), error);
    auto otherRef = selfRef ? Reference::parse(c.arg(1), error) : std::nullopt;
    if (!otherRef) return error;
    ReferenceLookup look = lookup();
    // Looked up before anything is created, so a wrong first reference leaves no extra object in
    // the world.
    SceneObject* self = look.findObject(*selfRef, error);
    if (!self) return error;
    World& world = *app_.world();
    SceneObject* other = nullptr;
    if (otherRef->kind == Reference::Kind::New) {
        other = &world.createObject(otherRef->head);
        // The name given also becomes the tag, so game code that tells objects apart by tag
        // recognises the new one.
        other->setTag(otherRef->head);
        // Made for this command only: it takes no part in the physics.
        other->addComponent<Collider>()->setEnabled(false);
        // Activated only after the tag is set and the collider disabled, so the object is complete
        // when it becomes active.
        world.activate(*other);
    } else {
        other = look.findObject(*otherRef, error);
        if (!other) return error;
    }
    auto kind = c.name() == "trigger" ? World::Contact::Trigger : World::Contact::Collision;
    world.queueContact(kind, self->id(), other->id());
    return "";
}

std::string ScriptRunner::prefs(const ScriptCommand& c) {
    PreferenceStore& store = app_.store();
    // Two arguments store an integer; otherwise the stored entries are listed. Both work without a
    // running game, since they touch only the store.
    if (c.argCount() == 2) {
        store.setInt(c.arg(0), static_cast<int32_t>(*ValueText::readInteger(c.arg(1))));
        return "";
    }
    for (const auto& [key, value] : store.entries())
        transcript_.line("prefs " + key + " = " + std::to_string(value));
    return "";
}

StandIn* ScriptRunner::standInFor(const std::string& word) const {
    for (const auto& standIn : app_.standIns()) {
        auto words = standIn->commandWords();
        if (std::find(words.begin(), words.end(), word) != words.end()) return standIn.get();
    }
    return nullptr;
}

std::string ScriptRunner::standInCommand(const std::vector<std::string>& words) {
    StandIn* standIn = standInFor(words[0]);
    if (!standIn && words[0] == "kill") return kill(words[1]);
    if (!standIn) {
        transcript_.line("[driver] not available yet");
        return "";
    }
    std::vector<std::string> forwarded = words;
    if ((words[0] == "kill" || words[0] == "aim") && words.size() == 2) {
        // The kit reads plain references (/A/B, tag:NAME, CLASS); anything longer is handed
        // over as the path of the object it names.
        std::string error;
        auto ref = Reference::parse(words[1], error);
        if (!ref) return error;
        SceneObject* target = lookup().findObject(*ref, error);
        if (!target) return error;
        // Plain references are forwarded as written. One with steps, or one that starts from a
        // static, is replaced by the path of the object found, because the receiver does not read
        // those forms.
        if (!ref->steps.empty() || ref->kind == Reference::Kind::Static)
            forwarded[1] = target->path();
    }
    std::string error = standIn->command(forwarded, app_.running());
    // Needed for the call straight from runLine, which does not pass through the one in execute.
    // When both run, the second finds the app stopped and does nothing.
    finishQuit();
    return error;
}

std::string ScriptRunner::kill(const std::string& text) {
    std::string error;
    auto ref = Reference::parse(text, error);
    if (!ref) return error;
    SceneObject* target = lookup().findObject(*ref, error);
    if (!target) return error;
    // The player is tried first, so an object carrying both components takes the hit as a player.
    if (auto* player = target->getComponent<ShooterPlayer>())
        player->takeLethalHit();
    else if (auto* enemy = target->getComponent<ShooterEnemy>())
        enemy->takeLethalHit();
    else
        return text + " has no ShooterPlayer or ShooterEnemy";
    return "";
}

// Called by the app for a component once its fields are filled in, so the kept values override the
// loaded ones.
void ScriptRunner::applyKeptSettings(Component& component) {
    // The first failure is the one reported, and nothing more is applied after it.
    if (!keptError_.empty()) return;
    ReferenceLookup look = lookup();
    for (const KeptSetting& kept : kept_) {
        // Compares class records by pointer, so a component whose class has a different record is
        // skipped, even if that class is related.
        if (component.classInfo() != kept.cls) continue;
        std::string error = look.writeFieldPath(component, kept.steps, kept.value);
        if (!error.empty()) {
            keptError_ = error;
            keptErrorLine_ = kept.line;
            return;
        }
    }
}

// Used by replay, where frames do not pass through runLine and its error printing. True means an
// error was printed and the replay must stop.
bool ScriptRunner::reportKeptError() {
    if (keptError_.empty()) return false;
    transcript_.flush();
    errors_ << "error: line " << keptErrorLine_ << ": " << keptError_ << '\n';
    errors_.flush();
    return true;
}

// Frames recorded past the end of the run are skipped and count as success. No tap release is
// queued here, because the recording carries the pointer going up as an event of its own.
bool ScriptRunner::replayFrame(double dt) {
    if (!app_.running()) return true;
    if (autoplayOn_) {
        // The recording holds the autoplay's taps as input events already.
        autoplay_->setTapping(false);
        autoplay_->beforeFrame(*app_.world(), dt);
    }
    app_.world()->step(dt);
    finishQuit();
    return !reportKeptError();
}

// Events must be fed in before the replayFrame call that is to see them; without a running app
// they are dropped.
void ScriptRunner::replayEvent(const InputEvent& event) {
    if (app_.running()) app_.world()->input().queue(event);
}

void ScriptRunner::replayAppPause(bool background) {
    if (app_.running()) app_.world()->queueAppPause(background);
}

// Ends the run once and may be called repeatedly: with no quit requested or no running app it does
// nothing. quit_ then makes needRun ignore game commands with a notice until boot clears it.
void ScriptRunner::finishQuit() {
    if (!app_.services().quitRequested() || !app_.running()) return;
    app_.endRun();
    quit_ = true;
}

}  // namespace bl
