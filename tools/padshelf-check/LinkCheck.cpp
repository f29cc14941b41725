// Link checks on the app's own link resolution.
#include "tools/padshelf-check/LinkCheck.h"

#include "platform/UrlResolve.h"

namespace padshelf::check {

// Judges one link at a time with the app's own resolver and returns either a worded finding or
// nothing. The checks read only their arguments and the fixed base address, so they can run in any
// order and from several threads, as the list checks do. Their findings carry no place; the caller
// fills in list, line and field. Link text goes into messages through the quoting function, which
// keeps it short and on one line.
std::string Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // A long value is shown by its start, cut at a character boundary.
  constexpr std::size_t kShown = 100;
  bool cut = false;
  // The slack of 20 avoids cutting a value for the sake of a few bytes: 120 bytes are shown whole,
  // 121 are cut to at most 100.
  if (text.size() > kShown + 20) {
    std::size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string out = "\"";
  for (char c : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and send them to the
    // escape branch. As unsigned they pass through, so accented letters stay readable while a tab
    // becomes \x09.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r')
      out += "\\r";
    else if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (byte < 0x20 || byte == 0x7f)
      out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xf];
    else
      out += c;
  }
  return out + (cut ? "...\"" : "\"");
}

namespace {

Finding Problem(Severity severity, const char* code, std::string message, std::string fix) {
  Finding f;
  f.severity = severity;
  f.code = code;
  f.message = std::move(message);
  f.fix = std::move(fix);
  return f;
}

}  // namespace

std::optional<Finding> LinkChecker::Opened(std::string_view link, std::string_view what) {
  const std::string name(what);
  if (link.empty())
    return Problem(Severity::Warning, "empty-link",
                   "the " + name + " is empty, so pressing the entry opens nothing",
                   "write the full https:// link");
  // A relative link has no scheme and is refused here too, since an opened link has no base to
  // resolve against.
  const std::string scheme = platform::SchemeOf(link);
  if (scheme != "http" && scheme != "https")
    return Problem(Severity::Error, "link-scheme",
                   "the " + name + " " + Quote(link) +
                       (scheme.empty() ? " has no scheme" : " is a " + scheme + ": link") +
                       ", and the app opens only absolute http and https links",
                   "write the full https:// link");
  // The link is absolute by now, so an empty base is enough; what can still fail is the rest of
  // it, such as its host.
  if (auto resolved = platform::ResolveLink("", link); !resolved)
    return Problem(Severity::Error, "link-invalid",
                   "the " + name + " cannot be opened: " + resolved.error().message, "correct the link");
  return std::nullopt;
}

std::optional<Finding> LinkChecker::Picture(std::string_view link, std::string_view what) {
  const std::string name(what);
  if (link.empty())
    return Problem(Severity::Warning, "empty-link",
                   "the " + name + " is empty, so the entry shows no picture",
                   "link the picture (an https:// link, or a link relative to the document's address)");
  // An absolute link parses without a base; its scheme is then the one the app would fetch with.
  const auto own = platform::ParseLink("", link);
  // A link that does not parse may still show a scheme, and taking it from the text lets a foreign
  // scheme be reported as such rather than as a failure to resolve.
  const std::string scheme = own ? own->scheme : platform::SchemeOf(link);
  if (!scheme.empty() && scheme != "http" && scheme != "https")
    return Problem(
        Severity::Error, "link-scheme",
        "the " + name + " " + Quote(link) + " is a " + scheme +
            ": link; a published document may link pictures only over http or https, or "
            "relative to its own address",
        "publish the picture beside the document and link it relatively, or write its https:// link");
  if (scheme.empty() && base_.empty()) return std::nullopt;  // nothing to resolve against
  // An absolute link gets this far even when the base is unknown; a relative one only when there
  // is a base.
  if (auto resolved = platform::ResolveLink(base_, link); !resolved)
    return Problem(Severity::Error, "link-unresolved",
                   "the " + name + " does not resolve against the document's address " + Quote(base_) + ": " +
                       resolved.error().message,
                   "correct the link");
  return std::nullopt;
}

}  // namespace padshelf::check
