// Command-line parsing: --name VALUE or --name=VALUE.
#include "desktop/Options.h"

#include <cmath>

namespace desktop {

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
  --version           print the version and exit
  --help              print this help and exit
)";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto value = [&]() -> engine::Result<std::string> {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) return engine::Fail("padshelf: " + name + " needs a value (see --help)");
      return args[++i];
    };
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
      o.fullscreen = name == "--fullscreen";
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
    } else if (name == "--step") {
      const std::string text = TRY(value());
      float step = 0;
      try {
        std::size_t used = 0;
        step = std::stof(text, &used);
        if (used != text.size()) step = 0;
      } catch (const std::exception&) {
      }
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
