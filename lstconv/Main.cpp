// lstconv: converts Halvex Backup task lists of version 3.x and 4.x into version 5.x from the
// command line.
#include "LstconvPlatform.h"
#include "LstconvRun.h"

int main(int argc, char** argv) {
  halvex::PrepareLstconvProcess();
  return halvex::CheckStandardOutput(halvex::RunLstconv(halvex::ProgramArguments(argc, argv)));
}
