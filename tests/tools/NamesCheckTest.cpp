// tools/check_names.py, the names rule as a check: the committed sources pass; a helper that comes
// back with a Spanish name (a free function, a private method, a helper type, a constant, a named
// lambda) fails and is named; the components' own names, registered or given, pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "support/CaseNames.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kSource = PADSHELF_SOURCE_DIR;
const std::string kTool = kSource + "/tools/check_names.py";

padshelf_test::RunResult Check(const std::vector<std::string>& files = {}) {
  std::vector<std::string> args{kTool};
  args.insert(args.end(), files.begin(), files.end());
  return padshelf_test::RunBinary(PADSHELF_PYTHON3, args);
}

// Runs the check over one source file holding `text`.
padshelf_test::RunResult CheckText(const std::string& text) {
  padshelf_test::TempDir dir("padshelf-names");
  const std::string file = (dir.path() / "Source.h").string();
  std::ofstream(file) << text;
  return Check({file});
}

struct Reintroduced {
  const char* name;
  const char* text;
  const char* flagged;  // the name the check reports
};

void PrintTo(const Reintroduced& row, std::ostream* os) { *os << row.name; }

const Reintroduced kRows[] = {
    {"FreeFunction", "void AplicaCuenta(int conRemoto, int sinRed, bool pendiente, int& cuenta);\n",
     "AplicaCuenta"},
    {"PrivateMethod",
     "class MoreGamesBuilder {\n private:\n  void TerminaBuild(int n, bool conEspacio);\n};\n",
     "TerminaBuild"},
    {"MethodDefinition",
     "void ScrollActivateElement::PonPivot(float x, float y) { rect().SetPivot({x, y}); }\n", "PonPivot"},
    {"HelperType", "struct LecturaCrossPromocion {\n  std::string problems;\n};\n", "LecturaCrossPromocion"},
    {"Constant", "static constexpr float kRetrasoEnlace = 0.6f;\n", "kRetrasoEnlace"},
    {"NamedLambda", "void F() {\n  auto MueveAAlturaCero = [](int) {};\n}\n", "MueveAAlturaCero"},
};

class NamesCheckTest : public testing::TestWithParam<Reintroduced> {};

TEST(NamesCheck, TheCommittedSourcesPass) {
  const auto run = Check();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("define only English helpers"));
}

TEST(NamesCheck, GivenAndRegisteredNamesPass) {
  const auto run = CheckText(
      "class AppGamesBuilder {\n public:\n  void OrdenarPorNombreAZ();\n  void CompruebaKeysFiltro();\n"
      "  void SetNumeroMonedas(int balance);\n};\n"
      "inline constexpr char kListaAppsNew[] = \"listaAppsNew\";\n"
      "inline constexpr char kVidas[] = \"VIDAS\";\n"
      "inline constexpr char kComodinTiempo[] = \"COMTIEMPO\";\n"
      "// AplicaCuenta in a comment, and in a text:\n"
      "const char* kWhy = \"AplicaCuenta\";\n");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_P(NamesCheckTest, ASpanishHelperNameFailsAndIsNamed) {
  const Reintroduced& row = GetParam();
  const auto run = CheckText(row.text);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(std::string("Source.h: ") + row.flagged + " is a Spanish name"));
  EXPECT_THAT(run.output, Not(HasSubstr("only English helpers")));
}

INSTANTIATE_TEST_SUITE_P(Rows, NamesCheckTest, testing::ValuesIn(kRows), padshelf_test::CaseNamer());

}  // namespace
