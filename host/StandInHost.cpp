/*
 * Plays the platform's side of the bridge on a desktop. Starting brings up the file server and
 * then fills the slot; from there every command passes through serve, which logs it and picks the
 * handler from one table. Handlers answer at once from settings, the notification store or the
 * catalogue, or put something on the overlay. Callbacks into the game go through later, so they
 * run on another loop turn and not inside the call that asked for them.
 */
#include "host/StandInHost.h"

#include <algorithm>

#include "api/HostAnswer.h"
#include "api/HostCommands.h"
#include "host/HostFiles.h"
#include "host/JsonValue.h"
#include "host/PngImage.h"
#include "rt/event.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "rt/system.h"
#include "rt/timer.h"

namespace fs = std::filesystem;
using namespace HostCommand;

namespace {

constexpr const char* HOST_FOLDER = "velkit-host";
constexpr std::int64_t DEFAULT_TOAST_MS = 3000;
constexpr std::int64_t LONGEST_TOAST_MS = 60000;

// Loop time, not the wall clock; without a current loop the entries are stamped 0.
std::int64_t nowMs() {
    auto* loop = rt::Loop::currentOrNull();
    return loop ? loop->now() : 0;
}

std::string textOr(const Value& v, const std::string& fallback) {
    return HostAnswer::asText(v).value_or(fallback);
}

bool isWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// A file named by the settings; a name that would leave its folder is refused outright.
fs::path settingsFile(const fs::path& folder, const std::string& name) {
    auto path = hostfiles::inside(folder, name);
    if (!path) throw HostSettingsError("host setting \"" + name + "\" must be a plain relative name");
    return *path;
}

}  // namespace

// A setting with a name that leaves its folder raises HostSettingsError here, so the host is never
// half built. The folder itself is made last: the notification store takes a missing file as an
// empty list, so it can be built before the folder exists. Failing to create the folder is
// reported and the host carries on.
StandInHost::StandInHost(HostSettings settings, fs::path hostFolder, double designWidth, double designHeight)
    : settings_(std::move(settings)),
      folder_(std::move(hostFolder)),
      overlay_(rt::make<HostOverlay>(designWidth, designHeight)),
      tracking_(settingsFile(folder_, settings_.trackingLogFile)),
      events_(settingsFile(folder_, settings_.eventLogFile)),
      notifications_(settingsFile(folder_, settings_.notificationsFile)),
      catalogue_(AppCatalogue::load(settingsFile(settings_.assetsFolder, settings_.catalogueFile),
                                    settingsFile(settings_.assetsFolder, settings_.webFolder))),
      server_(settingsFile(settings_.assetsFolder, settings_.webFolder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) rt::reportError("stand-in host", "cannot create its folder " + folder_.string());
}

// The slot is emptied only while it still holds this host's entry, so a host installed afterwards
// is left alone.
StandInHost::~StandInHost() {
    if (installed_ && HostSlot::entry() == installed_) HostSlot::clear();
    server_.stop();
}

fs::path StandInHost::folderIn(const fs::path& storageFolder) {
    return storageFolder / HOST_FOLDER;
}

fs::path StandInHost::notificationsFile() const {
    return settingsFile(folder_, settings_.notificationsFile);
}

// The server comes first so that picture addresses can be given out as soon as the game is able to
// ask. Filling the slot goes through the loop even with a delay of 0, so a current loop must exist
// and the slot is not yet filled by this host when start returns.
void StandInHost::start() {
    server_.start();
    later(settings_.readyDelayMs, [this] { installEntry(); });
}

void StandInHost::installEntry() {
    // The slot may keep this function longer than the host lives; the token turns such late calls
    // into a null answer instead of a use of a destroyed object.
    std::weak_ptr<int> life = life_;
    installed_ = HostSlot::install([this, life](const std::string& command, const Value& payload) {
        return life.expired() ? Value() : serve(command, payload);
    });
}

// Runs f on the loop, never directly. Zero or a negative delay posts it for the next turn, and a
// positive one sets a timer. Both are tied to life_, so work still waiting when the host goes away
// is dropped.
void StandInHost::later(std::int64_t delayMs, std::function<void()> f) {
    auto& loop = rt::Loop::current();
    if (delayMs <= 0)
        loop.post(std::move(f), life_);
    else
        loop.timers().after(delayMs, std::move(f), life_);
}

// An empty handler is simply ignored, so callers need not check. Handler and argument are captured
// by value because the caller's own are gone by the time the posted function runs.
void StandInHost::callGame(const Callback& handler, const Value& argument) {
    if (!handler) return;
    later(0, [handler, argument] { rt::guarded("game callback from the host", [&] { handler(argument); }); });
}

// The folder "." serves only to check the name, and the path found is thrown away. A name that
// would leave the folder, or a server that isn't running, gives an empty address.
std::string StandInHost::assetAddress(const std::string& name) const {
    if (!server_.running() || !hostfiles::inside(".", name)) return {};
    return server_.baseUrl() + name;
}

// Built once, at the first command. A new command needs a row here as well as its method, or serve
// reports it as unknown. Commands with nothing to do on a desktop share logOnly, and the three
// video questions share one refusal.
const std::vector<std::pair<const char*, StandInHost::Handler>>& StandInHost::handlers() {
    static const std::vector<std::pair<const char*, Handler>> table = {
        {API_INIT, &StandInHost::apiInit},
        {PLATFORM_ID, &StandInHost::platformId},
        {IS_AMAZON, &StandInHost::isAmazon},
        {IS_TV, &StandInHost::isTV},
        {MORE_GAME, &StandInHost::logOnly},
        {RATE_ME, &StandInHost::logOnly},
        {SHOW_INFO, &StandInHost::showInfo},
        {GOOGLE_ANALYTICS, &StandInHost::track},
        {SHOW_APP_DETAIL, &StandInHost::logOnly},
        {BASE_VIBRATE, &StandInHost::logOnly},
        {BASE_ALERT, &StandInHost::alert},
        {BASE_ADD_LN, &StandInHost::addNotification},
        {BASE_GET_LN_DATA, &StandInHost::notificationData},
        {BASE_CANCEL_LN, &StandInHost::cancelNotification},
        {TV_MESSAGE_CB, &StandInHost::keepDeviceMessageHandler},
        {REMOTE_CONFIG_COMPLETE_CB, &StandInHost::registerRemoteConfig},
        {UTIL_CREATE_SHORTCUT, &StandInHost::logOnly},
        {NO_MORE_ADS, &StandInHost::noMoreAds},
        {SHOW_SCENE_CHANGE_AD, &StandInHost::sceneChangeAd},
        {SHOW_EMBED_UI_AD, &StandInHost::embedAd},
        {SET_BANNER_AD_VISIBLE, &StandInHost::bannerVisible},
        {VIDEO_AD_IS_SET, &StandInHost::noVideoAd},
        {VIDEO_AD_IS_READY, &StandInHost::noVideoAd},
        {SHOW_VIDEO_AD, &StandInHost::noVideoAd},
        {SHOW_APP_STORE_LOGO, &StandInHost::showLogo},
        {HIDE_APP_STORE_LOGO, &StandInHost::hideLogo},
        {OPEN_APP_STORE, &StandInHost::openAppWall},
        {GET_APP_STORE_DATA, &StandInHost::appWallData},
    };
    return table;
}

Value StandInHost::serve(const std::string& command, const Value& payload) {
    // Logged before the lookup, so unknown commands leave a line too. Callables in the payload
    // appear as null and bytes as their size.
    events_.append({{"time", nowMs()}, {"command", command}, {"payload", jsonFromValue(payload)}});
    const auto& table = handlers();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return command == entry.first; });
    if (it == table.end()) {
        rt::reportError("stand-in host", "unknown command " + command);
        return Value();
    }
    return (this->*(it->second))(payload);
}

Value StandInHost::apiInit(const Value&) {
    return Value();
}
Value StandInHost::platformId(const Value&) {
    return Value(settings_.platformId);
}
Value StandInHost::isAmazon(const Value&) {
    return Value(settings_.isAmazon);
}
Value StandInHost::isTV(const Value&) {
    return Value(settings_.isTV);
}
Value StandInHost::logOnly(const Value&) {
    return Value();
}  // written to the event log by serve()

Value StandInHost::showInfo(const Value& payload) {
    Value delay = payload.get("delay");
    // A missing or non-numeric delay means 3000 ms. Given numbers are held between 0 and 60000, so
    // 90000 shows for 60000 and -5 counts as 0.
    std::int64_t ms = delay.isNumber() ? static_cast<std::int64_t>(delay.asNumber()) : DEFAULT_TOAST_MS;
    overlay_->showToast(textOr(payload.get("info"), ""), std::clamp<std::int64_t>(ms, 0, LONGEST_TOAST_MS));
    return Value();
}

Value StandInHost::track(const Value& payload) {
    // Tracking goes to its own file in addition to the event log, with fixed keys; a key or data
    // the game left out is run through the same conversion as the rest.
    tracking_.append({{"time", nowMs()},
                      {"key", jsonFromValue(payload.get("key"))},
                      {"data", jsonFromValue(payload.get("data"))},
                      {"toVelkit", HostAnswer::asFlag(payload.get("toVelkit"))}});
    return Value();
}

Value StandInHost::alert(const Value& payload) {
    Value handler = payload.get("handler");
    // Without a callable the alert is still shown, and callGame later drops the empty answer.
    Callback answer = handler.isCallable() ? handler.asCallable() : Callback();
    Value no = payload.get("noLabel");
    // A null label is kept apart from a text so the overlay can tell that no second button was
    // asked for.
    std::optional<std::string> noLabel = no.isNull() ? std::nullopt : HostAnswer::asText(no);
    std::weak_ptr<int> life = life_;
    overlay_->showAlert(textOr(payload.get("title"), ""), textOr(payload.get("message"), ""),
                        textOr(payload.get("yesLabel"), "YES"), noLabel, [this, life, answer](bool yes) {
                            if (!life.expired()) callGame(answer, Value(yes));
                        });
    return Value();
}

Value StandInHost::addNotification(const Value& payload) {
    if (!payload.isRecord() || !payload.get("id").isNumber()) {
        rt::reportError("stand-in host", "a local notification without an id");
        return Value();
    }
    Value stored = payload;
    // Ids are stored as whole numbers, so an id sent as 7.0 is kept as 7 and matches what
    // cancelNotification passes on. The change is made on a copy, as the payload belongs to the
    // caller.
    stored.set("id", static_cast<std::int64_t>(payload.get("id").asNumber()));
    stored.set("addedAt", nowMs());
    notifications_.add(stored);
    return Value();
}

Value StandInHost::notificationData(const Value&) {
    return notifications_.all();
}

Value StandInHost::cancelNotification(const Value& payload) {
    // No payload at all asks for every notification to go.
    if (payload.isNull()) {
        notifications_.cancelAll();
    } else if (payload.get("id").isNumber()) {
        // Cut to a whole number just as at adding. A payload that is present but has no numeric id
        // cancels nothing, so a malformed request can't wipe the list.
        notifications_.cancel(static_cast<std::int64_t>(payload.get("id").asNumber()));
    }
    return Value();
}

Value StandInHost::keepDeviceMessageHandler(const Value& payload) {
    Value handler = payload.get("handler");
    deviceMessageHandler_ = handler.isCallable() ? handler.asCallable() : Callback();
    return Value();  // a desktop has no device messages to pass on
}

Value StandInHost::registerRemoteConfig(const Value& payload) {
    Value handler = payload.get("handler");
    if (!handler.isCallable()) return Value();
    Callback deliver = handler.asCallable();
    // The file is read when the delay is over, not at registration, and again for each
    // registration, so edits made in between are picked up. When there is no usable record the
    // handler is not called at all.
    later(settings_.remoteConfigDelayMs, [this, deliver] {
        Value record = remoteConfigRecord();
        if (!record.isNull()) rt::guarded("remote configuration handler", [&] { deliver(record); });
    });
    return Value();
}

// Gives the configuration as a record ready for the game, or null. The variable why carries the
// state through the steps: as long as it is empty the document is good, and the first reason found
// ends in the report below.
Value StandInHost::remoteConfigRecord() {
    auto file = settingsFile(settings_.assetsFolder, settings_.remoteConfigFile);
    std::string why;
    auto text = hostfiles::readText(file, hostfiles::DATA_BYTES, &why);
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so falls under the next check.
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    Value record;
    if (text && !doc.is_object()) why = "not a JSON object";
    if (why.empty()) {
        try {
            // Still able to raise, for a document nested too deeply.
            record = valueFromJson(doc);
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    if (!why.empty()) {
        // Every registration asks again; the file is named once.
        if (!remoteConfigReported_)
            rt::reportError("stand-in host",
                            "no usable remote configuration in " + file.string() + ": " + why);
        remoteConfigReported_ = true;
        return Value();
    }
    // Pictures named by file are served by the host; the icon goes out as the file's bytes.
    for (const char* key : {"mgLogo", "scLogo"}) {
        Value v = record.get(key);
        // A full http or https address passes unchanged, while a name such as "logo.png" becomes
        // the server's base address followed by "logo.png".
        if (v.isText() && !isWebAddress(v.asText())) record.set(key, assetAddress(v.asText()));
    }
    Value icon = record.get("scIcon");
    if (icon.isText()) {
        // The icon is read straight from the web folder, so it works without the server. If the
        // name leaves that folder or the file can't be read, the key is removed, so the game never
        // receives a file name where it expects bytes.
        auto path = hostfiles::inside(settings_.assetsFolder / settings_.webFolder, icon.asText());
        auto bytes = path ? hostfiles::readText(*path, hostfiles::PICTURE_BYTES) : std::nullopt;
        if (bytes)
            record.set("scIcon", Bytes(bytes->begin(), bytes->end()));
        else
            record.erase("scIcon");
    }
    return record;
}

Value StandInHost::noMoreAds(const Value&) {
    // Nothing in this code sets it back, so it holds for the host's lifetime: it hides the banner
    // now, keeps later requests from showing it, and stops both kinds of advertisement.
    noMoreAds_ = true;
    overlay_->setBanner(false);
    return Value();
}

Value StandInHost::sceneChangeAd(const Value&) {
    showAdOncePressEnds(HostOverlay::AdKind::SceneChange, settings_.sceneChangeAdMs);
    return Value();
}

Value StandInHost::embedAd(const Value&) {
    showAdOncePressEnds(HostOverlay::AdKind::Embedded, settings_.embedAdMs);
    return Value();
}

// While the pointer is down this posts itself again, one try per loop turn, until the press ends.
// The noMoreAds_ check runs on each try, so an advertisement still waiting is given up if the game
// turns them off meanwhile. An overlay that is on no stage has no press to wait for and shows it
// at once.
void StandInHost::showAdOncePressEnds(HostOverlay::AdKind kind, std::int64_t ms) {
    if (noMoreAds_) return;
    // A real advertisement loads before it shows. One asked for during a press (a watch-an-ad
    // badge's) opens after that press, so its release and click still reach the game.
    const rt::Stage* stage = overlay_->stage();
    if (stage && stage->pointerIsDown()) {
        later(0, [this, kind, ms] { showAdOncePressEnds(kind, ms); });
        return;
    }
    overlay_->showAd(kind, ms);
}

Value StandInHost::bannerVisible(const Value& payload) {
    // The request is not remembered: one refused because of noMoreAds_ is simply lost.
    overlay_->setBanner(!noMoreAds_ && HostAnswer::asFlag(payload.get("visible")));
    return Value();
}

// Answers false to being set, being ready and being shown alike, so the game gets the same picture
// whichever it asks first.
Value StandInHost::noVideoAd(const Value&) {
    return Value(false);
}

Value StandInHost::showLogo(const Value&) {
    overlay_->setLogo(true);
    return Value();
}

Value StandInHost::hideLogo(const Value&) {
    overlay_->setLogo(false);
    return Value();
}

Value StandInHost::openAppWall(const Value&) {
    std::vector<HostOverlay::Tile> tiles;
    auto web = settings_.assetsFolder / settings_.webFolder;
    for (const auto& game : catalogue_.games()) {
        // An icon name that leaves the web folder, or a picture that can't be loaded, gives a tile
        // with a null picture; the game is still listed by name. Icons are read from disk at each
        // opening.
        auto path = hostfiles::inside(web, game.icon);
        tiles.push_back({game.name, path ? loadPngImage(*path) : nullptr});
    }
    overlay_->showAppWall(tiles);
    return Value();
}

Value StandInHost::appWallData(const Value&) {
    // Without the server the pictures have no address: the app wall answers an empty list.
    return server_.running() ? catalogue_.data(server_.baseUrl()) : Value(ValueList{});
}
