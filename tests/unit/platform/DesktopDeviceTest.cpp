// The desktop device: the locale table, the link rules and the opener (a real process, no shell),
// reachability from the interface list and its overrides, the cache folder and atomic writes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "platform/DesktopDevice.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using padshelf_test::TempDir;

// A file that cannot be opened reads as an empty string, just like an empty one, so callers that
// care also check that the file exists. Binary mode keeps the bytes exactly as written.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Polls `done` for at most five seconds.
template <class Predicate>
bool WaitFor(Predicate done) {
  // The steady clock is used because a change of the system time would shorten or stretch a limit
  // taken from the wall clock.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The predicate runs before the limit is looked at, so a condition that already holds costs no
  // sleep. It may run many times, which ExpectAllReaped uses to do its collecting inside the
  // predicate.
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// ---- Language ----

struct LocaleCase {
  const char* locale;
  const char* language;
};
// googletest finds this overload by argument-dependent lookup and prints the locale in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }
// The row's name: the locale with every character other than a letter or digit written as '_'.
std::string CaseName(const LocaleCase& c) {
  // The empty locale needs a word of its own because googletest does not take an empty parameter
  // name. Other rows keep their text: "es_MX.utf8@euro" becomes "es_MX_utf8_euro".
  std::string name = *c.locale ? c.locale : "Empty";
  for (char& ch : name) {
    // isalnum is undefined for negative values other than EOF, and a plain char may be signed,
    // hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

class LocaleTable : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTable, GivesTheEnglishOneWordName) {
  EXPECT_EQ(LanguageFromLocale(GetParam().locale), GetParam().language)
      << "locale \"" << GetParam().locale << "\"";
}

// The rows cover these rules: a codeset or modifier after the region changes nothing, two codes
// may share a language (he and iw, nb and nn, sr and hr), and Chinese is split by region, with
// plain "zh" giving "Chinese". Unknown codes, the C and POSIX locales, empty text, a three-letter
// code and a code holding a digit all give "Unknown". A new row must differ from the others after
// punctuation has become '_', as test names have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTable,
    ::testing::Values(
        LocaleCase{"es_ES", "Spanish"}, LocaleCase{"es_ES.UTF-8", "Spanish"},
        LocaleCase{"es_MX.utf8@euro", "Spanish"}, LocaleCase{"en_US.UTF-8", "English"},
        LocaleCase{"en", "English"}, LocaleCase{"de_DE", "German"}, LocaleCase{"fr_CA", "French"},
        LocaleCase{"pt_BR", "Portuguese"}, LocaleCase{"nl_BE", "Dutch"}, LocaleCase{"el_GR", "Greek"},
        LocaleCase{"id_ID", "Indonesian"}, LocaleCase{"ja_JP.eucJP", "Japanese"},
        LocaleCase{"ko_KR", "Korean"}, LocaleCase{"th_TH", "Thai"}, LocaleCase{"uk_UA", "Ukrainian"},
        LocaleCase{"ru_RU.KOI8-R", "Russian"}, LocaleCase{"cs_CZ", "Czech"}, LocaleCase{"fo_FO", "Faroese"},
        LocaleCase{"he_IL", "Hebrew"}, LocaleCase{"iw_IL", "Hebrew"}, LocaleCase{"vi_VN", "Vietnamese"},
        LocaleCase{"eu_ES", "Basque"}, LocaleCase{"nb_NO.UTF-8", "Norwegian"},
        LocaleCase{"nn_NO", "Norwegian"}, LocaleCase{"sr_RS@latin", "SerboCroatian"},
        LocaleCase{"hr_HR", "SerboCroatian"}, LocaleCase{"zh_CN.UTF-8", "ChineseSimplified"},
        LocaleCase{"zh_SG", "ChineseSimplified"}, LocaleCase{"zh_TW.Big5", "ChineseTraditional"},
        LocaleCase{"zh_HK", "ChineseTraditional"}, LocaleCase{"zh-Hant-TW", "ChineseTraditional"},
        LocaleCase{"zh", "Chinese"}, LocaleCase{"C", "Unknown"}, LocaleCase{"C.UTF-8", "Unknown"},
        LocaleCase{"POSIX", "Unknown"}, LocaleCase{"", "Unknown"}, LocaleCase{"xx_YY", "Unknown"},
        LocaleCase{"fil_PH", "Unknown"}, LocaleCase{"e1_ES", "Unknown"}, LocaleCase{"_ES", "Unknown"}),
    padshelf_test::CaseNamer());

TEST(DesktopDevice, LocaleVariablesAreReadInOrderAndTheSettingWins) {
  // The first argument that is not empty wins, and three empty ones give an empty locale, which
  // the table above maps to "Unknown".
  EXPECT_EQ(PickLocale("de_DE", "fr_FR", "es_ES"), "de_DE");
  EXPECT_EQ(PickLocale("", "fr_FR", "es_ES"), "fr_FR");
  EXPECT_EQ(PickLocale("", "", "es_ES"), "es_ES");
  EXPECT_EQ(PickLocale("", "", ""), "");

  DesktopDeviceSettings settings;
  settings.locale = "es_ES.UTF-8";
  DesktopDevice device(settings);
  EXPECT_EQ(device.SystemLanguage(), "Spanish");
  // The override replaces the language found from the locale on a device that is already running.
  device.SetLanguageOverride("Korean");
  EXPECT_EQ(device.SystemLanguage(), "Korean");
  // The locale still says Spanish here, so the answer French shows that an explicit language in
  // the settings beats the locale.
  settings.language = "French";
  EXPECT_EQ(DesktopDevice(settings).SystemLanguage(), "French");
}

// ---- Links ----

struct LinkCase {
  const char* name;
  const char* link;
};
// The quotes make a leading blank or a trailing newline visible in a failure message.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.link << '"'; }

class RefusedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(RefusedLink, IsRefusedWithAReason) {
  auto checked = CheckOpenableLink(GetParam().link);
  // This has to be an ASSERT: the next check reads the error, which exists only when the link was
  // refused.
  ASSERT_FALSE(checked) << "accepted: " << GetParam().link;
  EXPECT_TRUE(checked.error().message.starts_with("device: refused to open the link"))
      << checked.error().message;
}

// The rows fall into groups: schemes other than http and https, a missing scheme or host, blanks
// and control characters, characters a URI may not hold unescaped, broken percent escapes, user
// information before the host, and bad ports such as 99999, which is above 65535. Shell characters
// are judged by position: ';' and "$(id)" are refused in the host, yet LinkOpener below passes
// both in a path. The row with "$(touch pwned)" in its path also contains a blank.
INSTANTIATE_TEST_SUITE_P(
    Links, RefusedLink,
    ::testing::Values(
        LinkCase{"EmptyText", ""}, LinkCase{"FileScheme", "file:///etc/passwd"},
        LinkCase{"UpperCaseFileScheme", "FILE:///home"}, LinkCase{"Javascript", "javascript:alert(1)"},
        LinkCase{"JavascriptWithEncodedNewline", "JavaScript://%0aalert(1)"},
        LinkCase{"DataHtml", "data:text/html,<script>alert(1)</script>"},
        LinkCase{"DataBase64", "data:text/html;base64,PHNjcmlwdD4="},
        LinkCase{"MarketScheme", "market://details?id=com.whatsapp"},
        LinkCase{"Ftp", "ftp://example.com/file"}, LinkCase{"Mailto", "mailto:a@example.com"},
        LinkCase{"SchemeRelative", "//example.com/relative"}, LinkCase{"NoScheme", "example.com"},
        LinkCase{"LeadingDash", "-https://example.com"}, LinkCase{"NoSlashes", "https:example.com"},
        LinkCase{"NoHost", "https://"}, LinkCase{"EmptyHost", "https:///path"},
        LinkCase{"SpaceInPath", "http://example.com/ x"}, LinkCase{"LeadingSpace", " https://example.com"},
        LinkCase{"TrailingNewline", "https://example.com\n"},
        LinkCase{"NewlineThenCommand", "https://example.com/\nxdg-open file:///etc/passwd"},
        LinkCase{"TrailingCrLf", "https://example.com/\r\n"},
        LinkCase{"TrailingTab", "https://example.com/\t"}, LinkCase{"Backticks", "https://example.com/`id`"},
        LinkCase{"CommandSubstitution", "https://example.com/$(touch pwned)"},
        LinkCase{"SemicolonCommand", "https://example.com;rm -rf ~"},
        LinkCase{"SemicolonInHost", "https://example.com;id"},
        LinkCase{"CommandSubstitutionInHost", "https://$(id).example.com/"},
        LinkCase{"Pipe", "https://example.com|id"}, LinkCase{"DoubleQuote", "https://example.com/a\"b"},
        LinkCase{"AngleBrackets", "https://example.com/<a>"},
        LinkCase{"Backslash", "https://example.com/\\x"}, LinkCase{"Braces", "https://example.com/{a}"},
        LinkCase{"RawUtf8", "https://example.com/caf\xC3\xA9"},
        LinkCase{"BadPercentEscape", "https://example.com/%zz"},
        LinkCase{"ShortPercentEscape", "https://example.com/%4"},
        LinkCase{"UserAndPassword", "https://user:pw@example.com/"},
        LinkCase{"AtSignBeforeTheHost", "https://example.com@evil.example/"},
        LinkCase{"PortOutOfRange", "https://example.com:99999/"},
        LinkCase{"PortNotANumber", "https://example.com:8o/"}, LinkCase{"UnclosedIpv6Host", "https://[::1/"},
        LinkCase{"SquareBrackets", "https://example.com/[x]"},
        LinkCase{"TwoFragments", "https://example.com/#a#b"}),
    padshelf_test::CaseNamer());

class AllowedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AllowedLink, IsAccepted) {
  auto checked = CheckOpenableLink(GetParam().link);
  // The message is streamed only when the check fails, so error() is not read for an accepted
  // link.
  EXPECT_TRUE(checked) << checked.error().message;
}

// These rows mark the other side of the rules: scheme and host may be in upper case, a loopback or
// bracketed IPv6 host with a port is fine, and "%C3%A9" passes where the same two raw bytes are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Links, AllowedLink,
    ::testing::Values(
        LinkCase{"PlayStore", "https://play.google.com/store/apps/details?id=com.example.game&hl=es"},
        LinkCase{"PlainHttp", "http://example.com"}, LinkCase{"UpperCase", "HTTPS://Example.COM/Path"},
        LinkCase{"YouTubeWithTime", "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s"},
        LinkCase{"PortParamsQueryFragment", "https://example.com:8443/a/b;c?d=e#f"},
        LinkCase{"LocalServer", "http://127.0.0.1:8080/"}, LinkCase{"Ipv6Host", "https://[::1]:8080/x"},
        LinkCase{"PercentEncodedUtf8", "https://example.com/caf%C3%A9"},
        LinkCase{"Parentheses", "https://en.wikipedia.org/wiki/Tetris_(video_game)"}),
    padshelf_test::CaseNamer());

// A recording opener: writes the number of its arguments and each argument on its own line.
class LinkOpener : public ::testing::Test {
 protected:
  // The log is shared by the whole process, so it is emptied before each test; otherwise Contains
  // could find a line from an earlier one.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    script = dir.path() / "opener.sh";
    record = dir.path() / "argv.txt";
    // The script writes to a ".tmp" name and renames it when done. The record therefore appears
    // with its full content, and a test that waits for the file to exist cannot read half of it.
    // The paths stand between single quotes in the script, so the temporary folder's path must not
    // contain one.
    WriteScript(script, "printf '%s\\n' \"$#\" \"$@\" > '" + record.string() + ".tmp' && mv '" +
                            record.string() + ".tmp' '" + record.string() + "'");
    settings.linkOpener = script.string();
  }
  static void WriteScript(const fs::path& path, const std::string& body) {
    // The unnamed stream closes the file at the end of this statement. That must happen before the
    // script is started, because Linux refuses to execute a file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  void ExpectAllReaped(DesktopDevice& device) {
    // Each poll calls ReapOpeners again, so the polling itself collects the openers that have
    // ended; zero means none is left.
    EXPECT_TRUE(WaitFor([&] { return device.ReapOpeners() == 0; })) << "an opener was not collected";
  }

  TempDir dir;
  fs::path script;
  fs::path record;
  DesktopDeviceSettings settings;
};

TEST_F(LinkOpener, StartsTheOpenerWithTheLinkAsItsOnlyArgument) {
  // Shell syntax that RFC 3986 allows in a path: a shell would run `id` and split at ';'.
  const std::string link = "https://example.com/a;b&c='d'$(id)*";
  DesktopDevice device(settings);
  ASSERT_TRUE(device.OpenURL(link));
  // OpenURL returns once the process has been started, not when it has finished, so the record has
  // to be waited for.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(record); })) << "the opener did not run";
  // The leading "1" is the script's argument count. It proves that the link arrived whole:
  // splitting it at a blank or ';' would change the count or the text.
  EXPECT_EQ(ReadAll(record), "1\n" + link + "\n");
  ExpectAllReaped(device);
  EXPECT_TRUE(engine::Log::Contains("device: opening " + link));
}

TEST_F(LinkOpener, ARefusedLinkStartsNothing) {
  DesktopDevice device(settings);
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "https://example.com/`id`"}) {
    EXPECT_FALSE(device.OpenURL(link)) << link;
  }
  // The zero matters beside the missing record: an opener that had just been started might not
  // have written its file yet, but it would still be counted here.
  EXPECT_EQ(device.ReapOpeners(), 0);
  EXPECT_FALSE(fs::exists(record));
  EXPECT_TRUE(engine::Log::Contains("device: refused to open the link \"file:///etc/passwd\""));
}

TEST_F(LinkOpener, AMissingOpenerIsReportedAndAFailingOneIsCollected) {
  // A program that does not exist makes OpenURL itself fail, so the log can be checked straight
  // away without reaping.
  settings.linkOpener = (dir.path() / "no-such-opener").string();
  EXPECT_FALSE(DesktopDevice(settings).OpenURL("https://example.com/"));
  EXPECT_TRUE(engine::Log::Contains("could not be started"));

  // This opener does start, so OpenURL succeeds. Its status 3 becomes known when the process is
  // collected, which is why the log is checked after ExpectAllReaped.
  WriteScript(script, "exit 3");
  settings.linkOpener = script.string();
  DesktopDevice device(settings);
  ASSERT_TRUE(device.OpenURL("https://example.com/"));
  ExpectAllReaped(device);
  EXPECT_TRUE(engine::Log::Contains("ended with status 3 for https://example.com/"));
}

// What the link listener hears: a started opener, one that cannot start, one that ends with a failure;
// a refused link is not told (it is not the opener's fault, and it goes nowhere).
TEST_F(LinkOpener, TheListenerHearsEachOpenedLinkAndEachOneNoOpenerTook) {
  // Declared outside the blocks because the listener holds a reference to it and is used by three
  // devices in turn.
  std::vector<std::pair<std::string, bool>> heard;
  const auto listen = [&heard](const platform::LinkNotice& n) { heard.emplace_back(n.link, n.opened); };
  {
    DesktopDevice device(settings);
    device.SetLinkListener(listen);
    ASSERT_TRUE(device.OpenURL("https://example.com/ok"));
    EXPECT_FALSE(device.OpenURL("javascript:alert(1)"));
    // Collecting the opener here also makes sure that no shell is still reading the script when it
    // is rewritten below.
    ExpectAllReaped(device);
  }
  settings.linkOpener = (dir.path() / "no-such-opener").string();
  {
    DesktopDevice device(settings);
    device.SetLinkListener(listen);
    EXPECT_FALSE(device.OpenURL("https://example.com/missing"));
  }
  WriteScript(script, "exit 4");
  settings.linkOpener = script.string();
  {
    DesktopDevice device(settings);
    device.SetLinkListener(listen);
    ASSERT_TRUE(device.OpenURL("https://example.com/failing"));
    ExpectAllReaped(device);
  }
  // The failing link is heard twice: true when its opener starts, then false when exit status 4 is
  // collected. The missing opener gives a single false, and the javascript link leaves no entry.
  const std::vector<std::pair<std::string, bool>> expected = {{"https://example.com/ok", true},
                                                              {"https://example.com/missing", false},
                                                              {"https://example.com/failing", true},
                                                              {"https://example.com/failing", false}};
  EXPECT_EQ(heard, expected);
}

// ---- Network ----

struct Interface {
  // One row stands for one address, as in the list from getifaddrs, so an interface with two
  // addresses takes two rows of the same name.
  const char* name;
  unsigned flags;
  int family;  // AF_INET, AF_INET6 or 0 for no address
  // Text in the form inet_pton reads; null when the family is 0.
  const char* address;
};

// Builds the linked list that getifaddrs would return, out of two vectors. Both get their full
// size up front, because the entries point at each other and at the addresses, and growing a
// vector would move them.
Reachability Probe(std::vector<Interface> table) {
  std::vector<ifaddrs> list(table.size());
  // sockaddr_storage is large enough and suitably aligned for both IPv4 and IPv6 addresses.
  std::vector<sockaddr_storage> addresses(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Clearing the entry leaves ifa_addr null for a row with family 0, which is how getifaddrs
    // shows an interface without an address.
    list[i] = {};
    list[i].ifa_name = const_cast<char*>(table[i].name);
    list[i].ifa_flags = table[i].flags;
    list[i].ifa_next = i + 1 < table.size() ? &list[i + 1] : nullptr;
    if (table[i].family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&addresses[i]);
      in->sin_family = AF_INET;
      inet_pton(AF_INET, table[i].address, &in->sin_addr);
      list[i].ifa_addr = reinterpret_cast<sockaddr*>(in);
    } else if (table[i].family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&addresses[i]);
      in6->sin6_family = AF_INET6;
      inet_pton(AF_INET6, table[i].address, &in6->sin6_addr);
      list[i].ifa_addr = reinterpret_cast<sockaddr*>(in6);
    }
  }
  // An empty table is passed as a null pointer, the form an empty list has; data() of an empty
  // vector need not be null.
  return ReachabilityFromInterfaces(list.empty() ? nullptr : list.data());
}

TEST(DesktopDevice, ReachabilityNeedsAnUpNonLoopbackInterfaceWithAnAddress) {
  // Both flags are needed: the rows below drop one at a time and expect no network.
  constexpr unsigned up = IFF_UP | IFF_RUNNING;
  EXPECT_EQ(Probe({}), Reachability::NotReachable);
  EXPECT_EQ(
      Probe({{"lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"lo", up | IFF_LOOPBACK, AF_INET6, "::1"}}),
      Reachability::NotReachable);
  EXPECT_EQ(Probe({{"eth0", IFF_UP, AF_INET, "192.0.2.5"}}), Reachability::NotReachable) << "no carrier";
  EXPECT_EQ(Probe({{"eth0", IFF_RUNNING, AF_INET, "192.0.2.5"}}), Reachability::NotReachable) << "down";
  EXPECT_EQ(Probe({{"eth0", up, 0, nullptr}}), Reachability::NotReachable) << "no address";
  EXPECT_EQ(Probe({{"eth0", up, AF_INET6, "fe80::1"}, {"eth0", up, AF_INET, "169.254.3.4"}}),
            Reachability::NotReachable)
      << "link-local only";
  EXPECT_EQ(Probe({{"lo", up | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"wlan0", up, AF_INET, "192.0.2.5"}}),
            Reachability::ViaLocalArea);
  EXPECT_EQ(Probe({{"eth0", up, AF_INET6, "2001:db8::5"}}), Reachability::ViaLocalArea);
  // The flags equal those of the eth0 rows; the interface's name is what marks it as a carrier
  // link.
  EXPECT_EQ(Probe({{"wwan0", up, AF_INET, "198.51.100.7"}}), Reachability::ViaCarrier);
  // The carrier interface comes first in the list, so the result shows that a local network wins
  // whatever the order.
  EXPECT_EQ(Probe({{"wwan0", up, AF_INET, "198.51.100.7"}, {"eth0", up, AF_INET, "192.0.2.5"}}),
            Reachability::ViaLocalArea);
}

TEST(DesktopDevice, TheNetworkCanBeForcedAndSwitchedAtRunTime) {
  DesktopDeviceSettings settings;
  settings.networkOverride = false;
  DesktopDevice device(settings);
  EXPECT_EQ(device.NetworkReachability(), Reachability::NotReachable);
  device.SetNetworkOverride(true);
  // Forcing the network on does not say which kind is reported, so the check only rules out
  // NotReachable.
  EXPECT_NE(device.NetworkReachability(), Reachability::NotReachable);
  device.SetNetworkOverride(false);
  EXPECT_EQ(device.NetworkReachability(), Reachability::NotReachable);

  // Clearing the override hands the answer back to the machine's real interfaces. The expected
  // value is worked out from a list fetched here, since it depends on where the test runs.
  device.SetNetworkOverride(std::nullopt);
  ifaddrs* interfaces = nullptr;
  ASSERT_EQ(getifaddrs(&interfaces), 0);
  const Reachability expected = ReachabilityFromInterfaces(interfaces);
  freeifaddrs(interfaces);
  EXPECT_EQ(device.NetworkReachability(), expected);
}

// ---- Folders, files, quit ----

TEST(DesktopDevice, TheCacheFolderFollowsXdgAndIsCreatedOnDemand) {
  EXPECT_EQ(CacheFolderFor("/x/cache", "/home/ana"), "/x/cache/padshelf");
  EXPECT_EQ(CacheFolderFor("", "/home/ana"), "/home/ana/.cache/padshelf");
  // The XDG rules call for an absolute path, so a relative one is ignored and the home folder is
  // used.
  EXPECT_EQ(CacheFolderFor("relative/cache", "/home/ana"), "/home/ana/.cache/padshelf");

  TempDir dir;
  DesktopDeviceSettings settings;
  settings.cacheFolder = CacheFolderFor((dir.path() / "cache").string(), "/nonexistent");
  DesktopDevice device(settings);
  // Making the device creates nothing; the folder appears with the call to TemporaryCachePath, so
  // this check must come first.
  EXPECT_FALSE(fs::exists(settings.cacheFolder));
  EXPECT_EQ(device.TemporaryCachePath(), settings.cacheFolder);
  EXPECT_TRUE(fs::is_directory(settings.cacheFolder));
}

TEST(DesktopDevice, AtomicWritesReplaceWholeFilesAndLeaveNoTemporaries) {
  TempDir dir;
  const std::string path = (dir.path() / "shared img.png").string();
  DesktopDevice device{DesktopDeviceSettings{}};
  ASSERT_TRUE(device.WriteFileAtomically(path, {'o', 'l', 'd'}));
  ASSERT_TRUE(device.WriteFileAtomically(path, {'n', 'e', 'w', '!'}));
  EXPECT_EQ(ReadAll(path), "new!");
  // Empty content still produces a file. ReadAll alone could not tell it from a missing one, but
  // the count of one entry below does.
  ASSERT_TRUE(device.WriteFileAtomically(path, {}));
  EXPECT_EQ(ReadAll(path), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "a temporary file was left behind";

  // A failed write leaves what was there.
  fs::create_directory(dir.path() / "busy");
  // The inner folder gives "busy" some content, so the test can see that the failed write left it
  // untouched.
  fs::create_directory(dir.path() / "busy" / "inner");
  auto onDirectory = device.WriteFileAtomically((dir.path() / "busy").string(), {'x'});
  EXPECT_FALSE(onDirectory);
  EXPECT_TRUE(fs::is_directory(dir.path() / "busy" / "inner"));
  // The parent folder is missing and is not created for the caller; the write fails instead.
  auto noFolder = device.WriteFileAtomically((dir.path() / "missing" / "f").string(), {'x'});
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.error().message.find("device: cannot write"), std::string::npos);
  // The two entries are the picture and "busy". The iterator does not descend, so "inner" is not
  // counted, and a leftover temporary or a created "missing" folder would raise the number.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

TEST(DesktopDevice, ReportsVersionPlatformAndQuit) {
  DesktopDeviceSettings settings;
  settings.version = "0.1.0";
  DesktopDevice device(settings);
  EXPECT_EQ(device.Version(), "0.1.0");
  EXPECT_EQ(device.Platform(), RuntimePlatform::LinuxDesktop);
  EXPECT_FALSE(device.quitRequested());
  // Quit records the request and returns; the process goes on, and the flag is there to be polled.
  device.Quit();
  EXPECT_TRUE(device.quitRequested());
}

}  // namespace
