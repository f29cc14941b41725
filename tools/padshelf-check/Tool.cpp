// The tool's flow: options, input, checks, then the report, the preview or the corrected copy.
#include "tools/padshelf-check/Tool.h"

#include <curl/curl.h>

#include "tools/padshelf-check/DocumentCheck.h"
#include "tools/padshelf-check/Fetch.h"
#include "tools/padshelf-check/Fix.h"
#include "tools/padshelf-check/Options.h"
#include "tools/padshelf-check/Preview.h"
#include "tools/padshelf-check/Source.h"

namespace padshelf::check {

// Runs one check from arguments to exit status. Help, version and usage errors end the run before
// any input is read. The loaded text then goes through CheckListText or CheckDocument into one
// CheckResult, which the picture fetch, the preview and the report work from in turn. Input that
// cannot be read or is too large becomes a report with a single finding, so it leaves through the
// same formats and ExitStatus as the rest. The corrected copy is made from the loaded text, not
// from the result, and is written before the report.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Before any thread of the checks uses libcurl's URL parser.
  static const CURLcode curl = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)curl;
  auto options = ParseOptions(args);
  if (!options) {
    err << options.error().message << "\n" << UsageText();
    return kUsageError;
  }
  const Options& o = *options;
  if (o.help) {
    out << UsageText();
    return 0;
  }
  if (o.version) {
    out << "padshelf-check " << PADSHELF_VERSION << "\n";
    return 0;
  }
  // With --fix -, the corrected copy takes standard output and the report goes to `err`.
  const bool fixToOut = o.fixOut == "-";
  std::ostream& report = fixToOut ? err : out;
  if (o.fixOut && !fixToOut) {
    // A comparison that fails also ends the run, so nothing is written unless the two are known to
    // differ.
    if (auto same = SameFile(*o.fixOut, o.input); !same || *same) {
      err << (same ? "check: --fix writes a new file and never the input; give another OUT than " + o.input
                   : same.error().message)
          << "\n";
      return kUsageError;
    }
  }
  auto loaded = LoadSource(o.input);
  const std::string source = o.input == "-" ? "<stdin>" : o.input;
  // A report of one finding about the input as a whole, which ends the run.
  const auto only = [&](Finding f) {
    Report alone;
    alone.source = source;
    alone.Add(std::move(f));
    report << (o.json ? JsonReport(alone, o.strict) : TextReport(alone));
    return alone.ExitStatus(o.strict);
  };
  if (!loaded) {
    Finding f;
    f.code = "doc-unreadable";
    f.message = loaded.error().message;
    return only(std::move(f));
  }
  if (loaded->tooLarge)
    return only(TooLargeFinding(o.list ? "the list text" : "the document", loaded->tooLarge->bytes,
                                loaded->tooLarge->exact));
  // A base given in the options wins over the address the input was read from. Standard input has
  // no address, so without that option its base is empty.
  const std::string base = o.base.value_or(loaded->address);
  CheckResult result =
      o.list ? CheckListText(loaded->body, *o.list, source, base) : CheckDocument(loaded->body, source, base);
  if (o.fetch) FetchPictures(result, base, err);

  if (fixToOut) {
    int changes = 0;
    auto fixed = Fixed(loaded->body, o.list, changes);
    if (!fixed) {
      err << fixed.error().message << "\n";
      // Leaves before the report is written, so a failed correction shows only its own message.
      return 2;
    }
    out << *fixed;
    err << "check: wrote a corrected copy to standard output (" << changes << " change"
        << (changes == 1 ? "" : "s") << ")\n";
  } else if (o.fixOut) {
    auto written = WriteFixed(loaded->body, o.list, *o.fixOut);
    if (!written) {
      err << written.error().message << "\n";
      return 2;
    }
    err << "check: wrote a corrected copy to " << *o.fixOut << " (" << written->changes << " change"
        << (written->changes == 1 ? "" : "s") << ")\n";
  }
  if (o.preview) {
    // The preview takes `out`, so the findings go to `err`, as text even when JSON was asked for.
    out << (o.json ? PreviewJson(result, o.locale) : PreviewText(result, o.locale));
    err << TextReport(result.report);
  } else {
    report << (o.json ? JsonReport(result.report, o.strict) : TextReport(result.report));
  }
  return result.report.ExitStatus(o.strict);
}

}  // namespace padshelf::check
