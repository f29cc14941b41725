// The list text format shared by both parsers: separators, fields, extra and missing fields, the
// skipped-piece report and its log line, and bytes no list should contain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ListText.h"
#include "support/CaseNames.h"

using padshelf::Contenido;
using padshelf::ContenidoVideo;
using padshelf::ParseListText;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Both lines hold exactly eleven fields and no tab or line feed, so either one alone parses as one
// piece and one record. Later tests overwrite bytes by index: 2 to 5 hold the start of the second
// field, "Star" here and "Deep" in kVr.
const std::string kGame =
    "1,Star Pilot,com.a.star,https://play.example/star,icons/star.png,Acción,PEGI_7,4.5,FREE,JUEGO,FALSE";
const std::string kVr =
    "2,Deep Dive,com.a.dive,https://play.example/dive,icons/dive.png,Aventura,PEGI_12,3,PAY,VR,TRUE";

// Copies the ids out as strings, so a whole parse can be compared by the ids of its records, in
// order.
std::vector<std::string> Ids(const std::vector<Contenido>& records) {
  std::vector<std::string> ids;
  for (const auto& r : records) ids.push_back(r.id);
  return ids;
}

TEST(ListText, FieldsGoToTheirRecordFieldsInLineOrder) {
  const auto parsed = ParseListText<Contenido>(kGame);
  ASSERT_EQ(parsed.records.size(), 1u);
  const Contenido& c = parsed.records[0];
  EXPECT_EQ(c.id, "1");
  EXPECT_EQ(c.game, "Star Pilot");
  EXPECT_EQ(c.package, "com.a.star");
  EXPECT_EQ(c.urlPlayStore, "https://play.example/star");
  EXPECT_EQ(c.urlIcon, "icons/star.png");
  EXPECT_EQ(c.cate, "Acción");
  EXPECT_EQ(c.pegi, "PEGI_7");
  EXPECT_EQ(c.valoracion, "4.5");
  EXPECT_EQ(c.pago, "FREE");
  EXPECT_EQ(c.tipo, "JUEGO");
  EXPECT_EQ(c.esVr, "FALSE");
  // No list field feeds the image, so a freshly parsed record has none.
  EXPECT_EQ(c.image, nullptr);

  const auto video = ParseListText<ContenidoVideo>(
      "7,Pairing a pad,https://v.example/7,abc123,thumbs/7.png,How to pair,GAMEPAD_VIDEO");
  ASSERT_EQ(video.records.size(), 1u);
  const ContenidoVideo& v = video.records[0];
  EXPECT_EQ(v.id, "7");
  EXPECT_EQ(v.nombreVideo, "Pairing a pad");
  EXPECT_EQ(v.urlVideo, "https://v.example/7");
  EXPECT_EQ(v.idYoutubeLink, "abc123");
  EXPECT_EQ(v.urlVideoIcon, "thumbs/7.png");
  EXPECT_EQ(v.infoVideo, "How to pair");
  EXPECT_EQ(v.tipoVideo, "GAMEPAD_VIDEO");
}

// Expected outcome of one text. Pieces are counted from 1, and both firstSkipped values stay 0
// when nothing is skipped. An empty piece counts as having one field, not zero.
struct FormatCase {
  const char* name;
  std::string text;
  std::vector<std::string> ids;  // records built, in order
  int pieces;
  int skipped;
  int firstSkippedPiece;
  int firstSkippedFields;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ListTextFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ListTextFormat, SplitsAndSkipsAsTheFormatSays) {
  const FormatCase& c = GetParam();
  const auto parsed = ParseListText<Contenido>(c.text);
  EXPECT_EQ(Ids(parsed.records), c.ids);
  EXPECT_EQ(parsed.scan.pieces, c.pieces);
  // The piece vector includes the skipped pieces, so its size matches the scan's count and not the
  // number of records.
  EXPECT_EQ(static_cast<int>(parsed.pieces.size()), c.pieces);
  EXPECT_EQ(parsed.scan.skipped, c.skipped);
  EXPECT_EQ(parsed.scan.firstSkippedPiece, c.firstSkippedPiece);
  EXPECT_EQ(parsed.scan.firstSkippedFields, c.firstSkippedFields);
}

// A text with n tabs or line feeds has n + 1 pieces, so a trailing line feed adds an empty one and
// "\t\n\t" gives four. In TenFieldsAreTooFew, piece 1 has ten fields, piece 2 is kVr and piece 3
// has two: two are skipped, and the first is reported as piece 1 with 10 fields. Ten commas make
// eleven empty fields, which is enough for a record; only the number of fields decides, not their
// content.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListTextFormat,
    testing::Values(FormatCase{"LineFeedSeparates", kGame + "\n" + kVr, {"1", "2"}, 2, 0, 0, 0},
                    FormatCase{"TabSeparates", kGame + "\t" + kVr, {"1", "2"}, 2, 0, 0, 0},
                    FormatCase{"CarriageReturnIsNoSeparator", kGame + "\r\n" + kVr, {"1", "2"}, 2, 0, 0, 0},
                    FormatCase{"ExtraFieldsAreIgnored", kGame + ",extra,more", {"1"}, 1, 0, 0, 0},
                    FormatCase{"EmptyListIsOneEmptyPiece", "", {}, 1, 1, 1, 1},
                    FormatCase{"TrailingLineFeed", kGame + "\n", {"1"}, 2, 1, 2, 1},
                    FormatCase{"EmptyLineBetween", kGame + "\n\n" + kVr, {"1", "2"}, 3, 1, 2, 1},
                    FormatCase{"EmptyMiddleListOfThree", kGame + "\t\t" + kVr, {"1", "2"}, 3, 1, 2, 1},
                    FormatCase{
                        "TenFieldsAreTooFew", "a,b,c,d,e,f,g,h,i,j\n" + kVr + "\nx,y", {"2"}, 3, 2, 1, 10},
                    FormatCase{"OnlySeparators", "\t\n\t", {}, 4, 4, 1, 1},
                    FormatCase{"ElevenEmptyFieldsMakeARecord", ",,,,,,,,,,", {""}, 1, 0, 0, 0}),
    padshelf_test::CaseNamer());

// Nothing is trimmed. With "\r\n" line ends the carriage return therefore lands in the last field,
// and code comparing esVr with "TRUE" would see "TRUE\r".
TEST(ListText, CarriageReturnAndSpacesStayInTheirFields) {
  const auto parsed = ParseListText<Contenido>(" 1, Star ,p,s,i, Acción,PEGI_7,4.5,FREE,JUEGO,TRUE\r");
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].id, " 1");
  EXPECT_EQ(parsed.records[0].game, " Star ");
  EXPECT_EQ(parsed.records[0].cate, " Acción");
  EXPECT_EQ(parsed.records[0].esVr, "TRUE\r");
}

// The format has no quoting, so this text has eight fields where a video takes seven. The seventh
// is " quick", and the real kind becomes an extra field that is dropped without the piece being
// reported as skipped.
TEST(ListText, ACommaInADescriptionShiftsTheVideoKind) {
  const auto parsed =
      ParseListText<ContenidoVideo>("7,Pairing,https://v.example/7,abc,t.png,Easy, quick,GAMEPAD_VIDEO");
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].infoVideo, "Easy");
  EXPECT_EQ(parsed.records[0].tipoVideo, " quick");
}

TEST(ListText, PiecesKeepTheirTextUnsplit) {
  const auto parsed = ParseListText<Contenido>(kGame + "\n\nx,y");
  EXPECT_THAT(parsed.pieces, ElementsAre(kGame, "", "x,y"));
}

TEST(ListText, SkippedLineNamesCountFirstPieceAndItsFields) {
  // Five pieces: kGame, an empty one, "a,b", kVr and the empty one after the last line feed.
  // Pieces 2, 3 and 5 are skipped, and only the first of them is described.
  const auto parsed = ParseListText<Contenido>(kGame + "\n\na,b\n" + kVr + "\n");
  const std::string line = padshelf::SkippedPiecesLine(parsed.scan, "catalogue lists", 11);
  EXPECT_THAT(line, HasSubstr("content: catalogue lists: skipped 3 pieces of 5 with fewer than 11 fields"));
  EXPECT_THAT(line, HasSubstr("(first: piece 2, 1 field)"));
  // With nothing skipped the line is empty, not a message reporting zero.
  EXPECT_EQ(padshelf::SkippedPiecesLine(ParseListText<Contenido>(kGame).scan, "catalogue lists", 11), "");
}

// Bytes a list should never hold still give records or skipped pieces, in one pass.
TEST(ListText, AnyBytesGiveRecordsOrSkippedPieces) {
  std::string invalid = kGame;
  invalid[3] = '\xff';
  invalid[4] = '\xc3';
  std::string withNul = kVr;
  // Writing through the index keeps the string's length, so the zero byte sits inside the text and
  // must not end the parse.
  withNul[2] = '\0';
  const auto parsed = ParseListText<Contenido>(invalid + "\n" + withNul + "\n\x80\xfe,\xc0");
  ASSERT_EQ(parsed.records.size(), 2u);
  EXPECT_EQ(parsed.records[0].game, "S\xff\xc3r Pilot");
  // The length is given because a plain literal would stop at its leading zero byte. The nine
  // bytes are the zero and "eep Dive".
  EXPECT_EQ(parsed.records[1].game, std::string("\0eep Dive", 9));
  EXPECT_EQ(parsed.scan.skipped, 1);
  EXPECT_EQ(parsed.scan.firstSkippedFields, 2);
}

// The loop appends eight bytes 1,310,720 times, giving that many commas and one more field, the
// last one empty. The record takes the first eleven and ignores the rest, while the piece still
// spans the whole line.
TEST(ListText, TenMegabytesOnOneLineIsOneRecord) {
  std::string line;
  line.reserve(10u << 20);
  while (line.size() < (10u << 20)) line += "abcdefg,";
  const auto parsed = ParseListText<Contenido>(line);
  ASSERT_EQ(parsed.records.size(), 1u);
  EXPECT_EQ(parsed.records[0].esVr, "abcdefg");
  EXPECT_EQ(parsed.pieces[0].size(), line.size());
}

TEST(ListText, AMillionEmptyLinesAreSkippedPieces) {
  const std::string text(1'000'000, '\n');
  const auto parsed = ParseListText<ContenidoVideo>(text);
  EXPECT_TRUE(parsed.records.empty());
  EXPECT_EQ(parsed.scan.pieces, 1'000'001);
  EXPECT_EQ(parsed.scan.skipped, 1'000'001);
  EXPECT_EQ(parsed.scan.firstSkippedPiece, 1);
}

// Records view the parsed text: copies, moves and fields read on their own must stay whole after
// the parse result, its text and the record they came from are gone.
TEST(ListText, RecordsAndTheirFieldsOutliveTheParsedText) {
  std::vector<Contenido> kept;
  Contenido moved;
  // These four are declared outside the block so that they are read after the parse result is
  // destroyed.
  engine::TextSlice name;
  engine::TextSlice assigned;
  {
    auto parsed = ParseListText<Contenido>(kGame + "\n" + kVr);
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_FALSE(parsed.records[0].game.owned());  // a view, not a copy
    // Copied before records[0] is moved from below, so kept[0] still has its fields.
    kept = parsed.records;
    Contenido changed = parsed.records[1];
    // The temporary string dies at the end of this statement, so the field has to hold its own
    // bytes; a view would dangle.
    changed.urlIcon = std::string("https://cdn.example/") + "dive.png";  // from a temporary
    kept.push_back(changed);
    moved = std::move(parsed.records[0]);
    name = parsed.records[1].game;
    // Taken from a copied record that is erased further down, so this slice must keep the text
    // alive without any record's help.
    assigned = kept[1].urlPlayStore;
  }
  ASSERT_THAT(Ids(kept), ElementsAre("1", "2", "2"));
  EXPECT_EQ(kept[0].game, "Star Pilot");
  EXPECT_EQ(kept[1].esVr, "TRUE");
  EXPECT_EQ(kept[2].urlIcon, "https://cdn.example/dive.png");
  EXPECT_EQ(kept[2].game, "Deep Dive");
  EXPECT_TRUE(kept[2].urlIcon.owned());
  kept.erase(kept.begin(), kept.begin() + 2);  // the changed copy keeps the text alive on its own
  EXPECT_EQ(kept[0].pegi, "PEGI_12");
  EXPECT_EQ(moved.urlPlayStore, "https://play.example/star");
  EXPECT_EQ(name, "Deep Dive");
  EXPECT_EQ(assigned, "https://play.example/dive");
}

// The scan reads 64-byte blocks of 4 KiB chunks: a separator at every offset around a block's edge
// in texts of every length up to two blocks and a bit, and around the chunk's edge, split as a
// byte-at-a-time split does.
TEST(ListText, SeparatorsAtEveryOffsetAroundTheBlockAndChunkEdges) {
  // The expected split, one byte at a time. It starts with one empty piece, so an empty text gives
  // one piece, and a comma is kept as ordinary text.
  const auto reference = [](const std::string& text) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
      if (c == '\t' || c == '\n')
        pieces.emplace_back();
      else
        pieces.back() += c;
    }
    return pieces;
  };
  // Needs at < length. The commas go in first, at 3, 10, 17 and so on, so the tested separator
  // wins where both fall on the same byte. ASSERT leaves only this lambda, and the loops around it
  // carry on after a failure.
  const auto check = [&](std::size_t length, std::size_t at, char separator) {
    std::string text(length, 'x');
    for (std::size_t i = 3; i < length; i += 7) text[i] = ',';
    text[at] = separator;
    const auto parsed = ParseListText<ContenidoVideo>(text);
    ASSERT_EQ(std::vector<std::string>(parsed.pieces.begin(), parsed.pieces.end()), reference(text))
        << "length " << length << ", separator at " << at;
    // The counter is a second route to the same number: it counts tabs and line feeds but not
    // commas.
    ASSERT_EQ(padshelf::CountListSeparators(text) + 1, parsed.pieces.size());
  };
  // Lengths up to 130 cover two 64-byte blocks plus two bytes. Length 0 runs no check, as it has
  // no offset to put a separator at. The comma cases must leave the text in one piece.
  for (std::size_t length = 0; length <= 130; ++length)
    for (std::size_t at = 0; at < length; ++at)
      for (const char separator : {'\t', '\n', ','}) check(length, at, separator);
  const std::size_t chunk = padshelf::kListChunk;
  // The offsets lie on both sides of the last block's start and of the chunk's end. Some lie past
  // the shorter texts, such as chunk itself when the length is chunk - 1, and the test on at drops
  // those.
  for (const std::size_t length : {chunk - 1, chunk, chunk + 1, 2 * chunk + 65})
    for (const std::size_t at :
         {std::size_t{0}, chunk - 65, chunk - 64, chunk - 1, chunk, chunk + 63, length - 1})
      if (at < length)
        for (const char separator : {'\t', '\n'}) check(length, at, separator);
}

// Every finder this processor runs marks what the portable one marks, and clears the bits past the
// end of a chunk that ends inside a block.
TEST(ListText, EverySeparatorFinderAgreesWithThePortableOne) {
  const auto finders = padshelf::ListSeparatorFinders();
  // finders[0] is the reference and is called below, so an empty list has to stop the test here.
  // If it is the only finder, the comparison loop does nothing, but the byte-by-byte check still
  // runs.
  ASSERT_GE(finders.size(), 1u);
  std::string bytes(padshelf::kListChunk, 'x');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Spreads the separators irregularly but identically on each run. Values 0 to 8 pick a comma,
    // tab or line feed by the remainder of 3: byte 0 gives mix 0, a comma.
    const std::size_t mix = (i * 2654435761u) % 97;
    if (mix < 9) bytes[i] = ",\t\n"[mix % 3];
    // These lie between 0x80 and 0xE3 and are negative where char is signed. 0x8A, for one,
    // differs from a line feed only in its top bit.
    if (mix == 50) bytes[i] = static_cast<char>(0x80 + i % 100);  // bytes no separator is made of
  }
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
  for (std::size_t n = padshelf::kListChunk - 70; n <= padshelf::kListChunk; ++n) lengths.push_back(n);
  for (const std::size_t length : lengths) {
    // One 64-bit word per started block: length 64 needs one word, 65 needs two and 0 needs none.
    const std::size_t words = (length + 63) / 64;
    // Filled with ones so that a bit the finder fails to clear shows up; zeros would hide it.
    std::vector<std::uint64_t> expected(words, ~std::uint64_t{0});
    finders[0](bytes.data(), length, expected.data());
    for (std::size_t f = 1; f < finders.size(); ++f) {
      std::vector<std::uint64_t> masks(words, ~std::uint64_t{0});
      finders[f](bytes.data(), length, masks.data());
      ASSERT_EQ(masks, expected) << "finder " << f << ", length " << length;
    }
    for (std::size_t i = 0; i < length; ++i) {
      const bool separator = bytes[i] == ',' || bytes[i] == '\t' || bytes[i] == '\n';
      // Byte i belongs to bit i % 64 of word i / 64, lowest bit first, so byte 70 is bit 6 of word
      // 1. Commas, tabs and line feeds share one mask, so a set bit alone does not tell a field's
      // end from a piece's end.
      ASSERT_EQ((expected[i / 64] >> (i % 64)) & 1, separator ? 1u : 0u)
          << "length " << length << ", byte " << i;
    }
    if (length % 64 != 0) {
      // For length 70 the last word may use bits 0 to 5 only. A length that is a multiple of 64
      // has no spare bits, and its last word may have any bit set.
      ASSERT_EQ(expected.back() >> (length % 64), 0u) << "length " << length;
    }
  }
}

// The vectors are sized from the text's first 64 KiB: pieces that get shorter further on, or a
// start of empty lines, still give every piece and record, and the records still view the text.
TEST(ListText, PiecesOfOtherLengthsAfterTheFirst64KiB) {
  // Eleven very short fields, so each tail piece still makes a record while being far shorter than
  // longGame.
  const std::string shortGame = "9,S,p,s,i,c,g,r,$,k,v";
  std::string longGame = kGame;
  longGame.replace(longGame.find("Star Pilot"), 10, std::string(400, 's'));
  struct Case {
    const char* name;
    std::string head;
    std::size_t headRecords;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"ShorterFurtherOn", "", 0, shortGame},
      {"EmptyLinesFirst", std::string(70'000, '\n'), 0, shortGame},
  };
  for (const Case& c : cases) {
    std::string text = c.head;
    std::size_t records = c.headRecords;
    // Fills the first 64 KiB (65,536 bytes) with long records when the head is empty. A head of
    // 70,000 line feeds already reaches the limit, so that case gets no long records and its start
    // holds only empty pieces.
    while (text.size() < 70'000) {
      text += longGame + "\n";
      ++records;
    }
    // The 20,000 short records lie beyond the sampled start, where an estimate made from long or
    // empty pieces does not fit them.
    for (int i = 0; i < 20'000; ++i, ++records) text += c.tail + "\n";
    const auto parsed = ParseListText<Contenido>(text);
    EXPECT_EQ(parsed.records.size(), records) << c.name;
    EXPECT_EQ(parsed.pieces.size(), padshelf::CountListSeparators(text) + 1) << c.name;
    EXPECT_EQ(parsed.records.back().game, "S") << c.name;
    // The text ends in a line feed, so the last piece is empty and the last tail is the one before
    // it.
    EXPECT_EQ(parsed.pieces[parsed.pieces.size() - 2], c.tail) << c.name;
    // Gathered into one flag, so a failure prints one message per case and not one for each of the
    // thousands of slices.
    bool views = true;
    for (const auto& r : parsed.records) views = views && !r.game.owned() && !r.esVr.owned();
    for (const auto& piece : parsed.pieces) views = views && !piece.owned();
    EXPECT_TRUE(views) << c.name << ": a record or piece holds a copy of its own";
  }
}

}  // namespace
