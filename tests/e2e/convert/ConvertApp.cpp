// Starting convert.exe from its own folder and driving its window, dialogs and message boxes.
#include "ConvertApp.h"

#include <stdexcept>

#include "HostPath.h"
#include "Paths.h"

namespace halvex::e2e {
namespace {

// Stays empty until SetBuiltConvertExe runs, and Install refuses to work while it is empty, so the
// path must be set before the first Install or Launch.
std::string builtExe;

}  // namespace

// An unknown name throws instead of returning a null, so a misspelt control in a test is told
// apart from a control that the window lacks.
const ExpectedControl& ExpectedControlNamed(const std::string& name) {
  for (const auto& expected : kConvertControls)
    if (name == expected.name) return expected;
  throw std::invalid_argument("no control called " + name);
}

void SetBuiltConvertExe(const std::string& path) { builtExe = test::HostPath(path); }

std::string ConvertApp::Install(const std::string& folder, const std::string& iniText) {
  if (builtExe.empty()) throw std::runtime_error("the path of convert.exe was not given on the command line");
  const std::string program = In(folder, "Program");
  // The result is not checked, so a Program folder that already exists is used again. Only the
  // last level is created: `folder` itself must exist.
  CreateDirectoryA(program.c_str(), nullptr);
  CopyFileOrThrow(builtExe, In(program, "convert.exe"));
  // With an empty `iniText` nothing is written or removed, so a convert.ini from an earlier
  // Install in the same folder stays in effect.
  if (!iniText.empty()) WriteFileBytes(In(program, "convert.ini"), iniText);
  return In(program, "convert.exe");
}

ConvertApp ConvertApp::Launch(const std::string& folder, const std::string& iniText) {
  const std::string exe = Install(folder, iniText);
  // The quotation marks keep a path with blanks in it together as one argument.
  Process process = Process::Start("\"" + exe + "\"", In(folder, "Program"));
  // The search is given the new process's id, since the class name alone would also fit another
  // running convert.exe.
  HWND window = WaitForTopWindow(process.Id(), "TConvertForm", nullptr, kPromptMs);
  if (!window)
    throw std::runtime_error("convert.exe showed no TConvertForm window within " + std::to_string(kPromptMs) + " ms");
  return ConvertApp(std::move(process), window);
}

// Identifies a control by its top left corner and its class, ignoring the letter case of the class
// name; the size plays no part. Moving a control in the program therefore needs the same change in
// kConvertControls, or every step that uses its name throws here.
HWND ConvertApp::Control(const std::string& name) const {
  const ExpectedControl& expected = ExpectedControlNamed(name);
  for (HWND child : Children(window_)) {
    const RECT r = RectInParent(child);
    if (r.left == expected.left && r.top == expected.top &&
        _stricmp(ClassNameOf(child).c_str(), expected.className) == 0)
      return child;
  }
  throw std::runtime_error("no " + std::string(expected.className) + " at " + std::to_string(expected.left) + "," +
                           std::to_string(expected.top) + " for " + name);
}

std::string ConvertApp::Text(const std::string& name) const {
  // The program first gets to finish what an earlier step set off, so the text read is the outcome
  // of that step and not a state halfway through.
  Settle(window_);
  return TextOf(Control(name));
}

bool ConvertApp::Enabled(const std::string& name) const {
  Settle(window_);
  return IsWindowEnabled(Control(name)) != FALSE;
}

void ConvertApp::Press(const std::string& name) {
  // Enabled settles the window before it looks, so a button that the previous step has just
  // enabled is not mistaken for a disabled one.
  if (!Enabled(name)) throw std::runtime_error(name + " is disabled and cannot be pressed");
  Click(Control(name));
}

// The dialog is still open on return, and the caller has to answer or cancel it before the next
// step.
HWND ConvertApp::OpenFileDialog(const std::string& button) {
  Press(button);
  HWND dialog = WaitForFileDialog(process_.Id(), kPromptMs);
  if (!dialog)
    throw std::runtime_error("pressing " + button + " showed no file dialog within " + std::to_string(kPromptMs) +
                             " ms");
  return dialog;
}

namespace {

// Why a file dialog did not take a name, in words.
std::string NotTaken(const char* which, HWND dialog, const std::string& path) {
  // The field is read only while the dialog still exists; this tells a refused name, with the
  // dialog left open, from a dialog that closed unexpectedly.
  return std::string("the ") + which + " dialog did not take " + path + " within " + std::to_string(kPromptMs) +
         " ms; " +
         (IsWindow(dialog) ? "its file-name field holds \"" + FileNameInDialog(dialog) + "\"" : "it has gone");
}

}  // namespace

void ConvertApp::ChooseList(const std::string& path) {
  HWND dialog = OpenFileDialog("b_From");
  if (!ChooseInFileDialog(dialog, path)) throw std::runtime_error(NotTaken("open", dialog, path));
}

void ConvertApp::ChooseDestination(const std::string& path, bool* overwritePrompted) {
  HWND dialog = OpenFileDialog("b_Save");
  if (!ChooseInFileDialog(dialog, path, overwritePrompted)) throw std::runtime_error(NotTaken("save", dialog, path));
}

std::string ConvertApp::CancelDialogOf(const std::string& button) {
  HWND dialog = OpenFileDialog(button);
  // The name has to be read before the cancel, because the field goes away with the dialog.
  const std::string name = FileNameInDialog(dialog);
  if (!CancelFileDialog(dialog)) throw std::runtime_error("the dialog of " + button + " did not close on Cancel");
  return name;
}

MessageBoxSeen ConvertApp::AnswerBox(int timeoutMs) {
  const auto box = WaitForMessageBox(process_.Id(), timeoutMs, window_);
  if (!box) throw std::runtime_error("expected a message box, none came within " + std::to_string(timeoutMs) + " ms");
  // The caption is checked before OK is pressed, so a box with another caption is still open when
  // this throws.
  if (box->caption != "Halvex Convert")
    throw std::runtime_error("message box \"" + box->text + "\" has the caption \"" + box->caption +
                             "\", expected \"Halvex Convert\"");
  if (!AnswerMessageBox(*box)) throw std::runtime_error("message box \"" + box->text + "\" did not close on OK");
  return *box;
}

bool ConvertApp::NoBoxWithin(int ms) {
  // Once the program has handled a message, what it did before has ended or opened its box: the
  // wait then covers only the box's showing, however slowly the program got there.
  Settle(window_);
  // When no box comes, this takes the full `ms`; a box that does come is left open and unanswered.
  return !WaitForMessageBox(process_.Id(), ms, window_).has_value();
}

void ConvertApp::Close(HWND via) {
  Settle(window_);
  // Posting returns at once, so a program that is slow to close is caught by the timed wait below;
  // a sent message would block here until it was handled.
  PostMessageA(via ? via : window_, WM_CLOSE, 0, 0);
  const auto code = process_.WaitForExit(kPromptMs);
  // No exit code means that the program is still running, which is reported separately from an
  // exit with a code other than 0.
  if (!code)
    throw std::runtime_error("convert.exe still runs " + std::to_string(kPromptMs) + " ms after its window was closed");
  if (*code != 0) throw std::runtime_error("convert.exe ended with exit code " + std::to_string(*code));
}

}  // namespace halvex::e2e
