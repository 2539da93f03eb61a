/*
 * Turns queued input and elapsed time into frames for the current player, after reading the device
 * profile and loading a scene. Run paces the calls to Step, which takes the input, walks the
 * component lists phase by phase and then flushes destruction. A component remembers its slot in
 * each list, so leaving one is a single null write, and the holes are squeezed out once the
 * frame's walks are over. Quit only raises a flag; DeliverQuit acts on it once.
 */
#include "engine/core/player.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "engine/core/document.h"
#include "engine/core/frame_pump.h"
#include "engine/core/lifecycle_guard.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

Player*& CurrentSlot() {
  static Player* current = nullptr;
  return current;
}

// A kind the device does not know is refused: read as wifi, "4g" would hide the mobile-data
// confirmation the run meant to rehearse.
NetworkReachability ParseNetwork(const std::string& kind) {
  if (kind == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (kind == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  if (kind == "none") return NetworkReachability::NotReachable;
  throw std::invalid_argument("device \"network\" is \"wifi\", \"carrier\" or \"none\", not \"" + kind + "\"");
}

void ReadAppJson(const std::filesystem::path& path, DeviceProfile& device) {
  std::ifstream in(path);
  // A missing file is no error: the defaults of DeviceProfile stand.
  if (!in) return;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
    device.version = j.value("version", device.version);
    const nlohmann::json d = j.value("device", nlohmann::json::object());
    device.apiLevel = d.value("apiLevel", device.apiLevel);
    // `d` is const, where operator[] on a missing key is undefined, so contains comes first. A
    // list that is too short makes at() throw, which is reported below with the path.
    if (d.contains("screen")) {
      device.screenWidth = d["screen"].at(0).get<int>();
      device.screenHeight = d["screen"].at(1).get<int>();
    }
    const auto readRects = [](const nlohmann::json& list) {
      std::vector<Rect> rects;
      for (const auto& c : list)
        rects.push_back(
            {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()});
      return rects;
    };
    device.cutouts = readRects(d.value("cutouts", nlohmann::json::array()));
    // Assigned only when the key is present, so an empty list (the window reports no cutout) stays
    // distinct from unset (same as `cutouts`).
    if (d.contains("windowCutouts")) device.windowCutouts = readRects(d["windowCutouts"]);
    device.testChannel = d.value("testChannel", device.testChannel);
    const nlohmann::json metadata = d.value("metadata", nlohmann::json::object());
    // Values that are not strings are kept as their JSON text: 42 becomes "42", true becomes
    // "true".
    for (const auto& [key, value] : metadata.items())
      device.metadata[key] = value.is_string() ? value.get<std::string>() : value.dump();
    device.systemLanguage = d.value("systemLanguage", device.systemLanguage);
    device.network = ParseNetwork(d.value("network", std::string("wifi")));
    device.deviceId = d.value("deviceId", device.deviceId);
    device.model = d.value("model", device.model);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("cannot read " + path.string() + ": " + e.what());
  } catch (const std::invalid_argument& e) {
    // ParseNetwork's refusal is not a JSON exception, so it needs its own handler to gain the
    // path.
    throw std::runtime_error("cannot read " + path.string() + ": " + e.what());
  }
}

}  // namespace

Player::Player(PlayerOptions options)
    : options_(std::move(options)), startTime_(std::chrono::steady_clock::now()) {
  SetMaximumDeltaTime(options_.maximumDeltaTime);
  if (!options_.gameDir.empty()) ReadAppJson(std::filesystem::path(options_.gameDir) / "app.json", device_);
  // Done last: if the options or app.json throw above, the destructor never runs, and the former
  // player must still be current.
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

Player::~Player() {
  // Objects go while this player is still current, so teardown code can reach it. Restoring
  // `previous_` relies on nested players ending in reverse order of creation.
  scene_.Clear();
  Object::FlushDestroyQueue();
  CurrentSlot() = previous_;
}

Player* Player::Current() { return CurrentSlot(); }

void Player::LoadScene(const std::string& name) {
  const auto path = std::filesystem::path(options_.gameDir) / "Scenes" / (name + ".json");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("scene not found: " + path.string());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json doc;
  try {
    // Parsed before the scene is touched: text that fails to parse leaves the loaded objects
    // alone.
    doc = ParseDocument(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot read scene " + path.string() + ": " + e.what());
  }
  scene_.Load(doc);
}

void Player::LoadFirstScene() {
  const auto dir = std::filesystem::path(options_.gameDir) / "Scenes";
  std::vector<std::string> names;
  std::error_code ec;
  // With `ec`, a missing directory gives an empty walk instead of a filesystem error, and ends in
  // the "no scene" message.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (names.empty()) throw std::runtime_error("no scene in " + dir.string());
  // Directory order is unspecified; sorting makes the choice repeatable.
  std::sort(names.begin(), names.end());
  LoadScene(names.front());
}

double Player::realtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime_).count();
}

void Player::RegisterBehaviour(Component* component) {
  if (component->isBehaviour_) return;
  component->isBehaviour_ = true;
  for (int list = 0; list < kListCount; ++list) {
    component->playerSlots_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(component);
  }
}

// Safe to repeat: the slot becomes -1 on the first call, and later calls return at once. Entries
// are nulled, not erased, because a walk may be under way and the other components' slots must
// stay right.
void Player::LeavePhase(Component* component, List list) {
  const int slot = component->playerSlots_[list];
  if (slot < 0) return;
  const auto at = static_cast<std::size_t>(slot);
  if (at < lists_[list].size() && lists_[list][at] == component) {
    lists_[list][at] = nullptr;
    ++nullSlots_[list];
  }
  component->playerSlots_[list] = -1;
}

void Player::UnregisterBehaviour(Component* component) {
  if (!component->isBehaviour_) return;
  component->isBehaviour_ = false;
  for (int list = 0; list < kListCount; ++list) LeavePhase(component, static_cast<List>(list));
}

// Squeezes in place and rewrites the slots: [A, null, C] becomes [A, C], with C's slot going from
// 2 to 1. It must not run during a walk, since it moves entries.
void Player::CompactBehaviours() {
  for (int list = 0; list < kListCount; ++list) {
    if (nullSlots_[list] == 0) continue;
    std::vector<Component*>& components = lists_[list];
    std::size_t out = 0;
    for (Component* c : components) {
      if (c == nullptr) continue;
      c->playerSlots_[list] = static_cast<int>(out);
      components[out++] = c;
    }
    components.resize(out);
    nullSlots_[list] = 0;
  }
}

template <typename F>
void Player::ForEachActive(List list, F&& f) {
  // Components added during the walk wait for the next frame; destroyed ones leave a null
  // slot, so the walk never touches freed memory.
  const std::size_t count = lists_[list].size();
  // Indexed, not iterated: `f` may register components and so reallocate the list. Activity is
  // checked at each component's turn, so earlier callbacks can affect it.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = lists_[list][i];
    if (c != nullptr && c->isActiveAndEnabled()) f(c);
  }
}

void Player::SetMaximumDeltaTime(float seconds) {
  // Negated so that NaN is refused too.
  if (!(seconds > 0)) throw std::invalid_argument("the maximum frame step must be a positive number of seconds");
  options_.maximumDeltaTime = seconds;
}

void Player::Step(float dt) {
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  // With a cap of 1/3 and a scale of 2, a dt of 0.5 gives about 0.667 of game time, while unscaled
  // time gains 0.5.
  deltaTime_ = std::min(dt, options_.maximumDeltaTime) * timeScale_;
  time_ += deltaTime_;

  if (onFrameInput) onFrameInput(frameCount_);
  keysDown_.clear();
  keysUp_.clear();
  for (const KeyEvent& e : pendingKeys_) {
    const int key = static_cast<int>(e.key);
    // The sets' results filter repeats: only a key not yet held counts as pressed, only a held one
    // as released. A tap within one frame lands in both keysDown_ and keysUp_.
    if (e.down && keysHeld_.insert(key).second) keysDown_.insert(key);
    if (!e.down && keysHeld_.erase(key) != 0) keysUp_.insert(key);
  }
  pendingKeys_.clear();
  TakeTouches();

  FramePump::RunAll();
  ForEachActive(kStartList, [this](Component* c) {
    if (!c->started_) {
      // Marked and taken off the list before the call, so Start runs once whatever it does.
      // Inactive components stay listed until a frame finds them active.
      c->started_ = true;
      LeavePhase(c, kStartList);
      Guarded([&] { c->Start(); });
    }
  });
  ForEachActive(kUpdateList, [](Component* c) {
    // A component enabled after its turn in the Start walk is not started yet; it waits for the
    // next frame.
    if (c->started_) Guarded([&] { c->Update(); });
  });
  ForEachActive(kLateUpdateList, [](Component* c) {
    if (c->started_) Guarded([&] { c->LateUpdate(); });
  });
  Object::FlushDestroyQueue();
  // After the flush, so holes left by destroyed components go in the same frame.
  CompactBehaviours();
  if (onFrameEnd) onFrameEnd(frameCount_);
  if (quitRequested_) DeliverQuit();
}

void Player::TakeTouches() {
  touches_.clear();
  std::unordered_set<int> sampled;
  for (Touch t : pendingTouches_) {
    // Movement is measured from the finger's last sample, even one of this frame: from (10, 10) to
    // (13, 14) gives (3, 4).
    const auto held = heldFingers_.find(t.fingerId);
    t.deltaPosition =
        held != heldFingers_.end() && t.phase != TouchPhase::Began ? t.position - held->second : Vector2{};
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      heldFingers_.erase(t.fingerId);
    else
      heldFingers_[t.fingerId] = t.position;
    sampled.insert(t.fingerId);
    touches_.push_back(t);
  }
  pendingTouches_.clear();
  for (const auto& [finger, position] : heldFingers_)
    if (sampled.count(finger) == 0) touches_.push_back({finger, position, TouchPhase::Stationary, {}});
  // Stable, so that several samples of one finger keep their queued order.
  std::stable_sort(touches_.begin(), touches_.end(),
                   [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

int Player::Run(float fps, std::optional<double> seconds, std::optional<int> frames) {
  using Clock = std::chrono::steady_clock;
  const auto frameTime = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 30.0f));
  const auto start = Clock::now();
  auto last = start;
  auto next = start;
  int run = 0;
  while (!quitRequested_) {
    if (frames && run >= *frames) break;
    if (seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *seconds) break;
    // Deadlines advance from the previous deadline, not from now, so late wake-ups do not add up.
    // After a slow frame the deadline may already be past; frames then run without sleeping until
    // they catch up.
    next += std::chrono::duration_cast<Clock::duration>(frameTime);
    std::this_thread::sleep_until(next);
    const auto now = Clock::now();
    Step(std::chrono::duration<float>(now - last).count());
    last = now;
    ++run;
  }
  // A quit asked for between frames still reaches the components, once.
  if (quitRequested_) DeliverQuit();
  return run;
}

void Player::SetFocus(bool focus) {
  if (focused_ == focus) return;
  // Set before the walk, so callbacks reading isFocused see the new state.
  focused_ = focus;
  ForEachActive(kAllList, [focus](Component* c) { Guarded([&] { c->OnApplicationFocus(focus); }); });
}

void Player::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  EngineLog::Info("Application.OpenURL: " + url);
  if (onOpenURL) onOpenURL(url);
}

void Player::Quit(int status) {
  quitRequested_ = true;
  // Quit(0), Quit(3), Quit(5) leaves 3.
  if (exitStatus_ == 0) exitStatus_ = status;
}

void Player::DeliverQuit() {
  if (quitDelivered_) return;
  // Set before the callbacks, so neither a nested call nor Run's call after Step's delivers twice.
  quitDelivered_ = true;
  ForEachActive(kAllList, [](Component* c) { Guarded([&] { c->OnApplicationQuit(); }); });
  if (onQuit) onQuit();
}

}  // namespace quarle::engine
