// TextSlice in each of its forms (short views, long views, own copies short and long): what copies,
// moves, Share and Take keep a view and what they copy.
#include "engine/TextSlice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/CaseNames.h"

namespace {

using engine::TextSlice;

// The bytes the views of every case view; they outlive every slice.
const std::string& Source() {
  static const std::string bytes = [] {
    std::string s(100'000, 'x');
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
  }();
  return bytes;
}

struct SliceCase {
  const char* name;
  std::size_t from;
  std::size_t length;
  bool view;  // made with SetView, else assigned (an own copy)
};
void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

std::string_view Bytes(const SliceCase& c) { return std::string_view(Source()).substr(c.from, c.length); }

TextSlice Make(const SliceCase& c) { return c.view ? TextSlice::View(Bytes(c)) : TextSlice(Bytes(c)); }

class TextSliceForms : public testing::TestWithParam<SliceCase> {};

TEST_P(TextSliceForms, ViewsStayViewsOnlyWhereTheirHolderSaysSo) {
  const SliceCase& c = GetParam();
  const std::string_view bytes = Bytes(c);
  TextSlice s("replaced");
  if (c.view)
    s.SetView(bytes);
  else
    s = bytes;
  ASSERT_EQ(s.view(), bytes);
  ASSERT_EQ(s.size(), c.length);
  EXPECT_EQ(s.owned(), !c.view && c.length > 0);
  if (c.view) {
    EXPECT_EQ(s.data(), bytes.data());
  }
  if (!c.view && c.length > 0) {
    EXPECT_NE(s.data(), bytes.data());
  }
  EXPECT_EQ(TextSlice::View(bytes).data(), bytes.data());

  const TextSlice copy(s);  // a slice on its own owns its text
  EXPECT_EQ(copy.view(), bytes);
  EXPECT_EQ(copy.owned(), c.length > 0);

  TextSlice shared;
  shared.Share(s);  // a view for a record that keeps the bytes alive; a copy of a copy
  EXPECT_EQ(shared.view(), bytes);
  EXPECT_EQ(shared.owned(), s.owned());
  if (c.view) {
    EXPECT_EQ(shared.data(), bytes.data());
  }
  if (s.owned()) {
    EXPECT_NE(shared.data(), s.data());
  }

  TextSlice source = Make(c);
  const char* const before = source.data();
  TextSlice taken;
  taken.Take(source);  // whatever it was, without a copy
  EXPECT_EQ(taken.view(), bytes);
  EXPECT_EQ(taken.data(), before);
  EXPECT_TRUE(source.empty());

  TextSlice moved(std::move(taken));  // a moved view owns its text; a moved copy is the same copy
  EXPECT_EQ(moved.view(), bytes);
  EXPECT_EQ(moved.owned(), c.length > 0);
  if (!c.view) {
    EXPECT_EQ(moved.data(), before);
  }

  moved = s;
  EXPECT_EQ(moved.view(), bytes);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  s.Share(s);
  EXPECT_EQ(s.view(), bytes);
}

// Below 32 KiB a view packs into one word; from there on it is a block that views the bytes.
INSTANTIATE_TEST_SUITE_P(
    Forms, TextSliceForms,
    testing::Values(SliceCase{"EmptyView", 5, 0, true}, SliceCase{"ShortView", 7, 12, true},
                    SliceCase{"LongestPackedView", 1, 32'767, true},
                    SliceCase{"ShortestBlockView", 1, 32'768, true}, SliceCase{"LongView", 3, 99'000, true},
                    SliceCase{"EmptyCopy", 5, 0, false}, SliceCase{"ShortCopy", 7, 12, false},
                    SliceCase{"LongCopy", 3, 99'000, false}),
    padshelf_test::CaseNamer());

}  // namespace
