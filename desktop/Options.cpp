// Command-line parsing: --name VALUE or --name=VALUE.
#include "desktop/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "localisation/Languages.h"

namespace desktop {

// Turns the command line into an Options value, or into an error message that names the bad
// argument. ParseOptions walks the words once from left to right, taking values either from after
// an equals sign or from the next word, and hands the size text to ParseScreenSize. Nothing is
// acted on here: help and version are only recorded as flags, and options not given keep their
// defaults. The help text is a fixed string, so it has to be edited along with the option branches
// and the size limits.
std::string UsageText() {
  return R"(Usage: padshelf [OPTIONS]

A catalogue of games playable with a gamepad, VR apps, emulators and video tutorials.

Options:
  --data-dir DIR      where preferences, the remote configuration and analytics are kept
                      (default: $XDG_DATA_HOME/padshelf)
  --config-url URL    the remote-configuration document, http(s):// or file://
                      (default: the bundled sample catalogue)
  --offline           treat the network as unreachable
  --online            treat the network as reachable
  --language NAME     the system language, as an English name in one word (Spanish, ChineseSimplified)
  --headless          no window and no audio device; fixed time step
  --fullscreen        open the window full screen (F11 or Alt+Enter switches; the choice is kept)
  --windowed          open a window (default: as the last run left it)
  --step SECONDS      the fixed time step of headless runs (default 1/60)
  --script FILE       run an automation script, then exit (status 1 on a failed command); in the
                      window, at the display's pace and through its input, unless --headless
  --scene FILE        the scene file to load (default: assets/scenes/main.json)
  --size WxH          the window's size in points, or the frame's in pixels without a window
                      (default 540x960; each side from 120 to 8192)
  --check-layout [all|LANGUAGE]
                      walk every screen and pop-up without a window and report each label that
                      does not fit, overlaps or leaves the screen, and each button the pad's focus
                      cannot reach; status 1 on any finding (default language: --language's)
  --pad-tester        open the pad tester at once, without the catalogue (B held for a second,
                      or Escape, leaves)
  --version           print the version and exit
  --help              print this help and exit
)";
}

// Splits at the first x of either case and needs a whole number on both sides. "540x960" gives 540
// and 960, while "540x960x2" fails because the second number stops at the next x.
engine::Result<ScreenSize> ParseScreenSize(const std::string& text) {
  auto bad = [&] {
    return engine::Fail("padshelf: --size needs WIDTHxHEIGHT in pixels, each from " +
                        std::to_string(kMinScreenSide) + " to " + std::to_string(kMaxScreenSide) +
                        " (for example 540x960), got '" + text + "'");
  };
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return bad();
  auto side = [&](std::size_t begin, std::size_t end) -> std::optional<int> {
    // An empty side, as in "x960" or "540x", must leave before the first character is read below.
    if (begin == end) return std::nullopt;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [at, ec] = std::from_chars(first, last, value);
    // A number too large for int comes back as an error code, and trailing text such as "960px"
    // leaves the end pointer short of the side's end.
    if (ec != std::errc() || at != last || *first == '-' || *first == '+') return std::nullopt;
    if (value < kMinScreenSide || value > kMaxScreenSide) return std::nullopt;
    return value;
  };
  const auto width = side(0, x);
  const auto height = side(x + 1, text.size());
  if (!width || !height) return bad();
  return ScreenSize{*width, *height};
}

// The first error ends the parse. When an option is repeated, the later one overwrites the
// earlier, and --help does not stop the loop, so a bad option after it still fails.
engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Without an inline value this moves the loop's index onto the next word, so a branch must
    // call it only once. That word is taken even when it starts with a dash.
    auto value = [&]() -> engine::Result<std::string> {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) return engine::Fail("padshelf: " + name + " needs a value (see --help)");
      return args[++i];
    };
    // Called before a switch is stored, so "--headless=1" is an error instead of being read as
    // true.
    auto flag = [&]() -> engine::Result<> {
      if (inlineValue) return engine::Fail("padshelf: " + name + " takes no value");
      return {};
    };
    if (name == "--help" || name == "-h") {
      TRY_VOID(flag());
      o.help = true;
    } else if (name == "--version") {
      TRY_VOID(flag());
      o.version = true;
    } else if (name == "--headless") {
      TRY_VOID(flag());
      o.headless = true;
    } else if (name == "--fullscreen" || name == "--windowed") {
      TRY_VOID(flag());
      // The pair shares one optional: the last one given wins, and it stays unset when neither
      // appears, which keeps the last run's choice.
      o.fullscreen = name == "--fullscreen";
    } else if (name == "--pad-tester") {
      TRY_VOID(flag());
      o.padTester = true;
    } else if (name == "--offline" || name == "--online") {
      TRY_VOID(flag());
      o.online = name == "--online";
    } else if (name == "--data-dir") {
      o.dataDir = TRY(value());
    } else if (name == "--config-url") {
      o.configUrl = TRY(value());
    } else if (name == "--language") {
      o.language = TRY(value());
    } else if (name == "--script") {
      o.script = TRY(value());
    } else if (name == "--scene") {
      o.scene = TRY(value());
    } else if (name == "--size") {
      o.size = TRY(ParseScreenSize(TRY(value())));
    } else if (name == "--check-layout") {
      // The language is optional: a following word that is not an option is it.
      std::string which;
      if (inlineValue) {
        which = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) {
        which = args[++i];
      }
      const auto& names = padshelf::localisation::kLanguageNames;
      // The match is exact, so "german" is refused. An empty choice passes and stands for the
      // app's language.
      if (!which.empty() && which != "all" && std::find(names.begin(), names.end(), which) == names.end()) {
        return engine::Fail(
            "padshelf: --check-layout needs all or a language's name in one word (German, "
            "ChineseSimplified, ...), got '" +
            which + "'");
      }
      // Stored even when empty, since having a value at all is what says the check was asked for.
      o.checkLayout = which;
    } else if (name == "--step") {
      const std::string text = TRY(value());
      float step = 0;
      try {
        std::size_t used = 0;
        step = std::stof(text, &used);
        // stof accepts a number followed by other text: "0.5s" uses 3 of 4 characters, so the step
        // goes back to 0 and is refused below. Text that makes stof throw leaves it at 0 too.
        if (used != text.size()) step = 0;
      } catch (const std::exception&) {
      }
      // Written as a negated range so that NaN, which fails every comparison, is refused as well.
      if (!(step > 0 && step <= 1 && std::isfinite(step))) {
        return engine::Fail("padshelf: --step needs a number of seconds above 0 and at most 1, got '" + text +
                            "'");
      }
      o.step = step;
    } else {
      return engine::Fail("padshelf: unknown option '" + args[i] + "' (see --help)");
    }
  }
  return o;
}

}  // namespace desktop
