// Parsing padshelf-check's options.
#include "tools/padshelf-check/Options.h"

namespace padshelf::check {

const char* UsageText() {
  return R"(usage: padshelf-check [options] FILE|URL|-
       padshelf-check --preview [options] DOC
       padshelf-check --fix OUT [options] DOC

Checks a padshelf remote-configuration document (or, with --list, one list text) and reports what
the app would lose, shift or show differently, with list, line and field numbers.

  --list games|videos  the input is a single list text of that format, not a document
  --json               findings as JSON (for CI) instead of text
  --strict             exit 1 when there are warnings but no errors
  --fetch              also download every picture link (icons, thumbnails) and check that it
                       answers with an image; a progress line goes to standard error
  --base URL           the address the document will be published at (default: where it is read
                       from); relative picture links resolve against it
  --preview            print what each catalogue view lists in each sort order, and the video and
                       more-games lists, as the app would build them
  --fix OUT            write a corrected copy to OUT (carriage returns, empty lines and trailing
                       separators removed, the case of known values corrected); never the input
  --locale NAME        the collation the sorts use (default: the system's, as the app uses)
  --help, --version

exit status: 0 clean (warnings allowed), 1 warnings only with --strict, 2 errors, 64 bad usage
)";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  auto value = [&](std::size_t& i, const std::string& name) -> engine::Result<std::string> {
    if (i + 1 >= args.size()) return engine::Fail("check: " + name + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--list") {
      const std::string kind = TRY(value(i, a));
      if (kind == "games")
        o.list = ListKind::Games;
      else if (kind == "videos")
        o.list = ListKind::Videos;
      else
        return engine::Fail("check: --list takes games or videos, not \"" + kind + "\"");
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--strict") {
      o.strict = true;
    } else if (a == "--fetch") {
      o.fetch = true;
    } else if (a == "--preview") {
      o.preview = true;
    } else if (a == "--fix") {
      o.fixOut = TRY(value(i, a));
    } else if (a == "--base") {
      o.base = TRY(value(i, a));
    } else if (a == "--locale") {
      o.locale = TRY(value(i, a));
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return engine::Fail("check: unknown option " + a);
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return engine::Fail("check: more than one input (" + o.input + " and " + a + ")");
    }
  }
  if (o.help || o.version) return o;
  if (o.input.empty()) return engine::Fail("check: no document given");
  if (o.preview && o.fixOut) return engine::Fail("check: --preview and --fix go separately");
  return o;
}

}  // namespace padshelf::check
