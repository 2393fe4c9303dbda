// Holds convert.exe in the states a reviewer wants to see (idle, a 3.x list loaded, a finished run,
// the error box, names outside the ANSI code page) and asks scripts/screenshot to photograph each: it writes
// "<name>.ready" holding the screen area to keep, and goes on when the script answers with "<name>.done".
//   Usage: convert_screens PATH_OF_CONVERT_EXE OUTPUT_FOLDER
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "ConvertApp.h"
#include "HostPath.h"
#include "Paths.h"
#include "TaskLines.h"

namespace halvex::e2e {
using namespace halvex::test;
namespace {

class Photographer {
 public:
  explicit Photographer(std::string folder) : folder_(std::move(folder)) {}

  // Waits until the script has taken the area around `main` (and `box`, when given).
  void Snap(const std::string& name, HWND main, HWND box = nullptr) {
    Settle(main);
    Sleep(300);  // let the last paint reach the X server
    RECT area;
    GetWindowRect(main, &area);
    if (box) {
      RECT r;
      GetWindowRect(box, &r);
      UnionRect(&area, &area, &r);
    }
    InflateRect(&area, 16, 16);
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    const std::string done = In(folder_, name + ".done");
    DeleteFileA(done.c_str());
    WriteFileBytes(In(folder_, name + ".ready"), std::to_string(area.right - area.left) + "x" +
                                                     std::to_string(area.bottom - area.top) + "+" +
                                                     std::to_string(area.left) + "+" + std::to_string(area.top));
    if (!WaitUntil([&] { return FileExists(done); }, 30000, 50))
      throw std::runtime_error("no screenshot of " + name + " was taken within 30 s");
  }

 private:
  std::string folder_;
};

void HoldBox(ConvertApp& app, Photographer& photographer, const std::string& name) {
  const auto box = WaitForMessageBox(app.ProcessId(), kPromptMs, app.Window());
  if (!box) throw std::runtime_error("expected a message box for " + name);
  photographer.Snap(name, app.Window(), box->window);
  AnswerMessageBox(*box);
}

void Run(const std::string& output) {
  Photographer photographer(output);
  const std::string folder = FreshFolder("screenshots");
  const std::vector<std::string> good = {V3Line(V3Fields("Documents")), V3Line(V3Fields("Mail", "3/14/2021"))};
  WriteList(In(folder, "tasks 3x.lst"), good);
  WriteList(In(folder, "bad date.lst"), {V3Line(V3Fields("Documents")), V3Line(V3Fields("Mail", "no date"))});

  ConvertApp app = ConvertApp::Launch(folder);
  photographer.Snap("1-idle", app.Window());

  app.ChooseList(In(folder, "tasks 3x.lst"));
  app.ChooseDestination(In(folder, "tasks 5x.lst"));
  photographer.Snap("2-3x-list-loaded", app.Window());

  // The run's message comes while the window still wears its busy look.
  app.Press("b_Go");
  HoldBox(app, photographer, "3-run-finished");
  photographer.Snap("4-after-run", app.Window());

  app.ChooseList(In(folder, "bad date.lst"));
  app.ChooseDestination(In(folder, "tasks 5x.lst"));
  app.Press("b_Go");
  HoldBox(app, photographer, "5-error-box");

  // Names outside the ANSI code page (Polish, Japanese): in the window's own font and in the
  // message font, which may lack some of their characters.
  const std::string named = In(folder, "\u0141\u00f3d\u017a-\u65e5\u672c.lst");
  WriteList(named, good);
  app.ChooseList(named);
  app.ChooseDestination(In(folder, "Krak\u00f3w-\u6771\u4eac.lst"));
  photographer.Snap("6-names-outside-ansi", app.Window());
  app.ChooseList(In(folder, "gone-\u0141\u00f3d\u017a-\u65e5\u672c.lst"));
  HoldBox(app, photographer, "7-error-box-names");
  app.Close();
}

}  // namespace
}  // namespace halvex::e2e

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: convert_screens PATH_OF_CONVERT_EXE OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    halvex::e2e::SetBuiltConvertExe(argv[1]);
    halvex::e2e::Run(halvex::test::HostPath(argv[2]));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "convert_screens: %s\n", error.what());
    return 1;
  }
}
