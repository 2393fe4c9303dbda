// CommitGroup: a group's files made durable together while the next is converted, then its renames,
// then one sync a folder.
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

CommitGroup::~CommitGroup() {
  for (std::thread& t : syncers_) t.join();
}

void CommitGroup::StartSyncing(bool alsoHere) {
  syncing_ = std::move(members_);
  members_.clear();
  nextWriteBack_ = 0;
  next_ = 0;
  auto work = [this] {
    // Every write-back is started before the waits, so that they find the data on its way.
    for (std::size_t i; (i = nextWriteBack_++) < syncing_.size();) syncing_[i].list.StartWriteBack();
    for (std::size_t i; (i = next_++) < syncing_.size();) {
      try {
        syncing_[i].list.MakeDurable();
      } catch (...) {
        syncing_[i].failure = std::current_exception();
      }
    }
  };
  const std::size_t threads = std::min(kSyncThreads, syncing_.size());
  for (std::size_t t = alsoHere ? 1 : 0; t < threads; ++t) {
    try {
      syncers_.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads wait longer; with none, this one does the work
    }
  }
  if (alsoHere || syncers_.empty()) work();
}

int CommitGroup::PutSyncedInPlace() {
  for (std::thread& t : syncers_) t.join();
  syncers_.clear();
  int code = kExitConverted;
  for (Member& m : syncing_) {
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
  syncing_.clear();
  return code;
}

int CommitGroup::Flush() {
  const int code = PutSyncedInPlace();
  StartSyncing(false);
  return code;
}

int CommitGroup::Finish() {
  int code = PutSyncedInPlace();
  // Nothing is left to convert meanwhile: this thread waits too.
  StartSyncing(true);
  code = Worse(code, PutSyncedInPlace());
  return Worse(code, SyncFolders());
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
