// The desktop remote configuration service: one JSON document of keys and values fetched from an
// http, https or file address, with the fetched and activated values kept in the data folder.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/MainThreadQueue.h"
#include "engine/Result.h"
#include "platform/RemoteConfig.h"

namespace platform {

struct HttpRemoteConfigSettings {
  // Address of the document ({"entries": {...}} or a plain object of keys); empty: service unavailable.
  std::string url;
  // Folder that keeps the fetched values, the activated values and the fetch record.
  std::filesystem::path dataDir;
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{20000};
  // Size cap of the document; the default admits a catalogue of 100,000 records (about 19 MB of
  // list text) with room to spare.
  std::size_t maxBytes = 32 * 1024 * 1024;
  // Throttle after a 429 answer without a usable Retry-After, and the longest one honoured.
  std::chrono::seconds defaultThrottle{60};
  std::chrono::seconds maxThrottle{24 * 60 * 60};
  // Whether the device can reach the network now (a forced offline run, a switch at run time); when
  // it answers false a fetch fails at once, as it would on a phone without network. None: always.
  std::function<bool()> networkReachable;
};

// Keys and their values as texts (numbers in their shortest form, booleans as true/false).
using RemoteConfigEntries = std::map<std::string, std::string, std::less<>>;

// Reads a published document: {"entries": {...}} or a plain object of keys. The error names `url`.
engine::Result<RemoteConfigEntries> ParseRemoteConfigDocument(std::string_view body, const std::string& url);

class HttpRemoteConfig final : public RemoteConfig {
 public:
  // Reads what earlier runs stored. The queue must outlive this object.
  HttpRemoteConfig(HttpRemoteConfigSettings settings, engine::MainThreadQueue& queue);
  // Stops a fetch under way (its task is then cancelled) and finishes pending writes.
  ~HttpRemoteConfig() override;
  HttpRemoteConfig(const HttpRemoteConfig&) = delete;
  HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

  engine::Task<DependencyStatus> CheckDependencies() override;
  engine::Task<engine::Unit> SetDefaults(const ConfigDefaults& defaults) override;
  engine::Task<engine::Unit> Fetch(std::chrono::seconds cacheExpiry) override;
  engine::Task<engine::Unit> Activate() override;

  ConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  const ConfigTexts& ActivatedValues() const override;
  std::string Address() const override;
  std::string ActiveAddress() const override;
  FetchInfo LastFetchInfo() const override;

 private:
  struct State;
  class Worker;

  std::shared_ptr<State> state_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace platform
