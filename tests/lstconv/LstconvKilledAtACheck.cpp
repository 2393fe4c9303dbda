// lstconv as the tests' child program that ends itself at a chosen check of a source, as a crash
// would: LSTCONV_CHANGE_SOURCE="kill CHECK NAME" (SourceChanger.h). A kill cannot be made in the
// tests' own process.
#include <cstdlib>
#include <optional>

#include "LstconvPlatform.h"
#include "LstconvRun.h"
#include "SourceChanger.h"

int main(int argc, char** argv) {
  halvex::PrepareLstconvProcess();
  const char* change = std::getenv("LSTCONV_CHANGE_SOURCE");
  std::optional<halvex::test::SourceChanger> changer =
      change ? halvex::test::SourceChanger::Parse(change) : std::nullopt;
  return halvex::CheckStandardOutput(
      halvex::RunLstconv(halvex::ProgramArguments(argc, argv), changer ? &*changer : nullptr));
}
