// CommitGroup: the write-back of a group, then its renames, then one sync a folder.
#include "CommitGroup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Destination.h"
#include "ExitStatus.h"
#include "Messages.h"

namespace halvex {

void CommitGroup::Add(const Job& job, std::size_t index, ConvertedList list) {
  members_.push_back({job, index, std::move(list)});
}

int CommitGroup::Flush() {
  int code = kExitConverted;
  for (Member& m : members_) m.list.StartWriteBack();
  for (Member& m : members_) {
    try {
      m.list.MakeDurable();
    } catch (const ConvertError& e) {
      ReportConversionFailure(m.job.source, m.job.destination, e);
      code = Worse(code, kExitFailed);
      m.failed = true;
    }
  }
  std::vector<std::string> folders;
  for (Member& m : members_)
    if (!m.failed) code = Worse(code, Replace(m, folders));
  members_.clear();
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders)
    if (const std::string reason = SyncFolder(folder); !reason.empty()) {
      Report(folder, "cannot sync the folder; its new names may not survive a power cut. " + reason);
      code = Worse(code, kExitFailed);
    }
  return code;
}

int CommitGroup::Replace(Member& m, std::vector<std::string>& folders) {
  if (const std::string refusal = destinations_ ? destinations_->AlreadyWritten(m.index) : std::string();
      !refusal.empty()) {
    Report(m.job.source, refusal);
    return kExitFailed;
  }
  try {
    m.list.Replace();
  } catch (const ConvertError& e) {
    ReportConversionFailure(m.job.source, m.job.destination, e);
    return kExitFailed;
  }
  if (destinations_) destinations_->Written(m.index);
  const std::string& destination = m.job.destination;
  // With the list itself on standard output, what was done goes beside it to stderr.
  Say(destination == kStandardStream ? StandardStream::kError : StandardStream::kOutput,
      m.job.source + ": converted from " + ListVersionName(m.list.result.version) + " into " + destination + " (" +
          std::to_string(m.list.result.lines) + " lines)\n");
  // The list is converted; what its file could not keep (another user's ownership) is said.
  if (!m.list.result.notKept.empty()) Report(destination, m.list.result.notKept);
  if (std::string folder = m.list.Folder(); !folder.empty()) folders.push_back(std::move(folder));
  return kExitConverted;
}

}  // namespace halvex
