// The desktop Linux device: locale table, interface probe, link checks and the opener, atomic writes.
#include "platform/DesktopDevice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unicode/uloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "platform/UrlResolve.h"

// Answers what the app asks of a Linux desktop: the user's language, whether a network is up,
// where to cache, how to write a file whole and how to open a link. The parsing and checking sit
// in free functions that work from their arguments, while DesktopDevice holds the state: overrides
// that win over detection, the last network probe, and the opener processes it started. OpenURL
// collects ended openers, checks the link, spawns the opener and records it; a later ReapOpeners
// learns whether that opener failed. The environment block declared here is handed on to the
// opener.
extern char** environ;

namespace platform {

namespace {

// ---- Language names ----

// The names the app knows a language by (English, one word).
constexpr std::array<std::string_view, 43> kLanguageNames = {"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Unknown"};

// Codes whose English name is not one of ours as it stands: the Norwegian and Serbo-Croatian families.
struct LanguageAlias {
  // Kept in lower case, because it is compared with a code that has already been lowered.
  std::string_view code;
  // Returned without the check against kLanguageNames that ICU's names go through, so a new entry
  // must be spelled as in that list.
  std::string_view name;
};
// Consulted before ICU, whose own names would miss: "hr" is Croatian there, which is not in the
// list, and the name for "nb" holds a non-ASCII letter, so both would end as Unknown.
constexpr LanguageAlias kAliases[] = {
    {"no", "Norwegian"},      {"nb", "Norwegian"},      {"nn", "Norwegian"},      {"nob", "Norwegian"},
    {"nno", "Norwegian"},     {"nor", "Norwegian"},     {"sh", "SerboCroatian"},  {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"},  {"bs", "SerboCroatian"},  {"srp", "SerboCroatian"}, {"hrv", "SerboCroatian"},
    {"bos", "SerboCroatian"}, {"hbs", "SerboCroatian"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: tolower is undefined for a negative char, which a byte from 0x80 up can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// True for empty text, so callers have to check the length themselves.
bool AllLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// ICU's English name of a language code, squeezed to one word ("Serbo-Croatian" gives "SerboCroatian"),
// when that word is one of ours.
std::string IcuLanguageName(const std::string& code) {
  UChar buffer[64];
  UErrorCode status = U_ZERO_ERROR;
  // The length counts UTF-16 units. A name of exactly 64 units has no terminator, which does no
  // harm because the loop below goes by the length.
  const int length = uloc_getDisplayLanguage(code.c_str(), "en", buffer, 64, &status);
  // A code ICU does not know comes back as itself with a warning.
  if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > 64) return "Unknown";
  std::string word;
  for (int i = 0; i < length; ++i) {
    const UChar c = buffer[i];
    // No name in the list has a non-ASCII letter, so one such unit settles the answer. It also
    // keeps isalpha within the range it is defined for.
    if (c >= 0x80) return "Unknown";
    if (std::isalpha(c)) word += static_cast<char>(c);
  }
  // "de" becomes "German", which is listed; "ga" becomes "Irish", which is not, and ends as
  // Unknown.
  const bool known = std::find(kLanguageNames.begin(), kLanguageNames.end(), word) != kLanguageNames.end();
  return known ? word : "Unknown";
}

// Expects both parts in lower case; either may be empty.
std::string ChineseName(std::string_view script, std::string_view territory) {
  // Tested before the other territories, so "zh-Hans-HK" is simplified although Hong Kong alone
  // means traditional.
  if (script == "hans" || territory == "cn" || territory == "sg") return "ChineseSimplified";
  if (script == "hant" || territory == "tw" || territory == "hk" || territory == "mo")
    return "ChineseTraditional";
  return "Chinese";
}

// ---- Links ----

bool IsLinkCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  // Double quotes, backslashes, angle brackets and braces are absent, so a link holding one is
  // refused. Square brackets pass here and are confined to the host later, in CheckOpenableLink.
  constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
  return kOthers.find(c) != std::string_view::npos;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The link as a log line may show it: control bytes escaped, cut to a sane length.
std::string Printable(std::string_view link) {
  std::string out;
  // The cut counts bytes of the link, not of the output: each escaped byte grows to four
  // characters, so a newline becomes \x0A and the result can be longer than 200.
  for (char c : link.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (link.size() > 200) out += "...";
  return out;
}

// Takes what stands between "//" and the path, query or fragment. The messages are fragments
// starting with "it" or "its", because CheckOpenableLink sets them into a longer sentence.
engine::Result<void> CheckHost(std::string_view authority) {
  // In "one@two" the host is "two", although the text reads as if it led to "one".
  if (authority.find('@') != std::string_view::npos) return engine::Fail("it names a user before the host");
  std::string_view host = authority;
  std::string_view port;
  // Brackets are handled first, since the colons inside an IPv6 address would otherwise be taken
  // for the start of a port.
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return engine::Fail("its IPv6 host has no closing ']'");
    const std::string_view literal = host.substr(1, close - 1);
    // Checks the characters, not how the groups are arranged. A zone suffix such as "%eth0" is
    // refused because '%' is not among them.
    const bool literalOk = !literal.empty() && std::all_of(literal.begin(), literal.end(), [](char c) {
      return IsHex(c) || c == ':' || c == '.';
    });
    if (!literalOk) return engine::Fail("its IPv6 host is malformed");
    const std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':')
      return engine::Fail("its host is followed by '" + std::string(rest) + "'");
    port = rest.empty() ? rest : rest.substr(1);
  } else {
    // Splits at the first colon, so "a:1:2" gives the port "1:2", which the digit test below
    // refuses.
    const auto colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    // Catches ":80" as well as an authority that is empty altogether.
    if (host.empty()) return engine::Fail("it has no host");
    const bool hostOk = std::all_of(host.begin(), host.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
    if (!hostOk)
      return engine::Fail("its host \"" + std::string(host) + "\" holds characters a host name may not");
  }
  // The order protects stoi, which throws on text without digits and on overflow: at most five
  // characters, then digits only, then not empty. "65536" passes the first two tests and fails the
  // last, while an empty port, as in "host:", is accepted.
  const bool portOk = port.size() <= 5 &&
                      std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                      (port.empty() || std::stoi(std::string(port)) <= 65535);
  if (!portOk) return engine::Fail("its port \"" + std::string(port) + "\" is not a number from 0 to 65535");
  return {};
}

// ---- Interfaces ----

bool IsRoutable(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    const std::uint32_t ip = ntohl(in->sin_addr.s_addr);
    return ip != 0 && (ip >> 16) != 0xA9FE;  // 169.254.0.0/16 is link-local
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    // An interface normally has an IPv6 link-local address as soon as it is up, so counting those
    // would report a network where no router answered.
    return !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) && !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr) &&
           !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  // On Linux getifaddrs also lists packet-level entries, which carry no IP address and are passed
  // over here.
  return false;
}

// Goes by name prefix: "wwan0" counts as mobile, while "wlan0" and "wlp2s0" do not start with "ww"
// and count as local.
bool IsMobileInterface(std::string_view name) {
  return name.starts_with("ww") || name.starts_with("rmnet") || name.starts_with("ppp") ||
         name.starts_with("usb");
}

}  // namespace

// ---- Settings ----

DesktopDeviceSettings DesktopDeviceSettings::FromEnvironment() {
  auto env = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    // A string_view must not be built from null, so an unset variable becomes an empty one, and
    // the code below treats the two alike.
    return value ? value : "";
  };
  DesktopDeviceSettings settings;
  settings.locale = PickLocale(env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
  std::string home(env("HOME"));
  if (home.empty()) {
    // The record belongs to the C library and a later lookup may overwrite it, so the folder is
    // copied into `home` at once.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) home = user->pw_dir;
  }
  settings.cacheFolder = CacheFolderFor(env("XDG_CACHE_HOME"), home);
  return settings;
}

std::string PickLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  // The first value that is not empty wins, so an LC_ALL set to nothing does not hide LANG: "",
  // "", "de_DE.UTF-8" gives "de_DE.UTF-8".
  for (std::string_view value : {lcAll, lcMessages, lang}) {
    if (!value.empty()) return std::string(value);
  }
  return {};
}

std::string CacheFolderFor(std::string_view xdgCacheHome, std::string_view home) {
  // A relative XDG_CACHE_HOME is invalid and is ignored.
  if (!xdgCacheHome.empty() && xdgCacheHome.front() == '/')
    return (std::filesystem::path(xdgCacheHome) / "padshelf").string();
  // An empty home gives "/.cache/padshelf", so the folder does not depend on the working directory
  // in that case.
  return (std::filesystem::path(home.empty() ? "/" : home) / ".cache" / "padshelf").string();
}

// ---- Language ----

std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; "-" and a script part ("zh-Hant-TW") are accepted too.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With `<=` an empty locale still adds one empty part, which parts[0] below relies on.
  // "zh-Hant-TW" gives "zh", "hant" and "tw".
  while (start <= locale.size()) {
    // At the last part find_first_of returns npos, and the min turns that into the end of the
    // text.
    const auto end = std::min(locale.find_first_of("_-", start), locale.size());
    parts.push_back(Lower(locale.substr(start, end - start)));
    start = end + 1;
  }
  const std::string& code = parts[0];
  // Turns away the locales "C" (one letter) and "POSIX" (five), which name no language.
  if (code.size() < 2 || code.size() > 3 || !AllLetters(code)) return "Unknown";

  std::string script;
  std::string territory;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // Parts are told apart by length: four characters for a script, two or three for a territory,
    // the first of each kind winning. Other lengths, such as longer variants, are ignored.
    if (parts[i].size() == 4 && script.empty())
      script = parts[i];
    else if ((parts[i].size() == 2 || parts[i].size() == 3) && territory.empty())
      territory = parts[i];
  }
  if (code == "zh" || code == "zho" || code == "chi") return ChineseName(script, territory);
  for (const auto& alias : kAliases) {
    if (alias.code == code) return std::string(alias.name);
  }
  return IcuLanguageName(code);
}

// ---- Links ----

engine::Result<void> CheckOpenableLink(std::string_view link) {
  // Every refusal goes through Printable, because a refused link may hold the very control bytes
  // it is refused for.
  auto refuse = [&](const std::string& why) -> engine::Result<void> {
    return engine::Fail("device: refused to open the link \"" + Printable(link) + "\": " + why +
                        "; only http and https links are opened");
  };
  if (link.empty()) return refuse("it is empty");
  if (link.size() > 4096) return refuse("it is longer than 4096 characters");
  for (std::size_t i = 0; i < link.size(); ++i) {
    const char c = link[i];
    const auto byte = static_cast<unsigned char>(c);
    // These two tests come before the character list so that the message names the real cause.
    // They also leave only printable ASCII for the message after them, which quotes the character
    // as it is.
    if (byte <= 0x20 || byte == 0x7f) return refuse("it holds a space or a control character");
    if (byte >= 0x80) return refuse("it holds a character that is not percent-encoded");
    if (!IsLinkCharacter(c))
      return refuse(std::string("it holds the character '") + c + "', which a link may not hold");
    // The length test runs first, so nothing past the end is read: in a link of 20 characters a
    // '%' at index 17 still has its digits at 18 and 19, while one at 18 is refused.
    if (c == '%' && (i + 2 >= link.size() || !IsHex(link[i + 1]) || !IsHex(link[i + 2]))) {
      return refuse("it holds a '%' that is not followed by two hex digits");
    }
  }

  const std::string scheme = SchemeOf(link);
  if (scheme.empty()) return refuse("it has no scheme");
  if (scheme != "http" && scheme != "https") return refuse("its scheme is " + scheme + ":");

  // The extra one skips the colon after the scheme.
  std::string_view rest = link.substr(scheme.size() + 1);
  if (!rest.starts_with("//")) return refuse("it has no host");
  rest.remove_prefix(2);
  // For "host:80/a?b" this ends the authority after "host:80"; with no path, query or fragment it
  // takes the whole rest.
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  if (auto host = CheckHost(rest.substr(0, authorityEnd)); !host) return refuse(host.error().message);

  const std::string_view tail = rest.substr(authorityEnd);
  // The character test let brackets through for IPv6 hosts, so the part after the host is checked
  // again here.
  if (tail.find_first_of("[]") != std::string_view::npos)
    return refuse("it holds '[' or ']' outside the host");
  const auto hash = tail.find('#');
  if (hash != std::string_view::npos && tail.find('#', hash + 1) != std::string_view::npos) {
    return refuse("it holds more than one '#'");
  }
  return {};
}

// ---- Interfaces ----

Reachability ReachabilityFromInterfaces(const ifaddrs* interfaces) {
  bool mobile = false;
  for (const ifaddrs* it = interfaces; it; it = it->ifa_next) {
    // An entry may have no address at all, so the null test has to come before IsRoutable, which
    // reads through the pointer.
    if (!it->ifa_addr || !IsRoutable(it->ifa_addr)) continue;
    const unsigned flags = it->ifa_flags;
    // Up alone is not enough: a network port without a cable can be up yet not running.
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    if (IsMobileInterface(it->ifa_name ? it->ifa_name : "")) {
      // Only remembered, because a later local interface takes precedence: a list of wwan0 then
      // eth0, both usable, gives ViaLocalArea. With wwan0 alone the loop ends and the answer is
      // ViaCarrier.
      mobile = true;
      continue;
    }
    return Reachability::ViaLocalArea;
  }
  return mobile ? Reachability::ViaCarrier : Reachability::NotReachable;
}

// ---- Files ----

engine::Result<void> AtomicWriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path target(path);
  // A path ending in '/' has an empty file name.
  if (target.filename().empty())
    return engine::Fail("device: cannot write \"" + path + "\": it names no file");
  auto written = engine::WriteFileAtomically(target, bytes);
  if (written) return {};
  const engine::FileWriteError& error = written.error();
  // The failed step picks the advice: no temporary file points to the folder, and a failure after
  // that points to disk space.
  const bool noTemporary = error.step == engine::FileWriteStep::TemporaryFile;
  return engine::Fail(
      "device: cannot write " + path + ": " + error.Describe() +
      (noTemporary ? "; check that the folder exists and is writable" : "; check free disk space"));
}

// ---- The device ----

DesktopDevice::DesktopDevice(DesktopDeviceSettings settings) : settings_(std::move(settings)) {}

// Does not wait for anything, but a failed opener found here is still reported to the link
// listener, so what the listener uses must be alive at this point.
DesktopDevice::~DesktopDevice() {
  // Openers still running (a browser started in the foreground) are left to finish on their own.
  ReapOpeners();
}

std::string DesktopDevice::SystemLanguage() const {
  if (settings_.language) return *settings_.language;
  return LanguageFromLocale(settings_.locale);
}

// Passing nullopt goes back to the language found from the locale.
void DesktopDevice::SetLanguageOverride(std::optional<std::string> language) {
  settings_.language = std::move(language);
}

void DesktopDevice::SetNetworkOverride(std::optional<bool> reachable) {
  settings_.networkOverride = reachable;
  // Drops the remembered probe, so lifting an override looks at the interfaces again instead of
  // giving an answer from before it.
  probed_.reset();
}

Reachability DesktopDevice::NetworkReachability() const {
  if (settings_.networkOverride) {
    return *settings_.networkOverride ? Reachability::ViaLocalArea : Reachability::NotReachable;
  }
  const auto now = std::chrono::steady_clock::now();
  // The steady clock is used so that a change of the system time neither prolongs nor cuts short
  // the life of a probe.
  if (probed_ && now - probedAt_ < settings_.reachabilityRefresh) return *probed_;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    engine::Log::Error(std::string("device: cannot list the network interfaces: ") + std::strerror(errno) +
                       "; treating the network as unreachable (use --online to force it)");
    // The failure is remembered like any other result, so the error is logged once per refresh
    // interval and not on each call.
    probed_ = Reachability::NotReachable;
  } else {
    probed_ = ReachabilityFromInterfaces(interfaces);
    // The result is a plain value with no pointer into the list, so the list can go now.
    freeifaddrs(interfaces);
  }
  probedAt_ = now;
  return *probed_;
}

std::string DesktopDevice::TemporaryCachePath() const {
  std::error_code ec;
  // Runs on each call, so a folder deleted meanwhile is made again. One that already exists is no
  // error, and the error_code form does not throw.
  std::filesystem::create_directories(settings_.cacheFolder, ec);
  // Logged once per device; the path is returned all the same, and a write into it then reports
  // its own failure.
  if (ec && !cacheFolderReported_) {
    cacheFolderReported_ = true;
    engine::Log::Error("device: cannot create the cache folder " + settings_.cacheFolder + ": " +
                       ec.message() + "; check XDG_CACHE_HOME and the folder's permissions");
  }
  return settings_.cacheFolder;
}

engine::Result<void> DesktopDevice::WriteFileAtomically(const std::string& path,
                                                        const std::vector<std::uint8_t>& bytes) {
  return AtomicWriteFile(path, bytes);
}

bool DesktopDevice::OpenURL(const std::string& link) {
  // Openers that have ended stay as zombies until they are waited for, so each new link first
  // clears the earlier ones.
  ReapOpeners();
  if (auto allowed = CheckOpenableLink(link); !allowed) {
    engine::Log::Error(allowed.error().message);
    // A refused link does not reach the listener, unlike an opener that fails to start.
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Keeps the opener from reading input typed at the app's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Blocked and ignored signals carry over into a spawned program. The empty mask and these
  // defaults let the opener start with normal handling whatever this process has set.
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Its own process group, so a Ctrl-C meant for padshelf does not close the browser.
  posix_spawnattr_setpgroup(&attributes, 0);
  // The mask, the defaults and the group set above take effect only when their flags are named
  // here.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // The link is the opener's only argument: no shell ever sees it.
  std::string program = settings_.linkOpener;
  // argv wants writable char pointers, so both strings are copied into locals that outlive the
  // spawn call.
  std::string argument = link;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  // Searches PATH for the opener. The error comes back as the return value and not in errno, hence
  // strerror(rc) below.
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  // Released before the result is looked at, so both outcomes free them.
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    engine::Log::Error("device: cannot open " + Printable(link) + ": the link opener '" + program +
                       "' could not be started (" + std::strerror(rc) +
                       "); install xdg-utils or open the link by hand");
    if (linkListener_) linkListener_({link, false});
    return false;
  }
  // Remembered so that ReapOpeners can collect the process and name its link if it fails.
  openers_.push_back({pid, link});
  engine::Log::Info("device: opening " + link);
  // True only says that the opener started. If it later ends badly, the listener gets a second
  // call for the same link with false.
  if (linkListener_) linkListener_({link, true});
  return true;
}

int DesktopDevice::ReapOpeners() {
  std::vector<std::string> failed;
  // Returning true drops the entry, and false keeps it for the next round.
  std::erase_if(openers_, [this, &failed](const Opener& opener) {
    int status = 0;
    const pid_t done = ::waitpid(opener.pid, &status, WNOHANG);
    // With WNOHANG, zero means the opener is still running.
    if (done == 0) return false;
    // On any other error the entry stays and is tried again next time.
    if (done < 0) return errno == ECHILD;  // already collected elsewhere
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      engine::Log::Error("device: the link opener '" + settings_.linkOpener + "' ended with status " +
                         std::to_string(WEXITSTATUS(status)) + " for " + opener.link +
                         "; is a web browser installed?");
      failed.push_back(opener.link);
    } else if (WIFSIGNALED(status)) {
      engine::Log::Error("device: the link opener '" + settings_.linkOpener + "' was stopped by signal " +
                         std::to_string(WTERMSIG(status)) + " while opening " + opener.link);
      failed.push_back(opener.link);
    }
    return true;
  });
  // Told after the list is settled, so a listener may open another link.
  if (linkListener_)
    for (std::string& link : failed) linkListener_({std::move(link), false});
  // Read after the listener calls, so openers they started are counted too.
  return static_cast<int>(openers_.size());
}

}  // namespace platform
