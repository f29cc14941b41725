// Fuzz target for the remote configuration document reader: any bytes give keys with texts or one
// error that names the document's address; a document read once reads the same when written back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/HttpRemoteConfig.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const std::string url = "https://config.example/remote.json";
  const auto entries = platform::ParseRemoteConfigDocument(body, url);
  if (!entries) {
    Check(entries.error().message.starts_with("remote-config: ") &&
          entries.error().message.find(url) != std::string::npos);
    return 0;
  }
  // Texts only: the values written back as a plain object read as the same keys and values.
  nlohmann::json plain = nlohmann::json::object();
  for (const auto& [key, value] : *entries) plain[key] = value;
  const auto again = platform::ParseRemoteConfigDocument(plain.dump(), url);
  Check(again && *again == *entries);
  return 0;
}
