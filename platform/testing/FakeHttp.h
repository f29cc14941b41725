// A scriptable image download service for tests: records every request, answers scripted links at
// the next Poll, and lets the test settle or leave pending any other request.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Result.h"
#include "platform/Http.h"

namespace platform::doubles {

class FakeHttp final : public Http {
 public:
  FakeHttp();
  ~FakeHttp() override;
  FakeHttp(const FakeHttp&) = delete;
  FakeHttp& operator=(const FakeHttp&) = delete;

  using Http::DownloadImage;
  ImageDownload DownloadImage(const std::string& link, float rank) override;
  // Settles every pending request whose link has a scripted answer.
  void Poll() override;

  // Scripted answers, used by requests for `link` from the next Poll on (also for ones already pending).
  void Serve(const std::string& link, std::shared_ptr<engine::Texture2D> texture);
  void ServeError(const std::string& link, std::string error);

  // Settles the oldest pending request for `link` now; false when there is none.
  bool Complete(const std::string& link, std::shared_ptr<engine::Texture2D> texture);
  bool Fail(const std::string& link, std::string error);

  void OnRoomWanted(std::function<void(float)> listener) override;
  // Tells the listener that a picture `screens` from the band waits for room (infinity: none waits).
  void WantRoom(float screens);

  // Every link asked for, in order.
  const std::vector<std::string>& requested() const;
  // Requests neither settled nor released.
  std::size_t pending() const;
  // Requests released by their caller before they settled.
  std::size_t released() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform::doubles
