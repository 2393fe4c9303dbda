// CommitGroup: a group's files made durable together while the next is converted, then its renames,
// one sync a folder, and its "converted" lines.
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
#include "InterruptionsHeld.h"
#include "Messages.h"

namespace halvex {

std::size_t CommitGroup::LimitFor(std::size_t openFiles) {
  const std::size_t spare = openFiles > kOtherFilesOpen ? openFiles - kOtherFilesOpen : 0;
  return std::clamp<std::size_t>(spare / 2, 1, kLimit);
}

void CommitGroup::Add(const Job& job, std::size_t index, ConvertedList list) {
  members_.push_back({job, index, std::move(list), nullptr, false, {}});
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
  {
    // Signals are for this thread alone, which holds them while it puts a group in place.
    const InterruptionsHeld held;
    for (std::size_t t = alsoHere ? 1 : 0; t < threads; ++t) {
      try {
        syncers_.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer threads wait longer; with none, this one does the work
      }
    }
  }
  if (alsoHere || syncers_.empty()) work();
}

int CommitGroup::PutSyncedInPlace() {
  for (std::thread& t : syncers_) t.join();
  syncers_.clear();
  // A signal that comes meanwhile ends the run once every list renamed has its folder synced and
  // its line said: a script reading the lines never misses a list that was put in place.
  const InterruptionsHeld held;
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
  const std::vector<std::string> unsynced = SyncFolders(syncing_);
  for (Member& m : syncing_) {
    if (!m.placed) continue;
    const std::string& destination = m.job.destination;
    if (!m.folder.empty() && std::find(unsynced.begin(), unsynced.end(), m.folder) != unsynced.end()) {
      Report(m.job.source, "put in place as \"" + destination +
                               "\", but its folder could not be synced: it may not survive a power cut");
      code = Worse(code, kExitFailed);
      continue;
    }
    // With the list itself on standard output, what was done goes beside it to stderr.
    Say(destination == kStandardStream ? StandardStream::kError : StandardStream::kOutput,
        m.job.source + ": converted from " + ListVersionName(m.list.result.version) + " into " + destination + " (" +
            std::to_string(m.list.result.lines) + " lines)\n");
    // The list is converted; what its file could not keep (another user's ownership) is said.
    if (!m.list.result.notKept.empty()) Report(destination, m.list.result.notKept);
  }
  FlushSaid();
  syncing_.clear();
  return code;
}

int CommitGroup::Flush() {
  const int code = PutSyncedInPlace();
  StartSyncing(false);
  return code;
}

int CommitGroup::Finish() {
  const int code = PutSyncedInPlace();
  // Nothing is left to convert meanwhile: this thread waits too.
  StartSyncing(true);
  return Worse(code, PutSyncedInPlace());
}

std::vector<std::string> CommitGroup::SyncFolders(const std::vector<Member>& members) {
  // Folders repeat from list to list in a batch: each is synced once a group.
  std::vector<std::string> folders;
  for (const Member& m : members)
    if (!m.folder.empty()) folders.push_back(m.folder);
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  std::vector<std::string> unsynced;
  for (const std::string& folder : folders)
    if (const std::string reason = SyncFolder(folder, calls_); !reason.empty()) {
      Report(folder, "cannot sync the folder; its new names may not survive a power cut. " + reason);
      unsynced.push_back(folder);
    }
  return unsynced;
}

int CommitGroup::Replace(Member& m) {
  if (const std::string refusal = destinations_ ? destinations_->AlreadyWritten(m.index) : std::string();
      !refusal.empty()) {
    Report(m.job.source, refusal);
    return kExitFailed;
  }
  // Asked while the writer still holds the file: a stream has no folder, and nothing to sync.
  std::string folder = m.list.Folder();
  try {
    m.list.Replace();
  } catch (const ConvertError& e) {
    ReportConversionFailure(m.job.source, m.job.destination, e);
    return kExitFailed;
  }
  if (destinations_) destinations_->Written(m.index);
  m.placed = true;
  m.folder = std::move(folder);  // empty for a stream, which took its list as it came
  return kExitConverted;
}

}  // namespace halvex
