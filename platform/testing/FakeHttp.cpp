// The recording image download double.
#include "platform/testing/FakeHttp.h"

#include <algorithm>
#include <cstdint>

namespace platform::doubles {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

// Keeps image requests pending until a test settles them, a scripted answer matches them at Poll,
// or their caller releases them. All bookkeeping sits in one shared State that release callbacks
// reach through a weak pointer. Ids only grow, so searching the map from the front finds the
// oldest request for a link.
struct FakeHttp::State {
  struct Pending {
    std::string link;
    engine::TaskSource<TexturePtr> source;
  };

  std::uint64_t nextId = 1;
  std::map<std::uint64_t, Pending> pending;  // by request id: oldest first
  std::map<std::string, engine::Result<TexturePtr>> answers;
  std::vector<std::string> requested;
  std::size_t released = 0;
  std::function<void(float)> roomListener;

  bool Settle(const std::string& link, const engine::Result<TexturePtr>& answer) {
    auto found =
        std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.second.link == link; });
    if (found == pending.end()) return false;
    // The source is copied out and its entry erased before settling, so anything that runs on
    // completion already finds the request gone.
    engine::TaskSource<TexturePtr> source = found->second.source;
    pending.erase(found);
    if (answer) {
      source.Complete(*answer);
    } else {
      source.Fail(answer.error().message);
    }
    return true;
  }
};

FakeHttp::FakeHttp() : state_(std::make_shared<State>()) {}

// Requests still pending are cancelled rather than left unsettled, and they do not count as
// released.
FakeHttp::~FakeHttp() {
  for (auto& [id, p] : state_->pending) p.source.Cancel("http: the fake download service was destroyed");
}

ImageDownload FakeHttp::DownloadImage(const std::string& link, float /*rank*/) {
  const std::uint64_t id = state_->nextId++;
  state_->requested.push_back(link);
  auto& added = state_->pending[id];
  added.link = link;
  // A weak pointer lets the returned download outlive this service: releasing it then does
  // nothing.
  std::weak_ptr<State> weak = state_;
  return ImageDownload(added.source.task(), [weak, id] {
    auto state = weak.lock();
    if (!state) return;
    auto found = state->pending.find(id);
    // A request that has already settled has no entry, so a late release neither cancels it nor
    // raises the count.
    if (found == state->pending.end()) return;
    found->second.source.Cancel("http: released");
    state->pending.erase(found);
    ++state->released;
  });
}

void FakeHttp::Poll() {
  for (const auto& [link, answer] : state_->answers) {
    // Settle takes one request per call, so the loop repeats until duplicates of the link are
    // answered too. The answer stays scripted for later requests.
    while (state_->Settle(link, answer)) {
    }
  }
}

void FakeHttp::OnRoomWanted(std::function<void(float)> listener) {
  state_->roomListener = std::move(listener);
}

void FakeHttp::WantRoom(float screens) {
  if (state_->roomListener) state_->roomListener(screens);
}

void FakeHttp::Serve(const std::string& link, TexturePtr texture) {
  // Scripting a link again replaces its earlier answer, whether that was a texture or an error.
  state_->answers.insert_or_assign(link, std::move(texture));
}

void FakeHttp::ServeError(const std::string& link, std::string error) {
  state_->answers.insert_or_assign(link, engine::Fail(std::move(error)));
}

bool FakeHttp::Complete(const std::string& link, TexturePtr texture) {
  return state_->Settle(link, std::move(texture));
}

bool FakeHttp::Fail(const std::string& link, std::string error) {
  return state_->Settle(link, engine::Fail(std::move(error)));
}

const std::vector<std::string>& FakeHttp::requested() const { return state_->requested; }

std::size_t FakeHttp::pending() const { return state_->pending.size(); }

std::size_t FakeHttp::released() const { return state_->released; }

}  // namespace platform::doubles
