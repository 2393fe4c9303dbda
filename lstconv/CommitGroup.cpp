// CommitGroup: a group's files made durable together, then its renames, then one sync a folder.
#include "CommitGroup.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "Destination.h"
#include "ExitStatus.h"
#include "Messages.h"

namespace halvex {

void CommitGroup::Add(const Job& job, std::size_t index, ConvertedList list) {
  members_.push_back({job, index, std::move(list), nullptr});
}

void CommitGroup::MakeDurable() {
  for (Member& m : members_) m.list.StartWriteBack();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < members_.size();) {
      try {
        members_[i].list.MakeDurable();
      } catch (...) {
        members_[i].failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < std::min(kSyncThreads, members_.size()); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads wait longer, but the work is the same
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
}

int CommitGroup::Flush() {
  MakeDurable();
  int code = kExitConverted;
  for (Member& m : members_) {
    if (!m.failure) {
      code = Worse(code, Replace(m));
      continue;
    }
    try {
      std::rethrow_exception(m.failure);
    } catch (const ConvertError& e) {
      ReportConversionFailure(m.job.source, m.job.destination, e);
    } catch (const std::exception& e) {
      Report(m.job.source, e.what());
    }
    code = Worse(code, kExitFailed);
  }
  members_.clear();
  return code;
}

int CommitGroup::SyncFolders() {
  int code = kExitConverted;
  std::sort(folders_.begin(), folders_.end());
  folders_.erase(std::unique(folders_.begin(), folders_.end()), folders_.end());
  for (const std::string& folder : folders_)
    if (const std::string reason = SyncFolder(folder); !reason.empty()) {
      Report(folder, "cannot sync the folder; its new names may not survive a power cut. " + reason);
      code = Worse(code, kExitFailed);
    }
  folders_.clear();
  return code;
}

int CommitGroup::Replace(Member& m) {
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
  // Folders repeat from list to list in a batch: one entry each, however long the run.
  if (std::string folder = m.list.Folder(); !folder.empty() && (folders_.empty() || folders_.back() != folder))
    folders_.push_back(std::move(folder));
  return kExitConverted;
}

}  // namespace halvex
