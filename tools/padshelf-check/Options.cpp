// Parsing padshelf-check's options.
#include "tools/padshelf-check/Options.h"

namespace padshelf::check {

// Holds the command line's help text and turns the argument list into an Options value or an error
// message. ParseOptions walks the arguments once, left to right, filling fields as it meets
// options, and checks combinations only after the walk. It opens no file and resolves no address;
// the input, output and base are passed on as written. The text is a raw literal printed with its
// line breaks as they stand, and its exit status 64 has to agree with kUsageError.
const char* UsageText() {
  return R"(usage: padshelf-check [--list games|videos] [--json] [--strict] [--fetch] [--base URL] FILE|URL|-
       padshelf-check --preview [--json] [--locale NAME] [--fetch] [--base URL] FILE|URL|-
       padshelf-check --fix OUT|- [--list games|videos] [--json] [--strict] FILE|URL|-
       padshelf-check --help | --version

Checks a padshelf remote-configuration document (or, with --list, one list text) with the app's own
readers and rules, and reports what the app would lose, shift or show differently, with list, line
and field numbers. FILE|URL|- is a file, an http(s):// or file:// address, or - for standard input;
at most the app's document cap (32 MiB) and one byte more are read.

  --list games|videos  the input is one list text of that format (listaAppsNew, listaVrNew,
                       listaEmulatorsNew; listaVideosGamepad, listaVideosEmulators), not a document
  --json               the report (or the preview) as JSON, every finding, instead of text
  --strict             exit 1 when there are warnings but no errors
  --fetch              also download every picture link (icons, thumbnails, more-games icons), at
                       most 8 at once as the app does, and check that each answers with a PNG, JPEG
                       or WebP picture; progress lines go to standard error
  --base URL           the address the document will be published at (default: where it is read
                       from; none for standard input); relative picture links resolve against it
  --preview            print what each catalogue view lists in each sort order, named by the titles
                       the app shows, each record "ALL GAMES" leaves out and why, the lines the app
                       builds no record from, and the video and more-games lists; the findings go
                       to standard error
  --locale NAME        the collation of the preview's sorts (default: the system's, as the app)
  --fix OUT|-          write a corrected copy to OUT (- for standard output, the report then going to
                       standard error), never over the input: carriage returns, empty lines and
                       trailing separators removed; known values, key names and cross-promotion
                       member names that differ only in case, accents or surrounding spaces written
                       as the app compares them. Fixes with more than one answer stay suggestions;
                       the report is the input's
  --help               print this text and exit
  --version            print the version and exit

exit status: 0 no errors (warnings allowed), 1 warnings only with --strict, 2 errors, 64 bad usage
)";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  // Takes the index by reference and moves it on to the value, so the main loop does not read that
  // value again as an option or input. The value is not inspected: "--fix -" yields "-", and
  // "--base --json" takes "--json" as the base.
  auto value = [&](std::size_t& i, const std::string& name) -> engine::Result<std::string> {
    if (i + 1 >= args.size()) return engine::Fail("check: " + name + " needs a value");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options are matched as whole arguments with the value in the next one, so "--list=games"
    // ends up as an unknown option. When an option is repeated, the last value stands.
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
      // The field is optional, so its presence alone means a fix was asked for, whatever the value
      // is.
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
      // A lone "-" does not get here, because the condition asks for more than one character; it
      // is taken as the input below.
      return engine::Fail("check: unknown option " + a);
    } else if (o.input.empty()) {
      // An empty argument leaves the input empty, so a later one can still fill it, and if none
      // does the check after the loop reports a missing document.
      o.input = a;
    } else {
      return engine::Fail("check: more than one input (" + o.input + " and " + a + ")");
    }
  }
  // Help and version need no document, so they return before the input is required. The loop has
  // already finished by then, so an unknown option beside --help is still an error.
  if (o.help || o.version) return o;
  if (o.input.empty()) return engine::Fail("check: no document given");
  // Checked after the loop so that the order in which the two options were given makes no
  // difference.
  if (o.preview && o.fixOut) return engine::Fail("check: --preview and --fix go separately");
  return o;
}

}  // namespace padshelf::check
