// The remote configuration service client: the maker's values fetched from a server, activated and
// read by key. Used by the remote configuration component; HttpRemoteConfig and FakeRemoteConfig
// implement it.
#pragma once

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Task.h"

namespace platform {

// Outcome of the dependency check. The names are what DependencyStatusName gives for log lines.
enum class DependencyStatus {
  Available,           // the service can run
  UnavailableMissing,  // no configuration address is set
  UnavailableInvalid,  // the address is set but cannot be used (bad form or unsupported scheme)
  UnavailableOther,    // unavailable for another reason; also the state before any check
};

constexpr std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Texts by key, as the service holds its values.
using ConfigTexts = std::map<std::string, std::string, std::less<>>;

// A default registered for a key: a whole number, a text, or a list of texts (read back joined by
// single spaces).
using ConfigDefault = std::variant<std::int64_t, std::string, std::vector<std::string>>;
using ConfigDefaults = std::map<std::string, ConfigDefault, std::less<>>;

// The text form in which a default is read back.
inline std::string ConfigDefaultText(const ConfigDefault& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  const auto& pieces = std::get<std::vector<std::string>>(value);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += pieces[i];
  }
  return joined;
}

// One value as the get-value operation returns it. A key nobody defined reads as "" and 0. A value
// may share the service's own text instead of copying it (a list text can be megabytes long).
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  explicit ConfigValue(std::shared_ptr<const std::string> shared) : text_(std::move(shared)) {}

  const std::string& AsText() const { return text_ ? *text_ : Empty(); }

  // The text read as a floating-point number (surrounding blanks ignored); 0 when the text is not
  // wholly a finite number.
  double AsNumber() const {
    std::string_view view = AsText();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!view.empty() && blank(view.front())) view.remove_prefix(1);
    while (!view.empty() && blank(view.back())) view.remove_suffix(1);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), number);
    if (view.empty() || error != std::errc() || end != view.data() + view.size()) return 0;
    return std::isfinite(number) ? number : 0;
  }

  // AsNumber truncated toward zero (2.9 gives 2, -2.9 gives -2), held to the range of int.
  int AsWholeNumber() const {
    const double number = std::trunc(AsNumber());
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(number);
  }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const std::string> text_;
};

enum class LastFetchStatus {
  Success,  // the last fetch brought values (or confirmed the cached ones)
  Failure,  // the last fetch failed; see FetchFailureReason
  Pending,  // no fetch has finished yet, or one is under way
};

enum class FetchFailureReason { None, Throttled, Error };

// The service's record of its fetches. Times are the epoch when they never happened.
struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::Pending;
  FetchFailureReason reason = FetchFailureReason::None;
  std::chrono::system_clock::time_point throttledEndTime{};
  std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  // Whether the service can run. The task settles on the main thread.
  virtual engine::Task<DependencyStatus> CheckDependencies() = 0;
  // Registers the value each key reads as while no activated value defines it.
  virtual engine::Task<engine::Unit> SetDefaults(const ConfigDefaults& defaults) = 0;
  // Fetches the server's values; a successful fetch younger than cacheExpiry is reused instead.
  virtual engine::Task<engine::Unit> Fetch(std::chrono::seconds cacheExpiry) = 0;
  // Makes the last fetched values the ones GetValue returns.
  virtual engine::Task<engine::Unit> Activate() = 0;

  // The activated value of a key, else its default, else the empty value.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
  // Every key that has an activated value or a default, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  // The values the last Activate made current, in this run or an earlier one (they survive
  // restarts); empty when none were ever activated. Defaults are not among them. The reference
  // stays valid until the next call of a non-const operation.
  virtual const ConfigTexts& ActivatedValues() const = 0;
  // The address of the document the values are fetched from (http, https or file); empty when the
  // service has none.
  virtual std::string Address() const = 0;
  // The address of the document the activated values came from, which their relative links resolve
  // against (it differs from Address() after a start with another address that has not activated
  // anything yet); Address() when none were activated or where they came from is not known.
  virtual std::string ActiveAddress() const { return Address(); }
  virtual FetchInfo LastFetchInfo() const = 0;
};

}  // namespace platform
