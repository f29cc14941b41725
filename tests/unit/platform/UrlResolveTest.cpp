// Tests for link resolution and the scheme checks that guard image downloads.
#include "platform/UrlResolve.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CaseNames.h"

namespace padshelf_test {
namespace {

using namespace platform;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct ResolveCase {
  const char* name;
  const char* base;
  const char* link;
  const char* expected;    // the resolved link, or nullptr when resolution must fail
  const char* error = "";  // a part of the error text when it fails
};

void PrintTo(const ResolveCase& c, std::ostream* os) { *os << "'" << c.base << "' + '" << c.link << "'"; }

class ResolveLinkTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveLinkTest, ResolvesAsABrowserDoes) {
  const ResolveCase& c = GetParam();
  const auto resolved = ResolveLink(c.base, c.link);
  if (c.expected) {
    ASSERT_TRUE(resolved) << resolved.error().message;
    EXPECT_EQ(*resolved, c.expected);
  } else {
    ASSERT_FALSE(resolved) << "resolved to " << *resolved;
    EXPECT_THAT(resolved.error().message, StartsWith("http: "));
    EXPECT_THAT(resolved.error().message, HasSubstr(c.error));
  }
}

// The shortcut that skips libcurl for http links gives the parse's answer for every case.
TEST_P(ResolveLinkTest, ResolvesToFileAgreesWithTheParse) {
  const ResolveCase& c = GetParam();
  const auto parsed = ParseLink(c.base, c.link);
  EXPECT_EQ(ResolvesToFile(c.base, c.link), parsed && parsed->scheme == "file");
}

TEST(ResolvesToFileTest, SeesEverySpellingOfAFileLink) {
  constexpr const char* kHttpDoc = "https://cdn.example.com/remote.json";
  for (const char* link : {"file:///tmp/a.png", " FILE:///tmp/a.png\r", "File:/tmp/a.png",
                           "file://localhost/tmp/a.png", "file:a.png"}) {
    const auto parsed = ParseLink(kHttpDoc, link);
    ASSERT_TRUE(parsed) << link << ": " << parsed.error().message;
    EXPECT_TRUE(ResolvesToFile(kHttpDoc, link)) << link;
  }
  EXPECT_TRUE(ResolvesToFile("file:///srv/remote.json", "icons/a.png"));
  EXPECT_TRUE(ResolvesToFile(" FILE:///srv/remote.json", "icons/a.png"));
  EXPECT_FALSE(ResolvesToFile(kHttpDoc, "icons/a.png"));
  EXPECT_FALSE(ResolvesToFile(kHttpDoc, "//other.example.org/a.png"));
  EXPECT_FALSE(ResolvesToFile("file:///srv/remote.json", "https://cdn.example.com/a.png"));
}

constexpr const char* kDoc = "https://cdn.example.com/app/v2/remote.json";

INSTANTIATE_TEST_SUITE_P(
    Links, ResolveLinkTest,
    ::testing::Values(
        // Relative links take the document's folder, scheme and host.
        ResolveCase{"RelativeTakesTheFolder", kDoc, "icons/a.png",
                    "https://cdn.example.com/app/v2/icons/a.png"},
        ResolveCase{"DotSlash", kDoc, "./a.png", "https://cdn.example.com/app/v2/a.png"},
        ResolveCase{"DotDotSlash", kDoc, "../a.png", "https://cdn.example.com/app/a.png"},
        ResolveCase{"DotDotPastTheRoot", kDoc, "../../../../a.png", "https://cdn.example.com/a.png"},
        ResolveCase{"RootedPath", kDoc, "/img/a.png", "https://cdn.example.com/img/a.png"},
        ResolveCase{"SchemeRelative", kDoc, "//other.example.org/a.png", "https://other.example.org/a.png"},
        ResolveCase{"WithQuery", kDoc, "a.png?v=3", "https://cdn.example.com/app/v2/a.png?v=3"},
        ResolveCase{"SpaceIsEncoded", kDoc, "my icon.png", "https://cdn.example.com/app/v2/my%20icon.png"},
        ResolveCase{"FileBase", "file:///srv/padshelf/remote.json", "icons/a.png",
                    "file:///srv/padshelf/icons/a.png"},
        ResolveCase{"LocalServerBase", "http://127.0.0.1:8080/conf/", "a.png",
                    "http://127.0.0.1:8080/conf/a.png"},
        // Links with a scheme stand alone, whatever the base.
        ResolveCase{"OtherHttpLink", kDoc, "http://other.example.org/a.png",
                    "http://other.example.org/a.png"},
        ResolveCase{"LinkWithoutBase", "", "https://other.example.org/a.png",
                    "https://other.example.org/a.png"},
        ResolveCase{"UpperCaseScheme", kDoc, "HTTPS://other.example.org/a.png",
                    "https://other.example.org/a.png"},
        ResolveCase{"FileLinkWithoutBase", "", "file:///tmp/a.png", "file:///tmp/a.png"},
        ResolveCase{"DotSegmentsRemoved", "", "http://h.example/a/../b/./a.png", "http://h.example/b/a.png"},
        // Text around the link, as list lines carry it, is dropped.
        ResolveCase{"SurroundingSpaceDropped", kDoc, "  https://other.example.org/a.png \r\n",
                    "https://other.example.org/a.png"},
        // Refused or unusable links.
        ResolveCase{"EmptyLink", kDoc, "", nullptr, "empty"},
        ResolveCase{"BlankLink", kDoc, " \t ", nullptr, "empty"},
        ResolveCase{"RelativeWithoutBase", "", "icons/a.png", nullptr, "no base link"},
        ResolveCase{"FtpLink", kDoc, "ftp://cdn.example.com/a.png", nullptr, "only http, https and file"},
        ResolveCase{"JavascriptLink", kDoc, "javascript:alert(1)", nullptr, "only http, https and file"},
        ResolveCase{"MixedCaseJavascript", kDoc, "JavaScript:alert(1)", nullptr, "only http, https and file"},
        ResolveCase{"DataLink", kDoc, "data:image/png;base64,iVBORw0KGgo=", nullptr,
                    "only http, https and file"},
        ResolveCase{"MailtoLink", kDoc, "mailto:someone@example.com", nullptr, "only http, https and file"},
        ResolveCase{"FtpBase", "ftp://files.example.com/list/", "a.png", nullptr,
                    "only http, https and file"},
        ResolveCase{"TabInsideTheScheme", kDoc, "java\tscript:alert(1)", nullptr, "not a valid link"},
        ResolveCase{"PortOutOfRange", kDoc, "http://h.example:99999/a.png", nullptr, "not a valid link"},
        ResolveCase{"FileWithAHost", kDoc, "file://elsewhere.example/etc/a.png", nullptr, "not a valid link"},
        ResolveCase{"BaseNotALink", "not a link", "a.png", nullptr, "base link"}),
    CaseNamer());

TEST(SchemeOfTest, ReadsTheSchemeInLowerCaseOrNone) {
  EXPECT_EQ(SchemeOf("HTTPS://a.example/x"), "https");
  EXPECT_EQ(SchemeOf("file:///x"), "file");
  EXPECT_EQ(SchemeOf("svn+ssh://a.example/x"), "svn+ssh");
  EXPECT_EQ(SchemeOf("icons/a.png"), "");
  EXPECT_EQ(SchemeOf("icons/a:b.png"), "");
  EXPECT_EQ(SchemeOf("1http://a.example"), "");
  EXPECT_EQ(SchemeOf(":x"), "");
}

TEST(SchemeOfTest, AnAddressHasASchemeOnlyWhenItParsesWhole) {
  EXPECT_EQ(AddressSchemeOf("HTTPS://a.example/config.json"), "https");
  EXPECT_EQ(AddressSchemeOf("file:///srv/config.json"), "file");
  EXPECT_EQ(AddressSchemeOf("https://"), "") << "no host";
  EXPECT_EQ(AddressSchemeOf("mailto:me@a.example"), "");
  EXPECT_EQ(AddressSchemeOf("config.json"), "");
}

TEST(FileLinkOfTest, EncodesWhatALinkCannotHoldAndReadsBack) {
  EXPECT_EQ(FileLinkOf("/srv/assets/sample/config.json"), "file:///srv/assets/sample/config.json");
  const std::string odd = "/tmp/my icons #2/?%/\xc3\xb1.png";
  const std::string link = FileLinkOf(odd);
  EXPECT_THAT(link, Not(HasSubstr(" ")));
  EXPECT_THAT(link, Not(HasSubstr("#")));
  const auto path = LocalPathOf(link);
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(*path, odd);
  // Plain paths are written without libcurl: libcurl reads each back as the same link.
  for (const char* plain :
       {"/srv/assets/sample/config.json", "/a-b_c~d/e.f", "/tmp/x", "/a/.hidden", "/a//b", "/tmp/ä.json"}) {
    const std::string written = FileLinkOf(plain);
    const auto parsed = ParseLink("", written);
    ASSERT_TRUE(parsed) << plain << ": " << parsed.error().message;
    EXPECT_EQ(parsed->address, written) << plain;
    const auto back = LocalPathOf(written);
    ASSERT_TRUE(back) << plain;
    EXPECT_EQ(*back, plain);
  }
}

TEST(LinkForDisplayTest, HidesPasswordsOnly) {
  EXPECT_THAT(LinkForDisplay("https://user:s3cret@a.example/x.png"), Not(HasSubstr("s3cret")));
  EXPECT_THAT(LinkForDisplay("https://user:s3cret@a.example/x.png"), HasSubstr("a.example/x.png"));
  EXPECT_EQ(LinkForDisplay("https://a.example/x.png?k=1"), "https://a.example/x.png?k=1");
  EXPECT_EQ(LinkForDisplay("not a link"), "not a link");
}

TEST(LocalPathOfTest, DecodesThePath) {
  const auto path = LocalPathOf("file:///tmp/my%20icons/a.png");
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(*path, "/tmp/my icons/a.png");
  EXPECT_FALSE(LocalPathOf("file://elsewhere.example/a.png"));
}

}  // namespace
}  // namespace padshelf_test
